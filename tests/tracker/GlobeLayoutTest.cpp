#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tracker/Dataset.h"
#include "tracker/GlobeLayout.h"

namespace {

using tracker::GlobeLayout;
using tracker::Vec3;

const std::string kAssets = GLOBELENS_ASSETS_DIR;

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::string layoutWith(const std::string& target) {
    return R"({"dataset": "D", "diameter": 0.3, "variants": [{"targets": [)" + target + "]}]}";
}

TEST(GlobeLayoutTest, MalformedFilesAreRefusedWithTheReason) {
    const std::string good = R"({"name": "1", "latitude": 10, "longitude": 20, "heading": 0,
                                 "width": 0.08})";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"{\"dataset\": ", "not valid JSON"},
        {"[]", "root is not an object"},
        {R"({"diameter": 0.3, "variants": []})", "missing \"dataset\""},
        {R"({"dataset": "D", "diameter": "big", "variants": []})", "\"diameter\""},
        {R"({"dataset": "D", "diameter": 0, "variants": [{"targets": []}]})", "\"diameter\""},
        {R"({"dataset": "D", "diameter": 0.3, "variants": []})", "\"variants\" is empty"},
        {R"({"dataset": "D", "diameter": 0.3, "variants": [{}]})", "missing \"targets\""},
        {layoutWith(R"({"name": "1", "latitude": 10, "heading": 0, "width": 0.08})"),
         "missing \"longitude\" in variants[0].targets[0]"},
        {layoutWith(R"({"name": 1, "latitude": 10, "longitude": 2, "heading": 0, "width": 1})"),
         "\"name\""},
        {layoutWith(R"({"name": "1", "latitude": 90.5, "longitude": 2, "heading": 0,
                        "width": 0.08})"),
         "outside -90..90"},
        {layoutWith(R"({"name": "1", "latitude": 0, "longitude": 2, "heading": 0, "width": 0})"),
         "width of target \"1\""},
        {layoutWith(good + "," + good), "target \"1\" appears twice"},
    };
    for (const Case& c : cases) {
        try {
            GlobeLayout::parse(c.text, "test.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << e.what() << "\nfor: " << c.text;
            EXPECT_EQ(std::string(e.what()).rfind("test.json: ", 0), 0u) << e.what();
        }
    }
    EXPECT_NO_THROW(GlobeLayout::parse(layoutWith(good)));
    EXPECT_THROW(GlobeLayout::load("/nonexistent/globe.json"), std::runtime_error);
}

TEST(GlobeLayoutTest, PackagedLayoutPlacesEveryDatasetTargetApart) {
    const GlobeLayout layout = GlobeLayout::load(kAssets + "/Tracking/Quorvane.globe.json");
    const auto dataset = tracker::Dataset::load(kAssets + "/Tracking/Quorvane.xml");
    ASSERT_TRUE(dataset);
    EXPECT_EQ(layout.dataset(), dataset->name());
    EXPECT_DOUBLE_EQ(layout.diameter(), 0.30);
    ASSERT_EQ(layout.variants().size(), 2u);
    for (const tracker::TargetData& t : dataset->targets()) {
        const auto found = layout.find(t.name);
        ASSERT_TRUE(found) << t.name;
        EXPECT_EQ(found->variant, std::stoi(t.name) <= 14 ? 0u : 1u) << t.name;
        EXPECT_DOUBLE_EQ(found->target->width, t.widthMetres) << t.name;
    }
    for (const auto& variant : layout.variants()) {
        EXPECT_EQ(variant.targets.size(), 14u);
        for (std::size_t i = 0; i < variant.targets.size(); ++i) {
            for (std::size_t j = i + 1; j < variant.targets.size(); ++j) {
                const auto& a = variant.targets[i];
                const auto& b = variant.targets[j];
                EXPECT_GE(tracker::angularDistanceDegrees(a.latitude, a.longitude, b.latitude,
                                                          b.longitude),
                          25.0)
                    << a.name << " and " << b.name;
            }
        }
    }
    EXPECT_FALSE(layout.find("29"));
}

TEST(GlobeLayoutTest, TargetFramesAreOrthonormalAndFollowTheHeading) {
    const GlobeLayout layout = GlobeLayout::parse(layoutWith(
        R"({"name": "a", "latitude": 0, "longitude": 0, "heading": 0, "width": 0.08},
           {"name": "b", "latitude": 0, "longitude": 0, "heading": 90, "width": 0.08},
           {"name": "c", "latitude": 0, "longitude": 90, "heading": 0, "width": 0.08},
           {"name": "d", "latitude": -35, "longitude": 150, "heading": 37, "width": 0.08},
           {"name": "e", "latitude": 89.9, "longitude": -60, "heading": 200, "width": 0.08})"));
    const auto expectNear = [](const Vec3& a, const Vec3& b) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 1e-9);
        }
    };
    const auto a = layout.frame(*layout.find("a")->target);
    expectNear(a.centre, {0, 0, -0.15});
    expectNear(a.top, {0, 1, 0});    // north
    expectNear(a.right, {1, 0, 0});  // east, towards longitude 90E
    const auto b = layout.frame(*layout.find("b")->target);
    expectNear(b.top, {1, 0, 0});     // east
    expectNear(b.right, {0, -1, 0});  // south
    expectNear(layout.frame(*layout.find("c")->target).normal, {1, 0, 0});
    for (const auto& t : layout.variants()[0].targets) {
        const auto f = layout.frame(t);
        const Vec3* axes[] = {&f.normal, &f.north, &f.east, &f.top, &f.right};
        for (const Vec3* u : axes) {
            EXPECT_NEAR(dot(*u, *u), 1.0, 1e-9) << t.name;
        }
        EXPECT_NEAR(dot(f.normal, f.north), 0.0, 1e-9) << t.name;
        EXPECT_NEAR(dot(f.normal, f.east), 0.0, 1e-9) << t.name;
        EXPECT_NEAR(dot(f.north, f.east), 0.0, 1e-9) << t.name;
        EXPECT_NEAR(dot(f.top, f.right), 0.0, 1e-9) << t.name;
        EXPECT_NEAR(dot(f.top, f.normal), 0.0, 1e-9) << t.name;
        EXPECT_NEAR(dot(f.centre, f.normal), 0.15, 1e-12) << t.name;
        // North leans towards the pole.
        EXPECT_GT(f.north[1], 0.0) << t.name;
        const double h = t.heading * std::acos(-1.0) / 180.0;
        EXPECT_NEAR(dot(f.top, f.north), std::cos(h), 1e-9) << t.name;
        EXPECT_NEAR(dot(f.top, f.east), std::sin(h), 1e-9) << t.name;
    }
}

}  // namespace
