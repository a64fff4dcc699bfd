#include "StartupFixture.h"
#include "app/core/BranchIds.h"
#include "app/shell/Scene_Manager.h"

using namespace globelens;

namespace {

struct LoadingFlow : StartupFixture {
    // Frames until the named scene is the active one, at most `limit`.
    int framesUntil(const std::string& name, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (sceneName() == name)
                return i;
            eng->step();
        }
        return -1;
    }
};

TEST_F(LoadingFlow, StartReachesMainThroughTheLoadingBar) {
    boot();
    ASSERT_GE(framesUntil("Load", 5), 0);
    std::vector<float> values;
    float last = -1, progress = 0;
    auto* sc = eng->find("SceneControl")->getComponent<SceneControl>();
    while (sceneName() == "Load") {
        progress = sc->currentProgress;
        if (bar() >= 0 && bar() != last)
            values.push_back(last = bar());
        eng->step();
        ASSERT_LT(values.size(), 200u);
    }
    EXPECT_EQ(sceneName(), "Main");
    ASSERT_FALSE(values.empty());
    // A scene that is ready at once still takes the bar from 0 to 100.5 in 0.75 steps; the
    // slider shows that as full.
    EXPECT_NEAR(progress, 100.5f, 1e-3f);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_FALSE(Scene_Manager::GetInstance().Scenename.empty());
    EXPECT_FALSE(NoticeCenter::GetInstance().HasEventListener(100, 1));  // handlers removed
    EXPECT_FALSE(NoticeCenter::GetInstance().HasEventListener(100, 2));
    EXPECT_NE(eng->find("MainMarker"), nullptr);
    EXPECT_TRUE(channel("BGM")->isPlaying());
}

TEST_F(LoadingFlow, BarCountsOneHundredThirtyFourSteps) {
    boot();
    framesUntil("Load", 5);
    auto* sc = eng->find("SceneControl")->getComponent<SceneControl>();
    int steps = 0;
    float previous = sc->currentProgress;
    while (sceneName() == "Load") {
        eng->step();
        if (sceneName() != "Load")
            break;
        const float now = sc->currentProgress;
        steps += static_cast<int>((now - previous) / 0.75f + 0.5f);
        previous = now;
    }
    EXPECT_EQ(steps, 134);
}

TEST_F(LoadingFlow, HeldLoadStopsTheBarAtTheFirstStepNotBelowFifty) {
    bool release = false;
    targetPace = [&](int) { return release ? 1.0f : 0.5f / 0.9f; };
    boot();
    framesUntil("Load", 5);
    eng->run(300);
    EXPECT_EQ(sceneName(), "Load");
    EXPECT_NEAR(bar(), 0.5025f, 1e-4f);
    release = true;
    EXPECT_GT(framesUntil("Main", 200), 0);
}

}  // namespace
