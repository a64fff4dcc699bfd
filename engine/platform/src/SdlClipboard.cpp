#include "SdlClipboard.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace engine {

void SdlClipboard::setText(std::string_view text) {
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0)
        throw std::runtime_error(std::string("clipboard: ") + SDL_GetError());
}

std::string SdlClipboard::text() const {
    char* held = SDL_GetClipboardText();
    std::string out = held ? held : "";
    SDL_free(held);
    return out;
}

}  // namespace engine
