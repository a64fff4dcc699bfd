#include "engine/ui/ShownLinkOpener.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/LinkSheet.h"

namespace engine::ui {

void ShownLinkOpener::open(std::string_view url) {
    try {
        system_->open(url);
    } catch (const std::runtime_error& e) {
        Log::warning(std::string("link: ") + e.what() +
                     "; shown on the screen: " + std::string(url));
        LinkSheet::show(Engine::current(), std::string(url));
    }
}

}  // namespace engine::ui
