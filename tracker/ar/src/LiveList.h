#pragma once

#include <algorithm>
#include <vector>

namespace tracker::detail {

// The components of one kind enabled on live nodes, in the order they became so. They add
// themselves in onEnable and leave in onDisable, which also runs before destruction. One engine
// runs at a time, so one list per process is enough.
template <typename T>
class LiveList {
  public:
    static void add(T* item) { storage().push_back(item); }
    static void remove(T* item) { std::erase(storage(), item); }
    static const std::vector<T*>& items() { return storage(); }

  private:
    static std::vector<T*>& storage() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace tracker::detail
