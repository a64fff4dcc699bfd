#include <gtest/gtest.h>

#include "DW/DW.h"
#include "JQ/JQ.h"
#include "JZ/JZ.h"
#include "KC/KC.h"
#include "TopicWorld.h"

using namespace globelens;
using B = TopicBranch;

using JQTopic = TopicTypes<JQManager, JQControl, JQObj, JQUIPanel, JQBase>;
using DWTopic = TopicTypes<DWManager, DWContronl, DWObj, DWUIPanel, DWBase>;
using JZTopic = TopicTypes<JZManager, JZControl, JZObj, JZUIPanel, JZBase>;

namespace {

TEST(TopicScene, ViewingDistanceFitsTheViewHeight) {
    EXPECT_NEAR(topicscene::viewingDistance(60.0f), 0.6192f, 1e-4f);
    EXPECT_NEAR(topicscene::viewingDistance(90.0f), 0.3575f, 1e-4f);
}

struct JQScene : TopicWorld<JQTopic> {};

TEST_F(JQScene, StartsWaitingWithThePlanePushedAndTheStoredVariantShown) {
    EXPECT_FALSE(shown(member("Earth")));
    EXPECT_FALSE(shown(member("ARPlane")));
    for (auto* obj : member("ARObjs")->children())
        EXPECT_FALSE(obj->activeSelf());
    EXPECT_TRUE(control->node().child(0).activeSelf());
    EXPECT_FALSE(control->node().child(1).activeSelf());
    EXPECT_NE(eng->find("JQ"), nullptr);                               // the plane
    EXPECT_FALSE(prefs().hasKey("Earth"));                             // read, not created
    EXPECT_EQ(NoticeCenter::GetInstance().handlerCount(1200, 4), 2u);  // controller, panel
}

TEST_F(JQScene, CameraModeHangsTheGlobeOnTheAnchorWithTheMaskMaterial) {
    found();
    EXPECT_EQ(JQManager::GetInstance().type, JQManager::CameraType::Camera);
    engine::Node* globe = member("Earth");
    EXPECT_EQ(globe->parent(), anchor);
    EXPECT_TRUE(globe->activeSelf());
    EXPECT_TRUE(engine::nearlyEqual(globe->transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(globe->transform().localScale(), {1, 1, 1}));
    EXPECT_EQ(globeMaterial(), "Mask");
    EXPECT_FALSE(shown(widget("Quan")));  // the panel heard it too
}

TEST_F(JQScene, NoCameraModeFloatsTheGlobeAtTheViewingDistance) {
    press("EnterBtn");
    EXPECT_EQ(JQManager::GetInstance().type, JQManager::CameraType::NoCamera);
    EXPECT_FALSE(shown(widget("CheckPanel")));
    EXPECT_TRUE(shown(member("ARPlane")));
    EXPECT_FALSE(cameraOn());
    EXPECT_TRUE(engine::nearlyEqual(member("ARCamera")->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(member("ARPos")->transform().position(), {0, 0, 0.6192f}));
    engine::Node* globe = member("Earth");
    EXPECT_EQ(globe->parent(), member("ARPos"));
    EXPECT_TRUE(engine::nearlyEqual(globe->transform().position(), {0, 0, 0.6192f}));
    EXPECT_TRUE(globe->activeSelf());
    EXPECT_EQ(globeMaterial(), "Earth");
    // Finding the globe afterwards switches to camera mode.
    found();
    EXPECT_EQ(globe->parent(), anchor);
}

TEST_F(JQScene, ChoosingShowsTheObjectAloneWithItsAnglesAndTheShowPage) {
    member("Earth")->child(1).getComponent<JQObj>()->Press();
    EXPECT_EQ(JQManager::GetInstance().TargetName, "A");
    EXPECT_FALSE(shown(member("Earth")));
    EXPECT_TRUE(shown(member("ARPlane")));
    EXPECT_TRUE(engine::nearlyEqual(member("ARObjs")->transform().position(), {0, 0, 0.6192f}));
    engine::Node* shownObj = member("ARObjs")->findChild("AObj");
    EXPECT_TRUE(shownObj->activeSelf());
    // A NormalVector of (0, 0, 0) is taken as it is.
    EXPECT_TRUE(engine::nearlyEqual(shownObj->transform().localEulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(shown(widget("ShowPanel")));
    EXPECT_FALSE(shown(widget("NormalPanel")));
    EXPECT_EQ(text("ChinesenameText"), "甲");
    EXPECT_EQ(text("EnglishnameText"), "Alpha");
    EXPECT_EQ(text("NarrateText"), "第一个");

    send(B::ChooseExit, "");
    send(B::Choose, "2");  // a numeric index is the key "2"; no NormalVector: (0, 90, 0)
    engine::Node* second = member("ARObjs")->findChild("2Obj");
    EXPECT_TRUE(engine::nearlyEqual(second->transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_EQ(text("EnglishnameText"), "Beta");
}

TEST_F(JQScene, ShowExitDependsOnTheMode) {
    // Mode None: only the show objects go; backdrop stays, camera stays off, no enter button.
    send(B::Choose, "A");
    press("ShowExitBtn");
    EXPECT_FALSE(member("ARObjs")->findChild("AObj")->activeSelf());
    EXPECT_TRUE(shown(member("ARPlane")));
    EXPECT_FALSE(cameraOn());
    EXPECT_FALSE(shown(widget("EnterBtn")));
    EXPECT_TRUE(shown(widget("NormalPanel")));
    // Camera mode: backdrop off, camera on, the globe waits for the next find.
    found();
    send(B::Choose, "A");
    press("ShowExitBtn");
    EXPECT_FALSE(shown(member("ARPlane")));
    EXPECT_TRUE(cameraOn());
    EXPECT_FALSE(shown(member("Earth")));
    EXPECT_TRUE(shown(widget("EnterBtn")));
    // No-camera mode: the globe comes back at its place, the enter button stays hidden.
    press("EnterBtn");
    send(B::Choose, "A");
    press("ShowExitBtn");
    EXPECT_TRUE(shown(member("Earth")));
    EXPECT_FALSE(shown(widget("EnterBtn")));
}

TEST_F(JQScene, PhotoViewIgnoresTheGlobeUntilItEnds) {
    send(B::Choose, "A");
    press("PhotoBtn");
    EXPECT_TRUE(shown(widget("PhotoPanel")));
    EXPECT_FALSE(shown(widget("ShowPanel")));
    EXPECT_TRUE(cameraOn());
    EXPECT_EQ(AudioManager::GetInstance().channel("JQ"), nullptr);  // narration stopped
    found();
    EXPECT_FALSE(shown(member("Earth")));  // the controller no longer answers
    press("PhotoExitBtn");
    EXPECT_TRUE(shown(widget("ShowPanel")));
    EXPECT_FALSE(cameraOn());
    found();
    EXPECT_TRUE(shown(member("Earth")));
}

TEST_F(JQScene, LeavingRemovesEveryHandlerAndLoadsTheChooser) {
    press("NormalExitBtn");
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_FALSE(NoticeCenter::GetInstance().HasEventListener(1200, b)) << b;
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "Choose");
}

// A scene that ends without its plane being popped (so without UnLoad) leaves no handler of its
// controller or panel behind.
TEST_F(JQScene, TheControllerAndPanelTakeTheirHandlersWithThem) {
    press("EnterBtn");
    send(B::Choose, "A");
    press("PhotoBtn");
    press("PhotoExitBtn");
    eng->destroy(control->node());
    eng->destroy(*eng->find("JQ"));
    eng->run(1);
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_FALSE(NoticeCenter::GetInstance().HasEventListener(1200, b)) << b;
}

TEST_F(JQScene, ModeAndChoiceOutliveTheScene) {
    found();
    send(B::Choose, "A");
    press("NormalExitBtn");
    eng->loadScene("Topic");
    eng->run(2);
    EXPECT_EQ(JQManager::GetInstance().type, JQManager::CameraType::Camera);
    EXPECT_EQ(JQManager::GetInstance().TargetName, "A");
    EXPECT_FALSE(shown(member("Earth")));  // but waiting again
}

struct DWScene : TopicWorld<DWTopic> {};

TEST_F(DWScene, NoCameraModeStaysWhenTheGlobeIsFoundUntilAPhotoView) {
    press("EnterBtn");
    found();
    EXPECT_EQ(DWManager::GetInstance().type, DWManager::CameraType::NoCamera);
    EXPECT_EQ(member("Earth")->parent(), member("ARPos"));
    // A chosen object stays where the data put it, at (0, 90, 0).
    send(B::Choose, "A");
    EXPECT_TRUE(engine::nearlyEqual(member("ARObjs")->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(
        member("ARObjs")->findChild("AObj")->transform().localEulerAngles(), {0, 90, 0}));
    press("PhotoBtn");
    press("PhotoExitBtn");
    found();
    EXPECT_EQ(DWManager::GetInstance().type, DWManager::CameraType::Camera);
}

struct JZScene : TopicWorld<JZTopic> {};

TEST_F(JZScene, FixedAngleIgnoresTheNormalVector) {
    send(B::Choose, "A");
    EXPECT_TRUE(engine::nearlyEqual(
        member("ARObjs")->findChild("AObj")->transform().localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(engine::nearlyEqual(member("ARObjs")->transform().position(), {0, 0, 0.6192f}));
}

}  // namespace
