/*
 * Checks how a character map is merged into rectangles of matching cells and how it reads outside
 * its rows. Small maps fix the exact rectangles and their order, and a larger one checks that they
 * neither overlap nor miss a cell.
 */
#include "tools/CellGrid.h"

#include <gtest/gtest.h>

namespace QEL::tools {
namespace {

struct MergeCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<CellRect> expected;
};

TEST(CellGrid, MergesCellsIntoFewRectanglesFloorsFirst)
{
    const std::vector<MergeCase> cases = {
        {"empty", {"   ", "   "}, {}},
        {"single cell", {" # "}, {{1, 0, 1, 1}}},
        {"solid block", {"###", "###"}, {{0, 0, 3, 2}}},
        {"floor under a pillar", {" #  ", " #  ", "####"}, {{1, 0, 1, 3}, {0, 2, 1, 1}, {2, 2, 2, 1}}},
        {"step down keeps the top surface whole", {"####", "  ##"}, {{0, 0, 4, 1}, {2, 1, 2, 1}}},
        {"short row padded", {"##", "####"}, {{0, 0, 2, 2}, {2, 1, 2, 1}}},
        {"holes", {"#.#", "###"}, {{0, 0, 1, 2}, {2, 0, 1, 2}, {1, 1, 1, 1}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellGrid(c.rows).mergeCells([](char ch) { return ch == '#'; }), c.expected);
    }
}

TEST(CellGrid, RectanglesCoverEachMatchingCellExactlyOnce)
{
    CellGrid grid({"#######", "#  #  #", "# ### #", "#  #  #", "## # ##", "#######"});
    // Counting visits per cell exposes both overlaps (2) and gaps (0); the size must match the
    // map's 6 rows of 7 characters.
    std::vector<std::vector<int>> covered(6, std::vector<int>(7, 0));
    for (const CellRect& r : grid.mergeCells([](char c) { return c == '#'; }))
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int col = r.column; col < r.column + r.columns; ++col)
                ++covered[size_t(row)][size_t(col)];
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(covered[size_t(row)][size_t(col)], grid.at(col, row) == '#' ? 1 : 0) << col << "," << row;
}

TEST(CellGrid, OutsideTheMapIsBlank)
{
    CellGrid grid({"##", "#"});
    // This cell is inside the map's width but past the end of its short second row.
    EXPECT_EQ(grid.at(1, 1), ' ');
    EXPECT_EQ(grid.at(-1, 0), ' ');
    EXPECT_EQ(grid.at(0, 2), ' ');
}

}  // namespace
}  // namespace QEL::tools
