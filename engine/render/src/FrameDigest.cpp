/*
 * Folds what a frame would show into one running 64-bit hash: screen size and backdrop first, then
 * the 3D scene, then the canvases. Every step feeds the same hash, so the order of the calls is
 * part of the result. of() resets the hash and both side results before anything is added, so
 * untilCaretBlink() and liveBackdrop() describe the latest call of of(). Optional parts are often
 * preceded by a flag, count or index, so that leaving one out changes the bytes hashed.
 */
#include "FrameDigest.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/CameraBackdrop.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

// The remainder within the second decides: 7.3 gives 0.3 and shows the caret, 7.6 gives 0.6 and
// hides it.
bool FrameDigest::caretShown(double realTime) {
    return std::fmod(realTime, 1.0) < 0.5;
}

std::uint64_t FrameDigest::of(Engine& engine) {
    hash_ = 14695981039346656037ull;
    // Stays infinite unless ui() comes upon the shown text of the focused input.
    untilBlink_ = std::numeric_limits<double>::infinity();
    liveBackdrop_ = false;
    value(engine.input().screenSize());

    CameraBackdrop* feed = CameraBackdrop::current();
    // No feed and a feed with an empty picture look the same from here on.
    const BackdropFrame picture = feed ? feed->frame() : BackdropFrame{};
    liveBackdrop_ = !picture.empty();
    value(picture.empty());
    if (!picture.empty()) {
        // The pixels themselves are not hashed: a new picture of the same size is noticed by its
        // index alone.
        value(picture.index);
        value(picture.width);
        value(picture.height);
    }
    scene3d(engine);
    ui(engine);
    return hash_;
}

void FrameDigest::scene3d(Engine& engine) {
    Camera* camera = Camera::main();
    // Without an active main camera only this one flag is added, so changes to meshes then leave
    // the digest as it was.
    if (!camera || !camera->isActiveAndEnabled()) {
        value(false);
        return;
    }
    value(true);
    const ScreenProjection view = camera->screenProjection();
    value(view.scale);
    value(view.shift);
    value(camera->nearClip());
    value(camera->worldToCameraMatrix());
    for (Scene* scene : engine.loadedScenes())
        for (Node* root : scene->roots())
            for (MeshRenderer* mesh : root->getComponentsInChildren<MeshRenderer>()) {
                if (!mesh->isActiveAndEnabled())
                    continue;
                value(mesh->node().transform().worldMatrix());
                const Material& m = mesh->material();
                // Textures and mesh resources count by path, not by content. text() puts the
                // length first, so that "ab" then "c" differs from "a" then "bc".
                text(m.texturePath);
                value(m.color);
                value(mesh->mesh().primitive);
                text(mesh->mesh().resourcePath);
                value(mesh->localBounds());
                value(mesh->occludes());
            }
}

void FrameDigest::ui(Engine& engine) {
    ui::UiSystem* system = ui::UiSystem::find(engine);
    const ui::InputField* focused = system ? system->focusedInput() : nullptr;
    // Every text is set with the fonts of the moment.
    value(engine.findService<FontLibrary>());
    // The flag keeps a missing span apart from one whose start and size are zero.
    const auto span = [&](const std::optional<ui::ScrollView::Span>& s) {
        value(s.has_value());
        if (s) {
            value(s->start);
            value(s->size);
        }
    };
    // Takes itself as a parameter because a lambda cannot name itself; this is how it recurses
    // into the children.
    const auto walk = [&](auto& self, Node& node) -> void {
        value(node.componentCount());
        if (const auto* rt = node.getComponent<ui::RectTransform>()) {
            value(rt->screenRect());
            value(node.transform().localScale());
        }
        for (std::size_t i = 0; i < node.componentCount(); ++i) {
            const auto* g = dynamic_cast<const ui::Graphic*>(&node.component(i));
            if (!g || !g->isShown())
                continue;
            // Hidden graphics are skipped, so the index tells which component the following values
            // belong to.
            value(i);
            value(g->color());
            if (const auto* t = dynamic_cast<const ui::Text*>(g)) {
                text(t->text());
                value(t->fontSize());
                value(t->minFontSize());
                value(t->alignment());
                value(t->verticalAlignment());
                value(t->horizontalOverflow());
                value(t->verticalOverflow());
                if (focused && focused->textComponent() == t) {
                    // Read once, so that the phase hashed and the time left agree. At 7.3 the
                    // caret is on and 0.5 - 0.3 leaves 0.2 seconds, until it goes off at 7.5;
                    // exactly on a blink the full 0.5 remains.
                    const double now = engine.realtimeSinceStartup();
                    value(caretShown(now));
                    untilBlink_ = 0.5 - std::fmod(now, 0.5);
                } else if (t->text().empty()) {
                    // The placeholder counts only while the text is empty and is not the focused
                    // input's, which took the branch above.
                    if (const auto* field = node.getComponentInParent<ui::InputField>())
                        text(field->placeholder());
                }
            } else if (const auto* image = dynamic_cast<const ui::Image*>(g)) {
                text(image->picture());
                value(image->preserveAspect());
                value(image->sliceBorder());
            } else if (const auto* raw = dynamic_cast<const ui::RawImage*>(g)) {
                text(raw->picture());
                value(raw->texture().get());
                if (raw->texture())
                    value(raw->texture()->width());
            }
        }
        // A closed list adds nothing here, so changing its options leaves the digest alone until
        // it opens.
        if (const auto* list = node.getComponent<ui::Dropdown>(); list && list->isOpen()) {
            value(list->value());
            for (const std::string& option : list->options())
                text(option);
            value(list->optionScreenRect(0));
            if (const ui::Text* caption = list->captionText()) {
                value(caption->fontSize());
                value(caption->color());
            }
        }
        value(node.getComponent<ui::RectMask>() != nullptr);
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            Node& child = node.child(i);
            // A child with a canvas of its own is not part of this walk; the loop at the end
            // starts from each canvas's own node.
            if (!child.activeSelf() || child.getComponent<ui::Canvas>())
                continue;
            // With the middle one of three children inactive, 0 and 2 are hashed, which differs
            // from hiding the last.
            value(i);
            self(self, child);
        }
        // Drawn after the children, outside the viewport.
        if (const auto* view = node.getComponent<ui::ScrollView>();
            view && view->showsIndicator()) {
            const ui::RectTransform* viewport = view->viewport();
            value(viewport != nullptr);
            if (viewport) {
                value(viewport->screenRect());
                span(view->verticalSpan());
                span(view->horizontalSpan());
            }
        }
    };
    for (ui::Canvas* canvas : ui::canvasesInDrawOrder(engine)) {
        // The address goes in, so digests are comparable only within one run of the program.
        value(canvas);
        value(canvas->scaleFactor());
        walk(walk, canvas->node());
    }
}

}  // namespace engine::render
