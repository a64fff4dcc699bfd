#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct UiHit {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Every node under a screen point whose graphic accepts the pointer, topmost first. Drawing
// order decides: canvases by sort order (then scene order), within a canvas parents before
// children and earlier siblings before later ones; rect masks clip their descendants.
std::vector<UiHit> raycastAll(Engine& engine, Vec2 screen);
// The topmost such node, or null.
Node* hitTest(Engine& engine, Vec2 screen);
// The same on the running engine, for tools and the script driver.
Node* hitTest(Vec2 screen);

// The live, enabled canvases of the loaded scenes, bottom first.
std::vector<Canvas*> canvasesInDrawOrder(Engine& engine);

}  // namespace engine::ui
