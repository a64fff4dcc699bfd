#include "engine/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // No HOME (started by a service manager, say): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return result->pw_dir;
    throw std::runtime_error("no home folder: set HOME, XDG_DATA_HOME or pass --data-dir");
}

}  // namespace

std::filesystem::path userDataFolder(std::string_view appName,
                                     const std::optional<std::filesystem::path>& explicitFolder) {
    if (explicitFolder)
        return *explicitFolder;
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / appName;
    return homeFolder() / ".local" / "share" / appName;
}

bool createPrivateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return false;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        createPrivateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::filesystem::filesystem_error("cannot create the folder", folder,
                                                std::error_code(errno, std::generic_category()));
    if (!std::filesystem::is_directory(folder, error))
        throw std::filesystem::filesystem_error("cannot create the folder, a file is there", folder,
                                                std::make_error_code(std::errc::not_a_directory));
    return true;
}

std::optional<std::filesystem::path> dataDirArgument(std::span<const char* const> arguments) {
    constexpr std::string_view option = "--data-dir";
    std::optional<std::filesystem::path> found;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i])
            continue;
        const std::string_view argument = arguments[i];
        if (argument == option) {
            if (i + 1 >= arguments.size() || !arguments[i + 1] || !*arguments[i + 1])
                throw std::invalid_argument("--data-dir needs a folder");
            found = arguments[++i];
        } else if (argument.starts_with(option) && argument[option.size()] == '=') {
            const auto value = argument.substr(option.size() + 1);
            if (value.empty())
                throw std::invalid_argument("--data-dir needs a folder");
            found = std::filesystem::path(value);
        }
    }
    return found;
}

}  // namespace engine
