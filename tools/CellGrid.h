#pragma once

#include <functional>
#include <string>
#include <vector>

namespace QEL::tools {

// A rectangle of map cells; row 0 is the top row of the map.
struct CellRect {
    int column = 0, row = 0, columns = 0, rows = 0;
    bool operator==(const CellRect&) const = default;
};

// The map of a level, one character per cell; short rows are padded with blanks.
class CellGrid {
public:
    explicit CellGrid(std::vector<std::string> rows);

    int columns() const { return columns_; }
    int rows() const { return int(rows_.size()); }
    // Outside the map every cell is blank.
    char at(int column, int row) const;

    // Covers every cell that satisfies the predicate with few non-overlapping
    // rectangles: each takes the longest free run along its top row, then grows
    // downwards while the whole run below is free, so level floors become one box.
    std::vector<CellRect> mergeCells(const std::function<bool(char)>& belongs) const;

private:
    std::vector<std::string> rows_;
    int columns_ = 0;
};

}  // namespace QEL::tools
