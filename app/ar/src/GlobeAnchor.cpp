#include "app/ar/GlobeAnchor.h"

#include <exception>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/math/Matrix.h"

namespace globelens {

namespace {

engine::Vec3 toEngine(const tracker::Vec3& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

std::optional<tracker::GlobeLayout> tryLoad(const std::filesystem::path& file) {
    try {
        return tracker::GlobeLayout::load(file);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("globe layout not used: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<tracker::GlobeLayout> loadGlobeLayout(const std::filesystem::path& xmlPath,
                                                    const engine::Resources* resources) {
    const std::string name = xmlPath.stem().string();
    const std::filesystem::path beside = xmlPath.parent_path() / (name + ".globe.json");
    std::error_code error;
    if (std::filesystem::exists(beside, error))
        return tryLoad(beside);
    if (resources)
        if (const auto packaged =
                resources->resolve("Tracking/" + name + ".globe", engine::ResourceKind::Text))
            return tryLoad(*packaged);
    return std::nullopt;
}

bool placeGlobeAnchor(engine::Node& target, const std::string& trackableName,
                      const tracker::GlobeLayout& layout) {
    const auto found = layout.find(trackableName);
    if (!found || target.childCount() == 0 || target.child(0).childCount() == 0)
        return false;
    const tracker::GlobeTargetFrame place = layout.frame(*found->target);
    // The target's own axes in the globe frame: x to the picture's right, y out of its face,
    // z to its top.
    engine::Mat4 axes;
    const engine::Vec3 columns[3] = {toEngine(place.right), toEngine(place.normal),
                                     toEngine(place.top)};
    for (int c = 0; c < 3; ++c) {
        axes.m[c][0] = columns[c].x;
        axes.m[c][1] = columns[c].y;
        axes.m[c][2] = columns[c].z;
    }
    engine::Vec3 unused, scale;
    engine::Quat placeRotation;
    axes.decompose(unused, placeRotation, scale);
    // The inverse of the target's place: globe frame to target frame.
    const engine::Quat toTarget = placeRotation.inverse();
    const engine::Vec3 centre = toTarget * -toEngine(place.centre);

    engine::Node& anchor = target.child(0).child(0);
    const engine::Transform& t = target.transform();
    anchor.transform().setPosition(t.position() + t.rotation() * centre);
    anchor.transform().setRotation(t.rotation() * toTarget);
    const auto s = static_cast<float>(layout.diameter() / kTopicGlobeDiameter);
    anchor.transform().setLocalScale({s, s, s});
    return true;
}

}  // namespace globelens
