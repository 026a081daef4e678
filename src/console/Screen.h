#pragma once

#include "console/Colour.h"

#include <array>
#include <string>

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

struct Cell {
    char32_t character = U' ';
    Colour foreground = Colour::LightGrey;
    Colour background = Colour::Black;

    bool operator==(const Cell&) const = default;
};

// The 80x25 cells the player sees, with the cursor. Rows and columns are 1-based.
class Screen {
public:
    Screen();

    const Cell& cell(int row, int column) const;
    Cell& cell(int row, int column);

    // The characters of `width` cells from (row, column) on, as UTF-8; stops at the row's end.
    std::string text(int row, int column, int width) const;
    // A whole row as UTF-8, trailing spaces removed.
    std::string rowText(int row) const;

    void fill(const Cell& blank);
    // Moves every row up by one and blanks the bottom row with `blank`.
    void scrollUp(const Cell& blank);

    int cursorRow = 1;
    // 1 to 80; the console may also park it at 81 after the 80th column is printed.
    int cursorColumn = 1;
    bool cursorVisible = false;

    bool operator==(const Screen&) const = default;

private:
    std::array<Cell, screenRows * screenColumns> cells;
};
