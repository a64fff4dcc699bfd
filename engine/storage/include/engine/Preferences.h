#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Small typed values by key (32-bit integers, 32-bit floats, UTF-8 texts) that persist across
// runs in one JSON file:
//
//   {"version": 1, "values": {"Audio": {"int": 1}, "Choose": {"text": "JQ"},
//                             "Scale": {"float": 0.5}}}
//
// Every change is written through at once and durably: a temporary file beside the store is
// written and synced, renamed over the store, and the folder is synced; a crash at any point leaves
// either the old or the new store. A store that cannot be read is moved aside to
// "<file>.broken-<n>" with an error in the log, and the run goes on with no values. A temporary
// file left by a crash is removed when the store is loaded. The folder is made private (0700)
// and the file is only the user's (0600); the temporary file is never opened through a link.
//
// Main thread only. Writing a value equal to the stored one (same type) does not touch the file.
class Preferences {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    static constexpr int formatVersion = 1;
    static constexpr std::string_view defaultFileName = "preferences.json";

    // Loads <folder>/<fileName>; a missing file or folder is an empty store (both are created by
    // the first write).
    explicit Preferences(std::filesystem::path folder,
                         std::string fileName = std::string(defaultFileName));
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;

    const std::filesystem::path& filePath() const { return file_; }

    bool hasKey(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> keys() const;
    std::size_t size() const { return values_.size(); }

    // The stored value, or `fallback` when the key is absent or holds another type.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    std::optional<Value> find(std::string_view key) const;

    // A setter replaces whatever the key held, of any type. Keys and texts must be valid UTF-8
    // (std::invalid_argument otherwise); floats may be infinite or NaN. A write that fails before
    // the store file is replaced throws std::system_error and changes nothing; once it is
    // replaced, memory holds the new value even if syncing the folder then fails (and throws).
    // With a failure handler set, a failed write throws nothing: memory holds the new value
    // (written with the next write that succeeds) and the handler hears of the failure.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // For tests: called at the named points of a write; a hook that throws simulates a crash there
    // (nothing after it runs, the temporary file is left as a crash would leave it).
    enum class WriteStep {
        TempFileSynced,  // the temporary file is complete and synced, the store is untouched
        Renamed,         // the temporary file replaced the store, the folder is not yet synced
    };
    using WriteHook = std::function<void(WriteStep)>;
    void setWriteHook(WriteHook hook) { hook_ = std::move(hook); }

    // Called for a write that fails after the last one succeeded (a full disk fails every write;
    // the handler hears of the first). Runs inside the setter.
    using FailureHandler = std::function<void(const std::system_error&)>;
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    // Some value in memory is not in the store file.
    bool unsaved() const { return unsaved_; }

  private:
    using Map = std::map<std::string, Value, std::less<>>;

    void load();
    void moveAside(const std::string& reason);
    void store(std::string_view key, Value value);
    void commit(Map next);
    void write(Map next);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    Map values_;
    WriteHook hook_;
    FailureHandler failureHandler_;
    bool unsaved_ = false;
};

}  // namespace engine
