#include "app/main/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "SyntheticView.h"
#include "app/ar/DatasetSettings.h"
#include "app/ar/GlobeAnchor.h"
#include "app/ar/ImageTargetManager.h"
#include "app/core/NoticeCenter.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/NodeLookup.h"
#include "app/main/ScriptError.h"
#include "app/shell/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/ResidentMemory.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/PictureFit.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"

namespace globelens {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A "#" at the start of a line or after a space starts a comment.
std::string_view stripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1])))
            return line.substr(0, i);
    return line;
}

// What each command takes: a range of argument counts; with `text`, the last argument is the
// rest of the line, spaces and all.
struct Shape {
    int min;
    int max;
    bool text;
};

const std::map<std::string, Shape, std::less<>>& commands() {
    static const std::map<std::string, Shape, std::less<>> table = {
        {"tap", {1, 1, false}},
        {"press", {1, 1, false}},
        {"release", {1, 1, false}},
        {"hold", {2, 2, false}},
        {"drag", {2, 4, false}},
        {"toggle", {2, 2, false}},
        {"select", {2, 2, false}},
        {"type", {2, 2, true}},
        {"back", {0, 0, false}},
        {"touch", {4, 400, false}},
        {"wheel", {1, 3, false}},
        {"resize", {2, 2, false}},
        {"frames", {1, 1, false}},
        {"wait", {1, 1, false}},
        {"wait-scene", {1, 2, false}},
        {"wait-audio", {2, 3, false}},
        {"found", {1, 1, true}},
        {"lost", {1, 1, true}},
        {"expect-scene", {1, 1, false}},
        {"expect-active", {1, 1, false}},
        {"expect-hidden", {1, 1, false}},
        {"expect-absent", {1, 1, false}},
        {"expect-text", {2, 2, true}},
        {"expect-log", {1, 1, true}},
        {"expect-pref", {2, 2, true}},
        {"expect-audio", {2, 3, false}},
        {"shot", {1, 1, true}},
        {"quit", {0, 0, false}},
        {"wait-active", {1, 2, false}},
        {"expect-handlers", {1, 1, false}},
        {"measure", {1, 1, true}},
        {"expect-lined-up", {3, 3, false}},
        {"expect-on-target", {2, 2, false}},
        {"expect-far-side-hidden", {1, 1, false}},
        {"expect-scroll", {2, 2, false}},
    };
    return table;
}

double number(std::string_view text, const char* what) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        throw ScriptError("expected " + std::string(what) + ", found " + inQuotes(text));
    return value;
}

int wholeNumber(std::string_view text, const char* what) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw ScriptError("expected " + std::string(what) + ", found " + inQuotes(text));
    return value;
}

std::string seconds(double s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

double seconds(std::string_view text) {
    const double s = number(text, "a number of seconds");
    if (s < 0)
        throw ScriptError("expected a number of seconds not below 0, found " + inQuotes(text));
    return s;
}

engine::TouchPhase phase(std::string_view text) {
    static const std::map<std::string, engine::TouchPhase, std::less<>> phases = {
        {"began", engine::TouchPhase::Began},
        {"moved", engine::TouchPhase::Moved},
        {"stationary", engine::TouchPhase::Stationary},
        {"ended", engine::TouchPhase::Ended},
        {"canceled", engine::TouchPhase::Canceled}};
    auto it = phases.find(text);
    if (it == phases.end())
        throw ScriptError(
            "expected a finger phase (began, moved, stationary, ended, canceled), "
            "found " +
            inQuotes(text));
    return it->second;
}

std::string prefText(const engine::Preferences::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        std::ostringstream out;
        out << *f;
        return out.str();
    }
    return std::get<std::string>(value);
}

// The clip a channel holds, named as under "Sources/".
std::string clipName(const engine::AudioSource& source) {
    if (!source.clip())
        return "";
    std::string name = source.clip()->name();
    constexpr std::string_view prefix = "Sources/";
    if (name.starts_with(prefix))
        name.erase(0, prefix.size());
    return name;
}

