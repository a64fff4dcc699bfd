#include "FaceRuns.h"

#include "CharClass.h"
#include "Utf8.h"

namespace engine::detail {

std::vector<FaceRun> faceRuns(std::string_view line, int faces, const GlyphCheck& provides) {
    std::vector<FaceRun> runs;
    if (line.empty() || faces < 1)
        return runs;
    const std::vector<Utf8Char> chars = splitUtf8(line);
    const int latin = 0;
    const int wide = faces - 1;

    // The script's face for every character; neutral ones take their neighbours'.
    std::vector<int> face(chars.size(), -1);
    int last = -1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        if (!isNeutralChar(c))
            last = isWideChar(c) ? wide : latin;
        face[i] = last;
    }
    int next = latin;
    for (std::size_t i = chars.size(); i-- > 0;) {
        if (face[i] < 0)
            face[i] = next;
        else if (!isNeutralChar(chars[i].code))
            next = face[i];
    }

    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        int f = face[i];
        if (faces > 1 && !provides(f, c))
            for (int other = 0; other < faces; ++other)
                if (other != f && provides(other, c)) {
                    f = other;
                    break;
                }
        const std::size_t end = chars[i].offset + chars[i].size;
        if (!runs.empty() && runs.back().face == f)
            runs.back().end = end;
        else
            runs.push_back({f, chars[i].offset, end});
    }
    return runs;
}

}  // namespace engine::detail
