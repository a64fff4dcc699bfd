#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are for a log file; the terminal shows Info and above.
enum class LogLevel { Debug, Info, Warning, Error };

const char* toString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Receives every entry written to the log; one entry is one line of text.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// The process-wide log. Sinks are shared so that a sink can be detached by whoever owns it.
class Log {
  public:
    static void debug(std::string_view text);
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
};

// Writes "[level] text" lines to standard error, leaving out those below its lowest level.
class StderrSink : public LogSink {
  public:
    explicit StderrSink(LogLevel lowest = LogLevel::Info) : lowest_(lowest) {}
    void write(const LogEntry& entry) override;

  private:
    LogLevel lowest_;
};

// Appends lines to a file, flushing each one so a crash loses nothing already logged.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void write(const LogEntry& entry) override;

  private:
    std::FILE* file_;
};

// Keeps entries in memory; tests use it to check exact texts.
class MemorySink : public LogSink {
  public:
    void write(const LogEntry& entry) override { entries_.push_back(entry); }
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    void clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
};

// Attaches a MemorySink for the lifetime of the object.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemorySink& sink() { return *sink_; }
    const std::vector<LogEntry>& entries() const { return sink_->entries(); }
    bool contains(std::string_view text) const { return sink_->contains(text); }
    bool contains(LogLevel level, std::string_view text) const {
        return sink_->contains(level, text);
    }

  private:
    std::shared_ptr<MemorySink> sink_;
};

}  // namespace engine
