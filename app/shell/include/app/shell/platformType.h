#pragma once

#include <cstdint>

namespace globelens {

// The platform the app's host side runs on, as the bridge to it is told by the scene data.
enum class platformType : std::int32_t { None = 0, Android = 1, Ios = 2 };

}  // namespace globelens
