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

void NoticeCenter::replace(HandlerList& slot, HandlerList next) {
    if (dispatchDepth_ > 0) {
        if (slot)
            retired_.push_back(std::move(slot));
    } else {
        retired_.clear();
    }
    slot = std::move(next);
}

void NoticeCenter::AddEventListenter(std::uint32_t ManagerID, std::uint32_t BranchID,
                                     const NoticeDelegate& listener) {
    auto table = lowerBound(eventListeners, ManagerID);
    if (table == eventListeners.end() || table->first != ManagerID) {
        table = eventListeners.emplace(table, ManagerID, std::make_unique<BranchTable>());
        eventLister = table->second.get();
    }
    BranchTable& branches = *table->second;
    auto entry = lowerBound(branches, BranchID);
    if (entry == branches.end() || entry->first != BranchID)
        entry = branches.emplace(entry, BranchID, nullptr);
    auto next = entry->second ? std::make_unique<std::vector<NoticeDelegate>>(*entry->second)
                              : std::make_unique<std::vector<NoticeDelegate>>();
    next->push_back(listener);
    replace(entry->second, std::move(next));
    rebuildSendIndex();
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
    const auto& current = *entry->second;
    // The most recently appended equal handler goes.
    auto it = std::find(current.rbegin(), current.rend(), listener);
    if (it == current.rend())
        return;
    auto next = std::make_unique<std::vector<NoticeDelegate>>(current);
    next->erase(next->begin() + (std::distance(it, current.rend()) - 1));
    if (!next->empty()) {
        replace(entry->second, std::move(next));
        rebuildSendIndex();
        return;
    }
    replace(entry->second, nullptr);
    branches.erase(entry);
    if (branches.empty()) {
        if (eventLister == &branches)
            eventLister = nullptr;
        eventListeners.erase(table);
    }
    rebuildSendIndex();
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

bool NoticeCenter::isClosed(std::uint32_t m, std::uint32_t b) const {
    return std::find(Closecommunication.begin(), Closecommunication.end(), m + b) !=
           Closecommunication.end();
}

void NoticeCenter::rebuildSendIndex() {
    std::size_t keys = 0;
    for (const auto& [id, branches] : eventListeners)
        keys += branches->size();
    // At most half full, so probes stay short.
    std::size_t size = 8;
    int shift = 61;
    while (size < 2 * keys) {
        size *= 2;
        --shift;
    }
    std::vector<SendSlot> next(size);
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
    if (std::find(Closecommunication.begin(), Closecommunication.end(), index) ==
        Closecommunication.end()) {
        Closecommunication.push_back(index);
        rebuildSendIndex();
    }
}

void NoticeCenter::Open(std::uint32_t index) {
    if (std::erase(Closecommunication, index) > 0)
        rebuildSendIndex();
}

}  // namespace globelens
