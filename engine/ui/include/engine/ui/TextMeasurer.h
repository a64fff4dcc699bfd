#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace engine::ui {

// Lays text out for the text widget's preferred sizes; an engine service
// (engine.provide<TextMeasurer>(...)). Sizes are in canvas units: a font size
// is the line's pixel size at one pixel a unit.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Height of the text wrapped to `width`; a width of zero or less breaks only at "\n".
    // Laid out as it is drawn at `pixelsPerUnit` (the font at its size in pixels, rounded, and
    // the width in whole pixels), so the height holds every line the screen shows.
    virtual float preferredHeight(std::string_view text, int fontSize, float width,
                                  float pixelsPerUnit) const = 0;
    // Width of the widest line when only "\n" breaks.
    virtual float preferredWidth(std::string_view text, int fontSize) const = 0;

    // What this measurer gives under one revision stays true under it: no two measurers share
    // a revision, and a measurer takes a new one when its results may change (other fonts).
    std::uint64_t revision() const { return revision_; }

  protected:
    TextMeasurer() = default;
    TextMeasurer(const TextMeasurer&) {}
    TextMeasurer& operator=(const TextMeasurer&) {
        changed();
        return *this;
    }
    void changed() { revision_ = nextRevision(); }

  private:
    static std::uint64_t nextRevision() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::uint64_t revision_ = nextRevision();
};

}  // namespace engine::ui
