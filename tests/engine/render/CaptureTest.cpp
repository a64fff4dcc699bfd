/*
 * Draws small UI scenes through the headless front end and checks their pixels, read back either
 * from its last frame or from a PNG written by the capture service. The tests place widgets with
 * the shared fixture, step the engine so that a frame is drawn, then probe rectangles of the
 * result for an expected colour. A change to the scene shows in a capture only after the next
 * step, so the order of changes, steps and captures matters throughout.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/media/PictureCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"

using engine::Color;
using engine::ui::Rect;

using Capture = RenderFixture;

TEST_F(Capture, TheServiceSavesTheLastFrameAsAPngOfTheScreenSize) {
    box("Panel", *root, 0, 0, 640, 720, {10, 120, 250, 255});
    front->step();
    const std::string file = (package.path() / "Test.png").string();
    eng.service<engine::ScreenCapture>().savePng(file);
    const auto saved = engine::loadPictureFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 1280);
    EXPECT_EQ(saved->height(), 720);
    // PNG is lossless, so the decoded file must equal the captured frame pixel for pixel, without
    // a tolerance.
    EXPECT_EQ(*saved, front->capture());
    EXPECT_EQ(probe(*saved, Rect{{0, 0}, {640, 720}}, {10, 120, 250, 255}).differing, 0);
    // The panel ends at x = 640, so this point is bare backdrop, which must be saved opaque as
    // well.
    EXPECT_EQ(saved->at(1000, 100).a, 255);

    // A second shot replaces the file.
    box("Cover", *root, 0, 0, 1280, 720, {250, 250, 250, 255});
    front->step();
    eng.service<engine::ScreenCapture>().savePng(file);
    EXPECT_EQ(probe(*engine::loadPictureFile(file), Rect{{0, 0}, {1280, 720}}, {250, 250, 250, 255})
                  .differing,
              0);
}

TEST_F(Capture, ARoutineAtTheEndOfTheFrameGetsTheFrameBefore) {
    engine::Node& panel = box("Panel", *root, 0, 0, 1280, 720, {10, 120, 250, 255});
    front->step();
    // Hidden during the frame: drawing comes last, so the capture still shows the panel.
    panel.setActive(false);
    EXPECT_EQ(probe(front->capture(), Rect{{0, 0}, {1280, 720}}, {10, 120, 250, 255}).differing, 0);
    // Only this step draws the scene without the panel.
    front->step();
    EXPECT_EQ(probe(front->capture(), Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
}

TEST_F(Capture, LayoutFollowsTheScreenInLandscapeAndPortrait) {
    // Anchored to the edges and corners, the widgets keep their places on any screen.
    engine::Node& bar = widget("Bar", *root, {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0});
    bar.addComponent<engine::ui::Image>().setColor({250, 250, 250, 255});
    engine::Node& corner = widget("Exit", *root, {1, 1}, {1, 1}, {-20, -20}, {120, 120}, {1, 1});
    corner.addComponent<engine::ui::Image>().setColor({10, 200, 60, 255});
    engine::Node& middle = widget("Dialog", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    middle.addComponent<engine::ui::Image>().setColor({10, 60, 220, 255});

    struct Case {
        engine::Vec2 size;
    };
    // The widgets are made once and laid out again for each size, so a layout left over from the
    // size before would fail here.
    for (const Case c : {Case{{1280, 720}}, Case{{720, 1280}}, Case{{1920, 1080}}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.size.x)) + "x" +
                     std::to_string(static_cast<int>(c.size.y)));
        front->resize(c.size);
        const engine::Picture shot = frame();
        ASSERT_EQ(shot.width(), static_cast<int>(c.size.x));
        ASSERT_EQ(shot.height(), static_cast<int>(c.size.y));
        const Rect b = screenRect(bar), k = screenRect(corner), m = screenRect(middle);
        EXPECT_FLOAT_EQ(b.width(), c.size.x);
        EXPECT_FLOAT_EQ(b.min.y, 0);
        // Offsets are in canvas units, so the margin of 20 grows with the scale factor: at a
        // factor of 1 on a screen 1280 wide, the right edge lies at 1260.
        EXPECT_NEAR(k.max().x, c.size.x - 20 * canvas->scaleFactor(), 0.5);
        EXPECT_NEAR(k.max().y, c.size.y - 20 * canvas->scaleFactor(), 0.5);
        EXPECT_NEAR(m.center().x, c.size.x / 2, 0.5);
        EXPECT_NEAR(m.center().y, c.size.y / 2, 0.5);
        EXPECT_EQ(probe(shot, inset(b, 1), {250, 250, 250, 255}).differing, 0);
        EXPECT_EQ(probe(shot, inset(k, 1), {10, 200, 60, 255}).differing, 0);
        EXPECT_EQ(probe(shot, inset(m, 1), {10, 60, 220, 255}).differing, 0);
        // Between them only the backdrop.
        EXPECT_EQ(
            probe(shot, Rect{{0, b.max().y + 1}, {c.size.x, m.min.y - b.max().y - 2}}, kBackdrop)
                .differing,
            0);
    }
}
