#include "engine/ProcessSpawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace engine {

std::shared_future<int> spawnDetached(const std::string& program,
                                      const std::vector<std::string>& arguments) {
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        throw std::runtime_error("cannot run " + program + ": " + std::strerror(rc));
    std::promise<int> ended;
    std::shared_future<int> status = ended.get_future().share();
    // Reap the program when it ends, without holding up the frame.
    std::thread([pid, ended = std::move(ended)]() mutable {
        int raw = 0;
        if (waitpid(pid, &raw, 0) < 0)
            ended.set_value(-1);
        else
            ended.set_value(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
    }).detach();
    return status;
}

}  // namespace engine
