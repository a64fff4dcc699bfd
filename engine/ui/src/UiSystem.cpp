#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

struct UiSystem::Press {
    int id = 0;
    Vec2 pressPosition;
    Vec2 position;
    WeakRef<Node> pressNode;
    WeakRef<Node> clickNode;
    WeakRef<Node> dragNode;
    bool dragging = false;
    bool clickable = true;
    // The pressed node had its release already (a drag took the press over).
    bool released = false;
    // A press taken by an open drop-down list, and the option it went down on.
    WeakRef<Dropdown> list;
    int listOption = -1;
};

namespace {

template <typename H>
bool hasHandler(const Node& node) {
    for (Component* c : node.getComponents<Component>())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c))
            return true;
    return false;
}

template <typename H>
Node* nearestWith(Node* node) {
    for (; node; node = node->parent())
        if (hasHandler<H>(*node))
            return node;
    return nullptr;
}

Node* nearestPressable(Node* node) {
    for (; node; node = node->parent())
        if (hasHandler<PointerDownHandler>(*node) || hasHandler<PointerUpHandler>(*node) ||
            hasHandler<PointerClickHandler>(*node))
            return node;
    return nullptr;
}

bool within(const Node* node, const Node* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// Calls `call` on every live handler of type H on the node, in component order.
template <typename H, typename F>
void deliver(Engine& engine, Node* node, const char* hook, F call) {
    if (!node)
        return;
    std::vector<WeakRef<Component>> targets;
    for (Component* c : node->getComponents<Component>())
        if (dynamic_cast<H*>(c))
            targets.emplace_back(c);
    for (auto& weak : targets) {
        Component* c = weak.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        H* handler = dynamic_cast<H*>(c);
        engine.guarded(*c, hook, [&] { call(*handler); });
    }
}

bool immediateDrag(const Node& node) {
    for (Component* c : node.getComponents<Component>())
        if (auto* d = dynamic_cast<DragHandler*>(c); d && c->isActiveAndEnabled())
            return !d->usesDragThreshold();
    return false;
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::find(Engine& engine) {
    return engine.system<UiSystem>();
}

UiSystem& UiSystem::of(Engine& engine) {
    if (UiSystem* ui = find(engine))
        return *ui;
    throw std::logic_error("the engine has no UI system");
}

void UiSystem::setFocus(InputField* input) {
    InputField* old = focus_.get();
    if (old == input)
        return;
    focus_ = input;
    if (old)
        old->setFocusedFlag(false);
    if (input && focus_.get() == input)
        input->setFocusedFlag(true);
}

Dropdown* UiSystem::openList() const {
    Dropdown* list = openList_.get();
    return list && list->isOpen() && list->isActiveAndEnabled() ? list : nullptr;
}

void UiSystem::listOpened(Dropdown& list) {
    Dropdown* old = openList_.get();
    if (old && old != &list)
        old->close();
    openList_ = &list;
}

Node* UiSystem::pressedNode(int pointerId) const {
    for (const auto& p : presses_)
        if (p.id == pointerId && !p.released)
            return p.pressNode.get();
    return nullptr;
}

void UiSystem::onFrameBegin(Engine& engine) {
    const auto touches = engine.input().touches();
    // Presses whose finger is gone without an end.
    for (std::size_t i = 0; i < presses_.size();) {
        const int id = presses_[i].id;
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [id](const Touch& t) { return t.id == id; });
        if (present) {
            ++i;
            continue;
        }
        Press p = presses_[i];
        presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
        up(engine, p, p.position, true);
    }
    for (const Touch& t : touches) {
        auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& p) { return p.id == t.id; });
        const bool pressed = it != presses_.end();
        auto finish = [&](bool canceled) {
            auto at = std::find_if(presses_.begin(), presses_.end(),
                                   [&](const Press& p) { return p.id == t.id; });
            if (at == presses_.end())
                return;
            Press p = *at;
            presses_.erase(at);
            up(engine, p, t.position, canceled);
        };
        switch (t.phase) {
            case TouchPhase::Began:
                if (pressed)
                    finish(false);  // released and pressed again within one frame
                down(engine, t.id, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (pressed)
                    move(engine, *it, t.position);
                break;
            case TouchPhase::Ended:
                if (!pressed)
                    down(engine, t.id, t.position);  // pressed and released within one frame
                finish(false);
                break;
            case TouchPhase::Canceled:
                finish(true);
                break;
        }
    }
    feedText(engine);
}

