#include "app/main/AppOperator.h"

#include <cmath>

#include "app/main/NodeLookup.h"
#include "app/main/ScriptError.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Collider.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/PointerSystem.h"
#include "engine/scene3d/SphereCollider.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace globelens {

namespace {

bool within(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

std::string describe(const engine::Node* node) {
    return node ? inQuotes(pathOf(*node)) : std::string("nothing");
}

}  // namespace

AppOperator::AppOperator(engine::Engine& engine) : engine_(engine) {}

void AppOperator::step() {
    if (engine_.quitRequested())
        throw AppQuit();
    if (frameLimit_ != 0 && framesRun_ >= frameLimit_)
        throw ScriptError("the run reached its limit of " + std::to_string(frameLimit_) +
                          " frames");
    if (stepper_)
        stepper_();
    else
        engine_.step();
    ++framesRun_;
}

void AppOperator::frames(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

void AppOperator::wait(double seconds) {
    const double until = engine_.time() + seconds;
    // Frames land on multiples of the frame time; a hair of slack keeps rounding from adding one.
    while (engine_.time() < until - 1e-9)
        step();
}

bool AppOperator::waitUntil(const std::function<bool()>& condition, double seconds) {
    const double until = engine_.time() + seconds;
    while (!condition()) {
        if (engine_.time() >= until - 1e-9)
            return false;
        step();
    }
    return true;
}

engine::Node& AppOperator::live(std::string_view name) {
    const auto found = lookUp(engine_, name);
    engine::Node* node = pick(found, name);
    if (!node)
        throw ScriptError("expected an object named " + inQuotes(name) + ", found none");
    if (!node->isLive())
        throw ScriptError("expected " + inQuotes(name) + " to be shown, found it hidden");
    return *node;
}

engine::Vec2 AppOperator::touchPoint(std::string_view name) {
    engine::Node& target = live(name);
    const engine::Vec2 screen = engine_.input().screenSize();
    auto onScreen = [&](engine::Vec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y;
    };
    if (auto* rect = target.getComponent<engine::ui::RectTransform>()) {
        const engine::ui::Rect r = rect->screenRect();
        const engine::Vec2 centre = r.center();
        if (r.size.x <= 0 || r.size.y <= 0 || !onScreen(centre))
            throw ScriptError("expected " + inQuotes(name) + " on the screen, found it outside");
        engine::Node* hit = engine::ui::hitTest(engine_, centre);
        if (!within(hit, &target))
            throw ScriptError("expected " + inQuotes(name) +
                              " to take a touch at its centre, found " +
                              (hit ? "it covered by " + describe(hit) : "nothing there to touch"));
        return centre;
    }
    if (target.getComponent<engine::Collider>()) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera)
            throw ScriptError("expected a main camera to see " + inQuotes(name) + ", found none");
        // The shape's centre, which may sit off its node's origin.
        engine::Vec3 centre;
        if (auto* sphere = target.getComponent<engine::SphereCollider>())
            centre = sphere->center();
        else if (auto* box = target.getComponent<engine::BoxCollider>())
            centre = box->center();
        const engine::Vec3 p =
            camera->worldToScreenPoint(target.transform().worldMatrix().transformPoint(centre));
        const engine::Vec2 point{p.x, p.y};
        if (p.z <= 0 || !onScreen(point))
            throw ScriptError("expected " + inQuotes(name) +
                              " in view, found it out of the picture");
        if (engine::Node* ui = engine::ui::hitTest(engine_, point))
            throw ScriptError("expected " + inQuotes(name) + " to take a touch, found it behind " +
                              describe(ui));
        const auto hit = engine::Physics::raycast(camera->screenPointToRay(point));
        if (!hit || !within(hit->node, &target))
            throw ScriptError("expected " + inQuotes(name) +
                              " to take a touch at its centre, found " +
                              (hit ? "it covered by " + describe(hit->node)
                                   : std::string("nothing there to touch")));
        return point;
    }
    throw ScriptError("expected " + inQuotes(name) + " to be a UI widget or a 3D collider, found " +
                      "neither");
}

void AppOperator::down(engine::Vec2 at) {
    engine_.input().queueTouch(kFinger, engine::TouchPhase::Began, at);
    step();
}

void AppOperator::up(engine::Vec2 at) {
    engine_.input().queueTouch(kFinger, engine::TouchPhase::Ended, at);
    step();
}

void AppOperator::checkPressed(std::string_view name, engine::Node& target) {
    engine::Node* pressed = nullptr;
    if (auto* ui = engine::ui::UiSystem::find(engine_))
        pressed = ui->pressedNode(kFinger);
    if (!pressed)
        if (auto* pointer = engine_.system<engine::PointerSystem>())
            pressed = pointer->pressedNode(kFinger);
    if (pressed && !within(pressed, &target) && !within(&target, pressed))
        throw ScriptError("expected the touch on " + inQuotes(name) +
                          " to reach it, found it taken by " + describe(pressed));
}