// The text shown by an object: its text input's, its text widget's, or else the first text
// widget inside it.
std::optional<std::string> shownText(engine::Node& node) {
    if (auto* input = node.getComponent<engine::ui::InputField>())
        return input->text();
    if (auto* text = node.getComponentInChildren<engine::ui::Text>(true))
        return text->text();
    return std::nullopt;
}

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(digits);
    out << value;
    return out.str();
}

std::string at(engine::Vec2 p) {
    return "(" + fixed(p.x, 1) + ", " + fixed(p.y, 1) + ")";
}

const SyntheticView& syntheticView(engine::Engine& eng) {
    const auto* view = eng.findService<SyntheticView>();
    if (!view)
        throw ScriptError("expected the synthetic camera (--camera synthetic), found another");
    return *view;
}

// Where the screen shows the point x, y (metres from the centre, y down) of a printed target
// in the synthetic camera's latest picture, from the bottom-left.
engine::Vec2 shownOnScreen(engine::Engine& eng, const std::string& target, double x, double y) {
    const SyntheticView& view = syntheticView(eng);
    if (!view.find(target))
        throw ScriptError("expected a target the synthetic camera shows, found " +
                          inQuotes(target));
    const auto pixel = view.pictureAt(target, x, y);
    if (!pixel)
        throw ScriptError("expected target " + inQuotes(target) +
                          " in the camera picture, found it out of view");
    const engine::Vec2 screen = eng.input().screenSize();
    const engine::Vec2 top = engine::PictureFit::cover(view.pictureSize(), screen)
                                 .toScreen(*pixel + engine::Vec2{0.5f, 0.5f});
    return {top.x, screen.y - top.y};
}

// Where the main camera draws a world point, from the bottom-left.
engine::Vec2 drawnOnScreen(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !camera->isActiveAndEnabled())
        throw ScriptError("expected a main camera drawing the 3D view, found none");
    const engine::Vec3 p = camera->worldToScreenPoint(world);
    if (p.z <= 0)
        throw ScriptError("expected a point in front of the camera, found one behind it");
    return {p.x, p.y};
}

engine::Node& liveObject(engine::Engine& eng, const std::string& name) {
    for (engine::Node* n : lookUp(eng, name))
        if (n->isLive())
            return *n;
    throw ScriptError(
        "expected " + inQuotes(name) + " active, found " +
        (lookUp(eng, name).empty() ? std::string("no such object") : std::string("it hidden")));
}

// Whether p lies inside the convex quadrilateral q (in either winding).
bool inside(engine::Vec2 p, const engine::Vec2 (&q)[4]) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

}  // namespace

struct ScriptDriver::Line {
    std::size_t number = 0;
    std::string command;
    std::vector<std::string> args;
};

ScriptDriver::ScriptDriver(AppRuntime& app, AppOperator& op,
                           std::shared_ptr<engine::MemorySink> log)
    : app_(app), op_(op), log_(std::move(log)) {
    startMeasure();
    if (!log_) {
        log_ = std::make_shared<engine::MemorySink>();
        ownsLog_ = true;
        engine::Log::addSink(log_);
    }
}

void ScriptDriver::startMeasure() {
    measuredSince_ = std::chrono::steady_clock::now();
    measuredFrom_ = app_.engine().frameCount();
    const auto& ar = app_.ar();
    trackedSince_ = ar.trackingSeconds();
    trackedFrom_ = ar.trackedFrames();
}

ScriptDriver::~ScriptDriver() {
    if (ownsLog_)
        engine::Log::removeSink(log_);
}

