#pragma once

#include <string>

#include "app/core/EventArgs.h"
#include "app/core/MonoBase.h"

namespace globelens {

// A caption in two wordings on a text widget; follows the language broadcast. Each enable adds
// one handler and destruction removes one, so handlers left from repeated enabling outlive the
// switch and then do nothing.
class UI_Language : public MonoBase {
  public:
    std::string ChineseName;
    std::string EnglishName;
    EventArgsExample EventArgs;

    void RegistSelf(const std::string& name, engine::Node* obj) override;
    void UnRegistSelf(const std::string& name) override;
    void GetLanguageRsult(Notice& notice);

  protected:
    void onEnable() override { RegistSelf(node().name(), &node()); }
    void onDestroy() override { UnRegistSelf(node().name()); }
};

}  // namespace globelens
