#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Clips the node's descendants to its rectangle, for drawing and for hit tests: a scroll
// view's viewport, so that content scrolled out of view cannot be pressed.
class RectMask : public Component {};

}  // namespace engine::ui
