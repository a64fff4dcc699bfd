#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ar/GlobeAnchor.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "testsupport/TempDir.h"

namespace {

using engine::Vec3;
using globelens::placeGlobeAnchor;

Vec3 toEngine(const tracker::Vec3& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

const char* kLayout = R"({"dataset": "Quorvane", "diameter": DIAMETER, "variants": [
    {"targets": [
        {"name": "1", "latitude": 53.75, "longitude": -7.53, "heading": 0, "width": 0.08},
        {"name": "2", "latitude": -36, "longitude": -110, "heading": 150, "width": 0.08},
        {"name": "3", "latitude": 0, "longitude": 160, "heading": 90, "width": 0.08}]},
    {"targets": [
        {"name": "15", "latitude": 80, "longitude": 30, "heading": 300, "width": 0.08}]}]})";

tracker::GlobeLayout layoutOf(double diameter) {
    std::string text = kLayout;
    text.replace(text.find("DIAMETER"), 8, std::to_string(diameter));
    return tracker::GlobeLayout::parse(text);
}

// A target node somewhere in the world, turned any way, with its holder and anchor as the
// binding leaves them.
struct Bound {
    engine::Node& target;
    engine::Node& anchor;
};
Bound bound(engine::Engine& eng, const std::string& name) {
    engine::Node& target = eng.createNode(name);
    target.transform().setLocalPosition({0.2f, -0.1f, 0.7f});
    target.transform().setLocalEulerAngles({-25, 40, 15});
    engine::Node& holder = target.createChild("Holder");
    engine::Node& anchor = holder.createChild("Anchor");
    anchor.transform().setLocalPosition({0, -0.15f, 0});
    return {target, anchor};
}

TEST(GlobeAnchorTest, TheAnchorPutsTheTopicGlobeOnThePhysicalGlobeWhicheverTargetIsSeen) {
    for (double diameter : {0.30, 0.20}) {
        const tracker::GlobeLayout layout = layoutOf(diameter);
        for (const char* name : {"1", "2", "3", "15"}) {
            SCOPED_TRACE(testing::Message() << name << " on a " << diameter << " m globe");
            engine::Engine eng;
            const Bound b = bound(eng, name);
            ASSERT_TRUE(placeGlobeAnchor(b.target, name, layout));
            const tracker::GlobeTarget& place = *layout.find(name)->target;
            const tracker::GlobeTargetFrame frame = layout.frame(place);
            const engine::Mat4 globe = b.anchor.transform().worldMatrix();
            const engine::Transform& t = b.target.transform();

            // The topic globe's surface point over the target's latitude and longitude (the
            // topic globe is 0.30 across) is the printed picture's centre.
            const Vec3 surface = toEngine(tracker::globeNormal(place.latitude, place.longitude));
            EXPECT_TRUE(engine::nearlyEqual(globe.transformPoint(surface * 0.15f), t.position()));
            // Its centre lies a radius behind the picture's face.
            EXPECT_TRUE(engine::nearlyEqual(
                globe.transformPoint({}),
                t.position() - t.rotation() * Vec3{0, static_cast<float>(diameter / 2), 0}));
            // Its north is the printed globe's north: along the picture's top edge turned by
            // the target's heading (the picture's top is +z, its right +x, its face +y).
            const double h = place.heading * 3.14159265358979 / 180;
            const Vec3 north = t.rotation() * Vec3{static_cast<float>(-std::sin(h)), 0,
                                                   static_cast<float>(std::cos(h))};
            const Vec3 topicNorth = b.anchor.transform().rotation() *
                                    toEngine(tracker::globeNorth(place.latitude, place.longitude));
            EXPECT_TRUE(engine::nearlyEqual(topicNorth, north))
                << topicNorth.x << "," << topicNorth.z;
            EXPECT_TRUE(
                engine::nearlyEqual(b.anchor.transform().rotation() * toEngine(frame.normal),
                                    t.rotation() * Vec3{0, 1, 0}));
        }
    }
}

TEST(GlobeAnchorTest, ATargetTheLayoutDoesNotPlaceKeepsItsAnchor) {
    engine::Engine eng;
    const Bound b = bound(eng, "9");
    EXPECT_FALSE(placeGlobeAnchor(b.target, "9", layoutOf(0.3)));
    EXPECT_TRUE(engine::nearlyEqual(b.anchor.transform().localPosition(), {0, -0.15f, 0}));
}

TEST(GlobeAnchorTest, TheLayoutBesideTheDatasetComesBeforeThePackagedOne) {
    testsupport::TempDir folder;
    const engine::Resources resources(GLOBELENS_ASSETS_DIR);
    const auto xml = folder.path() / "Quorvane.xml";
    engine::ScopedLogCapture log;

    // None beside it: the packaged layout.
    auto layout = globelens::loadGlobeLayout(xml, &resources);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->variants().size(), 2u);
    EXPECT_FALSE(globelens::loadGlobeLayout(xml, nullptr));

    std::ofstream(folder.path() / "Quorvane.globe.json")
        << std::string(kLayout).replace(std::string(kLayout).find("DIAMETER"), 8, "0.2");
    layout = globelens::loadGlobeLayout(xml, &resources);
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ(layout->diameter(), 0.2);

    // A broken one is said and not used, not passed over for the packaged one.
    std::ofstream(folder.path() / "Quorvane.globe.json") << R"({"dataset": "Quorvane"})";
    EXPECT_FALSE(globelens::loadGlobeLayout(xml, &resources));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.entries()[0].text.find("globe layout not used"), std::string::npos);
}

}  // namespace
