#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"
#include "app/core/SceneNames.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"

namespace globelens {

class UI_Plane;

// The stack of UI planes and the manager of every UI member. Plane templates come from the
// packaged table "File/Json/UIPlanes", read once when the manager is made; a missing or
// malformed table makes the manager impossible to create.
class UI_Manager final : public Manager<UI_Manager> {
  public:
    using Plane = BranchID_UIManager_UIPlane;

    std::map<Plane, std::string> UIPaths;
    std::unique_ptr<std::map<Plane, engine::WeakRef<UI_Plane>>> UIs;
    std::unique_ptr<std::vector<engine::WeakRef<UI_Plane>>> UIIns;
    engine::WeakRef<engine::Node> canvasTransform;
    engine::WeakRef<UI_Plane> ExitPanel;

    // The scene's "UIRoot", found again after a scene change.
    engine::Node* CanvasTransform();

    void PushUI(Notice& notice);
    void PopUI(Notice& notice);
    void TrueorFalse(Notice& notice);
    void PauseUI(Notice& notice);
    void RestartUI(Notice& notice);

    void PushUI(Plane plane);
    void PopUI(Plane plane);
    UI_Plane* GetUI(Plane plane);
    void ParseUIJson();

    // The plane on top of the stack, or null.
    UI_Plane* top() const;

  private:
    friend class Manager<UI_Manager>;
    UI_Manager();
};

using UI_Base = MemberBase<UI_Manager>;

// Instantiated once, in UI_Manager.cpp, not in every unit that asks for the manager.
extern template class Manager<UI_Manager>;
extern template class MemberBase<UI_Manager>;

}  // namespace globelens
