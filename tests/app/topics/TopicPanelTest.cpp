#include <gtest/gtest.h>

#include "JQ/JQ.h"
#include "KC/KC.h"
#include "KL/KL.h"
#include "TopicWorld.h"
#include "VR/VR.h"

using namespace globelens;
using B = TopicBranch;

using JQTopic = TopicTypes<JQManager, JQControl, JQObj, JQUIPanel, JQBase>;
using KCTopic = TopicTypes<KCManager, KCContronl, KCObj, KCUIPanel, KCBase>;
using KLTopic = TopicTypes<KLManager, KLContronl, KLObj, KLUIPanel, KLBase>;
using VRTopic = TopicTypes<VRManager, VRControl, VRObj, VRUIPanel, VRBase>;

namespace {

// Records which clip the topic's channel plays, frame by frame, as "A/1@seconds".
template <typename World>
std::vector<std::string> listen(World& w, double seconds) {
    std::vector<std::string> heard;
    std::string last;
    const double end = w.eng->time() + seconds;
    while (w.eng->time() < end) {
        const std::string now = w.clip();
        if (now != last && !now.empty())
            heard.push_back(now + "@" + std::to_string(static_cast<int>(w.eng->time() + 0.5)));
        last = now;
        w.eng->step();
    }
    return heard;
}

struct JQPanel : TopicWorld<JQTopic> {};

TEST_F(JQPanel, MusicButtonsFollowTheStoredSetting) {
    EXPECT_EQ(prefs().getInt("Audio", -1), 1);  // created by the first read
    EXPECT_TRUE(shown(widget("MusicopenBtn")));
    EXPECT_FALSE(shown(widget("MusiccloseBtn")));
    press("MusicopenBtn");
    EXPECT_EQ(prefs().getInt("Audio", -1), 0);
    EXPECT_TRUE(shown(widget("MusiccloseBtn")));
    EXPECT_EQ(AudioManager::GetInstance().channel("BGM")->state(), engine::PlayState::Paused);
}

TEST_F(JQPanel, NarrationPlaysTheClipsBackToBackInTheMembersOrder) {
    const double t0 = eng->time();
    send(B::Choose, "A");  // clips 1, 2, 5, 3 last 1, 2, 5 and 3 seconds
    auto heard = listen(*this, 10);
    const int s = static_cast<int>(t0 + 0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "A/1@" + std::to_string(s), "A/2@" + std::to_string(s + 1),
                         "A/5@" + std::to_string(s + 3), "A/3@" + std::to_string(s + 8)}));
}

TEST_F(JQPanel, AButtonCutsTheSequence) {
    send(B::Choose, "A");
    eng->run(30);
    press("EnglishBtn");
    auto heard = listen(*this, 12);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].substr(0, 3), "A/2");
}

TEST_F(JQPanel, AMissingClipFiveLeavesSilenceAsLongAsTheClipBefore) {
    send(B::Choose, "2");  // no clip 5: the channel keeps clip 2 (1 s), then clip 3
    const auto heard = listen(*this, 5);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].substr(0, 3), "2/1");
    EXPECT_EQ(heard[1].substr(0, 3), "2/2");
    EXPECT_EQ(heard[2].substr(0, 3), "2/3");
    const auto at = [](const std::string& h) { return std::stoi(h.substr(h.find('@') + 1)); };
    EXPECT_EQ(at(heard[2]) - at(heard[1]), 2);  // 1 s of clip 2, then 1 s of nothing
}

TEST_F(JQPanel, NarrateButtonOpensTheTextPageUntilTheNextChoice) {
    send(B::Choose, "A");
    press("NarrateBtn");
    EXPECT_TRUE(shown(widget("TextContentPanel")));
    press("ShowExitBtn");
    EXPECT_EQ(AudioManager::GetInstance().channel("JQ"), nullptr);
    send(B::Choose, "2");
    EXPECT_FALSE(shown(widget("TextContentPanel")));
}

TEST_F(JQPanel, TheIntroductionSetsTheScrolledContentHeight) {
    send(B::Choose, "A");
    auto* text = widget("NarrateText")->getComponent<engine::ui::Text>();
    auto* rect = widget("NarrateText")->getComponent<engine::ui::RectTransform>();
    const float want = text->preferredHeight(rect->size().x);
    EXPECT_GT(want, 0.0f);
    EXPECT_FLOAT_EQ(rect->size().y, want);
    EXPECT_FLOAT_EQ(widget("NarrateContent")->getComponent<engine::ui::RectTransform>()->size().y,
                    want);
}

struct KCPanel : TopicWorld<KCTopic> {};

TEST_F(KCPanel, NarrationLeavesOutTheCryWhichItsButtonPlays) {
    send(B::Choose, "A");
    auto heard = listen(*this, 7);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back().substr(0, 3), "A/3");
    press("CryBtn");
    EXPECT_EQ(clip(), "A/5");
}

struct KLPanel : TopicWorld<KLTopic> {};

TEST_F(KLPanel, CryFirstAndAMissingCryWithAnEmptyChannelEndsTheSequence) {
    send(B::Choose, "A");
    EXPECT_EQ(clip(), "A/5");
    press("ShowExitBtn");  // removes the channel
    send(B::Choose, "2");  // no cry clip, and the new channel never held a clip
    eng->run(300);
    EXPECT_EQ(clip(), "");
    press("ChineseBtn");  // the buttons still play
    EXPECT_EQ(clip(), "2/1");
}

struct VRPanel : TopicWorld<VRTopic> {};

TEST_F(VRPanel, ChoosingOpensNothing) {
    send(B::Choose, "A");
    EXPECT_FALSE(shown(widget("ShowPanel")));
    EXPECT_FALSE(JQManager::HasInstance());
    press("ChineseBtn");
    EXPECT_EQ(AudioManager::GetInstance().channel("VR"), nullptr);
}

}  // namespace
