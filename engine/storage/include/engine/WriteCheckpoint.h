#pragma once

#include <cstdint>

namespace engine {

// Durable writes pass numbered checkpoints (before the temporary file is made, once it is
// synced, once it has replaced the target, once the folder is synced), counted from 1 in the
// order the process reaches them. For crash tests: after killAtWriteCheckpoint(n) the process
// kills itself with SIGKILL on reaching the n-th, as a power cut or the kernel would stop it.
void killAtWriteCheckpoint(std::uint64_t n);
void writeCheckpoint();

}  // namespace engine
