#pragma once

#include <algorithm>
#include <vector>

namespace engine::detail {

// The components of one kind that are currently enabled in a live node, in the order they
// were enabled. Components add themselves in onEnable and leave in onDisable, which the engine
// also runs before destruction, so the list never holds a dangling pointer. Only one engine
// runs at a time, so one list per process is enough.
template <typename T>
class LiveList {
  public:
    static void add(T* item) { storage().push_back(item); }
    static void remove(T* item) { std::erase(storage(), item); }
    // A copy: callers call out to app code, which may enable or disable components.
    static std::vector<T*> snapshot() { return storage(); }
    static const std::vector<T*>& items() { return storage(); }

  private:
    static std::vector<T*>& storage() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine::detail
