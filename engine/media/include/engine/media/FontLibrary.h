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
    // A font file (.ttf, .otf or a .ttc collection); empty means the Chinese-capable system
    // font (Noto Sans CJK).
    std::string path;
    // The face inside a collection; below zero picks the Simplified Chinese face ("... SC"),
    // or the first face when the file has none.
    int faceIndex = -1;
};

// The app's text font at every size in use. Needs no video device.
class FontLibrary {
  public:
    // The Noto Sans CJK collection from Debian's fonts-noto-cjk.
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    // A configured path that does not exist is logged and the default font used instead; no
    // usable font at all throws std::runtime_error.
    explicit FontLibrary(FontSource source = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const std::string& fontPath() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    const std::string& familyName() const { return family_; }

    // The font at a pixel size, opened on first use and kept. Sizes below 1 throw
    // std::invalid_argument.
    Font& font(int pixelSize);
    std::size_t cachedSizes() const { return fonts_.size(); }

  private:
    std::unique_ptr<detail::SdlUse> ttf_;
    std::string path_;
    int faceIndex_ = 0;
    std::string family_;
    std::map<int, std::unique_ptr<Font>> fonts_;
};

}  // namespace engine
