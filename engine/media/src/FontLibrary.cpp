#include "engine/media/FontLibrary.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <stdexcept>

#include "FontImpl.h"
#include "SdlRuntime.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Tried in order when no font is configured or the configured one is missing.
constexpr const char* kFallbackFonts[] = {
    FontLibrary::kDefaultFontPath,
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
};

TTF_Font* openFace(const std::string& path, int size, int face) {
    return TTF_OpenFontIndex(path.c_str(), size, face);
}

std::string familyOf(TTF_Font* font) {
    const char* family = TTF_FontFaceFamilyName(font);
    return family ? family : "";
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Prefers the proportional Simplified Chinese face, so Chinese glyphs take their mainland
// shapes rather than the Japanese ones a collection usually lists first.
int simplifiedChineseFace(const std::string& path, long faces) {
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < faces; ++i) {
        TTF_Font* font = openFace(path, 16, i);
        if (!font)
            continue;
        const std::string family = familyOf(font);
        TTF_CloseFont(font);
        int score = 0;
        if (endsWith(family, " SC"))
            score = family.find("Mono") == std::string::npos ? 2 : 1;
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

FontLibrary::FontLibrary(FontSource source)
    : ttf_(std::make_unique<detail::SdlUse>(detail::SdlPart::Ttf)) {
    std::error_code ec;
    if (!source.path.empty()) {
        if (std::filesystem::is_regular_file(source.path, ec))
            path_ = source.path;
        else
            Log::warning("text: font " + source.path + " not found; using the default font");
    }
    if (path_.empty()) {
        source.faceIndex = -1;
        for (const char* candidate : kFallbackFonts)
            if (std::filesystem::is_regular_file(candidate, ec)) {
                path_ = candidate;
                break;
            }
    }
    if (path_.empty())
        throw std::runtime_error(std::string("text: no font found; install fonts-noto-cjk (") +
                                 kDefaultFontPath + ")");

    TTF_Font* probe = openFace(path_, 16, 0);
    if (!probe)
        throw std::runtime_error("text: cannot open font " + path_ + ": " + TTF_GetError());
    const long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);

    if (source.faceIndex >= faces) {
        Log::warning("text: font " + path_ + " has no face " + std::to_string(source.faceIndex) +
                     "; choosing one");
        source.faceIndex = -1;
    }
    faceIndex_ = source.faceIndex >= 0 ? source.faceIndex : simplifiedChineseFace(path_, faces);

    TTF_Font* chosen = openFace(path_, 16, faceIndex_);
    if (!chosen)
        throw std::runtime_error("text: cannot open face " + std::to_string(faceIndex_) + " of " +
                                 path_ + ": " + TTF_GetError());
    family_ = familyOf(chosen);
    TTF_CloseFont(chosen);

    if (source.latinPath.empty())
        return;
    TTF_Font* latin = std::filesystem::is_regular_file(source.latinPath, ec)
                          ? openFace(source.latinPath, 16, 0)
                          : nullptr;
    if (!latin) {
        Log::warning("text: font " + source.latinPath + " not found; " + family_ +
                     " sets Latin text too (install fonts-noto-core)");
        return;
    }
    latinPath_ = source.latinPath;
    latinFamily_ = familyOf(latin);
    TTF_CloseFont(latin);
}

FontLibrary::~FontLibrary() {
    // Fonts close before SDL_ttf shuts down.
    fonts_.clear();
}

Font& FontLibrary::font(int pixelSize) {
    if (pixelSize < 1)
        throw std::invalid_argument("text: font size must be at least 1, not " +
                                    std::to_string(pixelSize));
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end())
        return *it->second;
    std::vector<TTF_Font*> faces;
    auto open = [&](const std::string& path, int face) {
        TTF_Font* opened = openFace(path, pixelSize, face);
        if (!opened) {
            for (TTF_Font* f : faces)
                TTF_CloseFont(f);
            throw std::runtime_error("text: cannot open " + path + " at size " +
                                     std::to_string(pixelSize) + ": " + TTF_GetError());
        }
        faces.push_back(opened);
    };
    if (!latinPath_.empty())
        open(latinPath_, 0);
    open(path_, faceIndex_);
    auto font =
        std::unique_ptr<Font>(new Font(std::make_unique<Font::Impl>(std::move(faces)), pixelSize));
    return *fonts_.emplace(pixelSize, std::move(font)).first->second;
}

}  // namespace engine
