#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedApp.h"
#include "app/core/TopicList.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/DrawnScreenBox.h"
#include "engine/ui/WidgetOverlap.h"
#include "testsupport/TempDir.h"
#include "testsupport/WeatherStandIn.h"

using namespace globelens;

namespace {

// Overlaps that are meant, each with its reason: a regular expression that the two names,
// joined by "+" in either order, match whole.
struct Allowed {
    const char* names;
    const char* why;
};
const Allowed kAllowed[] = {
    {R"(Corner(TopLeft|TopRight|BottomLeft|BottomRight)H\+Corner\1V)",
     "each corner of the scanning frame is two bars that meet"},
    {R"(Earth([0-2])Mark(Top|Bottom)\+Earth\1Mark(Left|Right))",
     "the frame round the globe style in use is four bars that meet at its corners"},
    {R"(Earth([0-2])(|MarkTop|MarkRight)\+Earth\1MarkTick(|Text))",
     "the tick of the style in use sits over its tile's corner"},
    {R"(Tip(|Text)\+.*)", "the two-second tip shows over whatever page is there"},
};
// Only once zoomed: at its normal size the preview keeps clear of its buttons.
const Allowed kZoomedPhoto[] = {
    {R"(([A-Z]{2})Photo(Image|Frame)\+\1ShareBtn[12]?(|Label))",
     "the photo preview can be zoomed and panned under its buttons, as in a picture viewer"},
};

// Widgets meant to show over a topic's shown object.
const Allowed kOverObjects[] = {
    {R"([A-Z]{2}(PhotoImage|PhotoFrame|ShareBtn[12]?(|Label)))",
     "the photo preview is a picture of the screen, object and all, shown over it"},
    {R"(Tip(|Text))", "the two-second tip shows over whatever page is there"},
};

bool allowedOverObject(const engine::Node& widget) {
    for (const Allowed& e : kOverObjects)
        if (std::regex_match(widget.name(), std::regex(e.names)))
            return true;
    return false;
}

// A topic's shown object (a shown child of its <CODE>ARObjs) and where the main camera draws
// it: the screen rectangle round its renderers' bounds.
struct ShownObject {
    const engine::Node* node = nullptr;
    engine::ui::Rect screen;
};

std::vector<ShownObject> shownObjects(engine::Engine& eng) {
    std::vector<ShownObject> found;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return found;
    const auto visit = [&](auto& self, const engine::Node& node) -> void {
        if (!node.activeInHierarchy())
            return;
        const std::string& name = node.name();
        if (name.size() != 8 || name.compare(2, 6, "ARObjs") != 0) {
            for (std::size_t i = 0; i < node.childCount(); ++i)
                self(self, node.child(i));
            return;
        }
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            const engine::Node& object = node.child(i);
            if (const auto box = engine::drawnScreenBox(object, *camera))
                found.push_back({&object, engine::ui::Rect::fromCorners(box->min, box->max)});
        }
    };
    for (engine::Scene* scene : eng.loadedScenes())
        for (const engine::Node* root : scene->roots())
            visit(visit, *root);
    return found;
}

bool listed(std::span<const Allowed> list, const engine::Node& a, const engine::Node& b) {
    for (const Allowed& e : list) {
        const std::regex names(e.names);
        if (std::regex_match(a.name() + "+" + b.name(), names) ||
            std::regex_match(b.name() + "+" + a.name(), names))
            return true;
    }
    return false;
}

std::string describe(const engine::ui::Rect& r) {
    std::ostringstream out;
    out << "[" << r.min.x << ", " << r.min.y << " " << r.width() << "x" << r.height() << "]";
    return out.str();
}

struct Size {
    int width;
    int height;
};

