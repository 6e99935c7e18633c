// The shape of the six content levels, read from their sources: a route that is not one
// long flat corridor. Between the start and the gate the ninja stands at three or more
// heights (rows holding a floor at least two cells long), and somewhere it climbs four or
// more cells within a few columns (stairs of platforms or a wall-jump shaft).
#include "tools/CellGrid.h"
#include "tools/LevelSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace QEL::tools {
namespace {

struct Cell {
    int column = 0, row = 0;
};

// Open cells with solid ground under them, between the start's and the gate's columns.
std::vector<Cell> standingPlaces(const LevelSource& level)
{
    CellGrid grid(level.rows);
    int first = grid.columns(), last = 0;
    for (int row = 0; row < grid.rows(); ++row)
        for (int column = 0; column < grid.columns(); ++column) {
            if (grid.at(column, row) == 'P')
                first = std::min(first, column);
            if (grid.at(column, row) == 'E')
                last = std::max(last, column);
        }
    auto isBlock = [&](int column, int row) {
        CellKind kind = level.kindOf(grid.at(column, row));
        return kind == CellKind::Solid || kind == CellKind::Deadly;
    };
    std::vector<Cell> places;
    for (int row = 0; row + 1 < grid.rows(); ++row)
        for (int column = first; column <= last; ++column)
            if (!isBlock(column, row) && level.kindOf(grid.at(column, row + 1)) == CellKind::Solid)
                places.push_back({column, row});
    return places;
}

// Rows where a floor runs for two cells or more.
std::set<int> floorHeights(const std::vector<Cell>& places)
{
    std::set<std::pair<int, int>> at;
    for (const Cell& p : places)
        at.insert({p.row, p.column});
    std::set<int> rows;
    for (const Cell& p : places)
        if (at.count({p.row, p.column + 1}))
            rows.insert(p.row);
    return rows;
}

// The most rows between two standing places at most six columns apart.
int highestClimb(const std::vector<Cell>& places)
{
    int climb = 0;
    for (const Cell& low : places)
        for (const Cell& high : places)
            if (std::abs(high.column - low.column) <= 6)
                climb = std::max(climb, low.row - high.row);
    return climb;
}

class LevelRoutes : public ::testing::TestWithParam<int> {};

TEST_P(LevelRoutes, StandAtThreeHeightsOrMoreAndClimbFourCellsOrMore)
{
    const std::string source = "content/levels/level_act" + std::to_string(GetParam()) + ".txt";
    const std::vector<Cell> places = standingPlaces(readLevel(source));
    EXPECT_GE(floorHeights(places).size(), 3u) << source;
    EXPECT_GE(highestClimb(places), 4) << source;
}

INSTANTIATE_TEST_SUITE_P(Content, LevelRoutes, ::testing::Range(1, 7), [](const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
});

// A corridor with one step fails both; stairs that rise five cells pass.
TEST(LevelRoutes, TellAFlatCorridorFromStairs)
{
    const std::string header = "backdrop b\nborder b\nportal p\ntile # b\nmap\n";
    const LevelSource flat = parseLevel(header + "############\n"
                                                 "#          #\n"
                                                 "#P    #   E#\n"
                                                 "############\nend\n",
                                        "flat");
    const LevelSource stairs = parseLevel(header + "################\n"
                                                   "#             E#\n"
                                                   "#          #####\n"
                                                   "#        #######\n"
                                                   "#      #########\n"
                                                   "#    ###########\n"
                                                   "#P  ############\n"
                                                   "################\nend\n",
                                          "stairs");
    EXPECT_LT(floorHeights(standingPlaces(flat)).size(), 3u);
    EXPECT_LT(highestClimb(standingPlaces(flat)), 4);
    EXPECT_GE(floorHeights(standingPlaces(stairs)).size(), 3u);
    EXPECT_GE(highestClimb(standingPlaces(stairs)), 4);
}

}  // namespace
}  // namespace QEL::tools
