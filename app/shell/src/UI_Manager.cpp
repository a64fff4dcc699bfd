#include "app/shell/UI_Manager.h"

#include <stdexcept>

#include "app/core/BranchIds.h"
#include "app/shell/UI_Plane.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace globelens {

template class Manager<UI_Manager>;
template class MemberBase<UI_Manager>;

UI_Manager::UI_Manager() {
    ParseUIJson();
    RegistMsg(
        BranchID_UIManager::PushUI,
        NoticeDelegate::of<static_cast<void (UI_Manager::*)(Notice&)>(&UI_Manager::PushUI)>(this));
    RegistMsg(
        BranchID_UIManager::PopUI,
        NoticeDelegate::of<static_cast<void (UI_Manager::*)(Notice&)>(&UI_Manager::PopUI)>(this));
    RegistMsg(BranchID_UIManager::TrueorFalse, NoticeDelegate::of<&UI_Manager::TrueorFalse>(this));
    RegistMsg(BranchID_UIManager::OnPause, NoticeDelegate::of<&UI_Manager::PauseUI>(this));
    RegistMsg(BranchID_UIManager::OnRestart, NoticeDelegate::of<&UI_Manager::RestartUI>(this));
}

void UI_Manager::ParseUIJson() {
    const char* path = "File/Json/UIPlanes";
    auto& resources = engine::Engine::current().service<engine::Resources>();
    auto doc = resources.json(path);
    if (!doc)
        throw std::runtime_error(std::string(path) + " is not in the package");
    const auto planes = engine::requireArray(doc->rootObject(), "UIPlanes");
    std::map<Plane, std::string> table;
    for (const auto& element : planes) {
        const auto entry = element.asObject();
        const std::string name(engine::requireString(entry, "Plane"));
        const Plane plane = parsePlaneName(name);
        if (!table.emplace(plane, std::string(engine::requireString(entry, "Path"))).second)
            entry.fail("plane \"" + name + "\" is listed twice");
    }
    UIPaths = std::move(table);
}

engine::Node* UI_Manager::CanvasTransform() {
    if (engine::Node* root = canvasTransform.get())
        return root;
    canvasTransform = engine::Engine::current().find("UIRoot");
    return canvasTransform.get();
}

UI_Plane* UI_Manager::top() const {
    return UIIns && !UIIns->empty() ? UIIns->back().get() : nullptr;
}

void UI_Manager::PushUI(Notice& notice) {
    PushUI(parsePlaneName(notice.EventArgs->notification.value_or("")));
}

void UI_Manager::PushUI(Plane plane) {
    if (!UIIns)
        UIIns = std::make_unique<std::vector<engine::WeakRef<UI_Plane>>>();
    if (UI_Plane* current = top())
        current->OnPause();
    if (UI_Plane* retained = ExitPanel.get())
        retained->node().destroy();
    ExitPanel = nullptr;
    UI_Plane* next = GetUI(plane);
    next->OnEnter();
    UIIns->emplace_back(next);
}

UI_Plane* UI_Manager::GetUI(Plane plane) {
    if (!UIs)
        UIs = std::make_unique<std::map<Plane, engine::WeakRef<UI_Plane>>>();
    if (auto it = UIs->find(plane); it != UIs->end()) {
        if (UI_Plane* cached = it->second.get())
            return cached;
    }
    auto path = UIPaths.find(plane);
    if (path == UIPaths.end())
        throw std::runtime_error("plane \"" + toString(plane) + "\" has no template");
    auto& eng = engine::Engine::current();
    engine::Node& node = eng.instantiate(path->second);
    node.setName(toString(plane));
    node.setActive(true);
    if (engine::Node* canvas = CanvasTransform())
        node.setParent(canvas, false);
    UI_Plane* component = node.getComponent<UI_Plane>();
    if (!component) {
        node.destroy();
        throw std::runtime_error("template \"" + path->second + "\" has no plane component");
    }
    (*UIs)[plane] = component;
    return component;
}

void UI_Manager::PopUI(Notice& notice) {
    PopUI(parsePlaneName(notice.EventArgs->notification.value_or("")));
}

void UI_Manager::PopUI(Plane plane) {
    if (!UIIns)
        UIIns = std::make_unique<std::vector<engine::WeakRef<UI_Plane>>>();
    if (UIIns->empty())
        return;
    if (!UIs || !UIs->contains(plane))
        throw std::runtime_error("plane \"" + toString(plane) + "\" is not open");
    engine::WeakRef<UI_Plane> popped = UIIns->back();
    UIIns->pop_back();
    auto cached = UIs->find(plane);
    ExitPanel = cached->second;
    UIs->erase(cached);
    if (UI_Plane* p = popped.get())
        p->OnExit();
    if (UI_Plane* current = top())
        current->OnResume();
}

void UI_Manager::PauseUI(Notice&) {
    if (!UIIns)
        UIIns = std::make_unique<std::vector<engine::WeakRef<UI_Plane>>>();
    if (UI_Plane* current = top())
        current->OnPause();
}

void UI_Manager::RestartUI(Notice&) {
    if (!UIIns)
        UIIns = std::make_unique<std::vector<engine::WeakRef<UI_Plane>>>();
    if (UI_Plane* current = top())
        current->OnResume();
}

void UI_Manager::TrueorFalse(Notice& notice) {
    const std::string name = notice.EventArgs->notification.value_or("");
    engine::Node* member = GetGameObject(name);
    if (!member) {
        engine::Log::info(name + "组件未加载！");
        return;
    }
    member->setActive(!member->activeSelf());
}

}  // namespace globelens
