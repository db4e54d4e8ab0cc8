// The phone screen in a desktop window: where it is shown, and where a click lands in design space.
#include <gtest/gtest.h>

#include "engine/core/GLView.h"
#include "host/run/Letterbox.h"

namespace {

struct Click {
    const char* what;
    eng::Size screen, window;
    eng::Vec2 click;     // window pixels, origin top-left
    bool onScreen;
    eng::Vec2 design;    // 640 x 960, origin bottom-left
};

}  // namespace

TEST(Letterbox, ScreenKeepsItsShapeCentredInAnyWindow) {
    struct Case { eng::Size screen, window; eng::Rect shown; } cases[] = {
        {{640, 960}, {640, 960}, {0, 0, 640, 960}},       // the same size: no bands
        {{640, 960}, {1000, 700}, {266, 0, 467, 700}},    // wide: bands left and right
        {{640, 960}, {640, 1200}, {0, 120, 640, 960}},    // tall: bands above and below
        {{640, 960}, {320, 480}, {0, 0, 320, 480}},       // smaller, same shape
        {{1080, 1920}, {900, 960}, {180, 0, 540, 960}},   // another phone, a squarish window
        {{640, 960}, {0, 700}, {0, 0, 0, 0}},             // a window with no area shows nothing
    };
    for (const Case& c : cases) {
        const eng::Rect r = host::letterbox(c.screen, c.window);
        EXPECT_EQ(r, c.shown) << c.window.width << "x" << c.window.height << " -> " << r.origin.x << "," << r.origin.y
                              << " " << r.size.width << "x" << r.size.height;
    }
}

TEST(Letterbox, ClickLandsWhereItIsDrawn) {
    const Click cases[] = {
        {"centre of a same-size window", {640, 960}, {640, 960}, {320, 480}, true, {320, 480}},
        {"top-left corner of a wide window's screen", {640, 960}, {1000, 700}, {266, 0}, true, {0, 960}},
        {"centre of a wide window", {640, 960}, {1000, 700}, {499.5f, 350}, true, {320, 480}},
        {"the band left of the screen", {640, 960}, {1000, 700}, {100, 350}, false, {}},
        {"the band right of the screen", {640, 960}, {1000, 700}, {900, 350}, false, {}},
        {"bottom edge of a tall window's screen", {640, 960}, {640, 1200}, {320, 1080}, true, {320, 0}},
        {"the band under a tall window's screen", {640, 960}, {640, 1200}, {320, 1150}, false, {}},
        {"a larger phone in a squarish window", {1080, 1920}, {900, 960}, {180 + 135, 240}, true, {160, 720}},
    };
    for (const Click& c : cases) {
        const eng::Rect shown = host::letterbox(c.screen, c.window);
        eng::Vec2 pixel;
        const bool on = host::windowToScreen(c.click, shown, c.screen, pixel);
        EXPECT_EQ(on, c.onScreen) << c.what;
        if (!on || !c.onScreen) continue;
        // The game's own view: a frame of the phone's pixels, 640 x 960 design space, exact fit.
        eng::RefPtr<eng::GLView> view = eng::GLView::create("test", c.screen);
        view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::ExactFit);
        const eng::Vec2 design = view->viewToDesign(pixel);
        view.reset();
        eng::AutoreleasePool::current().drain();
        EXPECT_NEAR(design.x, c.design.x, 1.5f) << c.what;
        EXPECT_NEAR(design.y, c.design.y, 1.5f) << c.what;
    }
}

TEST(Letterbox, DragOffTheScreenStaysOnItsEdge) {
    const eng::Size screen{640, 960};
    const eng::Rect shown = host::letterbox(screen, {1000, 700});
    eng::Vec2 pixel;
    ASSERT_TRUE(host::windowToScreen({50, -40}, shown, screen, pixel, /*clamp=*/true));
    EXPECT_EQ(pixel, eng::Vec2(0, 0));
    ASSERT_TRUE(host::windowToScreen({990, 750}, shown, screen, pixel, true));
    EXPECT_EQ(pixel, eng::Vec2(640, 960));
}
