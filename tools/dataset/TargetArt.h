#pragma once

#include <cstdint>

#include "tracker/Image.h"

namespace tracker {

// Procedural globe-map pictures for image targets: coastlines, relief, rivers, a graticule,
// place marks and a numbered badge. Each seed gives a different region.
struct GlobeArtOptions {
    enum class Style {
        Physical,   // relief colours and contour lines
        Political,  // countries in flat colours with dashed borders
    };
    int number = 1;
    std::uint64_t seed = 1;
    Style style = Style::Physical;
    int width = 480;
    int height = 360;
};

Image drawGlobeRegion(const GlobeArtOptions& options);

// Pictures that are not targets, for testing that nothing is found in them.
enum class ClutterKind { Noise, Shapes, Stripes };
Image drawClutter(ClutterKind kind, std::uint64_t seed, int width, int height);

}  // namespace tracker
