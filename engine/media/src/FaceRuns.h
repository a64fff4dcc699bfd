#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::detail {

// A stretch of a line set in one face: bytes [begin, end) of the line.
struct FaceRun {
    int face;
    std::size_t begin;
    std::size_t end;
};

// Whether face `face` has a glyph for a character.
using GlyphCheck = std::function<bool(int face, char32_t c)>;

// Splits one line of UTF-8 text into runs by face. Faces are in order of preference: face 0
// sets Latin text, the last face sets Chinese (a single face sets everything). Neutral characters
// (punctuation, spaces) follow the script before them, else the one after; a character its
// chosen face lacks goes to the first face that has it.
std::vector<FaceRun> faceRuns(std::string_view line, int faces, const GlyphCheck& provides);

}  // namespace engine::detail
