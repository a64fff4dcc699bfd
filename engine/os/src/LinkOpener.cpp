#include "engine/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

void SystemLinkOpener::open(std::string_view url) {
    // A link that looks like an option would be read as one by the opener.
    if (url.empty() || url.front() == '-')
        throw std::invalid_argument("not a link: \"" + std::string(url) + "\"");
    std::string link(url);
    std::vector<char*> argv{program_.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        throw std::runtime_error("cannot run " + program_ + ": " + std::strerror(rc));
    // Reap the opener when it ends, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace engine