void AppOperator::tap(std::string_view name) {
    const engine::Vec2 at = touchPoint(name);
    engine::WeakRef<engine::Node> target(&live(name));
    down(at);
    if (target)
        checkPressed(name, *target);
    up(at);
}

void AppOperator::press(std::string_view name) {
    if (pressedAt_)
        throw ScriptError("expected no finger down, found one on " + inQuotes(pressedName_));
    const engine::Vec2 at = touchPoint(name);
    engine::WeakRef<engine::Node> target(&live(name));
    down(at);
    pressedAt_ = at;
    pressedName_ = std::string(name);
    if (target)
        checkPressed(name, *target);
}

void AppOperator::release(std::string_view name) {
    if (!pressedAt_ || pressedName_ != name)
        throw ScriptError("expected a finger down on " + inQuotes(name) + ", found " +
                          (pressedAt_ ? "it on " + inQuotes(pressedName_) : std::string("none")));
    const engine::Vec2 at = *pressedAt_;
    pressedAt_.reset();
    up(at);
}

void AppOperator::hold(std::string_view name, double seconds) {
    press(name);
    wait(seconds);
    release(name);
}

void AppOperator::drag(std::string_view name, int frameCount, engine::Vec2 by) {
    if (frameCount < 1)
        throw ScriptError("expected a drag of at least one frame, found " +
                          std::to_string(frameCount));
    const engine::Vec2 from = touchPoint(name);
    down(from);
    engine::Vec2 at = from;
    for (int i = 1; i <= frameCount; ++i) {
        at = from + by * (static_cast<float>(i) / static_cast<float>(frameCount));
        engine_.input().queueTouch(kFinger, engine::TouchPhase::Moved, at);
        step();
    }
    up(at);
}

void AppOperator::toggle(std::string_view name, bool on) {
    auto* widget = live(name).getComponent<engine::ui::Toggle>();
    if (!widget)
        throw ScriptError("expected " + inQuotes(name) + " to be a toggle, found another widget");
    engine::WeakRef<engine::ui::Toggle> toggle(widget);
    if (toggle->isOn() != on)
        tap(name);
    if (!toggle)
        return;
    if (toggle->isOn() != on)
        throw ScriptError("expected " + inQuotes(name) + " to be " + (on ? "on" : "off") +
                          " after a tap, found it " + (on ? "off" : "on"));
}

void AppOperator::select(std::string_view name, int index) {
    auto* widget = live(name).getComponent<engine::ui::Dropdown>();
    if (!widget)
        throw ScriptError("expected " + inQuotes(name) +
                          " to be a drop-down list, found another widget");
    engine::WeakRef<engine::ui::Dropdown> list(widget);
    if (index < 0 || index >= static_cast<int>(list->options().size()))
        throw ScriptError("expected an option number below " +
                          std::to_string(list->options().size()) + " of " + inQuotes(name) +
                          ", found " + std::to_string(index));
    if (!list->isOpen())
        tap(name);
    if (!list || !list->isOpen())
        throw ScriptError("expected " + inQuotes(name) + " to open on a tap, found it closed");
    const engine::ui::Rect r = list->optionScreenRect(index);
    const engine::Vec2 at = r.center();
    down(at);
    up(at);
    if (list && list->value() != index)
        throw ScriptError("expected option " + std::to_string(index) + " of " + inQuotes(name) +
                          " selected, found option " + std::to_string(list->value()));
}

void AppOperator::type(std::string_view name, const std::string& text) {
    auto* widget = live(name).getComponent<engine::ui::InputField>();
    if (!widget)
        throw ScriptError("expected " + inQuotes(name) +
                          " to be a text input, found another widget");
    engine::WeakRef<engine::ui::InputField> input(widget);
    if (!input->isFocused())
        tap(name);
    if (!input || !input->isFocused())
        throw ScriptError("expected " + inQuotes(name) +
                          " to take the typing, found it without focus");
    engine_.input().queueText(text);
    step();
}

void AppOperator::back() {
    engine_.input().queueKey(engine::Key::Back);
    step();
}

void AppOperator::wheel(float amount, std::optional<engine::Vec2> at) {
    if (at)
        engine_.input().setPointerPosition(*at);
    engine_.input().queueWheel(amount);
    step();
}

void AppOperator::wheelOver(float amount, std::string_view name) {
    auto* rect = live(name).getComponent<engine::ui::RectTransform>();
    if (!rect)
        throw ScriptError("expected " + inQuotes(name) + " to be a UI widget, found a 3D object");
    const engine::ui::Rect r = rect->screenRect();
    const engine::Vec2 screen = engine_.input().screenSize();
    const engine::Vec2 c = r.center();
    if (r.size.x <= 0 || r.size.y <= 0 || c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y)
        throw ScriptError("expected " + inQuotes(name) + " on the screen, found it outside");
    wheel(amount, c);
}

void AppOperator::touch(const std::vector<Finger>& fingers) {
    for (const Finger& f : fingers)
        engine_.input().queueTouch(f.id, f.phase, f.position);
    step();
}

}  // namespace globelens
