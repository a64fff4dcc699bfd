#include "engine/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/WriteCheckpoint.h"

namespace engine {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() {
        const int out = fd;
        fd = -1;
        return out;
    }
};

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", file);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void replaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    // Dot-prefixed and suffixed, so no reader takes a half-written file for the real one.
    std::string name = ".";
    name += target.filename().string();
    name += ".download";
    const std::filesystem::path temp = target.parent_path() / name;
    try {
        engine::writeCheckpoint();
        // Our own new file: a stale temporary (or anything planted there) goes first, and the
        // open refuses a link or a file that appears meanwhile.
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
            fail("cannot remove the stale", temp);
        Descriptor file{
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (file.fd < 0)
            fail("cannot create", temp);
        writeAll(file.fd, bytes, temp);
        if (::fsync(file.fd) != 0)
            fail("cannot sync", temp);
        engine::writeCheckpoint();
        // Closing reports write-back errors too.
        if (::close(file.release()) != 0)
            fail("cannot write", temp);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            fail("cannot rename into", target);
        engine::writeCheckpoint();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename itself survives a power cut once the folder is synced.
    Descriptor folder{::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0)
        ::fsync(folder.fd);
    engine::writeCheckpoint();
}

}  // namespace engine
