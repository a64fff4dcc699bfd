#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace globelens {

// A multicast event whose handlers take the names of image-target objects. Handlers may be
// added and removed at any time, also from inside a handler: a raise calls the handlers present
// when it began that are still present when their turn comes.
class TargetNamesEvent {
  public:
    using Handler = std::function<void(const std::vector<std::string>& names)>;
    using HandlerId = std::uint64_t;

    HandlerId add(Handler handler);
    bool remove(HandlerId id);
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void raise(const std::vector<std::string>& names);

  private:
    struct Entry {
        HandlerId id;
        Handler call;
    };
    std::vector<Entry> handlers_;
    HandlerId nextId_ = 1;
};

}  // namespace globelens
