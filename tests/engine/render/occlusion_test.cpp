// Which draws of a frame are left out: those that later opaque drawing paints over entirely.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Occlusion.h"

using namespace eng;

namespace {

// Lands within known bounds but promises nothing about filling them, so it can be hidden yet hides
// nothing, like a picture with see-through pixels.
DrawCoverage image(Rect bounds) { return {.bounded = true, .bounds = bounds, .covers = false, .cover = {}}; }
// Paints all of its area opaquely, so it can hide earlier draws and be hidden by later ones.
DrawCoverage cover(Rect area) { return {.bounded = true, .bounds = area, .covers = true, .cover = area}; }
// With no known bounds, no later cover can be shown to contain it, so it has to be drawn.
DrawCoverage anywhere() { return {.bounded = false, .bounds = {}, .covers = false, .cover = {}}; }

struct HiddenCase {
    const char* name;
    std::vector<DrawCoverage> draws;  // in drawing order
    // One answer per entry of `draws`, at the same index.
    std::vector<bool> hidden;
};

TEST(OcclusionTest, ADrawIsLeftOutOnlyWhenLaterCoversPaintOverAllOfIt) {
    // Rects are x, y, width, height. Covers ending at y 860 and starting at 860 together hide an
    // image 960 high; ending at 859 leaves a strip one unit high, and the image is drawn. In the
    // hole cases the gap is x and y 100 to 200, which only the fifth cover fills.
    const HiddenCase cases[] = {
        {"inside a later cover", {image({10, 10, 50, 50}), cover({0, 0, 640, 960})}, {true, false}},
        {"on its edge, still inside", {image({0, 0, 640, 960}), cover({0, 0, 640, 960})}, {true, false}},
        {"sticking out of it", {image({-1, 10, 50, 50}), cover({0, 0, 640, 960})}, {false, false}},
        {"the cover under it", {cover({0, 0, 640, 960}), image({10, 10, 50, 50})}, {false, false}},
        {"two covers meeting edge to edge",
         {image({0, 0, 640, 960}), cover({0, 0, 640, 860}), cover({0, 860, 700, 200})},
         {true, false, false}},
        {"two covers with a strip between",
         {image({0, 0, 640, 960}), cover({0, 0, 640, 859}), cover({0, 860, 700, 200})},
         {false, false, false}},
        {"four covers round a hole, and one over the hole",
         {image({0, 0, 300, 300}), cover({0, 0, 100, 300}), cover({200, 0, 100, 300}), cover({100, 0, 100, 100}),
          cover({100, 200, 100, 100}), cover({100, 100, 100, 100})},
         {true, false, false, false, false, false}},
        {"four covers round a hole",
         {image({0, 0, 300, 300}), cover({0, 0, 100, 300}), cover({200, 0, 100, 300}), cover({100, 0, 100, 100}),
          cover({100, 200, 100, 100})},
         {false, false, false, false, false}},
        {"drawn anywhere", {anywhere(), cover({0, 0, 640, 960})}, {false, false}},
        {"covered by what only lands inside", {image({10, 10, 50, 50}), image({0, 0, 640, 960})}, {false, false}},
        {"a cover under a cover", {image({10, 10, 50, 50}), cover({0, 0, 100, 100}), cover({0, 0, 640, 960})},
         {true, true, false}},
        {"nothing drawn", {}, {}},
    };
    for (const HiddenCase& c : cases) EXPECT_EQ(hiddenUnderLaterDraws(c.draws), c.hidden) << c.name;
}

}  // namespace
