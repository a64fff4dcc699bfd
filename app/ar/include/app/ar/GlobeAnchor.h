#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tracker/GlobeLayout.h"

namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace globelens {

// The topic scenes' globe is made this many metres across.
inline constexpr double kTopicGlobeDiameter = 0.30;

// The globe layout that belongs to the dataset at `xmlPath`: "<name>.globe.json" beside it,
// else the packaged "Tracking/<name>.globe". Nullopt when there is none; a malformed file is
// logged as an error and not used.
std::optional<tracker::GlobeLayout> loadGlobeLayout(const std::filesystem::path& xmlPath,
                                                    const engine::Resources* resources);

// Hangs the anchor of a bound target (its first child's first child) at the centre of the
// physical globe, in the globe's frame and scaled from the topic globe to the layout's
// diameter, as seen from where the layout puts the target: whichever target is found, what
// hangs on the anchor lies over its latitude and longitude, north to the globe's north. False,
// with the anchor as it was, when the layout does not place the target.
bool placeGlobeAnchor(engine::Node& target, const std::string& trackableName,
                      const tracker::GlobeLayout& layout);

}  // namespace globelens
