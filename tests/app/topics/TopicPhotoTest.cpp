#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JQ/JQ.h"
#include "JT/JT.h"
#include "SJ/SJ.h"
#include "TopicWorld.h"
#include "VR/VR.h"
#include "app/shell/AndroidActivity.h"
#include "app/shell/UTO.h"
#include "engine/PersistentDataFolder.h"
#include "engine/media/PictureCodec.h"
#include "engine/platform/HeadlessFrontEnd.h"

using namespace globelens;
using B = TopicBranch;

namespace {

using JQTopic = TopicTypes<JQManager, JQControl, JQObj, JQUIPanel, JQBase>;
using JTTopic = TopicTypes<JTManager, JTControl, JTObj, JTUIPanel, JTBase>;
using SJTopic = TopicTypes<SJManager, SJControl, SJObj, SJUIPanel, SJBase>;
using VRTopic = TopicTypes<VRManager, VRControl, VRObj, VRUIPanel, VRBase>;

// Records each share request with the photo page's state at the moment it goes out.
struct ShareRecorder : AndroidActivity {
    std::function<std::string()> page;
    std::vector<std::string> calls;
    void call(const std::string& method, const std::vector<std::string>& arguments) override {
        std::string line = method;
        for (const auto& a : arguments)
            line += " " + a;
        calls.push_back(line + " | " + page());
    }
};

// A topic world drawn off-screen, with the bridge and the data folder of a run.
template <typename Topic>
struct PhotoWorld : TopicWorld<Topic> {
    std::unique_ptr<engine::HeadlessFrontEnd> screen;
    std::shared_ptr<ShareRecorder> activity = std::make_shared<ShareRecorder>();

    void SetUp() override {
        TopicWorld<Topic>::SetUp();
        auto& eng = *this->eng;
        eng.provide(std::make_shared<engine::PersistentDataFolder>(this->data.path()));
        eng.template provide<AndroidActivity>(activity);
        activity->page = [this] { return page(); };
        screen = std::make_unique<engine::HeadlessFrontEnd>(eng, engine::Vec2{320, 180});
        eng.persistentScene().createNode("UTO").template addComponent<UTO>();
        screen->step();
    }
    void TearDown() override {
        screen.reset();
        TopicWorld<Topic>::TearDown();
    }
    // The bridge as an Android build starts it.
    void onAndroid() {
        UTO& bridge = *UTO::GetInstance();
        bridge.platform = platformType::Android;
        bridge.jo = activity.get();
    }
    std::string photoFile() const { return (this->data.path() / "Test.png").string(); }

    // The photo page's widgets that are shown, in a fixed order.
    std::string page() {
        std::string out;
        for (const char* s : {"PhotoPanel", "PhotoImage", "Photo", "PhotoExitBtn", "ShareBtn",
                              "ShareBtn1", "ShareBtn2"})
            if (this->shown(this->widget(s)))
                out += std::string(out.empty() ? "" : " ") + s;
        return out;
    }
    void openPhotoPage() {
        this->send(B::Choose, "A");
        this->press("PhotoBtn");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            screen->step();
    }
    // Presses the shutter and runs frames until the preview shows (at most a second).
    void shoot() {
        this->press("Photo");
        for (int i = 0; i < 60 && !this->shown(this->widget("PhotoImage")); ++i)
            screen->step();
    }
    std::shared_ptr<const engine::Picture> preview() {
        return this->widget("PhotoImage")->template getComponent<engine::ui::RawImage>()->texture();
    }
};

constexpr const char* kShutter = "PhotoPanel Photo PhotoExitBtn";
constexpr const char* kPreview = "PhotoPanel PhotoImage ShareBtn ShareBtn1 ShareBtn2";

struct JQPhoto : PhotoWorld<JQTopic> {};

TEST_F(JQPhoto, TheShutterHidesTheButtonsAndEveryShotReplacesTheFileWithItsOwnPixels) {
    openPhotoPage();
    EXPECT_EQ(page(), kShutter);
    EXPECT_TRUE(cameraOn());  // the controller's photo view
    press("Photo");
    EXPECT_EQ(page(), "PhotoPanel");
    frames(3);  // still waiting out the 0.1 s
    EXPECT_EQ(page(), "PhotoPanel");
    EXPECT_FALSE(std::filesystem::exists(photoFile()));
    frames(10);
    EXPECT_EQ(page(), kPreview);
    auto first = engine::loadPictureFile(photoFile());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 320);
    EXPECT_EQ(first->height(), 180);
    EXPECT_EQ(*first, *preview());

