#pragma once

#include <cstddef>

namespace engine {

// What the last frame drew, for tests and benchmarks.
struct RenderStats {
    std::size_t uiGraphics = 0;   // images, raw images and texts drawn
    std::size_t meshes = 0;       // mesh renderers drawn
    std::size_t triangles = 0;    // 3D triangles drawn after culling
    std::size_t occluded = 0;     // mesh renderers wholly hidden behind occluding shapes
    std::size_t textUploads = 0;  // text pictures rendered and uploaded this frame
    std::size_t cachedTextures = 0;
};

}  // namespace engine
