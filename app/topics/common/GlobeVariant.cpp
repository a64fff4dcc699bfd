#include "common/GlobeVariant.h"

#include <vector>

#include "engine/Engine.h"
#include "tracker/ar/ArEngine.h"

namespace globelens {

void GlobeVariant::arm() const {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    std::vector<std::string> names;
    for (int n = FirstTarget; n <= LastTarget; ++n)
        names.push_back(std::to_string(n));
    ar->objectTracker().armTrackables(std::move(names));
}

}  // namespace globelens