std::string sizeName(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Every plane of the app, page by page, at one screen size: no two shown widgets overlap unless
// one holds the other or the overlap is listed above.
struct PlaneLayout : ::testing::TestWithParam<Size>, ScriptedApp {
    PlaneLayout() : ScriptedApp("layout.script") {}
    testsupport::TempDir data;

    void start(const AppOptions& options) {
        ScriptedApp::start(options);
        run("resize " + std::to_string(GetParam().width) + " " + std::to_string(GetParam().height) +
            "\nwait-scene Main\n");
    }
    void TearDown() override { stop(); }
    bool tried(const std::string& text) {
        try {
            run(text);
            return true;
        } catch (const ScriptError&) {
            return false;
        }
    }

    // The page on the screen now, named for the failure message. A shown object is not a
    // widget, but a widget over it hides part of it just the same.
    void look(const std::string& page, std::span<const Allowed> also = {}) {
        engine::Engine& eng = app->engine();
        for (const auto& o : engine::ui::overlappingWidgets(eng)) {
            if (listed(kAllowed, *o.first, *o.second) || listed(also, *o.first, *o.second))
                continue;
            ADD_FAILURE() << page << ": " << o.first->name() << " and " << o.second->name()
                          << " overlap at " << describe(o.overlap);
        }
        const engine::Vec2 screen = eng.input().screenSize();
        for (const ShownObject& object : shownObjects(eng))
            for (const engine::ui::ShownWidget& w : engine::ui::shownWidgets(eng)) {
                const engine::ui::Rect o = object.screen.intersect(w.screen);
                const bool wholeScreen =
                    w.screen.width() >= screen.x - 0.5f && w.screen.height() >= screen.y - 0.5f;
                if (o.width() <= 0.5f || o.height() <= 0.5f || wholeScreen ||
                    allowedOverObject(*w.node))
                    continue;
                ADD_FAILURE() << page << ": the object " << object.node->name() << " at "
                              << describe(object.screen) << " and " << w.node->name()
                              << " overlap at " << describe(o);
            }
    }

    // A topic object that can be tapped on the floating globe.
    bool tapAnObject(const std::string& code) {
        engine::Resources resources(GLOBELENS_ASSETS_DIR);
        const auto table = resources.json("File/Json/" + code);
        if (!table)
            return false;
        for (const engine::JsonValue entry : table->rootObject().require(code + "s").asArray())
            if (tried("tap " + std::string(entry.asObject().require("index").asText()) + "\n"))
                return true;
        return false;
    }

    void visitTopic(const ListedTopic& topic) {
        const std::string& c = topic.code;
        run("tap ChooseContent[" + c + "]\nwait-scene " + c + "\nwait 0.3\n");
        look(c + " camera prompt");
        if (topic.family) {
            run("tap " + c + "EnterBtn\nwait 0.5\n");
            look(c + " no camera");
            ASSERT_TRUE(tapAnObject(c)) << "no object of " << c << " could be tapped";
            run("wait 0.3\n");
            look(c + " show page");
            if (tried("tap " + c + "NarrateBtn\nwait 0.3\n"))
                look(c + " introduction");
            if (tried("tap " + c + "PhotoBtn\nwait 0.3\n")) {
                look(c + " photo page");
                run("tap " + c + "Photo\nwait-active " + c + "PhotoImage 1\n");
                look(c + " photo preview");
                run("wheel 0.5 " + c + "PhotoImage\nframes 2\n");
                look(c + " photo preview zoomed", kZoomedPhoto);
                run("tap " + c + "ShareBtn\ntap " + c + "PhotoExitBtn\n");
            }
            tried("tap " + c + "ShowExitBtn\n");  // VR's places open a link instead
        }
        run("tap " + c + "NormalExitBtn\nwait-scene Choose\n");
    }
};

TEST_P(PlaneLayout, MenuAndChooserPages) {
    start(AppOptions{GLOBELENS_ASSETS_DIR, data.path() / "data"});
    look("agreement");
    // Dialogs stand on a dimmed backdrop that keeps taps from the menu below.
    EXPECT_FALSE(tried("tap MainSetBtn\n")) << "a tap went through the agreement's backdrop";
    run("tap AgreenBtn\n");
    look("main menu");
    run("tap MainSetBtn\n");
    look("settings");
    EXPECT_FALSE(tried("tap MainSetBtn\n")) << "a tap went through the settings' backdrop";
    run("tap SetPriBtn\n");
    look("privacy policy");
    run("tap PrivacyBtn\ntap SetUserBtn\n");
    look("user agreement");
    run("tap UserBtn\ntap SetExitBtn\ntap MainStartBtn\nframes 2\n");
    look("loading");
    run("wait-scene Choose\n");
    look("globe styles");
    run("tap EarthContent[0]\n");
    look("topics");
}

TEST_P(PlaneLayout, EveryTopicsPages) {
    start(AppOptions{GLOBELENS_ASSETS_DIR, data.path() / "data"});
    run("tap AgreenBtn\ntap MainStartBtn\nwait-scene Choose\ntap EarthContent[0]\n");
    for (const ListedTopic& topic : topicList()) {
        SCOPED_TRACE(topic.code);
        visitTopic(topic);
        if (HasFatalFailure())
            return;
    }
}

TEST_P(PlaneLayout, TheWeatherForecast) {
    const std::string key = "Tq7Kx2Lm9Pq4Rs8W";
    testsupport::WeatherStandIn service{key};
    AppOptions options{GLOBELENS_ASSETS_DIR, data.path() / "data"};
    options.weatherServer = service.root();
    options.extraCa = service.caFile();
    std::ofstream(data.path() / "key") << key << "\n";
    options.weatherKeyFile = data.path() / "key";
    start(options);
    run("tap AgreenBtn\ntap MainStartBtn\nwait-scene Choose\ntap EarthContent[0]\n"
        "tap ChooseContent[TQ]\nwait-scene TQ\ntap TQEnterBtn\n"
        "type TQCityInput 成都\ntap TQCitySearch\nwait-active TQResultPanel 20\n");
    look("TQ forecast");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlaneLayout,
                         testing::Values(Size{1280, 720}, Size{1024, 768}, Size{800, 600},
                                         Size{720, 1560}),
                         sizeName);

}  // namespace
