#include "app/core/NoticeCenter.h"

#include <algorithm>
#include <string>

#include "app/core/SingletonRegistry.h"
#include "engine/Log.h"

namespace globelens {

std::unique_ptr<NoticeCenter> NoticeCenter::Instance;
std::atomic<NoticeCenter*> NoticeCenter::published{nullptr};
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
        Instance.reset(new NoticeCenter());
        SingletonRegistry::add(&NoticeCenter::resetForTests);
        published.store(Instance.get(), std::memory_order_release);
    }
    return *Instance;
}

void NoticeCenter::resetForTests() {
    std::lock_guard<std::mutex> guard(lockobj);
    published.store(nullptr, std::memory_order_release);
    Instance.reset();
}

void NoticeCenter::replace(HandlerList& slot, HandlerList next) {
    if (dispatchDepth_ > 0 && slot)
        retired_.push_back(std::move(slot));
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
        return;
    }
    replace(entry->second, nullptr);
    branches.erase(entry);
    if (branches.empty()) {
        if (eventLister == &branches)
            eventLister = nullptr;
        eventListeners.erase(table);
    }
}

bool NoticeCenter::HasEventListener(std::uint32_t ManagerID, std::uint32_t BranchID) const {
    return find(ManagerID, BranchID) != nullptr;
}

bool NoticeCenter::hasManagerTable(std::uint32_t ManagerID) const {
    auto table = lowerBound(eventListeners, ManagerID);
    return table != eventListeners.end() && table->first == ManagerID;
}

std::size_t NoticeCenter::handlerCount(std::uint32_t ManagerID, std::uint32_t BranchID) const {
    const auto* list = find(ManagerID, BranchID);
    return list ? list->size() : 0;
}

bool NoticeCenter::isClosed(std::uint32_t m, std::uint32_t b) const {
    return !Closecommunication.empty() &&
           std::find(Closecommunication.begin(), Closecommunication.end(), m + b) !=
               Closecommunication.end();
}

void NoticeCenter::PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID,
                                     Notice& notice) {
    const auto* list = find(ManagerID, BranchID);
    if (!list || isClosed(ManagerID, BranchID))
        return;
    dispatch(*list, notice);
}

void NoticeCenter::PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID,
                                     EventArgsExample& param) {
    const auto* list = find(ManagerID, BranchID);
    if (!list) {
        engine::Log::warning(std::to_string(ManagerID) + " " + std::to_string(BranchID) +
                             "事件不存在");
        return;
    }
    if (isClosed(ManagerID, BranchID))
        return;
    Notice notice(&param);
    dispatch(*list, notice);
}

void NoticeCenter::PostDispatchEvent(std::uint32_t ManagerID, std::uint32_t BranchID,
                                     engine::Node* sender, EventArgsExample& param) {
    const auto* list = find(ManagerID, BranchID);
    if (!list || isClosed(ManagerID, BranchID))
        return;
    Notice notice(sender, &param);
    dispatch(*list, notice);
}

void NoticeCenter::Close(std::uint32_t index) {
    if (std::find(Closecommunication.begin(), Closecommunication.end(), index) ==
        Closecommunication.end())
        Closecommunication.push_back(index);
}

void NoticeCenter::Open(std::uint32_t index) {
    std::erase(Closecommunication, index);
}

}  // namespace globelens
