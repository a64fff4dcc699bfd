#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tracker {

// What a verb returns when it fails, and for arguments it cannot use.
inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;

// A verb's arguments: "--key value" pairs and the positional rest.
struct ToolArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;

    bool has(const std::string& key) const { return values.count(key) > 0; }
    // Nullopt when absent.
    std::optional<std::string> value(const std::string& key) const;
};

// Splits args[from...] into options and positional arguments; unknown options and options
// without a value are reported on `err` and give nullopt.
std::optional<ToolArgs> parseToolArgs(const std::vector<std::string>& args, std::size_t from,
                                      const std::vector<std::string>& known, std::ostream& err);

// The whole text as a finite number or an int; nullopt otherwise.
std::optional<double> parseNumber(const std::string& text);
std::optional<int> parseWholeNumber(const std::string& text);

}  // namespace tracker
