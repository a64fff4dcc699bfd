// The topic globe as the child sees it over the camera picture: the packaged dataset and globe
// layout, the synthetic camera tracked by the OpenCV back end, and the 3D camera's projection.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "DW/DWManager.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/main/AppRuntime.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/PictureFit.h"
#include "testsupport/TempDir.h"
#include "tracker/GlobeLayout.h"
#include "tracker/ImageIo.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/opencv/OpenCvBackend.h"

using namespace globelens;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr double kDistance = 0.25;  // metres from the camera to the printed target
constexpr float kRadius = 0.15f;    // the topic globe's

Vec3 toEngine(const tracker::Vec3& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

float screenAngle(Vec2 d) {
    return std::atan2(d.y, d.x) * 57.29578f;
}

float angleApart(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// DW run headless on the packaged dataset, with a synthetic camera holding one printed target
// before it, rolled about the view axis.
class GlobeLineup : public ::testing::Test {
  protected:
    void open(const std::string& target, double rollDegrees) {
        layout = tracker::GlobeLayout::load(std::string(GLOBELENS_ASSETS_DIR) +
                                            "/Tracking/Quorvane.globe.json");
        place = layout->find(target)->target;
        auto picture = tracker::loadImage(std::string(GLOBELENS_ASSETS_DIR) + "/Tracking/Targets/" +
                                          target + ".jpg");
        ASSERT_TRUE(picture);
        pictureAspect = static_cast<double>(picture->height()) / picture->width();
        synthetic = std::make_shared<tracker::SyntheticCamera>();
        synthetic->addTarget(
            std::move(*picture), place->width,
            [rollDegrees](std::uint64_t) -> std::optional<tracker::Pose> {
                return tracker::Pose::fromEulerDegrees(0, 0, rollDegrees, {0, 0, kDistance});
            });
        AppOptions o{GLOBELENS_ASSETS_DIR, data.path()};
        o.packagedDataset = true;
        o.trackerBackend = std::make_shared<tracker::OpenCvBackend>(synthetic);
        app = std::make_unique<AppRuntime>(o);
        auto& eng = app->engine();
        if (!eng.scenes().has("Choose"))
            eng.scenes().add("Choose", [](engine::Scene& s) { s.createNode("ChooseStandIn"); });
        DWManager::GetInstance().type = DWManager::CameraType::None;  // kept across scenes
        app->start();
        ASSERT_TRUE(stepUntil([&] { return eng.activeScene()->name() == "Main"; }));
        EventArgsExample args;
        args.notification = "DW";
        Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
        ASSERT_TRUE(stepUntil([] {
            return DWManager::GetInstance().type == DWManager::CameraType::Camera;
        })) << "the target was not found";
        // Still frames: let the pose filter settle.
        for (int i = 0; i < 20; ++i)
            eng.step();
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        globe = DWManager::GetInstance().GetGameObject("DWEarth");
        ASSERT_NE(globe, nullptr);
    }
    bool stepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i)
            app->engine().step();
        return done();
    }

    // Where the screen shows a point of the printed picture (metres from its centre, y down).
    Vec2 shownAt(double x, double y) const {
        const auto pixel = synthetic->project(0, 0, x, y);
        EXPECT_TRUE(pixel);
        const Vec2 screen = app->engine().input().screenSize();
        const Vec2 top = engine::PictureFit::cover({640, 480}, screen)
                             .toScreen({static_cast<float>((*pixel)[0]) + 0.5f,
                                        static_cast<float>((*pixel)[1]) + 0.5f});
        return {top.x, screen.y - top.y};
    }
    // A point of the topic globe, in its own frame, on the screen.
    Vec2 drawnAt(Vec3 local) const {
        const Vec3 p =
            camera->worldToScreenPoint(globe->transform().worldMatrix().transformPoint(local));
        return {p.x, p.y};
    }

    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    std::optional<tracker::GlobeLayout> layout;
    const tracker::GlobeTarget* place = nullptr;
    double pictureAspect = 0.75;
    std::shared_ptr<tracker::SyntheticCamera> synthetic;
    std::unique_ptr<AppRuntime> app;
    engine::Camera* camera = nullptr;
    Node* globe = nullptr;
};

