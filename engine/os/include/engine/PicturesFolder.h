#pragma once

#include <filesystem>

namespace engine {

// The user's pictures folder: $XDG_PICTURES_DIR when it holds an absolute path, else the
// XDG_PICTURES_DIR line of user-dirs.dirs (in $XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
// The folder is not created here. Throws std::runtime_error when no home folder can be found.
std::filesystem::path userPicturesFolder();

}  // namespace engine
