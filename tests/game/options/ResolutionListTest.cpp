/*
 * Checks with tables of display modes how a mode is written in the list and which one is selected
 * at first.
 */
#include "game/options/ResolutionList.h"

#include <gtest/gtest.h>

namespace QEL {
namespace {

using Mode = OptionsHardware::DisplayMode;

// A ratio is written only if it is exact and known: 1280 x 800 reduces to 16:10, while 1280 x 1024
// is 5:4 and gets none.
TEST(ResolutionList, WritesSizeKnownRefreshRateAndKnownAspectRatios)
{
    const struct {
        Mode mode;
        const char* text;
    } cases[] = {
        {{640, 480, 60}, "640 x 480   (60 Hz,     4:3)"},
        {{800, 480, 75}, "800 x 480   (75 Hz,     5:3)"},
        {{1280, 720, 60}, "1280 x 720   (60 Hz,     16:9)"},
        {{1280, 800, 60}, "1280 x 800   (60 Hz,     16:10)"},
        {{1280, 1024, 60}, "1280 x 1024   (60 Hz)"},
        {{1366, 768, 59}, "1366 x 768   (59 Hz)"},  // close to 16:9, but not exactly
        // Displays that report no refresh rate (0) list no rate.
        {{640, 480, 0}, "640 x 480   (4:3)"},
        {{1280, 720, 0}, "1280 x 720   (16:9)"},
        {{1280, 1024, 0}, "1280 x 1024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayModeText(c.mode), c.text);
    }
}

// Last means last in the list, not largest: in the first case indices 0 and 2 both qualify and 2
// wins. If none qualifies, the first of equally small modes is taken, and an empty list gives -1.
TEST(ResolutionList, PreselectsTheLastModeAtMost480HighElseTheSmallest)
{
    const struct {
        std::vector<Mode> modes;
        int preselected;
    } cases[] = {
        {{{640, 480, 60}, {800, 600, 60}, {320, 240, 60}}, 2},
        {{{640, 480, 60}, {640, 480, 75}, {1024, 768, 60}}, 1},
        {{{1024, 768, 60}, {800, 600, 60}, {1280, 1024, 60}}, 1},
        {{{1024, 768, 60}, {800, 600, 60}, {800, 600, 75}}, 1},
        {{}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preselectedMode(c.modes), c.preselected) << c.modes.size() << " modes";
    }
}

}  // namespace
}  // namespace QEL
