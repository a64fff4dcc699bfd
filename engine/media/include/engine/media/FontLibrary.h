#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/media/Font.h"

namespace engine {

namespace detail {
class SdlUse;
}

// Where the text font comes from.
struct FontSource {
    FontSource(std::string fontPath = {}, int face = -1, std::string latinFontPath = {})
        : path(std::move(fontPath)), faceIndex(face), latinPath(std::move(latinFontPath)) {}

    // A font file (.ttf, .otf or a .ttc collection); empty means the Chinese-capable system
    // font (Noto Sans CJK).
    std::string path;
    // The face inside a collection; below zero picks the Simplified Chinese face ("... SC"),
    // or the first face when the file has none.
    int faceIndex;
    // A font that sets Latin text, the font above then setting Chinese and whatever this one
    // lacks (by character). Empty: the font above sets everything.
    std::string latinPath;
};

// The app's text font at every size in use. Needs no video device.
class FontLibrary {
  public:
    // The Noto Sans CJK collection from Debian's fonts-noto-cjk.
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // Noto Sans from Debian's fonts-noto-core: the same design and size as the CJK font's
    // Latin letters, with Latin punctuation and spacing.
    static constexpr const char* kDefaultLatinFontPath =
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

    // Noto Sans for Latin text, Noto Sans CJK for Chinese.
    static FontSource standardSource() { return {"", -1, kDefaultLatinFontPath}; }

    // A configured path that does not exist is logged and the default font used instead (a
    // missing Latin font leaves the other font to set everything); no usable font at all throws
    // std::runtime_error.
    explicit FontLibrary(FontSource source = standardSource());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const std::string& fontPath() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return family_; }
    // The Latin font's path and family; empty when the font above sets everything.
    const std::string& latinFontPath() const { return latinPath_; }
    const std::string& latinFamilyName() const { return latinFamily_; }

    // The font at a pixel size, opened on first use and kept. Sizes below 1 throw
    // std::invalid_argument.
    Font& font(int pixelSize);
    std::size_t cachedSizes() const { return fonts_.size(); }

  private:
    std::unique_ptr<detail::SdlUse> ttf_;
    std::string path_;
    int faceIndex_ = 0;
    std::string family_;
    std::string latinPath_;
    std::string latinFamily_;
    std::map<int, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine
