#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

// Handlers of one widget event, called in the order they were added. A call works on the list
// as it was when the call began: handlers added or removed by a handler take effect from the
// next call. An exception from a handler ends the call and reaches the caller.
template <typename... Args>
class HandlerList {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Handler handler) {
        const Id id = ++lastId_;
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({id, std::make_shared<Handler>(std::move(handler))});
        list_ = std::move(next);
        return id;
    }
    // Returns false when no handler has that id.
    bool remove(Id id) {
        if (!list_)
            return false;
        auto next = std::make_shared<List>(*list_);
        const auto before = next->size();
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        if (next->size() == before)
            return false;
        list_ = std::move(next);
        return true;
    }
    void clear() { list_.reset(); }
    std::size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }

    void invoke(const Args&... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot)
            return;
        for (const auto& entry : *snapshot)
            (*entry.handler)(args...);
    }

  private:
    struct Entry {
        Id id;
        std::shared_ptr<Handler> handler;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_;
    Id lastId_ = 0;
};

}  // namespace engine::ui
