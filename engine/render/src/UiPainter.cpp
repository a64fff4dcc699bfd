/*
 * Paints the UI of a frame: each canvas in draw order, and within it a node's own graphics before
 * its children, so children lie on top. Rectangle, scale and clip travel down the recursion in
 * paintNode(), which picks the drawing method for each graphic. Open dropdowns are only collected
 * on the way and drawn after the last canvas, above everything and unclipped. UI rectangles have y
 * pointing up and SDL has it pointing down, so positions are flipped with the target's height. The
 * focused input is looked up once per paint() and decides which text gets a caret.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>

#include "ImageSlices.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

namespace {

using ui::HorizontalOverflow;
using ui::Rect;
using ui::VerticalAlign;
using ui::VerticalOverflow;

struct TextStyle {
    // In screen pixels, with the canvas scale already applied.
    int pixelSize = 0;
    // Shrinks down to this size to fit its box; 0: keeps its size.
    int minPixelSize = 0;
    TextAlign align = TextAlign::Left;
    VerticalAlign valign = VerticalAlign::Top;
    bool wrap = true;
    bool truncate = true;
    Color color;
};

// Where a text ended up, in SDL pixels: the end of its last line.
struct Caret {
    // Here y grows downwards, and `top` is the upper edge of the caret's line.
    float x = 0, top = 0, height = 0;
};

// Draws a text in its box. Under a rect mask (`clip`) only the lines wholly inside it show, so
// a scrolled text is never cut through the middle of a line.
Caret drawTextBlock(DrawContext& dc, std::string_view text, const Rect& r, TextStyle s,
                    const std::optional<Rect>& clip = std::nullopt) {
    // At least 1, because 0 tells the text cache not to wrap: a box 0.6 wide must not turn
    // wrapping off.
    const int wrapWidth = s.wrap ? std::max(1, static_cast<int>(std::floor(r.width()))) : 0;
    // Changes the local style, so the line height, layout and caret below all follow the size that
    // was found.
    if (s.minPixelSize > 0 && s.minPixelSize < s.pixelSize)
        s.pixelSize = dc.texts.fittingSize(text, s.pixelSize, s.minPixelSize, wrapWidth, r.width(),
                                           r.height());
    const int lineHeight = dc.texts.lineHeight(s.pixelSize);
    TextBlock block;
    if (!text.empty())
        block = dc.texts.get(text, s.pixelSize, wrapWidth, s.align);
    // An empty text has no lines but is placed as one, which gives the caret a proper height and
    // position.
    int lines = std::max(block.lines, 1);
    if (s.truncate) {
        // A line shows when at least half of it fits, and the first line always does.
        const int fit = static_cast<int>(
            std::floor((r.height() + lineHeight * 0.5f) / std::max(1, lineHeight)));
        // In a box 50 high with lines of 20, floor((50 + 10) / 20) shows 3 lines; at 49 it shows
        // 2.
        lines = std::clamp(fit, 1, lines);
    }
    const float shownHeight = static_cast<float>(lines * lineHeight);
    // The box's upper edge in SDL's direction: with a target 600 high and an edge at 500, the text
    // starts at 100.
    const float top = static_cast<float>(dc.height) - r.max().y;
    float y = top;
    // Text taller than its box spills evenly: 60 pixels of lines in a box of 40 start 10 above it.
    if (s.valign == VerticalAlign::Middle)
        y = top + (r.height() - shownHeight) * 0.5f;
    else if (s.valign == VerticalAlign::Bottom)
        y = top + r.height() - shownHeight;
    // On whole pixels the glyph texture is copied as it is, not blurred between two rows.
    y = std::round(y);

    const float blockWidth = static_cast<float>(s.wrap ? wrapWidth : block.width);
    float x = r.min.x;
    // Wrapped text was aligned within the wrap width when it was laid out, so its block starts at
    // the box's left edge. Unwrapped text is placed here by its own width.
    if (!s.wrap) {
        if (s.align == TextAlign::Center)
            x = r.center().x - blockWidth * 0.5f;
        else if (s.align == TextAlign::Right)
            x = r.max().x - blockWidth;
    }
    x = std::round(x);

    int firstShown = 0;
    int endShown = lines;
    if (clip && lineHeight > 0) {
        // A line's box may stick out by a twentieth of its height: that is leading, not ink.
        const float slack = static_cast<float>(lineHeight) * 0.05f;
        const float clipTop = static_cast<float>(dc.height) - clip->max().y - slack;
        const float clipBottom = static_cast<float>(dc.height) - clip->min.y + slack;
        const float lh = static_cast<float>(lineHeight);
        firstShown = std::max(0, static_cast<int>(std::ceil((clipTop - y) / lh)));
        endShown = std::min(lines, static_cast<int>(std::floor((clipBottom - y) / lh)));
    }
    // With the clip beyond the text the range comes out empty or reversed, and nothing is drawn;
    // the caret is still worked out.
    if (block.texture && s.color.a > 0 && endShown > firstShown) {
        const int from = firstShown * lineHeight;
        // The texture may be shorter than its line count times the line height, so the source must
        // not reach past its end.
        const int shownPixels = std::min(block.height, endShown * lineHeight) - from;
        if (shownPixels > 0) {
            const SDL_Rect source{0, from, block.width, shownPixels};
            // Shifted by the skipped lines, so those that show stay where they would be without a
            // clip.
            const SDL_FRect dest{x, y + static_cast<float>(from), static_cast<float>(block.width),
                                 static_cast<float>(shownPixels)};
            dc.copy({block.texture, block.width, block.height}, &source, dest, s.color);
            ++dc.stats.uiGraphics;
        }
    }

    Caret caret;
    caret.height = static_cast<float>(lineHeight);
    if (block.lines == 0) {
        // Empty: the caret stands where the first character would go.
        const float w = s.wrap ? static_cast<float>(wrapWidth) : 0.0f;
        caret.x = s.align == TextAlign::Left     ? x
                  : s.align == TextAlign::Center ? x + w * 0.5f
                                                 : x + w;
        if (!s.wrap)
            caret.x = s.align == TextAlign::Left     ? r.min.x
                      : s.align == TextAlign::Center ? r.center().x
                                                     : r.max().x;
        caret.top = y;
    } else {
        caret.x = x + static_cast<float>(block.lastLineEnd);
        // Limited to the lines kept: with 5 lines laid out and 3 kept, the caret stands on the
        // third, 2 line heights below y.
        caret.top = y + static_cast<float>((std::min(block.lines, lines) - 1) * lineHeight);
    }
    return caret;
}

TextStyle styleOf(const ui::Text& t, float scale) {
    TextStyle s;
    s.pixelSize = static_cast<int>(std::lround(static_cast<float>(t.fontSize()) * scale));
    // A minimum that rounds to 0 would mean "keeps its size", so it is raised to 1.
    if (t.minFontSize() > 0)
        s.minPixelSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(t.minFontSize()) * scale)));
    s.align = t.alignment();
    s.valign = t.verticalAlignment();
    s.wrap = t.horizontalOverflow() == HorizontalOverflow::Wrap;
    s.truncate = t.verticalOverflow() == VerticalOverflow::Truncate;
    s.color = t.color();
    return s;
}

// The largest rectangle of the picture's proportions, centred in `r`: a 200x100 picture in a
// 100x100 box gives 100x50. Sizes of zero or less return the box itself, which avoids dividing by
// zero.
Rect fitted(const Rect& r, int w, int h) {
    if (w <= 0 || h <= 0 || r.width() <= 0 || r.height() <= 0)
        return r;
    const float k = std::min(r.width() / static_cast<float>(w), r.height() / static_cast<float>(h));
    const Vec2 size{static_cast<float>(w) * k, static_cast<float>(h) * k};
    return {r.center() - size * 0.5f, size};
}

// Treats 255 as one and rounds down: 255 leaves the other value as it is, and 128 with 128 gives
// 64. The products are computed as int, so they do not overflow a byte.
Color multiply(Color a, Color b) {
    return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
            static_cast<std::uint8_t>(a.b * b.b / 255), static_cast<std::uint8_t>(a.a * b.a / 255)};
}

}  // namespace

// The collected lists and the focused input are bare pointers, refreshed at the start of each
// call.
void UiPainter::paint(DrawContext& dc) {
    Engine& engine = dc.engine;
    ui::UiSystem* system = ui::UiSystem::find(engine);
    focused_ = system ? system->focusedInput() : nullptr;
    openLists_.clear();
    for (ui::Canvas* canvas : ui::canvasesInDrawOrder(engine)) {
        const float s = canvas->scaleFactor();
        const Rect screen{{0, 0}, canvas->screenSize()};
        paintNode(dc, canvas->node(), screen, {s, s}, std::nullopt);
    }
    // Lists are drawn without a clip, so a dropdown inside a masked view is not cut off at the
    // mask.
    setClip(dc, std::nullopt);
    for (ui::Dropdown* list : openLists_)
        drawOpenList(dc, *list);
}

void UiPainter::setClip(DrawContext& dc, const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(dc.sdl, nullptr);
        return;
    }
    const SDL_Rect px = dc.toSdlPixels(*clip);
    SDL_RenderSetClipRect(dc.sdl, &px);
}

// `rect` and `scale` are copies: a node without a RectTransform uses its parent's, and a canvas
// node keeps what paint() gave it. `clip` is the area already set in SDL when the call starts, and
// it is set again before the scroll indicator is drawn.
void UiPainter::paintNode(DrawContext& dc, Node& node, Rect rect, Vec2 scale,
                          const std::optional<Rect>& clip) {
    if (const auto* rt = node.getComponent<ui::RectTransform>();
        rt && !node.getComponent<ui::Canvas>()) {
        rect = rt->screenRect();
        const Vec3 s = node.transform().localScale();
        scale = {scale.x * s.x, scale.y * s.y};
    }

    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component& c = node.component(i);
        auto* g = dynamic_cast<ui::Graphic*>(&c);
        if (!g || !g->isShown())
            continue;
        // Text alone is given the clip, to drop partly hidden lines; images rely on SDL's clip.
        if (auto* text = dynamic_cast<ui::Text*>(g))
            drawText(dc, *text, rect, scale.y, clip);
        else if (auto* image = dynamic_cast<ui::Image*>(g))
            drawImage(dc, *image, rect, scale.y);
        else if (auto* raw = dynamic_cast<ui::RawImage*>(g))
            drawRawImage(dc, *raw, rect);
    }
    if (auto* list = node.getComponent<ui::Dropdown>(); list && list->isOpen())
        openLists_.push_back(list);

    // The node's own graphics are drawn by now, so a mask limits its children and not itself.
    std::optional<Rect> inner = clip;
    if (node.getComponent<ui::RectMask>()) {
        // Nested masks can only narrow the area: a child mask never shows what an outer one hides.
        inner = clip ? clip->intersect(rect) : rect;
        // Returns before SDL's clip is changed, so there is nothing to restore.
        if (inner->width() <= 0 || inner->height() <= 0)
            return;  // nothing below can show
        setClip(dc, inner);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& child = node.child(i);
        if (!child.activeSelf() || child.getComponent<ui::Canvas>())
            continue;  // a nested canvas is drawn on its own, in its own order
        paintNode(dc, child, rect, scale, inner);
    }
    // Has to come before the indicator, which lies outside the view's edge and would be cut away
    // by the view's own mask.
    if (inner != clip)
        setClip(dc, clip);
    if (const auto* view = node.getComponent<ui::ScrollView>(); view && view->showsIndicator())
        drawScrollIndicator(dc, *view, scale.y);
}

// Draws a bar for each direction that reports a span; `size` is the visible share of the content
// and `start` where it begins.
void UiPainter::drawScrollIndicator(DrawContext& dc, const ui::ScrollView& view, float scale) {
    const ui::RectTransform* viewport = view.viewport();
    if (!viewport)
        return;
    const Rect v = viewport->screenRect();
    // Thin, just outside the view's right (or bottom) edge so that it never covers a glyph, and
    // dark but see-through, so it reads on light cards; never too short to see.
    const float thickness = std::max(3.0f, std::round(5.0f * scale));
    const float margin = std::max(2.0f, std::round(3.0f * scale));
    const float shortest = std::max(16.0f, 28.0f * scale);
    const Color ink{20, 32, 48, 110};
    if (const auto span = view.verticalSpan()) {
        const float track = v.height() - 2 * margin;
        // The lower bound is held to the track, since std::clamp needs its bounds in order even in
        // a very small view.
        const float length = std::clamp(track * span->size, std::min(shortest, track), track);
        // `start` ends at 1 - `size`, so dividing by that spreads it over the bar's whole travel.
        // With a track of 200, size 0.25 and start 0.75, the bar is 50 long and moves 150, exactly
        // to the lower end. The 0.001 covers content that is fully visible.
        const float top = v.max().y - margin -
                          (track - length) * span->start / std::max(0.001f, 1.0f - span->size);
        dc.fill({{v.max().x + margin, top - length}, {thickness, length}}, ink);
        ++dc.stats.uiGraphics;
    }
    if (const auto span = view.horizontalSpan()) {
        const float track = v.width() - 2 * margin;
        const float length = std::clamp(track * span->size, std::min(shortest, track), track);
        // The same sum, measured from the left edge.
        const float left =
            v.min.x + margin + (track - length) * span->start / std::max(0.001f, 1.0f - span->size);
        dc.fill({{left, v.min.y - margin - thickness}, {length, thickness}}, ink);
        ++dc.stats.uiGraphics;
    }
}

// Draws the picture in slices or whole, and falls back to a plain rectangle in the tint when there
// is none to show. Keeping the aspect wins over slicing.
void UiPainter::drawImage(DrawContext& dc, const ui::Image& image, const Rect& r, float scale) {
    const Color tint = image.color();
    if (tint.a == 0)
        return;
    if (image.hasPicture() && image.sliceBorder() > 0 && !image.preserveAspect()) {
        if (TextureView t = dc.textures.forPath(image.picture(), dc.resources)) {
            // The border is measured in the picture, its drawn thickness on screen: a border of 12
            // at scale 2 is drawn 24 wide.
            const ImageSlices slices{image.sliceBorder(), image.sliceBorder() * scale};
            SDL_FRect dest = dc.toSdl(r);
            if (dc.prescale) {
                dest = {std::round(dest.x), std::round(dest.y), std::round(dest.w),
                        std::round(dest.h)};
                const TextureView whole =
                    dc.textures.forPathAt(image.picture(), dc.resources, static_cast<int>(dest.w),
                                          static_cast<int>(dest.h), slices);
                // forPathAt() hands back the source texture when it makes no copy, so comparing
                // the pointers tells which one came.
                if (whole.texture != t.texture) {  // else too large for a copy: pieces
                    dc.copy(whole, nullptr, dest, tint);
                    ++dc.stats.uiGraphics;
                    return;
                }
            }
            for (const ImageSlices::Piece& piece : slices.pieces(t.width, t.height, dest))
                dc.copy(t, &piece.source, piece.dest, tint);
            ++dc.stats.uiGraphics;
            return;
        }
    }
    if (image.hasPicture()) {
        if (TextureView t = dc.textures.forPath(image.picture(), dc.resources)) {
            const Rect at = image.preserveAspect() ? fitted(r, t.width, t.height) : r;
            SDL_FRect dest = dc.toSdl(at);
            if (dc.prescale) {
                // Whole pixels, so that the copy is a plain blit.
                dest = {std::round(dest.x), std::round(dest.y), std::round(dest.w),
                        std::round(dest.h)};
                t = dc.textures.forPathAt(image.picture(), dc.resources, static_cast<int>(dest.w),
                                          static_cast<int>(dest.h));
            }
            // Without a copy of its own size, the texture is stretched to the destination here.
            dc.copy(t, nullptr, dest, tint);
            ++dc.stats.uiGraphics;
            return;
        }
    }
    dc.fill(r, tint);
    ++dc.stats.uiGraphics;
}

// A run-time picture goes before a resource path. Either is stretched over the whole rectangle,
// and without a usable texture the tint fills it.
void UiPainter::drawRawImage(DrawContext& dc, const ui::RawImage& image, const Rect& r) {
    const Color tint = image.color();
    if (tint.a == 0)
        return;
    TextureView t;
    if (image.texture())
        t = dc.textures.forPicture(image.texture());
    else if (!image.picture().empty())
        t = dc.textures.forPath(image.picture(), dc.resources);
    if (t)
        dc.copy(t, nullptr, dc.toSdl(r), tint);
    else
        dc.fill(r, tint);
    ++dc.stats.uiGraphics;
}

// Draws the text, or the placeholder of an empty input, then the caret if this text belongs to the
// focused input. While focused, an empty text still goes through drawTextBlock(), which finds the
// caret's place.
void UiPainter::drawText(DrawContext& dc, const ui::Text& text, const Rect& r, float scale,
                         const std::optional<Rect>& clip) {
    TextStyle style = styleOf(text, scale);
    if (style.pixelSize < 1)
        return;
    const bool isFocusedView = focused_ && focused_->textComponent() == &text;
    if (text.text().empty() && !isFocusedView) {
        // An empty input shows its placeholder, faded.
        const auto* field = text.node().getComponentInParent<ui::InputField>();
        // The field may have other texts below it; only the one it edits stands in for the
        // placeholder.
        if (field && field->textComponent() == &text && !field->placeholder().empty()) {
            style.color.a = static_cast<std::uint8_t>(style.color.a / 2);
            drawTextBlock(dc, field->placeholder(), r, style, clip);
        }
        return;
    }
    const Caret caret = drawTextBlock(dc, text.text(), r, style, clip);
    if (!isFocusedView)
        return;
    // Blinks twice a second of real time, so it shows in a paused game too.
    const double t = dc.engine.realtimeSinceStartup();
    // Shown in the first half of each second: at 3.2 it is drawn, at 3.7 it is not.
    if (std::fmod(t, 1.0) >= 0.5)
        return;
    // One pixel for each 14 of text size, rounded: size 28 gives 2, and small sizes still get 1.
    const float w = std::max(1.0f, std::round(static_cast<float>(style.pixelSize) / 14.0f));
    const float inset = caret.height * 0.15f;
    // One pixel right of the last glyph and shortened by 15% at both ends: in a line of 20 the bar
    // is 14 high.
    const SDL_FRect bar{std::round(caret.x) + 1, caret.top + inset, w, caret.height - 2 * inset};
    SDL_SetRenderDrawBlendMode(dc.sdl, SDL_BLENDMODE_BLEND);
    // An alpha of at least 200 keeps the caret visible in faint text.
    SDL_SetRenderDrawColor(dc.sdl, style.color.r, style.color.g, style.color.b,
                           std::max<std::uint8_t>(style.color.a, 200));
    SDL_RenderFillRectF(dc.sdl, &bar);
}

void UiPainter::drawOpenList(DrawContext& dc, const ui::Dropdown& list) {
    const int n = static_cast<int>(list.options().size());
    if (n == 0)
        return;
    const Rect first = list.optionScreenRect(0);
    const Rect last = list.optionScreenRect(n - 1);
    // Spans from the last row's lower left to the first row's upper right, which relies on the
    // rows running downwards.
    const Rect all = Rect::fromCorners(last.min, first.max());

    const ui::Text* caption = list.captionText();
    const auto* rt = list.node().getComponent<ui::RectTransform>();
    const ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
    const float perUnit = canvas ? canvas->scaleFactor() : 1.0f;

    TextStyle style;
    style.pixelSize = caption ? static_cast<int>(std::lround(caption->fontSize() * perUnit))
                              : static_cast<int>(first.height() * 0.45f);
    // At most 70% of the row: a row of 30 allows 21. The inner maximum keeps the bounds in order
    // for tiny rows.
    style.pixelSize =
        std::clamp(style.pixelSize, 1, std::max(1, static_cast<int>(first.height() * 0.7f)));
    style.valign = VerticalAlign::Middle;
    style.wrap = false;
    style.color = caption ? multiply(caption->color(), {255, 255, 255, 255}) : Color{40, 44, 52};
    // Options stay solid even when the caption is faded.
    style.color.a = 255;

    // A soft shadow, the sheet, and a hairline between rows.
    const float lift = std::max(2.0f, first.height() * 0.08f);
    // With y pointing up, a negative lift moves the shadow down.
    dc.fill({all.min + Vec2{lift, -lift}, all.size}, Color{0, 0, 0, 60});
    dc.fill(all, Color{250, 251, 253, 255});
    const float pad = std::max(6.0f, first.height() * 0.25f);
    for (int i = 0; i < n; ++i) {
        const Rect row = list.optionScreenRect(i);
        // Filled before the hairline and label, which would otherwise be covered.
        if (i == list.value())
            dc.fill(row, Color{214, 230, 252, 255});
        // Drawn on the upper edge of each row but the first, half a pad short of both sides.
        if (i > 0)
            dc.fill(
                {{row.max().x - row.width() + pad * 0.5f, row.max().y - 1}, {row.width() - pad, 1}},
                Color{220, 224, 230, 255});
        const Rect label{{row.min.x + pad, row.min.y}, {row.width() - 2 * pad, row.height()}};
        drawTextBlock(dc, list.options()[static_cast<std::size_t>(i)], label, style);
    }
    // The outline comes last, so that the sheet and row fills do not paint over it.
    const SDL_Rect edge = dc.toSdlPixels(all);
    SDL_SetRenderDrawBlendMode(dc.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(dc.sdl, 180, 188, 200, 255);
    SDL_RenderDrawRect(dc.sdl, &edge);
}

}  // namespace engine::render