class GlobeLineupRolled : public GlobeLineup, public ::testing::WithParamInterface<double> {};

TEST_P(GlobeLineupRolled, NorthIsTheTargetsTopAndItsPlaceIsOnItsPicture) {
    // Target "1" is printed with its top towards north.
    open("1", GetParam());
    ASSERT_DOUBLE_EQ(place->heading, 0);
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1560}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        app->engine().input().setScreenSize(screen);
        // North on the globe's face, along the meridian through the target, points where the
        // picture's top does: straight up when the target is held upright. So does the axis
        // to the north pole, which leans towards the camera and shows each error of the tracked
        // tilt magnified.
        const auto surface = [&](double latitude) {
            return drawnAt(toEngine(tracker::globeNormal(latitude, place->longitude)) * kRadius);
        };
        const float meridian =
            screenAngle(surface(place->latitude + 2) - surface(place->latitude - 2));
        const float axis = screenAngle(drawnAt({0, kRadius, 0}) - drawnAt({}));
        const float top =
            screenAngle(shownAt(0, -0.5 * place->width * pictureAspect) - shownAt(0, 0));
        EXPECT_NEAR(top, 90 - GetParam(), 0.5);
        EXPECT_LT(angleApart(meridian, top), 2.0f) << meridian << " against " << top;
        EXPECT_LT(angleApart(axis, top), 6.0f) << axis << " against " << top;
        // A card at the target's latitude and longitude lands on the picture's centre.
        const Vec3 over = toEngine(tracker::globeNormal(place->latitude, place->longitude));
        const float scale = engine::PictureFit::cover({640, 480}, screen).scale;
        EXPECT_LT((drawnAt(over * kRadius) - shownAt(0, 0)).length(), 3 * scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Rolls, GlobeLineupRolled, ::testing::Values(-30.0, 0.0, 30.0));

TEST_F(GlobeLineup, CardsFaceTheViewerInBothModesAndNoCameraModeKeepsItsOwnView) {
    // The target nearest DW's no-camera view point: what faces the viewer there is on the
    // side of the globe the camera sees.
    open("2", 0);
    Node* places = globe->findChild("Places");
    ASSERT_NE(places, nullptr);
    const auto facing = [&](Node& card) {
        const Vec3 front = card.transform().rotation() * Vec3{0, 0, -1};  // a quad's face
        const Vec3 toCamera =
            (camera->node().transform().position() - card.transform().position()).normalized();
        return front.dot(toCamera);
    };
    std::map<std::string, float> inCamera;
    for (Node* object : places->children())
        if (Node* card = object->findChild("Card"))
            inCamera[object->name()] = facing(*card);

    // Into no-camera mode while the target is tracked: the globe turns to its own view.
    EventArgsExample args;
    DWManager::GetInstance().SendMsg(BranchID_DWManager::NoCameraCheck, args);
    Node* stand = DWManager::GetInstance().GetGameObject("DWARPos");
    ASSERT_EQ(globe->parent(), stand);
    const engine::Quat own = stand->transform().rotation();
    const engine::Quat now = globe->transform().rotation();
    EXPECT_NEAR(std::fabs(own.x * now.x + own.y * now.y + own.z * now.z + own.w * now.w), 1.0f,
                1e-4f);
    int facingViewer = 0;
    for (Node* object : places->children()) {
        Node* card = object->findChild("Card");
        if (!card || facing(*card) < 0.5f)  // within 60 degrees
            continue;
        ++facingViewer;
        SCOPED_TRACE(object->name());
        EXPECT_GT(inCamera.at(object->name()), 0.0f);
    }
    EXPECT_GE(facingViewer, 2);
}

}  // namespace
