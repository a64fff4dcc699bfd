#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "ScriptedApp.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "app/weather/WeatherText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/net/WebSystem.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/ui/Image.h"
#include "testsupport/TempDir.h"
#include "testsupport/WeatherStandIn.h"

using namespace globelens;
using Mode = testsupport::WeatherStandIn::Mode;

namespace {

constexpr const char* kKey = "Tq7Kx2Lm9Pq4Rs8W";

// The packaged app against the stand-in weather service, on the search page of TQ.
struct Weather : ::testing::Test, ScriptedApp {
    Weather() : ScriptedApp("weather.script") {}
    testsupport::WeatherStandIn service{kKey};
    testsupport::TempDir data;

    void start(bool withKey = true) {
        AppOptions options{GLOBELENS_ASSETS_DIR, data.path() / "data"};
        options.weatherServer = service.root();
        options.extraCa = service.caFile();
        // As the headless program runs: the tracking dataset is there, so no download fails.
        options.packagedDataset = true;
        if (withKey) {
            std::ofstream(data.path() / "key") << kKey << "\n";
            options.weatherKeyFile = data.path() / "key";
        } else {
            options.weatherKeyFile = data.path() / "empty-key";
            std::ofstream(data.path() / "empty-key") << "\n";
        }
        ScriptedApp::start(options);
        // GLOBELENS_WEATHER_SIZE (WIDTHxHEIGHT): the screen for a look at the pages.
        if (const char* size = std::getenv("GLOBELENS_WEATHER_SIZE"); size && *size) {
            std::string wh = size;
            std::replace(wh.begin(), wh.end(), 'x', ' ');
            run("resize " + wh + "\n");
        }
        run("wait-scene Main\n"
            "tap AgreenBtn\n"
            "tap MainStartBtn\n"
            "wait-scene Choose\n"
            "tap EarthContent[0]\n"
            "tap ChooseContent[TQ]\n"
            "wait-scene TQ\n"
            "tap TQEnterBtn\n"
            "expect-active TQShowPanel\n");
    }
    void TearDown() override { stop(); }
    bool logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

}  // namespace

// GLOBELENS_WEATHER_SHOT names a file for a look at the result page; other pages go beside it
// with their name before ".png".
std::string shotFile(const std::string& page = "") {
    const char* named = std::getenv("GLOBELENS_WEATHER_SHOT");
    if (!named || !*named)
        return "/dev/null";
    std::string file = named;
    if (!page.empty())
        file.insert(file.size() >= 4 && file.ends_with(".png") ? file.size() - 4 : file.size(),
                    "-" + page);
    return file;
}

TEST_F(Weather, ATypedCityShowsItsForecast) {
    start();
    run("type TQCityInput 成都\n"
        "tap TQCitySearch\n"
        "wait-active TQResultPanel 20\n"
        "expect-hidden TQShowPanel\n"
        "expect-text TQCityName 成都\n"
        "expect-text TQCityTip 湿度:62%  紫外线强度:3度\n"
        "expect-text TQCityTQ -3℃~12℃   多云\n"
        "expect-text TQWeatherText1 多云\n"
        "expect-text TQWeatherT1 -3℃~12℃\n"
        "expect-text TQH1 · 湿度62%\n"
        "expect-text TQWind1 · 东北风1~4\n"
        "expect-text TQWeatherText2 小雨\n"
        "expect-text TQWeatherT2 0℃~8℃\n"
        "expect-text TQH2 · 湿度80%\n"
        "expect-text TQWind2 · 南风3~5\n"
        "expect-text TQWind3 · 北风0~8\n"
        "expect-text TQWeatherT3 2℃~15℃\n"
        "shot " +
        shotFile() + "\n");
    // The stand-in's third day has a sky code the app has no name for.
    const char* const skies[] = {"UI/TQ/Weather/PARTLY_CLOUDY_DAY", "UI/TQ/Weather/LIGHT_RAIN",
                                 "UI/TQ/Weather/UNKNOWN"};
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        const engine::Node* node = app->engine().find("TQWeather" + std::to_string(d));
        ASSERT_NE(node, nullptr);
        const auto* sky = node->getComponent<engine::ui::Image>();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->picture(), skies[d - 1]);
        EXPECT_TRUE(sky->isShown());
    }
    run("expect-text TQCityDate " + dateLine(std::time(nullptr)) + "\n");
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, std::string("/v2.5/") + kKey + "/104.0667,30.66667/daily.json");
    EXPECT_TRUE(logged("/v2.5/***/104.0667,30.66667/daily.json"));
    for (const auto& e : log->entries())
        EXPECT_EQ(e.text.find(kKey), std::string::npos) << e.text;
    // Back to the search page.
    run("tap TQResultExitBtn\n"
        "expect-active TQShowPanel\n"
        "expect-hidden TQResultPanel\n");
}

