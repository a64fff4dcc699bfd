/*
 * Builds small UI scenes, draws them and checks the colours of the pixels that come out. Each test
 * adds nodes under the fixture's root, takes a picture with frame(), and uses probe to count the
 * pixels of a screen rectangle that differ from a given colour: zero differing means a solid area,
 * a lower bound means ink or a changed state. Rectangles are a lower corner plus a size, with y
 * growing upwards. A picture is a snapshot, so a change to a component shows only in a later
 * frame(), and tests compare pictures from before and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::ui::Rect;

namespace {
constexpr Color kRed{220, 40, 40, 255};
constexpr Color kGreen{40, 200, 60, 255};
constexpr Color kBlue{40, 60, 220, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{20, 20, 20, 255};

// The result refers to the component that now sits on the node, so a caller can go on to set
// alignment or pass its address to a dropdown or input field. The dark default suits captions on
// white boxes; labels placed straight on the backdrop pass white instead.
engine::ui::Text& caption(Node& n, const std::string& text, int size, Color color = kInk) {
    auto& t = n.addComponent<engine::ui::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    return t;
}
}  // namespace

using UiRender = RenderFixture;

TEST_F(UiRender, ImagesShowTheirPicturesTintedOrTheirColour) {
    writePicture("UI/Halves", 64, 32, kRed, kGreen);
    writePicture("UI/White", 8, 8, kWhite, kWhite);
    Node& halves = box("Halves", *root, 100, 100, 400, 200, kWhite);
    halves.getComponent<engine::ui::Image>()->setPicture("UI/Halves");
    Node& tinted = box("Tinted", *root, 600, 100, 200, 200, kBlue);
    // The picture is pure white, so whatever colour comes out is the tint alone: white times blue
    // stays blue.
    tinted.getComponent<engine::ui::Image>()->setPicture("UI/White");
    Node& plain = box("Plain", *root, 900, 100, 200, 200, kGreen);
    // Capture starts before the missing picture is named, so a report counts whether it comes from
    // setPicture or from the first draw.
    engine::ScopedLogCapture log;
    Node& missing = box("Missing", *root, 900, 400, 200, 200, kRed);
    missing.getComponent<engine::ui::Image>()->setPicture("UI/NotThere");

    const engine::Picture shot = frame();
    const Rect h = screenRect(halves);
    // The second part of a Rect is its size, not its far corner. The halves meet at the centre,
    // and the inset of 4 below keeps both probes off the seam between red and green.
    const Rect left{h.min, {h.width() / 2, h.height()}};
    const Rect right{{h.center().x, h.min.y}, {h.width() / 2, h.height()}};
    EXPECT_EQ(probe(shot, inset(left, 4), kRed).differing, 0);
    EXPECT_EQ(probe(shot, inset(right, 4), kGreen).differing, 0);
    EXPECT_EQ(probe(shot, inset(screenRect(tinted), 2), kBlue).differing, 0);
    EXPECT_EQ(probe(shot, inset(screenRect(plain), 1), kGreen).differing, 0);
    // A missing picture draws the plain colour and is reported once, not every frame.
    EXPECT_EQ(probe(shot, inset(screenRect(missing), 1), kRed).differing, 0);
    // A second draw gives a repeated report its chance to appear; without it a count of 1 would
    // not show that later frames stay quiet.
    frame();
    int reports = 0;
    for (const auto& e : log.entries())
        reports += e.text.find("UI/NotThere") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(UiRender, ASlicedPictureKeepsItsCornersAtAnyShape) {
    // A 60 x 60 picture: a red frame 20 pixels wide round a green middle.
    engine::Picture frameArt(60, 60);
    // Columns and rows 0 to 19 and 40 to 59 are red, which leaves a green square from 20 to 39. A
    // slice border of 20 therefore cuts exactly where the colours change.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            frameArt.set(x, y, x < 20 || x >= 40 || y < 20 || y >= 40 ? kRed : kGreen);
    engine::savePng(frameArt, (package.path() / "Frame.png").string());
    Node& wide = box("Wide", *root, 100, 100, 600, 100, kWhite);
    wide.getComponent<engine::ui::Image>()->setPicture("Frame");
    wide.getComponent<engine::ui::Image>()->setSliceBorder(20);
    // On a canvas at half scale the border is drawn half as wide; in a rectangle smaller than
    // two borders it narrows to fit.
    Node& small = box("Small", *root, 800, 100, 32, 300, kWhite);
    small.getComponent<engine::ui::Image>()->setPicture("Frame");
    small.getComponent<engine::ui::Image>()->setSliceBorder(20);

    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        // Both sizes keep the same shape, 1280 x 720 and 640 x 360, so only the canvas scale
        // changes between the two rounds.
        front->resize({1280 * scale, 720 * scale});
        const engine::Picture shot = frame();
        const Rect w = screenRect(wide);
        // The border follows the canvas scale: 20 pixels at full size, 10 at half. The 600 x 100
        // box then has a 560 x 60 green middle at full size and a 280 x 30 one at half.
        const float b = 20 * scale;
        EXPECT_EQ(probe(shot, inset({w.min, {b, w.height()}}, 2), kRed).differing, 0);
        EXPECT_EQ(
            probe(shot, inset({{w.max().x - b, w.min.y}, {b, w.height()}}, 2), kRed).differing, 0);
        EXPECT_EQ(
            probe(shot,
                  inset({{w.min.x + b, w.min.y + b}, {w.width() - 2 * b, w.height() - 2 * b}}, 2),
                  kGreen)
                .differing,
            0);
        const Rect s = screenRect(small);
        // The small box is 32 wide, less than two borders of 20, so each side gets 16. At half
        // scale it is 16 wide against two borders of 10, and each gets 8. The left and right
        // borders meet, so no green is left between them.
        const float n = s.width() / 2;  // the border narrowed to half the width
        EXPECT_EQ(
            probe(shot, inset({{s.min.x, s.min.y + n}, {s.width(), s.height() - 2 * n}}, 1), kRed)
                .differing,
            0);
    }
}

TEST_F(UiRender, LaterSiblingsAndChildrenDrawOnTop) {
    Node& first = box("First", *root, 100, 100, 300, 300, kRed);
    box("Second", *root, 250, 250, 300, 300, kBlue);
    box("Child", first, 20, 20, 100, 100, kGreen);
    const engine::Picture shot = frame();
    // Boxes are placed in canvas units while probes work in screen pixels, so the literal
    // rectangles below are multiplied by the scale.
    const float s = canvas->scaleFactor();
    // First covers 100 to 400 and Second 250 to 550 on both axes. The probed square, 260 to 390,
    // lies in their overlap, where the later sibling has to win.
    EXPECT_EQ(probe(shot, Rect{{260 * s, 260 * s}, {130 * s, 130 * s}}, kBlue).differing, 0);
    // The child's position counts from its parent's lower left corner: 100 + 20 puts it at 120 to
    // 220, and the probe covers 125 to 215.
    EXPECT_EQ(probe(shot, Rect{{125 * s, 125 * s}, {90 * s, 90 * s}}, kGreen).differing, 0);
    // This strip, x 105 to 115 and y 300 to 390, is touched by neither the child nor Second, so it
    // shows that First itself was drawn.
    EXPECT_EQ(probe(shot, Rect{{105 * s, 300 * s}, {10 * s, 90 * s}}, kRed).differing, 0);
}

TEST_F(UiRender, HiddenInactiveAndTransparentThingsDrawNothing) {
    box("Inactive", *root, 0, 0, 300, 300, kRed).setActive(false);
    box("Invisible", *root, 400, 0, 300, 300, kRed)
        .getComponent<engine::ui::Image>()
        ->setVisible(false);
    box("Clear", *root, 800, 0, 300, 300, Color{255, 0, 0, 0});
    // The parent is transparent anyway, so red in this area could only come from its child. The
    // child is never switched off itself; it has to vanish because its parent is inactive.
    Node& parent = box("Parent", *root, 0, 400, 300, 300, Color{0, 0, 0, 0});
    box("UnderInactive", parent, 0, 0, 300, 300, kRed);
    parent.setActive(false);
    const engine::Picture shot = frame();
    // The whole screen is probed at once, so a single stray pixel from any of the four cases fails
    // the test.
    EXPECT_EQ(probe(shot, Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
}

TEST_F(UiRender, ChineseAndEnglishCaptionsAreDrawnInTheirColourAndFollowTheirText) {
    Node& label = widget("Label", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120});
    auto& text = caption(label, "地球仪", 60, kWhite);
    text.setAlignment(engine::TextAlign::Center);
    text.setVerticalAlignment(engine::ui::VerticalAlign::Middle);
    const engine::Picture first = frame();
    const Rect r = screenRect(label);
    const RegionStats ink = probe(first, r, kBackdrop);
    EXPECT_GT(ink.differing, 800);         // glyphs, not a blank rectangle
    EXPECT_LT(ink.differingShare(), 0.6);  // nor a filled one
    // Total pixels minus differing ones gives those that match. With a tolerance of 30 this counts
    // the nearly pure white cores of the strokes, which shows that the text colour arrived and not
    // just some ink.
    EXPECT_GT(probe(first, r, kWhite, 30).pixels - probe(first, r, kWhite, 30).differing, 300);

    // Same text again: drawn from the cache.
    front->step();
    // The count is for the latest frame, not a running total: the first picture had to upload this
    // label, yet an unchanged one must give 0 here and the new text exactly 1 below.
    EXPECT_EQ(front->renderer().stats().textUploads, 0u);

    text.setText("恐龙 Dinosaur");
    const engine::Picture second = frame();
    EXPECT_EQ(front->renderer().stats().textUploads, 1u);
    EXPECT_GT(changedPixels(first, second, r), 500);
    // Nothing leaks outside the label's rectangle.
    EXPECT_EQ(probe(second, Rect{{0, 0}, {1280, r.min.y - 2}}, kBackdrop).differing, 0);
}

TEST_F(UiRender, TextWrapsInsideItsRectangleAndAlignsVertically) {
    const std::string long_text = "相机看到地球仪上的图像目标时，应用会把三维内容挂在地球仪上。";
    // The anchors and pivot are all the top left corner, so the offset of 40, -40 moves the box
    // right and down from there. The other box mirrors this from the bottom right corner.
    Node& box1 = widget("Wrapped", *root, {0, 1}, {0, 1}, {40, -40}, {300, 400}, {0, 1});
    caption(box1, long_text, 30, kWhite);
    Node& box2 = widget("Bottom", *root, {1, 0}, {1, 0}, {-40, 40}, {300, 400}, {1, 0});
    auto& bottom = caption(box2, "底部", 30, kWhite);
    bottom.setVerticalAlignment(engine::ui::VerticalAlign::Bottom);
    bottom.setAlignment(engine::TextAlign::Right);
    const engine::Picture shot = frame();

    const Rect w = screenRect(box1);
    // Several lines, all within the width.
    const float line = static_cast<float>(w.height()) / 8;
    // The box is 400 tall, so one band is 50. Ink in the first band and again in the third, 100 to
    // 150 below the top, means the text ran on over several lines.
    EXPECT_GT(
        probe(shot, Rect{{w.min.x, w.max().y - line}, {w.width(), line}}, kBackdrop).differing,
        100);
    EXPECT_GT(
        probe(shot, Rect{{w.min.x, w.max().y - 3 * line}, {w.width(), line}}, kBackdrop).differing,
        100);
    EXPECT_EQ(probe(shot, Rect{{w.max().x + 1, w.min.y}, {200, w.height()}}, kBackdrop).differing,
              0);
    const Rect b = screenRect(box2);
    // Bottom-right: ink in the lower right quarter only.
    EXPECT_GT(probe(shot, Rect{{b.center().x, b.min.y}, {b.width() / 2, b.height() / 4}}, kBackdrop)
                  .differing,
              100);
    // This is the upper left quarter, diagonally opposite the corner that holds the text.
    EXPECT_EQ(
        probe(shot, Rect{b.min + Vec2{0, b.height() / 2}, b.size * 0.5f}, kBackdrop).differing, 0);
}

TEST_F(UiRender, WidgetsShowTheirState) {
    // Toggle: the check mark shows while on.
    Node& toggleNode = box("MusicToggle", *root, 40, 560, 120, 120, kWhite);
    Node& check = box("Check", toggleNode, 20, 20, 80, 80, kGreen);
    auto& toggle = toggleNode.addComponent<engine::ui::Toggle>();
    toggle.setGraphic(check.getComponent<engine::ui::Graphic>());
    // Slider: the fill covers the value's share of the track.
    Node& track = box("LoadSlider", *root, 240, 600, 800, 40, kWhite);
    // The fill is anchored to the track's left edge over its full height and starts with no width.
    // What the probes see of it comes from the slider, which gets it through setFillRect.
    Node& fill = widget("Fill", track, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
    fill.addComponent<engine::ui::Image>().setColor(kBlue);
    auto& slider = track.addComponent<engine::ui::Slider>();
    slider.setFillRect(fill.getComponent<engine::ui::RectTransform>());

    toggle.setIsOn(false);
    slider.setValue(0.25f);
    const engine::Picture off = frame();
    const Rect c = inset(screenRect(check), 2);
    const Rect t = inset(screenRect(track), 2);
    // With the mark hidden, the white toggle box shows through where the check would be.
    EXPECT_EQ(probe(off, c, kWhite).differing, 0);
    const RegionStats quarter = probe(off, t, kWhite);
    // White track counts as matching, so the differing share is the blue fill. The inset takes 2
    // pixels off each end: 198 of 796 is 0.249 for a value of 0.25, well within the tolerance of
    // 0.02.
    EXPECT_NEAR(quarter.differingShare(), 0.25, 0.02);

    toggle.setIsOn(true);
    slider.setValue(0.75f);
    const engine::Picture on = frame();
    EXPECT_EQ(probe(on, c, kGreen).differing, 0);
    EXPECT_NEAR(probe(on, t, kWhite).differingShare(), 0.75, 0.02);
}

TEST_F(UiRender, AnOpenDropdownListIsDrawnBelowItAboveEverythingElse) {
    Node& listNode = box("LanguageDropdown", *root, 500, 500, 300, 60, kWhite);
    // The label stretches with the dropdown but is 20 narrower, which makes it 280 x 60.
    Node& label = widget("Label", listNode, {0, 0}, {1, 1}, {0, 0}, {-20, 0});
    auto& text = caption(label, "", 28);
    auto& list = listNode.addComponent<engine::ui::Dropdown>();
    list.setOptions({"中文", "English"});
    list.setCaptionText(&text);
    // A later sibling where the list opens: the list still covers it.
    box("Below", *root, 500, 300, 300, 200, kRed);

    const engine::Picture closed = frame();
    list.open();
    const engine::Picture open = frame();
    // The row rectangles are read while the list is open, then also used on the closed picture to
    // look at the same place before and after.
    const Rect row0 = list.optionScreenRect(0);
    const Rect row1 = list.optionScreenRect(1);
    // Before opening, the second row's place is plain red. That proves the later sibling really
    // lies there, so the change checked next means the list was drawn over it.
    EXPECT_EQ(probe(closed, inset(row1, 4), kRed).differing, 0);
    EXPECT_GT(changedPixels(closed, open, row0), row0.width() * row0.height() * 0.5);
    EXPECT_GT(changedPixels(closed, open, row1), row1.width() * row1.height() * 0.5);
    // The rows carry their texts: ink beyond the sheet's own colour.
    EXPECT_GT(probe(open, inset(row1, 3), Color{250, 251, 253, 255}).differing, 100);
    // Indices start at 0, so this picks "English". Selecting must also close the list: the red
    // sibling shows again where the row was.
    list.select(1);
    const engine::Picture after = frame();
    EXPECT_EQ(probe(after, inset(row1, 4), kRed).differing, 0);
    EXPECT_GT(changedPixels(closed, after, screenRect(label)), 50);  // caption now "English"
}

TEST_F(UiRender, AFocusedInputShowsACaretAndAnEmptyOneItsPlaceholder) {
    Node& fieldNode = box("CityInput", *root, 400, 300, 480, 80, kWhite);
    Node& textNode = widget("Text", fieldNode, {0, 0}, {1, 1}, {0, 0}, {-20, 0});
    auto& text = caption(textNode, "", 32);
    text.setVerticalAlignment(engine::ui::VerticalAlign::Middle);
    auto& field = fieldNode.addComponent<engine::ui::InputField>();
    field.setTextComponent(&text);
    field.setPlaceholder("请输入城市");

    const engine::Picture placeholder = frame();
    const Rect r = inset(screenRect(fieldNode), 2);
    const RegionStats faded = probe(placeholder, r, kWhite);
    EXPECT_GT(faded.differing, 200);
    // Faded: no pixel as dark as full ink.
    int darkest = 255 * 3;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max().y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x) {
            const Color c = pixelAt(placeholder, static_cast<float>(x), static_cast<float>(y));
            // The sum of the three channels serves as brightness, from 0 for black to 765 for
            // white; the loop keeps the lowest sum found in the field.
            darkest = std::min(darkest, c.r + c.g + c.b);
        }
    // Full ink sums to 60, so a placeholder drawn in the text's own colour would fall far below
    // this limit of 300.
    EXPECT_GT(darkest, 3 * 100);

    field.focus();
    // The caret blinks; over one second of frames some show it and some do not.
    int withCaret = 0, withoutCaret = 0;
    for (int i = 0; i < 60; ++i) {
        // The field is still empty here. The placeholder alone differs in more than 200 pixels, so
        // frames at or below 20 can only occur if focus hides it as well as the caret blinking
        // off.
        const RegionStats s = probe(frame(), r, kWhite);
        (s.differing > 20 ? withCaret : withoutCaret)++;
    }
    EXPECT_GT(withCaret, 10);
    EXPECT_GT(withoutCaret, 10);

    field.type("北京");
    EXPECT_GT(probe(frame(), r, kWhite).differing, 300);
}

TEST_F(UiRender, AScrollViewClipsItsContentToTheMaskAndPansWithOneFinger) {
    Node& view = box("NarrateView", *root, 400, 200, 400, 300, kWhite);
    view.addComponent<engine::ui::RectMask>();
    // The content hangs from the view's top left corner and is 900 tall in a view of 300, so 600
    // of it starts out below the mask.
    Node& content = widget("Content", view, {0, 1}, {0, 1}, {0, 0}, {400, 900}, {0, 1});
    // Stripes so that panning shows: red, green, blue thirds from the top.
    box("Red", content, 0, 600, 400, 300, kRed);
    box("Green", content, 0, 300, 400, 300, kGreen);
    box("Blue", content, 0, 0, 400, 300, kBlue);
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.setContent(content.getComponent<engine::ui::RectTransform>());
    scroll.setHorizontal(false);

    const engine::Picture before = frame();
    const Rect v = screenRect(view);
    EXPECT_EQ(probe(before, inset(v, 2), kRed).differing, 0);
    // Content hanging below the mask is not drawn.
    EXPECT_EQ(probe(before, Rect{{v.min.x, 0}, {v.width(), v.min.y - 1}}, kBackdrop).differing, 0);

    // Drag the content up by about one stripe.
    const Vec2 start = v.center();
    // Each touch event is followed by a drawn frame, so the scroll view sees a press, ten separate
    // moves and a release, not one jump.
    eng.input().queueTouch(0, engine::TouchPhase::Began, start);
    front->step();
    for (int i = 1; i <= 10; ++i) {
        // Every move adds a tenth of the view's height, 30 units, up to 300 in all. An upward drag
        // has to increase the content offset.
        eng.input().queueTouch(0, engine::TouchPhase::Moved,
                               start + Vec2{0, v.height() * 0.1f * static_cast<float>(i)});
        front->step();
    }
    eng.input().queueTouch(0, engine::TouchPhase::Ended, start + Vec2{0, v.height()});
    const engine::Picture after = frame();
    EXPECT_GT(scroll.contentOffset().y, 250.0f);
    // An offset of 250 leaves only 50 of the view's 300 rows red, so about 83 percent has changed,
    // enough to pass the 80 percent asked for.
    EXPECT_GT(probe(after, inset(v, 2), kRed).differing, v.width() * v.height() * 0.8);
    // The red stripe has now moved up past the mask, so the area above the view, up to the
    // screen's top at 720, must still be bare.
    EXPECT_EQ(
        probe(after, Rect{{v.min.x, v.max().y + 1}, {v.width(), 720 - v.max().y - 1}}, kBackdrop)
            .differing,
        0);
}

TEST_F(UiRender, AScrolledTextShowsOnlyWholeLinesWhereverItStops) {
    Node& view = box("StoryView", *root, 400, 200, 420, 130, kWhite);
    view.addComponent<engine::ui::RectMask>();
    // The content keeps the view's width and hangs from its top edge; the body text fills it
    // completely.
    Node& content = widget("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
    Node& body = widget("Body", content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    caption(body,
            "埃菲尔铁塔矗立在法国巴黎，是为1889年的世界博览会建造的，以负责建造它的工程师埃菲尔的"
            "名字命名。铁塔建成时高约300米，是当时世界上最高的建筑物，用了一万八千多个铁构件。",
            27);
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.setContent(content.getComponent<engine::ui::RectTransform>());
    scroll.setHorizontal(false);

    const Rect v = screenRect(view);
    // Rows of the viewport that hold ink.
    auto inkedRows = [&](const engine::Picture& shot) {
        // Index 0 is the lowest row of the view and the last index the highest. The tolerance of
        // 60 keeps faint smoothed edges from counting as ink.
        std::vector<bool> rows;
        for (int y = static_cast<int>(v.min.y); y < static_cast<int>(v.max().y); ++y)
            rows.push_back(
                probe(shot, Rect{{v.min.x, static_cast<float>(y)}, {v.width(), 1}}, kWhite, 60)
                    .differing > 0);
        return rows;
    };
    // With about three lines in a view 130 tall, offsets 9 to 33 stop part way through the first
    // line and 51 part way through the second.
    for (const float offset : {0.0f, 9.0f, 17.0f, 26.0f, 33.0f, 51.0f}) {
        SCOPED_TRACE(offset);
        scroll.setContentOffset({0, offset});
        const std::vector<bool> rows = inkedRows(frame());
        // A line cut by the mask would leave ink on the viewport's top or bottom row.
        EXPECT_FALSE(rows.front()) << "cut at the bottom";
        EXPECT_FALSE(rows.back()) << "cut at the top";
        // Still two or three lines of text to read (the view is about three lines tall).
        int lines = 0;
        // A line begins where an inked row follows a blank one: blank, ink, ink, blank, ink counts
        // as 2. The loop starts at 1 because every row is compared with the one before it.
        for (std::size_t y = 1; y < rows.size(); ++y)
            lines += rows[y] && !rows[y - 1];
        EXPECT_GE(lines, 2);
    }
}

TEST_F(UiRender, AScrollViewShowsABarBesideItWhileThereIsMoreThanShows) {
    Node& view = box("View", *root, 400, 200, 400, 300, kWhite);
    view.addComponent<engine::ui::RectMask>();
    Node& content = widget("Content", view, {0, 1}, {0, 1}, {0, 0}, {400, 1200}, {0, 1});
    box("Fill", content, 0, 0, 400, 1200, kGreen);
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.setContent(content.getComponent<engine::ui::RectTransform>());
    scroll.setHorizontal(false);
    const Rect v = screenRect(view);
    // The strip just right of the view, split into thirds from the top.
    auto barIn = [&](const engine::Picture& shot, int third) {
        // The view spans y 200 to 500, so a third is 100: third 0 is 400 to 500 and third 2 is 200
        // to 300. The probed strip is 12 wide and starts one pixel outside the view.
        const float h = v.height() / 3;
        return probe(shot, Rect{{v.max().x + 1, v.max().y - h * (third + 1)}, {12, h}}, kBackdrop)
                   .differing > 20;
    };
    struct Case {
        float offset;
        bool top, middle, bottom;
        float span;  // the share of the content in view
    };
    // A quarter of the content shows, so the bar is a quarter of the view long.
    const Case cases[] = {{0, true, false, false, 0.25f},
                          {450, false, true, false, 0.25f},
                          {900, false, false, true, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        scroll.setContentOffset({0, c.offset});
        const engine::Picture shot = frame();
        EXPECT_EQ(barIn(shot, 0), c.top);
        EXPECT_EQ(barIn(shot, 1), c.middle);
        EXPECT_EQ(barIn(shot, 2), c.bottom);
        // The span is empty when no bar is shown, so this has to stop the test before the lines
        // below dereference it.
        ASSERT_TRUE(scroll.verticalSpan());
        EXPECT_NEAR(scroll.verticalSpan()->size, c.span, 0.01f);
        EXPECT_NEAR(scroll.verticalSpan()->start, c.offset / 1200, 0.01f);
        // The bar stays out of the view: the content beneath it is untouched.
        EXPECT_EQ(probe(shot, inset(v, 1), kGreen).differing, 0);
    }
    // All of it in view: no bar.
    content.getComponent<engine::ui::RectTransform>()->setSizeDelta({400, 300});
    // The content now matches the view, so 0 is its only sensible offset; the last case had left
    // it at 900. The Fill child is not resized, which shows that the bar goes by the content's own
    // rectangle.
    scroll.setContentOffset({0, 0});
    const engine::Picture fits = frame();
    EXPECT_FALSE(scroll.verticalSpan());
    EXPECT_FALSE(barIn(fits, 0) || barIn(fits, 1) || barIn(fits, 2));
}

TEST_F(UiRender, ATextThatDoesNotFitShrinksDownToItsSmallestSize) {
    // A tile label: one long word in a small box, drawn at 40 or as small as it needs.
    struct Case {
        // A minSize of 0 turns shrinking off; any other value is the floor below which the text
        // may not go, even if it still does not fit.
        const char* text;
        int minSize;
        bool shrinks;
    };
    const Case cases[] = {
        {"Constellations", 12, true},  // would break between letters at 40
        {"Constellations", 0, false},  // no smallest size: keeps its size
        {"Cat", 12, false},            // fits as it is
        {"Constellations", 38, true},  // shrinks only down to its smallest size
    };
    const float kCapital = 28;  // a capital's ink at 40 px
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.minSize));
        Node& label = widget("Label", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 56});
        auto& text = caption(label, c.text, 40, kWhite);
        text.setMinFontSize(c.minSize);
        text.setVerticalAlignment(engine::ui::VerticalAlign::Middle);
        const engine::Picture shot = frame();
        const Rect r = screenRect(label);
        // The height of the capital's ink tells the size it was drawn at.
        float top = 0, bottom = 720;
        // Only the left tenth of the box, 18 pixels, is scanned, so the capital C is measured and
        // not the taller letters after it. The scan runs 20 rows past the box above and below to
        // catch ink that sticks out.
        for (float y = r.min.y - 20; y < r.max().y + 20; ++y)
            if (probe(shot, Rect{{r.min.x, y}, {r.width() * 0.1f, 1}}, kBackdrop).differing > 0) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        const float height = top - bottom;
        if (c.shrinks && c.minSize == 12) {
            // The limit is 28 x 0.75 = 21 rows, which corresponds to a font size of about 30,
            // clearly below the 40 asked for.
            EXPECT_LT(height, kCapital * 0.75f);
            // The whole word on one line: it ends near the box's right side, inside it.
            EXPECT_GT(
                probe(shot, Rect{{r.max().x - 25, r.min.y}, {25, r.height()}}, kBackdrop).differing,
                10);
        } else if (c.shrinks) {
            // At the floor of 38 the capital should measure 28 x 38 / 40 = 26.6 rows.
            EXPECT_NEAR(height, kCapital * 38 / 40, 2.5f);
        } else {
            EXPECT_NEAR(height, kCapital, 2.5f);
        }
        // This holds for every case: even a word that keeps its size and does not fit must not run
        // out of the box to the right.
        EXPECT_EQ(
            probe(shot, Rect{{r.max().x + 1, r.min.y - 40}, {200, r.height() + 80}}, kBackdrop)
                .differing,
            0);
        // The next case puts its label in the same place, so this one has to be gone first or its
        // ink would be measured along with the new one.
        eng.destroy(label);
        eng.step();
    }
}

TEST_F(UiRender, RawImagesShowRunTimePicturesAndFollowANewOne) {
    auto green = std::make_shared<engine::Picture>(16, 16);
    auto blue = std::make_shared<engine::Picture>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            green->set(x, y, kGreen);
            blue->set(x, y, kBlue);
        }
    Node& n = widget("JQPhotoImage", *root, {0, 0}, {0, 0}, {300, 200}, {400, 300}, {0, 0});
    auto& raw = n.addComponent<engine::ui::RawImage>();
    raw.setTexture(green);
    const Rect r = inset(screenRect(n), 2);
    EXPECT_EQ(probe(frame(), r, kGreen).differing, 0);
    // The second picture has the same size as the first and differs only in content and identity,
    // so a renderer that held on to the earlier texture would still show green.
    raw.setTexture(blue);
    EXPECT_EQ(probe(frame(), r, kBlue).differing, 0);
}
