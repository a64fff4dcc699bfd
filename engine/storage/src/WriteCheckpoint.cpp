#include "engine/WriteCheckpoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_killAt{0};
std::atomic<std::uint64_t> g_reached{0};
}  // namespace

void killAtWriteCheckpoint(std::uint64_t n) {
    g_reached = 0;
    g_killAt = n;
}

void writeCheckpoint() {
    const std::uint64_t at = g_killAt.load(std::memory_order_relaxed);
    if (at != 0 && ++g_reached == at)
        ::kill(::getpid(), SIGKILL);
}

}  // namespace engine