ScriptDriver::Outcome ScriptDriver::runFile(const std::filesystem::path& script) {
    std::ifstream in(script, std::ios::binary);
    if (!in)
        throw ScriptError(script.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return runText(text.str(), script.string());
}

ScriptDriver::Outcome ScriptDriver::runText(std::string_view text, const std::string& source) {
    Outcome outcome;
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        std::string_view body = trim(stripComment(raw));
        if (body.empty())
            continue;
        Line line;
        line.number = number;
        const auto nameEnd = body.find_first_of(" \t");
        line.command = std::string(body.substr(0, nameEnd));
        std::string_view rest =
            nameEnd == std::string_view::npos ? std::string_view() : trim(body.substr(nameEnd));
        auto prefix = source + ":" + std::to_string(number) + ": " + line.command + ": ";
        try {
            auto shape = commands().find(line.command);
            if (shape == commands().end())
                throw ScriptError("expected a command, found " + inQuotes(line.command));
            const Shape& s = shape->second;
            while (!rest.empty()) {
                if (s.text && static_cast<int>(line.args.size()) == s.max - 1) {
                    line.args.emplace_back(rest);
                    break;
                }
                const auto cut = rest.find_first_of(" \t");
                line.args.emplace_back(rest.substr(0, cut));
                rest = cut == std::string_view::npos ? std::string_view() : trim(rest.substr(cut));
            }
            const int count = static_cast<int>(line.args.size());
            if (count < s.min || count > s.max)
                throw ScriptError("expected " +
                                  (s.min == s.max
                                       ? std::to_string(s.min)
                                       : std::to_string(s.min) + " to " + std::to_string(s.max)) +
                                  " arguments, found " + std::to_string(count));
            ++outcome.commands;
            execute(line);
            // A quit shows at the end of the frame that asked for it: the run ends here.
            if (app_.engine().quitRequested()) {
                outcome.quitAtLine = number;
                return outcome;
            }
        } catch (const AppQuit&) {
            outcome.quitAtLine = number;
            return outcome;
        } catch (const ScriptError& e) {
            throw ScriptError(prefix + e.what());
        } catch (const std::exception& e) {
            throw ScriptError(prefix + "failed: " + e.what());
        }
    }
    return outcome;
}

