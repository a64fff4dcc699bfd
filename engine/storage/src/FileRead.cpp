#include "FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "FileDescriptor.h"

namespace engine::detail {

namespace {

[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(),
                            std::string(what) + " " + path.string());
}

}  // namespace

template <typename Buffer>
std::optional<Buffer> readFile(const std::filesystem::path& path, std::size_t spare) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throwErrno("cannot open", path);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throwErrno("cannot inspect", path);
    if (!S_ISREG(info.st_mode))
        throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                                "not a regular file: " + path.string());

    Buffer content;
    const auto expected = static_cast<std::size_t>(info.st_size);
    content.reserve(expected + spare);
    content.resize(expected);
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = ::read(fd.get(), content.data() + done, content.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot read", path);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    content.resize(done);
    // A file that grew since fstat: take the rest too.
    for (bool more = done == expected; more;) {
        char chunk[4096];
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot read", path);
        }
        more = got > 0;
        content.insert(content.end(), chunk, chunk + got);
    }
    if (content.capacity() - content.size() < spare)
        content.reserve(content.size() + spare);
    return content;
}

template std::optional<std::string> readFile(const std::filesystem::path&, std::size_t);
template std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path&,
                                                           std::size_t);

}  // namespace engine::detail
