#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

std::vector<std::shared_ptr<LogSink>>& sinks() {
    static std::vector<std::shared_ptr<LogSink>> list;
    return list;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::debug(std::string_view text) {
    write(LogLevel::Debug, text);
}
void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    const LogEntry entry{level, std::string(text)};
    // A sink may detach itself or others while writing; iterate over a snapshot.
    const auto snapshot = sinks();
    for (const auto& sink : snapshot)
        sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    sinks().push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::clearSinks() {
    sinks().clear();
}

void StderrSink::write(const LogEntry& entry) {
    if (entry.level < lowest_)
        return;
    std::fprintf(stderr, "[%s] %s\n", toString(entry.level), entry.text.c_str());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
    if (!file_)
        throw std::runtime_error("cannot open log file " + path);
}

FileSink::~FileSink() {
    std::fclose(file_);
}

void FileSink::write(const LogEntry& entry) {
    std::fprintf(file_, "[%s] %s\n", toString(entry.level), entry.text.c_str());
    std::fflush(file_);
}

bool MemorySink::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text == text; });
}

bool MemorySink::contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemorySink>()) {
    Log::addSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::removeSink(sink_);
}

}  // namespace engine