void UiSystem::down(Engine& engine, int id, Vec2 position) {
    Press p;
    p.id = id;
    p.pressPosition = p.position = position;
    if (Dropdown* list = openList()) {
        p.list = list;
        p.listOption = list->optionAt(position);
        presses_.push_back(p);
        return;
    }
    Node* hit = hitTest(engine, position);
    if (InputField* f = focusedInput(); f && !within(hit, &f->node()))
        setFocus(nullptr);
    Node* pressNode = nearestPressable(hit);
    p.pressNode = pressNode;
    p.clickNode = nearestWith<PointerClickHandler>(hit);
    Node* dragNode = nearestWith<DragHandler>(hit);
    p.dragNode = dragNode;

    PointerEvent ev{id, position, {}, position, hit, pressNode, true, false};
    deliver<PointerDownHandler>(engine, pressNode, "onPointerDown",
                                [&](PointerDownHandler& h) { h.onPointerDown(ev); });
    if (dragNode && immediateDrag(*dragNode))
        beginDrag(engine, p, hit);
    presses_.push_back(p);
}

void UiSystem::beginDrag(Engine& engine, Press& press, Node* hit) {
    press.dragging = true;
    press.clickable = false;
    Node* dragNode = press.dragNode.get();
    Node* pressNode = press.pressNode.get();
    const int id = press.id;
    PointerEvent ev{id, press.position, {}, press.pressPosition, hit, pressNode, true, false};
    if (pressNode && pressNode != dragNode && !press.released) {
        press.released = true;
        PointerEvent cancel = ev;
        cancel.inside = false;
        cancel.canceled = true;
        deliver<PointerUpHandler>(engine, pressNode, "onPointerUp",
                                  [&](PointerUpHandler& h) { h.onPointerUp(cancel); });
    }
    deliver<DragHandler>(engine, dragNode, "onBeginDrag",
                         [&](DragHandler& h) { h.onBeginDrag(ev); });
}

void UiSystem::move(Engine& engine, Press& press, Vec2 position) {
    const Vec2 delta = position - press.position;
    if (delta == Vec2{})
        return;
    press.position = position;
    if (press.list)
        return;
    Node* hit = hitTest(engine, position);
    if (!press.dragging && press.dragNode &&
        (position - press.pressPosition).length() >= dragThreshold_)
        beginDrag(engine, press, hit);
    if (!press.dragging)
        return;
    PointerEvent ev{press.id, position, delta, press.pressPosition, hit, press.pressNode.get(),
                    true,     false};
    deliver<DragHandler>(engine, press.dragNode.get(), "onDrag",
                         [&](DragHandler& h) { h.onDrag(ev); });
}

void UiSystem::up(Engine& engine, Press& press, Vec2 position, bool canceled) {
    if (Dropdown* list = press.list.get()) {
        const int option = list->optionAt(position);
        if (!canceled && option >= 0 && option == press.listOption && list->isOpen() &&
            list->isInteractable())
            engine.guarded(*list, "select", [&] { list->select(option); });
        else
            list->close();
        return;
    }
    // The release's own movement first, so drags end where the finger does.
    if (!canceled)
        move(engine, press, position);
    Node* hit = hitTest(engine, position);
    Node* pressNode = press.pressNode.get();
    const Vec2 delta{};
    if (pressNode && !press.released) {
        PointerEvent ev{press.id,
                        position,
                        delta,
                        press.pressPosition,
                        hit,
                        pressNode,
                        within(hit, pressNode) && !canceled,
                        canceled};
        deliver<PointerUpHandler>(engine, pressNode, "onPointerUp",
                                  [&](PointerUpHandler& h) { h.onPointerUp(ev); });
    }
    Node* clickNode = press.clickNode.get();
    if (!canceled && press.clickable && clickNode &&
        nearestWith<PointerClickHandler>(hit) == clickNode) {
        PointerEvent ev{press.id, position,  delta, press.pressPosition,
                        hit,      pressNode, true,  false};
        deliver<PointerClickHandler>(engine, clickNode, "onPointerClick",
                                     [&](PointerClickHandler& h) { h.onPointerClick(ev); });
    }
    if (press.dragging) {
        PointerEvent ev{press.id, position,  delta,     press.pressPosition,
                        hit,      pressNode, !canceled, canceled};
        deliver<DragHandler>(engine, press.dragNode.get(), "onEndDrag",
                             [&](DragHandler& h) { h.onEndDrag(ev); });
    }
}

void UiSystem::feedText(Engine& engine) {
    InputField* f = focusedInput();
    if (!f)
        return;
    if (!f->isInteractable()) {
        setFocus(nullptr);
        return;
    }
    const Input& in = engine.input();
    WeakRef<InputField> weak(f);
    if (!in.text().empty())
        engine.guarded(*f, "typing", [&] { f->type(in.text()); });
    if (weak && in.keyDown(Key::Backspace))
        engine.guarded(*f, "typing", [&] { f->backspace(); });
    if (weak && f->isFocused() && in.keyDown(Key::Enter))
        engine.guarded(*f, "submit", [&] { f->submit(); });
}

}  // namespace engine::ui
