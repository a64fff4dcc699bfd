#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "app/core/NoticeDelegate.h"

namespace globelens {

// The process-wide message bus: handlers registered under (manager id, branch id) run at once,
// in registration order, inside the send. A failure in a handler is not caught: it ends the
// dispatch and reaches the sender.
class NoticeCenter {
  public:
    // A key's handlers. Lists are replaced, never edited in place, so a dispatch in progress
    // keeps calling the list it started with.
    using HandlerList = std::unique_ptr<const std::vector<NoticeDelegate>>;
    // Small sorted tables: a handful of managers with a handful of branches each, looked up
    // on every send.
    using BranchTable = std::vector<std::pair<std::uint32_t, HandlerList>>;
    using ManagerTable = std::vector<std::pair<std::uint32_t, std::unique_ptr<BranchTable>>>;

    static NoticeCenter& GetInstance() {
        // Every send comes through here: only the first use takes the lock.
        if (NoticeCenter* ready = published.load(std::memory_order_acquire))
            return *ready;
        return createInstance();
    }

    void AddEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                           const NoticeDelegate& listener);
    void RemoveEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                              const NoticeDelegate& listener);
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID, Notice& notice);
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID,
                           EventArgsExample& param);
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID, engine::Node* sender,
                           EventArgsExample& param);
    bool HasEventListener(std::uint32_t ManagerID, std::uint32_t BranchID) const;
    void Close(std::uint32_t index);
    void Open(std::uint32_t index);

    // Inspection for tests and tools.
    std::size_t handlerCount(std::uint32_t ManagerID, std::uint32_t BranchID) const;
    bool hasManagerTable(std::uint32_t ManagerID) const;

    // Drops the instance so the next GetInstance starts empty (test isolation).
    static void resetForTests();

  private:
    NoticeCenter() = default;
    static NoticeCenter& createInstance();
    const std::vector<NoticeDelegate>* find(std::uint32_t m, std::uint32_t b) const {
        // Sends are frequent and tables tiny: a linear scan of sorted ids beats hashing.
        for (const auto& [id, branches] : eventListeners) {
            if (id < m)
                continue;
            if (id > m)
                return nullptr;
            for (const auto& [branch, list] : *branches) {
                if (branch < b)
                    continue;
                return branch == b ? list.get() : nullptr;
            }
            return nullptr;
        }
        return nullptr;
    }
    bool isClosed(std::uint32_t m, std::uint32_t b) const;
    void dispatch(const std::vector<NoticeDelegate>& list, Notice& notice) {
        ++dispatchDepth_;
        struct Leave {
            NoticeCenter& nc;
            ~Leave() {
                if (--nc.dispatchDepth_ == 0 && !nc.retired_.empty())
                    nc.retired_.clear();
            }
        } leave{*this};
        for (const NoticeDelegate& handler : list)
            handler(notice);
    }
    void replace(HandlerList& slot, HandlerList next);

    static std::unique_ptr<NoticeCenter> Instance;
    static std::atomic<NoticeCenter*> published;
    static std::mutex lockobj;

    ManagerTable eventListeners;
    BranchTable* eventLister = nullptr;
    std::vector<std::uint32_t> Closecommunication;

    // Lists replaced while a dispatch runs are kept until the outermost dispatch returns.
    int dispatchDepth_ = 0;
    std::vector<HandlerList> retired_;
};

}  // namespace globelens
