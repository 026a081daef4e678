/*
 * The cells lie row after row in one flat array, so a 1-based position becomes an index and
 * scrolling is a shift by one row's length. Neither filling nor scrolling moves the cursor.
 */
#include "console/Screen.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cassert>

Screen::Screen() = default;

const Cell& Screen::cell(int row, int column) const
{
    assert(row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns);
    // Row 2, column 1 is index 80; row 25, column 80 is 1999, the last.
    return cells[static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}

Cell& Screen::cell(int row, int column)
{
    assert(row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns);
    return cells[static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}

std::string Screen::text(int row, int column, int width) const
{
    std::string result;
    for (int c = column; c < column + width && c <= screenColumns; ++c)
        appendUtf8(result, cell(row, c).character);
    return result;
}

std::string Screen::rowText(int row) const
{
    std::string result = text(row, 1, screenColumns);
    // In a row of spaces the search gives npos, and npos + 1 is 0, so all is erased.
    result.erase(result.find_last_not_of(' ') + 1);
    return result;
}

void Screen::fill(const Cell& blank)
{
    cells.fill(blank);
}

void Screen::scrollUp(const Cell& blank)
{
    std::copy(cells.begin() + screenColumns, cells.end(), cells.begin());
    std::fill(cells.end() - screenColumns, cells.end(), blank);
}
