#pragma once

#include <future>
#include <string>
#include <vector>

namespace engine {

// Starts `program` (looked up on PATH unless it holds a slash) with `arguments`, each passed as
// one argument and never through a shell, and does not wait for it. The result becomes ready
// with the program's exit status once it ends (it is reaped in the background either way).
// Throws std::runtime_error when the program cannot be started.
std::shared_future<int> spawnDetached(const std::string& program,
                                      const std::vector<std::string>& arguments);

}  // namespace engine
