#pragma once

// Replaces the program's global operator new and delete with ones that first call
// `testsupport::allocationHook` (when set), so a test can count allocations or make one fail.
// Include it in exactly one source file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {
// Called with the size before every allocation; it may throw std::bad_alloc.
inline std::atomic<void (*)(std::size_t)> allocationHook{nullptr};
}  // namespace testsupport

// The replacements pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (auto hook = testsupport::allocationHook.load(std::memory_order_relaxed))
        hook(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
