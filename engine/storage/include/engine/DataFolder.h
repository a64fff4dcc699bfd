#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The per-user folder where the app keeps what it writes: `explicitFolder` when given (the command
// line's --data-dir), else $XDG_DATA_HOME/<appName> when that variable holds an absolute path,
// else ~/.local/share/<appName>. The folder is not created here. Throws std::runtime_error when no
// home folder can be found.
std::filesystem::path userDataFolder(
    std::string_view appName, const std::optional<std::filesystem::path>& explicitFolder = {});

// Creates `folder` and any missing parents as private folders (0700, whatever the umask).
// Returns whether anything was created; throws std::filesystem::filesystem_error.
bool createPrivateFolders(const std::filesystem::path& folder);

// The value of "--data-dir DIR" or "--data-dir=DIR" among the arguments (argv without argv[0] or
// with it; the last occurrence wins). Throws std::invalid_argument when the value is missing.
std::optional<std::filesystem::path> dataDirArgument(std::span<const char* const> arguments);

}  // namespace engine
