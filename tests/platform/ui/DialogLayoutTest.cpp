/*
 * Checks the arithmetic that turns dialog units into pixels, then the options dialog's template
 * for controls that stick out, repeat or are missing.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/ui/OptionsControls.h"

#include <gtest/gtest.h>

#include <set>

namespace QEL::ui {
namespace {

TEST(DialogUnits, BaseUnitsComeFromTheFontsAverageWidthAndHeight)
{
    // The alphabet width is spread over 52 letters and rounded: 337 / 52 is 6.48 and gives 6,
    // while 338 / 52 is 6.5 and gives 7.
    const struct {
        int alphabetWidth, fontHeight;
        int baseX, baseY;
    } cases[] = {{312, 13, 6, 13}, {337, 15, 6, 15}, {338, 15, 7, 15}, {416, 19, 8, 19}};
    for (const auto& c : cases) {
        const DialogUnits units = DialogUnits::fromFont(c.alphabetWidth, c.fontHeight);
        EXPECT_EQ(units.baseWidth(), c.baseX) << c.alphabetWidth;
        EXPECT_EQ(units.baseHeight(), c.baseY) << c.fontHeight;
    }
}

TEST(DialogUnits, ConvertToPixelsRoundingToTheNearest)
{
    const DialogUnits units(6, 13);
    const struct {
        int units, pixelsX, pixelsY;
    } cases[] = {{0, 0, 0}, {4, 6, 7}, {8, 12, 13}, {20, 30, 33}, {57, 86, 93}, {191, 287, 310}, {334, 501, 543}};
    for (const auto& c : cases) {
        EXPECT_EQ(units.toPixelsX(c.units), c.pixelsX) << c.units;
        EXPECT_EQ(units.toPixelsY(c.units), c.pixelsY) << c.units;
    }
}

TEST(OptionsDialogTemplate, HoldsEachControlOnceInsideTheDialog)
{
    const DialogTemplate& dialog = optionsDialogTemplate();
    EXPECT_STREQ(dialog.caption, "Options");
    std::set<int> ids;
    for (const DialogControl& row : dialog.controls) {
        EXPECT_LE(row.x + row.width, dialog.width) << row.text << row.id;
        EXPECT_LE(row.y + row.height, dialog.height) << row.text << row.id;
        // Several rows may share id 0, so it is left out of the check.
        if (row.id != 0) {
            EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        }
    }
    std::set<int> expected{PlayButton, ExitButton};
    // Relies on the ids between these two being consecutive.
    for (int id = ResolutionList; id <= HardwareSoundCheck; ++id) {
        expected.insert(id);
    }
    EXPECT_EQ(ids, expected);
}

}  // namespace
}  // namespace QEL::ui
