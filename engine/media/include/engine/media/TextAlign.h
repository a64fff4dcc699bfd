#pragma once

namespace engine {

// Where each line of a text sits across the width it is laid out in.
enum class TextAlign { Left, Center, Right };

}  // namespace engine
