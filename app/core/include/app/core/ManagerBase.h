#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/core/ManagerId.h"
#include "app/core/NoticeCenter.h"
#include "app/core/SingletonRegistry.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"
#include "engine/TypeName.h"

namespace globelens {

// Thrown when a manager class has no ManagerId enumerator of its own name.
class UnknownManagerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An area's manager: it keeps the area's members (scene objects found by name) and sends and
// registers messages under its own manager id.
class ManagerBase : public engine::Tracked {
  public:
    virtual ~ManagerBase() = default;

    std::uint32_t manager = 0;
    std::map<std::string, engine::WeakRef<engine::Node>, std::less<>> sonMembers;

    const std::map<std::string, engine::WeakRef<engine::Node>, std::less<>>& GetAllGamgobject()
        const {
        return sonMembers;
    }
    // The member of that name, or null (also when its scene object is gone).
    engine::Node* GetGameObject(std::string_view name) const;
    // Adds the member unless the name is taken. A name held by an object that is gone or going
    // away this frame is taken over, so a new instance made in the frame its predecessor is
    // destroyed (a plane pushed again, a channel played again) is found under its names.
    void RegisGameObject(const std::string& name, engine::Node* obj);
    void UnRegistGameObject(std::string_view name);
    // Removes the name only while it still refers to `obj` (or to nothing left): what a member
    // going away does, so it never takes the name from its successor.
    void UnRegistGameObject(std::string_view name, const engine::Node* obj);

    template <typename B>
    void RegistMsg(B BranchID, const NoticeDelegate& lister) {
        NoticeCenter::GetInstance().AddEventListenter(manager, key(BranchID), lister);
    }
    // RegistMsg whose removal is held by the result, so the holder's lifetime ends it.
    template <typename B>
    [[nodiscard]] engine::Subscription Connect(B BranchID, const NoticeDelegate& lister) {
        return NoticeCenter::GetInstance().Connect(manager, key(BranchID), lister);
    }
    template <typename B>
    void RemoveMsg(B BranchID, const NoticeDelegate& lister) {
        NoticeCenter::GetInstance().RemoveEventListenter(manager, key(BranchID), lister);
    }
    template <typename B>
    void SendMsg(B BranchID, Notice& notice) {
        NoticeCenter::GetInstance().PostDispatchEvent(manager, key(BranchID), notice);
    }
    template <typename B>
    void SendMsg(B BranchID, EventArgsExample& EventArgs) {
        NoticeCenter::GetInstance().PostDispatchEvent(manager, key(BranchID), EventArgs);
    }
    template <typename B>
    void SendMsg(B BranchID, engine::Node* sender, EventArgsExample& EventArgs) {
        NoticeCenter::GetInstance().PostDispatchEvent(manager, key(BranchID), sender, EventArgs);
    }
    template <typename B>
    void CloseMsg(B BranchID) {
        NoticeCenter::GetInstance().Close(key(BranchID) + manager);
    }
    template <typename B>
    void OpenMsg(B BranchID) {
        NoticeCenter::GetInstance().Open(key(BranchID) + manager);
    }

  protected:
    // `className` is the concrete class's own name; it must be a ManagerId enumerator.
    explicit ManagerBase(std::string_view className);
};

// The class name without its namespace, as the id lookup needs it.
template <typename T>
std::string shortTypeName() {
    const std::string full = engine::typeName(typeid(T));
    const auto colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

// The singleton access every concrete manager shares: `JQManager::GetInstance()`. The instance
// is created on first use under the class's own lock and stored only once it is complete, so
// a failed construction leaves it absent and the next access tries again. `Base` is
// ManagerBase or a class derived from it that the area's family shares.
template <typename Derived, typename Base = ManagerBase>
class Manager : public Base {
  public:
    static Derived& GetInstance() {
        // Components ask for their manager on every use: only the first use takes the lock.
        if (Derived* ready = published.load(std::memory_order_acquire))
            return *ready;
        std::lock_guard<std::recursive_mutex> guard(lockobj);
        if (!Instance) {
            if (constructing)
                throw std::logic_error(shortTypeName<Derived>() +
                                       " reached its own instance while being constructed");
            constructing = true;
            struct Clear {
                ~Clear() { constructing = false; }
            } clear;
            auto made = std::unique_ptr<Derived>(new Derived());
            Instance = std::move(made);
            published.store(Instance.get(), std::memory_order_release);
            SingletonRegistry::add([] {
                std::lock_guard<std::recursive_mutex> g(lockobj);
                published.store(nullptr, std::memory_order_release);
                Instance.reset();
            });
        }
        return *Instance;
    }
    static bool HasInstance() { return Instance != nullptr; }

  protected:
    Manager() : Base(shortTypeName<Derived>()) {}

  private:
    static inline std::unique_ptr<Derived> Instance;
    static inline std::atomic<Derived*> published{nullptr};
    static inline std::recursive_mutex lockobj;
    static inline bool constructing = false;
};

}  // namespace globelens
