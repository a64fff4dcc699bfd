#pragma once

#include <string>

#include "app/core/EventArgs.h"
#include "app/core/MonoBase.h"
#include "engine/Lifeline.h"
#include "engine/ui/Graphic.h"

namespace globelens {

// A caption drawn as a picture per language: shows the picture widget of the current language.
class UI_LanguageTex : public MonoBase {
  public:
    engine::WeakRef<engine::ui::Graphic> ChineseName;
    engine::WeakRef<engine::ui::Graphic> EnglishName;
    EventArgsExample EventArgs;

    void RegistSelf(const std::string& name, engine::Node* obj) override;
    void UnRegistSelf(const std::string& name) override;
    void GetLanguageRsult(Notice& notice);

  protected:
    void onEnable() override { RegistSelf(node().name(), &node()); }
    void onDestroy() override { UnRegistSelf(node().name()); }
};

}  // namespace globelens
