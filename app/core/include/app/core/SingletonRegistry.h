#pragma once

#include <functional>

namespace globelens {

// Every process-wide instance registers how to drop itself, so that a test can start from a
// clean process state even when several tests share one process.
class SingletonRegistry {
  public:
    static void add(std::function<void()> reset);
    // Drops every instance, newest first.
    static void resetAll();
};

}  // namespace globelens
