#include "app/core/NoticeCenter.h"

#include <algorithm>
#include <string>

#include "app/core/SingletonRegistry.h"
#include "engine/Log.h"

namespace globelens {

NoticeCenter* NoticeCenter::Instance = nullptr;
std::atomic<bool> NoticeCenter::published{false};
alignas(NoticeCenter) unsigned char NoticeCenter::storage_[sizeof(NoticeCenter)];
std::mutex NoticeCenter::lockobj;

namespace {

template <typename Table>
auto lowerBound(Table& table, std::uint32_t id) {
    return std::lower_bound(table.begin(), table.end(), id,
                            [](const auto& entry, std::uint32_t k) { return entry.first < k; });
}

}  // namespace

engine::Subscription NoticeCenter::Connect(std::uint32_t ManagerID, std::uint32_t BranchID,
                                           const NoticeDelegate& listener) {
    AddEventListenter(ManagerID, BranchID, listener);
    return engine::Subscription([life = lifeline(), ManagerID, BranchID, listener] {
        if (life.alive())
            GetInstance().RemoveEventListenter(ManagerID, BranchID, listener);
    });
}

NoticeCenter& NoticeCenter::createInstance() {
    std::lock_guard<std::mutex> guard(lockobj);
    if (!Instance) {
        Instance = new (storage_) NoticeCenter();
        SingletonRegistry::add(&NoticeCenter::resetForTests);
        published.store(true, std::memory_order_release);
    }
    return *Instance;
}

void NoticeCenter::resetForTests() {
    std::lock_guard<std::mutex> guard(lockobj);
    published.store(false, std::memory_order_release);
    if (Instance) {
        Instance->~NoticeCenter();
        Instance = nullptr;
    }
}

void NoticeCenter::replace(HandlerList& slot, HandlerList next) noexcept {
    if (dispatchDepth_ > 0) {
        if (slot)
            retired_.push_back(std::move(slot));  // room reserved by the caller
    } else {
        retired_.clear();
    }
    slot = std::move(next);
}

void NoticeCenter::reserveRetired() {
    if (dispatchDepth_ > 0)
        retired_.reserve(retired_.size() + 1);
}

// Registration changes allocate everything first (the new list, table room, the new index), so
// a failure leaves the tables and the send index as they were.
void NoticeCenter::AddEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                                     const NoticeDelegate& listener) {
    auto table = lowerBound(eventListeners, ManagerID);
    const bool haveTable = table != eventListeners.end() && table->first == ManagerID;
    BranchTable* branches = haveTable ? table->second.get() : nullptr;
    auto entry = branches ? lowerBound(*branches, BranchID) : BranchTable::iterator{};
    const bool haveEntry = branches && entry != branches->end() && entry->first == BranchID;

    if (haveEntry) {
        std::vector<NoticeDelegate>& list = *entry->second;
        if (list.size() < list.capacity()) {
            // Room left: nothing a dispatch in progress calls moves, and it stops at the end
            // it took.
            list.push_back(listener);
            refreshSlot(ManagerID, BranchID, list);
            return;
        }
        auto grown = std::make_unique<std::vector<NoticeDelegate>>();
        grown->reserve(2 * list.size());
        grown->assign(list.begin(), list.end());
        grown->push_back(listener);
        reserveRetired();
        replace(entry->second, std::move(grown));
        refreshSlot(ManagerID, BranchID, *entry->second);
        return;
    }

    auto next = std::make_unique<std::vector<NoticeDelegate>>();
    next->reserve(4);
    next->push_back(listener);
    std::vector<SendSlot> index = allocateSendIndex(keyCount() + 1);
    std::unique_ptr<BranchTable> fresh;
    if (!haveTable) {
        fresh = std::make_unique<BranchTable>();
        fresh->reserve(1);
        eventListeners.reserve(eventListeners.size() + 1);
    } else {
        branches->reserve(branches->size() + 1);
        entry = lowerBound(*branches, BranchID);
    }

    if (!haveTable) {
        table = eventListeners.emplace(lowerBound(eventListeners, ManagerID), ManagerID,
                                       std::move(fresh));
        eventLister = table->second.get();
        branches = eventLister;
        entry = branches->begin();
    }
    entry = branches->emplace(entry, BranchID, std::move(next));
    fillSendIndex(std::move(index));
}

void NoticeCenter::refreshSlot(std::uint32_t m, std::uint32_t b,
                               const std::vector<NoticeDelegate>& list) {
    SendSlot* slot = find(m, b);
    slot->begin = list.data();
    slot->end = list.data() + list.size();
}

