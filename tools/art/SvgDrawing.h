#pragma once

#include <filesystem>

#include "engine/media/Picture.h"

// An SVG drawing rendered (librsvg through cairo) to fit a size x size box, keeping its shape;
// transparent round the drawing. Throws when the file is missing or not a drawing.
engine::Picture renderSvg(const std::filesystem::path& file, int size);
