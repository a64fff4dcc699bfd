#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "app/core/NoticeDelegate.h"
#include "engine/Lifeline.h"
#include "engine/Subscription.h"

namespace globelens {

// The process-wide message bus: handlers registered under (manager id, branch id) run at once,
// in registration order, inside the send. A failure in a handler is not caught: it ends the
// dispatch and reaches the sender.
class NoticeCenter : public engine::Tracked {
  public:
    // A key's handlers. A dispatch in progress keeps calling the range it started with: an
    // add appends past that range into room the list already has (so nothing it calls moves),
    // and every other change makes a new list. Lists grow by doubling, so adding a run of
    // handlers to one key costs no more than the handlers themselves.
    using HandlerList = std::unique_ptr<std::vector<NoticeDelegate>>;
    // Small sorted tables: a handful of managers with a handful of branches each, looked up
    // on every send.
    using BranchTable = std::vector<std::pair<std::uint32_t, HandlerList>>;
    using ManagerTable = std::vector<std::pair<std::uint32_t, std::unique_ptr<BranchTable>>>;

    static NoticeCenter& GetInstance() {
        // Every send comes through here: only the first use takes the lock. The instance lives
        // in static storage, so its address is known without a load.
        if (published.load(std::memory_order_acquire)) [[likely]]
            return *std::launder(reinterpret_cast<NoticeCenter*>(storage_));
        return createInstance();
    }

    void AddEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                           const NoticeDelegate& listener);
    void RemoveEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                              const NoticeDelegate& listener);
    // AddEventListenter, with the removal held by the result: the handler stays registered
    // until the subscription is reset or destroyed (or this instance goes).
    [[nodiscard]] engine::Subscription Connect(std::uint32_t ManagerID, std::uint32_t BranchID,
                                               const NoticeDelegate& listener);
    // The send forms are inline: they are the bus's hot path.
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID, Notice& notice) {
        SendSlot* slot = find(ManagerID, BranchID);
        if (!slot || slot->closed)
            return;
        dispatch(*slot, notice);
    }
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID,
                           EventArgsExample& param) {
        SendSlot* slot = find(ManagerID, BranchID);
        if (!slot) [[unlikely]] {
            warnMissing(ManagerID, BranchID);
            return;
        }
        if (slot->closed)
            return;
        Notice notice(&param);
        dispatch(*slot, notice);
    }
    void PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID, engine::Node* sender,
                           EventArgsExample& param) {
        SendSlot* slot = find(ManagerID, BranchID);
        if (!slot || slot->closed)
            return;
        Notice notice(sender, &param);
        dispatch(*slot, notice);
    }
    bool HasEventListener(std::uint32_t ManagerID, std::uint32_t BranchID) const;
    void Close(std::uint32_t index);
    void Open(std::uint32_t index);

    // Inspection for tests and tools.
    std::size_t handlerCount(std::uint32_t ManagerID, std::uint32_t BranchID) const;
    // Handlers under every key.
    std::size_t handlerCount() const;
    bool hasManagerTable(std::uint32_t ManagerID) const;

    // Drops the instance so the next GetInstance starts empty (test isolation).
    static void resetForTests();

  private:
    NoticeCenter() = default;
    static NoticeCenter& createInstance();
    // Sends look their list up in a flat open-addressed index over (manager, branch), rebuilt
    // from `eventListeners` whenever a registration or the closed list changes; those are
    // rare, sends are not.
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
    static constexpr std::uint64_t kSendHash = 0x9E3779B97F4A7C15ull;  // Fibonacci hashing
    struct SendSlot {
        std::uint64_t key = kNoKey;  // empty; the all-ones pair itself lives in allOnes_
        const NoticeDelegate* begin = nullptr;
        const NoticeDelegate* end = nullptr;
        bool closed = false;  // the key's manager id + branch id is on the closed list
    };
    static std::uint64_t sendKey(std::uint32_t m, std::uint32_t b) {
        return (std::uint64_t{m} << 32) | b;
    }
    std::size_t sendHome(std::uint64_t k) const {
        return static_cast<std::size_t>((k * kSendHash) >> sendShift_);
    }
    SendSlot* find(std::uint32_t m, std::uint32_t b) {
        const std::uint64_t k = sendKey(m, b);
        for (std::size_t i = sendHome(k);; i = (i + 1) & sendMask_) {
            SendSlot& slot = sendIndex_[i];
            if (slot.key == k) [[likely]]  // for the all-ones pair, the first empty slot
                return k != kNoKey ? &slot : (allOnes_.begin ? &allOnes_ : nullptr);
            if (slot.key == kNoKey)
                return nullptr;
        }
    }
    const SendSlot* find(std::uint32_t m, std::uint32_t b) const {
        return const_cast<NoticeCenter*>(this)->find(m, b);
    }
    std::size_t keyCount() const;
    static std::vector<SendSlot> allocateSendIndex(std::size_t keys);
    void fillSendIndex(std::vector<SendSlot> next) noexcept;
    // The key's list was appended to or replaced: its slot takes the list's range.
    void refreshSlot(std::uint32_t m, std::uint32_t b, const std::vector<NoticeDelegate>& list);
    bool isClosed(std::uint32_t m, std::uint32_t b) const;
    [[gnu::cold]] static void warnMissing(std::uint32_t m, std::uint32_t b);
    void dispatch(SendSlot& slot, Notice& notice) {
        // The depth on entry is kept in the guard and written back on exit, rather than
        // decremented, so a send carries no read-modify-write chain into the next one.
        struct Leave {
            NoticeCenter& nc;
            const int outer;
            ~Leave() { nc.dispatchDepth_ = outer; }
        } leave{*this, dispatchDepth_};
        dispatchDepth_ = leave.outer + 1;
        // Lists are immutable while referenced, so the range is read once; the slot itself
        // may be gone once a handler has run.
        const NoticeDelegate* const end = slot.end;
        for (const NoticeDelegate* it = slot.begin; it != end;)
            it = it->callRun(end, notice);
    }
    void replace(HandlerList& slot, HandlerList next) noexcept;
    void reserveRetired();

    static NoticeCenter* Instance;  // in storage_ while it exists
    static std::atomic<bool> published;
    static unsigned char storage_[];
    static std::mutex lockobj;

    ManagerTable eventListeners;
    BranchTable* eventLister = nullptr;
    std::vector<std::uint32_t> Closecommunication;

    // Lists replaced while a dispatch runs are kept until the next registration change made
    // outside any dispatch, so sends never pay for freeing them.
    int dispatchDepth_ = 0;
    std::vector<HandlerList> retired_;

    std::vector<SendSlot> sendIndex_ = std::vector<SendSlot>(8);
    SendSlot allOnes_;
    std::size_t sendMask_ = 7;  // sendIndex_.size() - 1
    int sendShift_ = 61;        // 64 - log2(sendIndex_.size())
};

}  // namespace globelens
