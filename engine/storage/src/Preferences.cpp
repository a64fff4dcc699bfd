#include "engine/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "FileDescriptor.h"
#include "FileRead.h"
#include "engine/DataFolder.h"
#include "engine/Json.h"
#include "engine/JsonQuote.h"
#include "engine/Log.h"
#include "engine/WriteCheckpoint.h"

namespace engine {

using detail::FileDescriptor;

namespace {

constexpr std::string_view intTag = "int";
constexpr std::string_view floatTag = "float";
constexpr std::string_view textTag = "text";

[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

void syncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throwErrno(errno, "cannot sync folder " + folder.string());
}

// Writes and syncs the whole file; on failure the partial file is removed.
void writeSynced(const std::filesystem::path& path, std::string_view content) {
    // A fresh file of our own: whatever stands at the name (a stale temporary, a planted link)
    // goes first, and the open refuses anything that appears there meanwhile.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throwErrno(errno, "cannot remove the stale " + path.string());
    FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        throwErrno(errno, "cannot create " + path.string());
    const auto fail = [&](const char* what) {
        const int error = errno;
        fd.release();
        ::unlink(path.c_str());
        throwErrno(error, what + path.string());
    };
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t wrote = ::write(fd.get(), content.data() + done, content.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write ");
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::fsync(fd.get()) != 0)
        fail("cannot sync ");
    if (fd.release() != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throwErrno(error, "cannot close " + path.string());
    }
}

void appendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
        // The float widened to double, in the shortest text that reads back to that double: the
        // reader narrows it to the same float bit for bit.
        // A fraction part keeps "-0" from being read as the integer 0, which has no sign.
        char digits[32];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<double>(value)).ptr;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        out += text;
        if (text.find_first_of(".e") == std::string_view::npos)
            out += ".0";
    }
}

std::string serialize(const std::map<std::string, Preferences::Value, std::less<>>& values) {
    std::string out = "{\n  \"version\": ";
    out += std::to_string(Preferences::formatVersion);
    out += ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        appendJsonString(out, key);
        out += ": {";
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            appendJsonString(out, intTag);
            out += ": ";
            out += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            appendJsonString(out, floatTag);
            out += ": ";
            appendFloat(out, *f);
        } else {
            appendJsonString(out, textTag);
            out += ": ";
            appendJsonString(out, std::get<std::string>(value));
        }
        out += '}';
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

Preferences::Value readValue(const JsonValue& entryValue) {
    const auto entry = entryValue.asObject();
    if (entry.size() != 1)
        entry.fail("has " + std::to_string(entry.size()) +
                   " members, expected one of \"int\", \"float\", \"text\"");
    const auto [tag, value] = *entry.begin();
    if (tag == intTag) {
        const auto number = value.asInteger();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            value.fail("is out of the 32-bit range");
        return static_cast<std::int32_t>(number);
    }
    if (tag == floatTag) {
        if (value.isString()) {
            const auto text = value.asString();
            if (text == "nan")
                return std::numeric_limits<float>::quiet_NaN();
            if (text == "inf")
                return std::numeric_limits<float>::infinity();
            if (text == "-inf")
                return -std::numeric_limits<float>::infinity();
            value.fail("is \"" + std::string(text) + "\", expected a number, \"nan\" or \"inf\"");
        }
        const double number = value.asNumber();
        if (std::abs(number) > std::numeric_limits<float>::max())
            value.fail("is out of range for a 32-bit float");
        return static_cast<float>(number);
    }
    if (tag == textTag)
        return std::string(value.asString());
    entry.fail("has the unknown type \"" + std::string(tag) + "\"");
}

bool sameValue(const Preferences::Value& a, const Preferences::Value& b) {
    if (a.index() != b.index())
        return false;
    // Bitwise for floats: 0.0 and -0.0 differ, and NaN equals itself.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void requireUtf8(std::string_view text, const char* what) {
    if (!isValidUtf8(text))
        throw std::invalid_argument(std::string("preferences: ") + what + " is not valid UTF-8");
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), file_(folder_ / fileName) {
    load();
}

void Preferences::load() {
    const auto temp = std::filesystem::path(file_.string() + ".tmp");
    std::error_code error;
    if (std::filesystem::remove(temp, error))
        Log::info("preferences: removed the unfinished write " + temp.string());

    std::optional<std::string> content;
    try {
        content = detail::readFile<std::string>(file_, JsonDocument::padding);
    } catch (const std::system_error& e) {
        moveAside(e.what());
        return;
    }
    if (!content)
        return;

    try {
        const auto document =
            JsonDocument::parsePadded(*content, content->capacity(), file_.string());
        const auto root = document.rootObject();
        const auto version = requireInteger(root, "version");
        if (version != formatVersion)
            root.require("version").fail("is " + std::to_string(version) + ", expected " +
                                         std::to_string(formatVersion));
        const auto entries = requireObject(root, "values");
        Map loaded;
        for (const auto& [key, value] : entries) {
            if (!loaded.emplace(std::string(key), readValue(value)).second)
                entries.fail("holds \"" + std::string(key) + "\" twice");
        }
        values_ = std::move(loaded);
    } catch (const JsonError& e) {
        moveAside(e.what());
    }
}

void Preferences::moveAside(const std::string& reason) {
    values_.clear();
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const auto aside = std::filesystem::path(file_.string() + ".broken-" + std::to_string(n));
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, error)))
            continue;
        std::filesystem::rename(file_, aside, error);
        if (!error) {
            Log::error("preferences: unreadable store (" + reason + "); moved it to " +
                       aside.string() + ", continuing with defaults");
            return;
        }
        break;
    }
    // The next write replaces the file; until then the defaults hold.
    Log::error("preferences: unreadable store (" + reason + ") that could not be moved aside (" +
               error.message() + "); continuing with defaults");
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::string> Preferences::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

std::optional<Preferences::Value> Preferences::find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void Preferences::setInt(std::string_view key, std::int32_t value) {
    store(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    store(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    requireUtf8(value, "text value");
    store(key, std::string(value));
}

void Preferences::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end())
        return;
    Map next = values_;
    next.erase(std::string(key));
    commit(std::move(next));
}

void Preferences::store(std::string_view key, Value value) {
    requireUtf8(key, "key");
    const auto it = values_.find(key);
    if (it != values_.end() && sameValue(it->second, value))
        return;
    Map next = values_;
    next.insert_or_assign(std::string(key), std::move(value));
    commit(std::move(next));
}

void Preferences::commit(Map next) {
    if (!failureHandler_) {
        write(std::move(next));
        return;
    }
    try {
        write(next);
        unsaved_ = false;
    } catch (const std::system_error& e) {
        const bool first = !unsaved_;
        values_ = std::move(next);
        unsaved_ = true;
        if (first)
            failureHandler_(e);
    }
}

void Preferences::write(Map next) {
    const std::string content = serialize(next);
    if (createPrivateFolders(folder_))
        syncFolder(folder_.parent_path().empty() ? "." : folder_.parent_path());

    const auto temp = std::filesystem::path(file_.string() + ".tmp");
    writeCheckpoint();
    writeSynced(temp, content);
    writeCheckpoint();
    if (hook_)
        hook_(WriteStep::TempFileSynced);
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throwErrno(error, "cannot replace " + file_.string());
    }
    // The new store is in place; memory follows it even if the folder sync below fails.
    values_ = std::move(next);
    writeCheckpoint();
    if (hook_)
        hook_(WriteStep::Renamed);
    syncFolder(folder_);
    writeCheckpoint();
}

}  // namespace engine
