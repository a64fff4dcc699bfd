#pragma once

#include <string>

#include "app/shell/LanguageSwitch.h"

namespace globelens {

// A caption in two wordings on a text widget; follows the language broadcast.
class UI_Language : public LanguageSwitch<UI_Language> {
  public:
    std::string ChineseName;
    std::string EnglishName;

    void GetLanguageRsult(Notice& notice);
};

}  // namespace globelens
