#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/BranchIds.h"
#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

struct TopicContent;

// What every topic area's manager shares: the topic's code, the object chosen last and the
// scene's mode, which outlive the topic scene. The family's components reach their manager
// through this class alone, so they are compiled once for all topics.
class TopicManagerBase : public ManagerBase {
  public:
    enum class CameraType : int { None = 0, NoCamera = 1, Camera = 2 };

    std::optional<std::string> TargetName;
    CameraType type = CameraType::None;

    const std::string& code() const { return code_; }
    // The member named by the topic code followed by `suffix` ("JQ" + "Earth").
    engine::Node* member(std::string_view suffix) const;
    // The content table, for the topics that have one.
    virtual const TopicContent* topicContent() const { return nullptr; }

  protected:
    // The code is the class name without its "Manager" ending.
    explicit TopicManagerBase(std::string_view className);

  private:
    std::string code_;
};

// How a family component reaches its topic's manager, which is made on first use.
struct TopicArea {
    TopicManagerBase& (*get)(std::string_view code);
    std::string_view code;  // lives as long as the program

    TopicManagerBase& operator()() const { return get(code); }
};

template <typename M>
TopicManagerBase& managerOf(std::string_view) {
    return M::GetInstance();
}

// The area of a topic whose manager is a class of its own.
template <typename M>
TopicArea areaOf() {
    return {&managerOf<M>, M::Code};
}

// A topic manager class: `class JQManager : public TopicManager<JQManager>`.
template <typename Derived>
using TopicManager = Manager<Derived, TopicManagerBase>;

// The member base of a topic area whose manager is known only when the component is made.
class TopicMember : public MonoBase {
  public:
    void RegistSelf(const std::string& name, engine::Node* obj) override {
        area_().RegisGameObject(name, obj);
    }
    void UnRegistSelf(const std::string& name) override { area_().UnRegistGameObject(name); }
    virtual void Restart() {}

  protected:
    explicit TopicMember(TopicArea area) : area_(area) {}
    TopicManagerBase& area() const { return area_(); }
    void onEnable() override { RegistSelf(node().name(), &node()); }
    void onDestroy() override { UnRegistSelf(node().name()); }

  private:
    TopicArea area_;
};

// The member base of a topic of the list, for scene objects that code finds by name.
class TopicBase final : public TopicMember {
  public:
    explicit TopicBase(TopicArea area) : TopicMember(area) {}
};

}  // namespace globelens
