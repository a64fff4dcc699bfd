#include "engine/LinkOpener.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/ProcessSpawn.h"

namespace engine {

void SystemLinkOpener::open(std::string_view url) {
    // A link that looks like an option would be read as one by the opener.
    if (url.empty() || url.front() == '-')
        throw std::invalid_argument("not a link: \"" + std::string(url) + "\"");
    spawnDetached(program_, {std::string(url)});
}

void LoggedLinkOpener::open(std::string_view url) {
    Log::info("link: " + std::string(url));
}

}  // namespace engine
