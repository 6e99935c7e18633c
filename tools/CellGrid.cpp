/*
 * Pads the rows of a map to one width and covers chosen cells with rectangles. The scan runs from
 * the top left, and a table of taken cells keeps later rectangles off earlier ones.
 */
#include "tools/CellGrid.h"

#include <algorithm>

namespace QEL::tools {

CellGrid::CellGrid(std::vector<std::string> rows) : rows_(std::move(rows))
{
    for (const std::string& row : rows_)
        columns_ = std::max(columns_, int(row.size()));
    for (std::string& row : rows_)
        row.resize(size_t(columns_), ' ');
}

char CellGrid::at(int column, int row) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns_)
        return ' ';
    return rows_[size_t(row)][size_t(column)];
}

std::vector<CellRect> CellGrid::mergeCells(const std::function<bool(char)>& belongs) const
{
    std::vector<std::vector<bool>> taken(size_t(rows()), std::vector<bool>(size_t(columns_), false));
    // The predicate must reject a blank: at() returns one past the last column, which ends a run
    // before `taken` is indexed there.
    auto isFree = [&](int c, int r) { return belongs(at(c, r)) && !taken[size_t(r)][size_t(c)]; };

    std::vector<CellRect> rects;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns_; ++c) {
            if (!isFree(c, r))
                continue;
            CellRect rect{c, r, 1, 1};
            while (isFree(rect.column + rect.columns, r))
                ++rect.columns;
            // Reads the rectangle as it stands now, so it tests the next row down after each
            // growth. With the rows "##." and "###" the first rectangle is 2 by 2 and the last #
            // becomes a 1 by 1.
            auto rowBelowFree = [&] {
                int below = rect.row + rect.rows;
                if (below >= rows())
                    return false;
                for (int k = 0; k < rect.columns; ++k)
                    if (!isFree(rect.column + k, below))
                        return false;
                return true;
            };
            while (rowBelowFree())
                ++rect.rows;
            for (int rr = rect.row; rr < rect.row + rect.rows; ++rr)
                for (int cc = rect.column; cc < rect.column + rect.columns; ++cc)
                    taken[size_t(rr)][size_t(cc)] = true;
            rects.push_back(rect);
        }
    return rects;
}

}  // namespace QEL::tools
