#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Color.h"
#include "engine/media/Picture.h"
#include "engine/media/TextAlign.h"

namespace engine {

// One face of a font file at one pixel size. Made and owned by FontLibrary; valid while the
// library lives. All sizes are in pixels. Text is UTF-8.
class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    // Distance from one line's top to the next one's.
    int lineHeight() const;
    int ascent() const;
    int descent() const;

    // Width of the text as one line; "\n" is not interpreted here.
    int lineWidth(std::string_view text) const;
    // The text broken into lines for a width (see wrapText); width <= 0 breaks only at "\n".
    std::vector<std::string> wrap(std::string_view text, int width) const;
    // Height of the text laid out at a width: its line count times lineHeight(). The empty
    // text has no line and so height 0; "\n" alone is two empty lines.
    int preferredHeight(std::string_view text, int width) const;
    // Width of the widest line when only "\n" breaks.
    int preferredWidth(std::string_view text) const;
    // Width of the widest word (see widestUnbreakable): narrower widths break it between letters.
    int widestWord(std::string_view text) const;

    // Draws the text wrapped to `width` onto a transparent picture `width` wide (the preferred
    // width when width <= 0) and preferredHeight() tall, each line aligned as asked and drawn
    // in `color`, antialiased through the alpha channel. Ink past the width is cut off.
    Picture render(std::string_view text, int width, TextAlign align, Color color) const;

  private:
    friend class FontLibrary;
    struct Impl;
    Font(std::unique_ptr<Impl> impl, int pixelSize);

    std::unique_ptr<Impl> impl_;
    int pixelSize_;
};

}  // namespace engine
