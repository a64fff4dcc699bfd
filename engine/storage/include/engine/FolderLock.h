#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// An advisory lock on a folder, held while the object lives: one process a folder. The lock
// is on a file ".lock" in the folder, and the kernel lets go of it when the process ends,
// however it ends.
class FolderLock {
  public:
    // The lock, or nothing when another process holds it. Throws std::system_error when the
    // lock file cannot be opened.
    static std::optional<FolderLock> tryLock(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
