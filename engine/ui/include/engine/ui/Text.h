#pragma once

#include <cstdint>
#include <string>

#include "engine/media/TextAlign.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class VerticalAlign { Top, Middle, Bottom };
// Lines too wide for the rectangle: wrapped onto the next line, or drawn past its side.
enum class HorizontalOverflow { Wrap, Overflow };
// Lines below the rectangle's bottom: cut off, or drawn past it.
enum class VerticalOverflow { Truncate, Overflow };

// A text caption (UTF-8). Preferred sizes come from the engine's TextMeasurer service.
class Text : public Graphic {
  public:
    Text() { setColor({50, 50, 50, 255}); }

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        forgetMeasures();
    }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) {
        fontSize_ = size;
        forgetMeasures();
    }
    // Where the text does not fit its rectangle at its font size (too many lines, or a word
    // that would break between letters), it is drawn smaller, down to this size; 0: never.
    int minFontSize() const { return minFontSize_; }
    void setMinFontSize(int size) {
        minFontSize_ = size;
        forgetMeasures();
    }
    TextAlign alignment() const { return align_; }
    void setAlignment(TextAlign a) { align_ = a; }
    VerticalAlign verticalAlignment() const { return valign_; }
    void setVerticalAlignment(VerticalAlign a) { valign_ = a; }
    HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
    void setHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
    VerticalOverflow verticalOverflow() const { return vOverflow_; }
    void setVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }

    // Height the text needs laid out at `width` (canvas units); with horizontal overflow
    // lines break only at "\n". Throws std::logic_error when the engine has no measurer.
    // Both preferred sizes are measured again only when the text, a font size, the width, the
    // scale or the measurer (its revision) has changed since they were last asked for.
    float preferredHeight(float width) const;
    // At the width of the node's rectangle.
    float preferredHeight() const;
    float preferredWidth() const;
    // Screen pixels per canvas unit where the text is drawn, vertically (the canvas's scale
    // and the node scales); 1 off a canvas.
    float pixelsPerUnit() const;

  private:
    // The last measure and what it was measured with; revision 0: none.
    struct Measure {
        std::uint64_t revision = 0;
        float width = 0;
        float pixelsPerUnit = 0;
        float value = 0;
        bool holds(std::uint64_t r, float w, float k) const {
            return revision == r && r != 0 && width == w && pixelsPerUnit == k;
        }
    };
    void forgetMeasures() { height_.revision = width_.revision = 0; }

    mutable Measure height_;
    mutable Measure width_;
    std::string text_;
    int fontSize_ = 14;
    int minFontSize_ = 0;
    TextAlign align_ = TextAlign::Left;
    VerticalAlign valign_ = VerticalAlign::Top;
    HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
};

}  // namespace engine::ui