void NoticeCenter::RemoveEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                                        const NoticeDelegate& listener) {
    auto table = lowerBound(eventListeners, ManagerID);
    if (table == eventListeners.end() || table->first != ManagerID)
        return;
    BranchTable& branches = *table->second;
    auto entry = lowerBound(branches, BranchID);
    if (entry == branches.end() || entry->first != BranchID)
        return;
    std::vector<NoticeDelegate>& current = *entry->second;
    // The most recently appended equal handler goes.
    auto it = std::find(current.rbegin(), current.rend(), listener);
    if (it == current.rend())
        return;
    const auto at = std::distance(it, current.rend()) - 1;
    if (current.size() > 1) {
        if (dispatchDepth_ == 0) {
            // Nothing is calling this list: it can close up where it is.
            current.erase(current.begin() + at);
        } else {
            auto rest = std::make_unique<std::vector<NoticeDelegate>>();
            rest->reserve(current.capacity());
            rest->assign(current.begin(), current.end());
            rest->erase(rest->begin() + at);
            reserveRetired();
            replace(entry->second, std::move(rest));
        }
        refreshSlot(ManagerID, BranchID, *entry->second);
        return;
    }

    // Its last handler: the key goes, and with it the index entry.
    std::vector<SendSlot> index = allocateSendIndex(keyCount() - 1);
    reserveRetired();
    replace(entry->second, nullptr);
    branches.erase(entry);
    if (branches.empty()) {
        if (eventLister == &branches)
            eventLister = nullptr;
        eventListeners.erase(table);
    }
    fillSendIndex(std::move(index));
}

bool NoticeCenter::HasEventListener(std::uint32_t ManagerID, std::uint32_t BranchID) const {
    return find(ManagerID, BranchID) != nullptr;
}

bool NoticeCenter::hasManagerTable(std::uint32_t ManagerID) const {
    auto table = lowerBound(eventListeners, ManagerID);
    return table != eventListeners.end() && table->first == ManagerID;
}

std::size_t NoticeCenter::handlerCount(std::uint32_t ManagerID, std::uint32_t BranchID) const {
    const SendSlot* slot = find(ManagerID, BranchID);
    return slot ? static_cast<std::size_t>(slot->end - slot->begin) : 0;
}

std::size_t NoticeCenter::handlerCount() const {
    std::size_t handlers = 0;
    for (const auto& [id, branches] : eventListeners)
        for (const auto& [branch, list] : *branches)
            handlers += list->size();
    return handlers;
}

bool NoticeCenter::isClosed(std::uint32_t m, std::uint32_t b) const {
    return std::find(Closecommunication.begin(), Closecommunication.end(), m + b) !=
           Closecommunication.end();
}

std::size_t NoticeCenter::keyCount() const {
    std::size_t keys = 0;
    for (const auto& [id, branches] : eventListeners)
        keys += branches->size();
    return keys;
}

std::vector<NoticeCenter::SendSlot> NoticeCenter::allocateSendIndex(std::size_t keys) {
    // At most half full, so probes stay short.
    std::size_t size = 8;
    while (size < 2 * keys)
        size *= 2;
    return std::vector<SendSlot>(size);
}

void NoticeCenter::fillSendIndex(std::vector<SendSlot> next) noexcept {
    const std::size_t size = next.size();
    int shift = 64;
    for (std::size_t n = size; n > 1; n /= 2)
        --shift;
    SendSlot allOnes;
    for (const auto& [id, branches] : eventListeners)
        for (const auto& [branch, list] : *branches) {
            const std::uint64_t k = sendKey(id, branch);
            const SendSlot slot{k, list->data(), list->data() + list->size(), isClosed(id, branch)};
            if (k == kNoKey) {
                allOnes = slot;
                continue;
            }
            std::size_t i = static_cast<std::size_t>((k * kSendHash) >> shift);
            while (next[i].key != kNoKey)
                i = (i + 1) & (size - 1);
            next[i] = slot;
        }
    sendIndex_ = std::move(next);
    sendShift_ = shift;
    sendMask_ = size - 1;
    allOnes_ = allOnes;
}

void NoticeCenter::warnMissing(std::uint32_t ManagerID, std::uint32_t BranchID) {
    engine::Log::warning(std::to_string(ManagerID) + " " + std::to_string(BranchID) + "事件不存在");
}

void NoticeCenter::Close(std::uint32_t index) {
    if (std::find(Closecommunication.begin(), Closecommunication.end(), index) !=
        Closecommunication.end())
        return;
    std::vector<SendSlot> next = allocateSendIndex(keyCount());
    Closecommunication.push_back(index);
    fillSendIndex(std::move(next));
}

void NoticeCenter::Open(std::uint32_t index) {
    if (std::find(Closecommunication.begin(), Closecommunication.end(), index) ==
        Closecommunication.end())
        return;
    std::vector<SendSlot> next = allocateSendIndex(keyCount());
    std::erase(Closecommunication, index);
    fillSendIndex(std::move(next));
}

}  // namespace globelens