TEST_F(Weather, EachFailureOfTheServiceShowsTheTipAndLeavesThePages) {
    start();
    run("type TQCityInput 拉萨\n"
        "tap TQCitySearch\n"
        "wait-active TQResultPanel 20\n"
        "tap TQResultExitBtn\n");
    const Mode modes[] = {Mode::RateLimited,   Mode::Gateway,   Mode::Reset,
                          Mode::Truncated,     Mode::NotJson,   Mode::Failed,
                          Mode::MissingMember, Mode::WrongType, Mode::Huge};
    service.acceptKey("SomeOtherKey0001");
    run("tap TQCitySearch\n"
        "wait-active TQSearchHttpTip 20\n"
        "expect-hidden TQResultPanel\n");
    service.acceptKey(kKey);
    for (Mode mode : modes) {
        service.setMode(mode);
        run("tap TQCitySearch\n"
            "wait-active TQSearchHttpTip 20\n"
            "expect-active TQShowPanel\n"
            "expect-hidden TQResultPanel\n"
            "expect-hidden TQSearchTip\n");
    }
    // The result page keeps what the good reply filled in.
    run("expect-text TQCityTQ -3℃~12℃   多云\n");
    EXPECT_EQ(service.requests().size(), 2u + std::size(modes));
}

TEST_F(Weather, AWrongKeyOrNoKeyShowsTheTip) {
    start(false);
    run("type TQCityInput Tokyo\n"
        "tap TQCitySearch\n"
        "expect-active TQSearchHttpTip\n"
        "tap TQCitySearch\n");
    EXPECT_TRUE(service.requests().empty());
    int told = 0;
    for (const auto& e : log->entries())
        told += e.text.find("no service key is set") != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST_F(Weather, ANameThatMatchesNothingSendsNoRequest) {
    start();
    run("type TQCityInput Zzqx\n"
        "tap TQCitySearch\n"
        "expect-active TQSearchTip\n"
        "expect-hidden TQSearchHttpTip\n"
        "expect-text TQCityName Zzqx\n");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Weather, AStalledServiceTimesOutAfterFifteenSeconds) {
    start();
    // Game time runs ahead of the stalled server here, so the limit is reached at once.
    app->engine().system<engine::net::WebSystem>()->keepPaceWithRealTime(false);
    service.setMode(Mode::Stall);
    run("type TQCityInput 成都\n"
        "tap TQCitySearch\n"
        "wait 14.9\n"
        "expect-hidden TQSearchHttpTip\n"
        "wait-active TQSearchHttpTip 1\n"
        "expect-hidden TQResultPanel\n");
}

TEST_F(Weather, AHeldMarkerAsksOnceAndEachPressFillsThePage) {
    start();
    auto gate = std::make_shared<testsupport::Gate>();
    service.holdReplies(gate);
    run("hold Chengdu 1\n");
    EXPECT_EQ(service.requests().size(), 1u);
    gate->open();
    run("wait-active TQResultPanel 20\n"
        "expect-text TQCityName 成都\n"
        "tap TQResultExitBtn\n"
        "tap Chengdu\n"
        "wait-active TQResultPanel 20\n");
    EXPECT_EQ(service.requests().size(), 2u);
}

TEST_F(Weather, APressedMarkerTellsAboutItsPlaceAndAsksForItsForecast) {
    start();
    auto gate = std::make_shared<testsupport::Gate>();
    service.holdReplies(gate);
    run("tap Lhasa\n"
        "expect-text TQChinesenameText 拉萨\n"
        "expect-text TQEnglishnameText Lhasa\n"
        "expect-active TQTextContentPanel\n"
        "wait-audio TQ TQ/Lhasa/1 2\n"
        "wait-audio TQ TQ/Lhasa/2 10\n"
        "shot " +
        shotFile("place") + "\n");
    gate->open();
    run("wait-active TQResultPanel 20\n"
        "expect-text TQCityName 拉萨\n"
        "shot " +
        shotFile("place-forecast") +
        "\n"
        // The way out and the other places stay.
        "expect-active TQNormalExitBtn\n"
        "tap TQResultExitBtn\n"
        "tap Harbin\n"
        "expect-text TQChinesenameText 哈尔滨\n"
        "wait-audio TQ TQ/Harbin/1 2\n"
        "wait-active TQResultPanel 20\n"
        "expect-text TQCityName 哈尔滨\n");
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, std::string("/v2.5/") + kKey + "/91.1,29.65/daily.json");
    EXPECT_EQ(requests[1].path, std::string("/v2.5/") + kKey + "/126.65,45.75/daily.json");
}

TEST_F(Weather, LeavingTheSceneDropsALateReply) {
    start();
    auto gate = std::make_shared<testsupport::Gate>();
    service.holdReplies(gate);
    run("type TQCityInput 成都\n"
        "tap TQCitySearch\n"
        "tap TQNormalExitBtn\n"
        "wait-scene Choose\n");
    gate->open();
    run("wait 2\n"
        "expect-scene Choose\n");
    for (const auto& e : log->entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}