void ScriptDriver::execute(const Line& line) {
    const std::string& c = line.command;
    const auto& a = line.args;
    auto& eng = app_.engine();

    // Input.
    if (c == "tap")
        return op_.tap(a[0]);
    if (c == "press")
        return op_.press(a[0]);
    if (c == "release")
        return op_.release(a[0]);
    if (c == "hold")
        return op_.hold(a[0], seconds(a[1]));
    if (c == "drag") {
        if (a.size() == 3)
            throw ScriptError("expected both DX and DY, found only one");
        const engine::Vec2 by = a.size() == 4 ? engine::Vec2{static_cast<float>(number(a[2], "DX")),
                                                             static_cast<float>(number(a[3], "DY"))}
                                              : engine::Vec2{200, 0};
        return op_.drag(a[0], wholeNumber(a[1], "a number of frames"), by);
    }
    if (c == "toggle") {
        if (a[1] != "on" && a[1] != "off")
            throw ScriptError("expected on or off, found " + inQuotes(a[1]));
        return op_.toggle(a[0], a[1] == "on");
    }
    if (c == "select")
        return op_.select(a[0], wholeNumber(a[1], "an option number"));
    if (c == "type")
        return op_.type(a[0], a[1]);
    if (c == "back")
        return op_.back();
    if (c == "touch") {
        if (a.size() % 4 != 0)
            throw ScriptError("expected fingers as ID PHASE X Y, found " +
                              std::to_string(a.size()) + " arguments");
        std::vector<AppOperator::Finger> fingers;
        for (std::size_t i = 0; i < a.size(); i += 4)
            fingers.push_back({wholeNumber(a[i], "a finger id"),
                               phase(a[i + 1]),
                               {static_cast<float>(number(a[i + 2], "X")),
                                static_cast<float>(number(a[i + 3], "Y"))}});
        return op_.touch(fingers);
    }
    if (c == "wheel") {
        const auto amount = static_cast<float>(number(a[0], "a wheel amount"));
        if (a.size() == 2)
            return op_.wheelOver(amount, a[1]);
        if (a.size() == 3)
            return op_.wheel(amount, engine::Vec2{static_cast<float>(number(a[1], "X")),
                                                  static_cast<float>(number(a[2], "Y"))});
        return op_.wheel(amount);
    }
    if (c == "resize") {
        const int w = wholeNumber(a[0], "a width in pixels");
        const int h = wholeNumber(a[1], "a height in pixels");
        if (w < 1 || h < 1)
            throw ScriptError("expected a screen of at least 1 x 1 pixels, found " + a[0] + " x " +
                              a[1]);
        eng.input().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        return op_.step();
    }

    // Time.
    if (c == "frames") {
        const int n = wholeNumber(a[0], "a number of frames");
        if (n < 0)
            throw ScriptError("expected a number of frames not below 0, found " + inQuotes(a[0]));
        return op_.frames(n);
    }
    if (c == "wait")
        return op_.wait(seconds(a[0]));
    auto sceneName = [&eng] {
        engine::Scene* s = eng.activeScene();
        return s ? s->name() : std::string();
    };
    if (c == "wait-scene") {
        const double limit = a.size() > 1 ? seconds(a[1]) : kDefaultWaitLimit;
        if (!op_.waitUntil([&] { return sceneName() == a[0]; }, limit))
            throw ScriptError("expected the scene " + inQuotes(a[0]) + " within " + seconds(limit) +
                              ", found " + inQuotes(sceneName()));
        // A scene shows its plane when its components start, in its first frame.
        return op_.step();
    }
    if (c == "wait-active") {
        const double limit = a.size() > 1 ? seconds(a[1]) : kDefaultWaitLimit;
        auto live = [&] {
            const auto found = lookUp(eng, a[0]);
            return std::any_of(found.begin(), found.end(),
                               [](engine::Node* n) { return n->isLive(); });
        };
        if (!op_.waitUntil(live, limit))
            throw ScriptError("expected " + inQuotes(a[0]) + " active within " + seconds(limit) +
                              ", found " +
                              (lookUp(eng, a[0]).empty() ? std::string("no such object")
                                                         : std::string("it hidden")));
        return;
    }
    auto channel = [](const std::string& name) -> engine::AudioSource* {
        return AudioManager::HasInstance() ? AudioManager::GetInstance().channel(name) : nullptr;
    };
    if (c == "wait-audio") {
        const double limit = a.size() > 2 ? seconds(a[2]) : kDefaultWaitLimit;
        auto playing = [&] {
            auto* source = channel(a[0]);
            return source && source->isPlaying() && clipName(*source) == a[1];
        };
        if (!op_.waitUntil(playing, limit)) {
            auto* source = channel(a[0]);
            throw ScriptError("expected channel " + inQuotes(a[0]) + " to play " + inQuotes(a[1]) +
                              " within " + seconds(limit) + ", found " +
                              (source ? std::string(engine::toString(source->state())) + " " +
                                            inQuotes(clipName(*source))
                                      : std::string("no such channel")));
        }
        return;
    }

    // Tracking.
    if (c == "found" || c == "lost") {
        tracker::ScriptedBackend* tracker = app_.scriptedTracker();
        if (!tracker)
            throw ScriptError("expected scripted tracking, found a camera doing the tracking");
        if (c == "found")
            tracker->setFound(a[0]);
        else
            tracker->setLost(a[0]);
        return op_.step();
    }

    // Checks.
    if (c == "expect-scene") {
        if (sceneName() != a[0])
            throw ScriptError("expected the scene " + inQuotes(a[0]) + ", found " +
                              inQuotes(sceneName()));
        return;
    }
    if (c == "expect-active" || c == "expect-hidden" || c == "expect-absent") {
        const auto found = lookUp(eng, a[0]);
        const bool anyActive =
            std::any_of(found.begin(), found.end(), [](engine::Node* n) { return n->isLive(); });
        if (c == "expect-absent") {
            if (!found.empty())
                throw ScriptError("expected no object named " + inQuotes(a[0]) + ", found " +
                                  inQuotes(pathOf(*found.front())));
            return;
        }
        if (found.empty())
            throw ScriptError("expected an object named " + inQuotes(a[0]) + ", found none");
        if (c == "expect-active" && !anyActive)
            throw ScriptError("expected " + inQuotes(a[0]) + " active, found it hidden");
        if (c == "expect-hidden" && anyActive)
            throw ScriptError("expected " + inQuotes(a[0]) + " hidden, found it active");
        return;
    }
    if (c == "expect-text") {
        const auto found = lookUp(eng, a[0]);
        engine::Node* node = pick(found, a[0]);
        if (!node)
            throw ScriptError("expected an object named " + inQuotes(a[0]) + ", found none");
        const auto text = shownText(*node);
        if (!text)
            throw ScriptError("expected " + inQuotes(a[0]) +
                              " to show a text, found no text widget");
        if (*text != a[1])
            throw ScriptError("expected the text " + inQuotes(a[1]) + ", found " + inQuotes(*text));
        return;
    }
    if (c == "expect-log") {
        const auto& entries = log_->entries();
        for (std::size_t i = logCursor_; i < entries.size(); ++i) {
            if (entries[i].text.find(a[0]) != std::string::npos) {
                logCursor_ = i + 1;
                return;
            }
        }
        throw ScriptError("expected a log entry containing " + inQuotes(a[0]) + ", found " +
                          (logCursor_ < entries.size()
                               ? "none among the " + std::to_string(entries.size() - logCursor_) +
                                     " since the previous one"
                               : std::string("no new entries")));
    }
    if (c == "expect-pref") {
        const auto value = eng.service<engine::Preferences>().find(a[0]);
        if (a[1] == "absent") {
            if (value)
                throw ScriptError("expected " + inQuotes(a[0]) + " absent, found " +
                                  inQuotes(prefText(*value)));
            return;
        }
        if (!value)
            throw ScriptError("expected " + inQuotes(a[0]) + " = " + inQuotes(a[1]) +
                              ", found it absent");
        if (prefText(*value) != a[1])
            throw ScriptError("expected " + inQuotes(a[0]) + " = " + inQuotes(a[1]) + ", found " +
                              inQuotes(prefText(*value)));
        return;
    }
    if (c == "expect-audio") {
        static const std::map<std::string, engine::PlayState, std::less<>> states = {
            {"playing", engine::PlayState::Playing},
            {"paused", engine::PlayState::Paused},
            {"stopped", engine::PlayState::Stopped}};
        auto* source = channel(a[0]);
        if (a[1] == "absent") {
            if (source)
                throw ScriptError("expected no channel " + inQuotes(a[0]) + ", found one " +
                                  engine::toString(source->state()));
            return;
        }
        auto state = states.find(a[1]);
        if (state == states.end())
            throw ScriptError("expected playing, paused, stopped or absent, found " +
                              inQuotes(a[1]));
        if (!source)
            throw ScriptError("expected channel " + inQuotes(a[0]) + " " + a[1] +
                              ", found no such channel");
        if (source->state() != state->second)
            throw ScriptError("expected channel " + inQuotes(a[0]) + " " + a[1] + ", found it " +
                              engine::toString(source->state()));
        if (a.size() > 2 && clipName(*source) != a[2])
            throw ScriptError("expected channel " + inQuotes(a[0]) + " to hold " + inQuotes(a[2]) +
                              ", found " + inQuotes(clipName(*source)));
        return;
    }

    if (c == "expect-handlers") {
        const std::size_t now = NoticeCenter::GetInstance().handlerCount();
        if (a[0] == "same") {
            if (handlersSeen_ && *handlersSeen_ != now)
                throw ScriptError("expected " + std::to_string(*handlersSeen_) +
                                  " message handlers, as before, found " + std::to_string(now));
            handlersSeen_ = now;
            return;
        }
        const int expected = wholeNumber(a[0], "a number of handlers or \"same\"");
        if (expected < 0 || static_cast<std::size_t>(expected) != now)
            throw ScriptError("expected " + a[0] + " message handlers, found " +
                              std::to_string(now));
        handlersSeen_ = now;
        return;
    }
    if (c == "measure") {
        const auto now = std::chrono::steady_clock::now();
        const auto frames = eng.frameCount() - measuredFrom_;
        const auto& ar = app_.ar();
        const auto tracked = ar.trackedFrames() - trackedFrom_;
        const double wall = std::chrono::duration<double>(now - measuredSince_).count();
        const double tracking = ar.trackingSeconds() - trackedSince_;
        engine::Log::info(
            "measure " + a[0] + ": " + std::to_string(frames) + " frames, " +
            fixed(frames ? 1000.0 * wall / static_cast<double>(frames) : 0.0, 3) +
            " ms a frame, tracker " +
            fixed(tracked ? 1000.0 * tracking / static_cast<double>(tracked) : 0.0, 3) +
            " ms a frame, " +
            fixed(static_cast<double>(engine::residentMemoryBytes()) / (1024.0 * 1024.0), 1) +
            " MB resident, " + std::to_string(NoticeCenter::GetInstance().handlerCount()) +
            " handlers");
        startMeasure();
        return;
    }
    if (c == "expect-lined-up") {
        engine::Node& globe = liveObject(eng, a[0]);
        const double tolerance = number(a[2], "a number of pixels");
        const auto* settings = eng.findService<DatasetSettings>();
        const auto layout =
            loadGlobeLayout(settings ? settings->datasetFolder() /
                                           (std::string(ImageTargetManager::kDatasetName) + ".xml")
                                     : std::filesystem::path(),
                            eng.findService<engine::Resources>());
        const auto place = layout ? layout->find(a[1]) : std::nullopt;
        if (!place)
            throw ScriptError("expected target " + inQuotes(a[1]) + " in the globe layout, found " +
                              (layout ? "it missing" : "no layout"));
        const tracker::Vec3 n =
            tracker::globeNormal(place->target->latitude, place->target->longitude);
        const auto r = static_cast<float>(kTopicGlobeDiameter / 2);
        const engine::Vec2 drawn = drawnOnScreen(globe.transform().worldMatrix().transformPoint(
            engine::Vec3{static_cast<float>(n[0]), static_cast<float>(n[1]),
                         static_cast<float>(n[2])} *
            r));
        const engine::Vec2 shown = shownOnScreen(eng, a[1], 0, 0);
        const float off = (drawn - shown).length();
        engine::Log::info("lined up: " + a[0] + " over target " + a[1] + " drawn at " + at(drawn) +
                          ", the target's centre shown at " + at(shown) + ", " + fixed(off, 1) +
                          " px apart");
        if (off > tolerance)
            throw ScriptError("expected " + a[0] + "'s point over target " + a[1] + " within " +
                              a[2] + " px of the target's centre " + at(shown) + ", found it at " +
                              at(drawn) + ", " + fixed(off, 1) + " px off");
        return;
    }
    if (c == "expect-on-target") {
        engine::Node& object = liveObject(eng, a[0]);
        const SyntheticView& view = syntheticView(eng);
        const SyntheticView::Shown* target = view.find(a[1]);
        if (!target)
            throw ScriptError("expected a target the synthetic camera shows, found " +
                              inQuotes(a[1]));
        const double w = target->width / 2, h = target->height / 2;
        const engine::Vec2 corners[4] = {
            shownOnScreen(eng, a[1], -w, -h), shownOnScreen(eng, a[1], w, -h),
            shownOnScreen(eng, a[1], w, h), shownOnScreen(eng, a[1], -w, h)};
        const engine::Vec2 drawn = drawnOnScreen(object.transform().position());
        engine::Log::info("on target: " + a[0] + " drawn at " + at(drawn) + ", target " + a[1] +
                          " shown from " + at(corners[0]) + " to " + at(corners[2]));
        if (!inside(drawn, corners))
            throw ScriptError("expected " + a[0] + " drawn over target " + a[1] + " (shown at " +
                              at(corners[0]) + ", " + at(corners[1]) + ", " + at(corners[2]) +
                              ", " + at(corners[3]) + "), found it at " + at(drawn));
        return;
    }
    if (c == "expect-scroll") {
        auto* view = liveObject(eng, a[0]).getComponent<engine::ui::ScrollView>();
        if (!view)
            throw ScriptError("expected " + inQuotes(a[0]) + " to be a scroll view, found " +
                              "another object");
        const auto span = view->vertical() ? view->verticalSpan() : view->horizontalSpan();
        const std::string found = !span             ? "all"
                                  : span->atStart() ? "start"
                                  : span->atEnd()   ? "end"
                                                    : "between";
        if (a[1] != "all" && a[1] != "start" && a[1] != "between" && a[1] != "end")
            throw ScriptError("expected all, start, between or end, found " + inQuotes(a[1]));
        if (found != a[1])
            throw ScriptError(
                "expected " + inQuotes(a[0]) + " scrolled to " + a[1] + ", found " +
                (found == "all" ? std::string("all of its content in view") : "it at " + found));
        return;
    }
    if (c == "expect-far-side-hidden") {
        engine::Node& globe = liveObject(eng, a[0]);
        const auto meshes = globe.getComponentsInChildren<engine::MeshRenderer>();
        const auto sphere =
            std::find_if(meshes.begin(), meshes.end(), [](const auto* m) { return m->occludes(); });
        if (sphere == meshes.end())
            throw ScriptError("expected an occluding shape in " + inQuotes(a[0]) + ", found none");
        const engine::Camera* camera = engine::Camera::main();
        const auto* renderer = eng.system<engine::Renderer>();
        if (!camera || !renderer)
            throw ScriptError("expected a main camera and a screen, found " +
                              std::string(camera ? "no screen" : "no main camera"));
        const engine::Vec3 centre = (*sphere)->node().transform().position();
        const engine::Vec3 toCamera = (camera->node().transform().position() - centre).normalized();
        // Past the outline by a margin either way, whatever the globe's distance.
        int near = 0, far = 0;
        for (const engine::MeshRenderer* m : meshes) {
            if (m == *sphere || !m->isActiveAndEnabled())
                continue;
            const engine::Node& n = m->node();
            const std::string name =
                n.parent() && n.parent() != &globe ? n.parent()->name() + "/" + n.name() : n.name();
            const float facing = (n.transform().position() - centre).normalized().dot(toCamera);
            const bool drawn = renderer->drew(*m);
            if (facing < -0.35f) {
                ++far;
                if (drawn)
                    throw ScriptError("expected " + name + " on the far side of " + a[0] +
                                      " hidden, found it drawn");
            } else if (facing > 0.5f) {
                ++near;
                if (!drawn)
                    throw ScriptError("expected " + name + " on the near side of " + a[0] +
                                      " drawn, found it hidden");
            }
        }
        engine::Log::info("far side: " + a[0] + ": " + std::to_string(near) +
                          " near-side meshes drawn, " + std::to_string(far) +
                          " far-side ones hidden");
        if (far == 0)
            throw ScriptError("expected meshes on the far side of " + a[0] + ", found none");
        return;
    }
    if (c == "shot") {
        auto* capture = eng.findService<engine::ScreenCapture>();
        if (!capture)
            throw ScriptError("expected a screen to capture, found none (this run draws nothing)");
        const std::filesystem::path file(a[0]);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        capture->savePng(file.string());
        return;
    }
    if (c == "quit") {
        eng.quit();
        throw AppQuit();
    }
}

}  // namespace globelens
