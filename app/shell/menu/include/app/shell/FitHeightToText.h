#pragma once

#include <string>

#include "engine/Component.h"

namespace globelens {

// Keeps its node as tall as the text inside it (its own or its first descendant's) needs at the
// text's width, plus padding: a scroll view's content grows with a long text and changes with
// its other-language wording.
class FitHeightToText : public engine::Component {
  public:
    float padding = 0;

  protected:
    void onEnable() override { fit(); }
    void onLateUpdate() override { fit(); }

  private:
    void fit();
    std::string fitted_;
    float fittedWidth_ = -1;
    float fittedScale_ = 0;
};

}  // namespace globelens
