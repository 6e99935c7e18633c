// Where a presented picture lands in its window: aspect kept and centred, bars around it,
// and plain pixel repetition only for a whole-number scale.
#include <gtest/gtest.h>

#include "platform/gpu/opengl/PresentLayout.h"

namespace QEL::gpu::gl {
namespace {

TEST(PresentLayout, FitsThePictureCentredAndClearsOnlyTheBars)
{
    // Rectangles are x, y, width, height, and a picture without bars expects an empty list.
    struct Case {
        int32_t windowWidth, windowHeight;
        uint32_t pictureWidth, pictureHeight;
        PresentLayout expected;
    };
    // The smaller of the two window-to-picture ratios sets the scale. For 640 x 480 in 1000 x 800
    // that is 1000 / 640 = 1.5625, so the height is 750 and the 50 left over split into bars of
    // 25. In 1920 x 1080 the height decides: 2.25 gives a width of 1440 and side bars of 240.
    const Case cases[] = {
        {640, 480, 640, 480, {{0, 0, 640, 480}, true, {}}},
        {1280, 1024, 640, 480, {{0, 32, 1280, 960}, true, {{0, 0, 1280, 32}, {0, 992, 1280, 32}}}},
        {1280, 1024, 1280, 960, {{0, 32, 1280, 960}, true, {{0, 0, 1280, 32}, {0, 992, 1280, 32}}}},
        {1000, 800, 640, 480, {{0, 25, 1000, 750}, false, {{0, 0, 1000, 25}, {0, 775, 1000, 25}}}},
        {1920, 1080, 640, 480, {{240, 0, 1440, 1080}, false, {{0, 0, 240, 1080}, {1680, 0, 240, 1080}}}},
        {640, 480, 1280, 960, {{0, 0, 640, 480}, false, {}}},  // shrunk: filtered
    };
    for (const Case& c : cases) {
        const PresentLayout layout = presentLayout(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        // Names the sizes in a failure message, since all cases share the same three checks.
        const std::string name = std::to_string(c.pictureWidth) + " x " + std::to_string(c.pictureHeight) + " in " +
                                 std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight);
        EXPECT_EQ(layout.picture, c.expected.picture) << name;
        EXPECT_EQ(layout.wholeScale, c.expected.wholeScale) << name;
        EXPECT_EQ(layout.bars, c.expected.bars) << name;
    }
}

}  // namespace
}  // namespace QEL::gpu::gl
