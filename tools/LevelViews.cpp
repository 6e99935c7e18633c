/*
 * Picks three camera targets in a level, at the player's start, at an exit and on a floor halfway
 * between them, and converts their map cells to world positions.
 */
#include "tools/LevelViews.h"

#include "tools/CellGrid.h"

namespace QEL::tools {

namespace {

struct Cell {
    int column = 0, row = 0;
};

// The first column holding the character in the lowest row that holds it.
Cell lowest(const CellGrid& grid, char c)
{
    Cell found;
    for (int row = 0; row < grid.rows(); ++row)
        for (int column = 0; column < grid.columns(); ++column)
            if (grid.at(column, row) == c) {
                // The break leaves only the column loop, so a lower row that holds the character
                // still replaces this find.
                found = {column, row};
                break;
            }
    return found;
}

bool isBlock(const LevelSource& level, char c)
{
    CellKind kind = level.kindOf(c);
    return kind == CellKind::Solid || kind == CellKind::Deadly;
}

}  // namespace

std::array<LevelView, 3> levelViews(const LevelSource& level)
{
    CellGrid grid(level.rows);
    Cell start = lowest(grid, 'P'), end = lowest(grid, 'E');
    Cell middle{(start.column + end.column) / 2, start.row};
    // The last match wins, giving the lowest unblocked cell on solid ground; deadly ground does
    // not count. Without a match the start's row stays.
    for (int row = 0; row + 1 < grid.rows(); ++row)
        if (!isBlock(level, grid.at(middle.column, row)) &&
            level.kindOf(grid.at(middle.column, row + 1)) == CellKind::Solid)
            middle.row = row;
    auto view = [&](const std::string& name, Cell cell) {
        // Map rows count downwards but y grows upwards. With 10 rows and 32 units per cell, column
        // 3, row 8 gives x = 112, y = 48, the cell's centre.
        return LevelView{name, (float(cell.column) + 0.5f) * level.cell,
                         (float(grid.rows() - 1 - cell.row) + 0.5f) * level.cell};
    };
    return {view("start", start), view("middle", middle), view("end", end)};
}

}  // namespace QEL::tools
