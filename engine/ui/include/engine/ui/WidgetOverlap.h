#pragma once

#include <optional>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace engine::ui {

// A widget a person sees: a live node on a live canvas whose graphic draws something (an image
// that is not wholly transparent, a text with something to say), and where its rectangle shows
// on the screen, cut by the rect masks above it.
struct ShownWidget {
    Node* node = nullptr;
    Rect screen;
};

// Two shown widgets whose rectangles overlap while neither holds the other. A widget that
// covers the whole screen (a plane's background, the dimmed backdrop behind a dialog) puts what
// was drawn before it behind it: those widgets are not compared with the ones drawn after it.
struct WidgetOverlap {
    Node* first = nullptr;  // the one drawn first
    Node* second = nullptr;
    Rect overlap;
};

// The shown widgets of the loaded scenes, in drawing order; those masked away are left out.
std::vector<ShownWidget> shownWidgets(Engine& engine);
// Where one widget shows, as shownWidgets would list it but for rect masks: nullopt while it is
// not shown. For a caller that follows a few known widgets every frame.
std::optional<Rect> shownRect(const Node& node);
// Every pair of shown widgets that overlap by more than half a pixel each way without one
// containing the other (within half a pixel): a layout fault unless meant.
std::vector<WidgetOverlap> overlappingWidgets(Engine& engine);

}  // namespace engine::ui
