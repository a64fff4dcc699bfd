#include "engine/PicturesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path home() {
    if (auto h = absoluteVariable("HOME"))
        return *h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    throw std::runtime_error("no home folder for the pictures folder");
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: "$HOME/..." or an absolute path, quoted.
std::optional<std::filesystem::path> fromUserDirs(const std::filesystem::path& home) {
    const auto config = absoluteVariable("XDG_CONFIG_HOME").value_or(home / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            return home / std::filesystem::path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/')
            return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path userPicturesFolder() {
    if (auto direct = absoluteVariable("XDG_PICTURES_DIR"))
        return *direct;
    const auto h = home();
    return fromUserDirs(h).value_or(h / "Pictures");
}

}  // namespace engine
