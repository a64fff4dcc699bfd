#pragma once

#include "engine/Clipboard.h"

namespace engine {

// The desktop's clipboard through SDL; needs SDL's video subsystem.
class SdlClipboard : public Clipboard {
  public:
    void setText(std::string_view text) override;
    std::string text() const override;
};

}  // namespace engine