    press("ShareBtn");
    screen->resize({200, 120});
    frames(2);
    shoot();
    auto second = engine::loadPictureFile(photoFile());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width(), 200);
    EXPECT_EQ(second->height(), 120);
    EXPECT_EQ(*second, *preview());
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find(".download"), std::string::npos);
}

TEST_F(JQPhoto, ClosingThePreviewSharesNothingAndShowsTheShutter) {
    onAndroid();
    openPhotoPage();
    shoot();
    press("ShareBtn");
    EXPECT_EQ(page(), kShutter);
    EXPECT_TRUE(activity->calls.empty());
    press("PhotoExitBtn");
    EXPECT_TRUE(shown(widget("ShowPanel")));
    EXPECT_FALSE(shown(widget("PhotoPanel")));
    EXPECT_FALSE(cameraOn());
}

TEST_F(JQPhoto, ASharePutsThePageBackFirstThenSendsTheTargetAndTheFullPath) {
    onAndroid();
    for (const char* target : {"1", "2"}) {
        openPhotoPage();
        shoot();
        press(target == std::string("1") ? "ShareBtn1" : "ShareBtn2");
        EXPECT_EQ(page(), kShutter);
        press("PhotoExitBtn");
    }
    EXPECT_EQ(activity->calls,
              (std::vector<std::string>{"AndroidShare 1 " + photoFile() + " | " + kShutter,
                                        "AndroidShare 2 " + photoFile() + " | " + kShutter}));
}

TEST_F(JQPhoto, OnTheDesktopAShareIsLogged) {
    openPhotoPage();
    shoot();
    press("ShareBtn1");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "1:" + photoFile()));
    EXPECT_TRUE(activity->calls.empty());
}

struct JTPhoto : PhotoWorld<JTTopic> {};

TEST_F(JTPhoto, TheFirstShareShowsTheShutterThroughItsOwnOperation) {
    openPhotoPage();
    shoot();
    press("ShareBtn1");
    EXPECT_EQ(page(), kShutter);
    widget("Photo")->setActive(false);
    JTUIPanel::NewMethod();
    EXPECT_TRUE(shown(widget("Photo")));
}

struct SJPhoto : PhotoWorld<SJTopic> {};
struct VRPhoto : PhotoWorld<VRTopic> {};

TEST_F(SJPhoto, NothingOpensThePage) {
    openPhotoPage();
    EXPECT_FALSE(shown(widget("PhotoPanel")));
}

TEST_F(VRPhoto, NothingOpensThePageAndItsButtonsTakeNoPicture) {
    openPhotoPage();
    EXPECT_FALSE(shown(widget("PhotoPanel")));
    press("Photo");
    frames(20);
    EXPECT_FALSE(std::filesystem::exists(photoFile()));
    widget("ShareBtn")->setActive(true);
    press("ShareBtn");  // no handler
    press("ShareBtn1");
    EXPECT_TRUE(shown(widget("ShareBtn")));
    // Called directly, a share only resets the page and keeps the close button as it was.
    widget("PhotoImage")->setActive(true);
    auto& panel = *widget("PhotoImage")->parent()->getComponent<VRUIPanel>();
    panel.Share2();
    EXPECT_FALSE(shown(widget("PhotoImage")));
    EXPECT_TRUE(shown(widget("ShareBtn")));
    EXPECT_FALSE(logged(engine::LogLevel::Info, "2:" + photoFile()));
}

}  // namespace
