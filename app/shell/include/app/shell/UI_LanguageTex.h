#pragma once

#include "app/shell/LanguageSwitch.h"
#include "engine/Lifeline.h"
#include "engine/ui/Graphic.h"

namespace globelens {

// A caption drawn as a picture per language: shows the picture widget of the current language.
class UI_LanguageTex : public LanguageSwitch<UI_LanguageTex> {
  public:
    engine::WeakRef<engine::ui::Graphic> ChineseName;
    engine::WeakRef<engine::ui::Graphic> EnglishName;

    void GetLanguageRsult(Notice& notice);
};

}  // namespace globelens
