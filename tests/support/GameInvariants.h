#pragma once

#include "base/Utf8.h"
#include "console/Screen.h"
#include "game/GameState.h"

#include <string>

// What must hold between any two steps of any game is the game's own brokenInvariant(GameState).

// What must hold of every screen the player is shown.
inline std::string brokenInvariant(const Screen& screen)
{
    // The console may park the cursor at column 81 after the 80th column is printed.
    if (screen.cursorRow < 1 || screen.cursorRow > screenRows || screen.cursorColumn < 1
        || screen.cursorColumn > screenColumns + 1)
        return "cursor at " + std::to_string(screen.cursorRow) + ","
            + std::to_string(screen.cursorColumn);
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            if (!isShowable(screen.cell(row, column).character))
                return "unshowable character at " + std::to_string(row) + ","
                    + std::to_string(column);
    return {};
}
