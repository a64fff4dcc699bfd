#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzz {

// A folder of the harness's own for files it writes, on a memory file system when there is one
// (syncs cost nothing there).
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const auto folder = base / ("globelens-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace fuzz
