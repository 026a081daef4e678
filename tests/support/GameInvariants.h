#pragma once

#include "console/Screen.h"
#include "console/Utf8.h"
#include "game/GameState.h"

#include <cmath>
#include <string>

// What must hold between any two steps of any game, whatever was typed: the description of the
// first thing broken, or the empty text.
inline std::string brokenInvariant(const GameState& state)
{
    const auto whole
        = [](float value) { return std::isfinite(value) && std::floor(value) == value; };
    if (!whole(state.nextOpponent) || state.nextOpponent < 0 || state.nextOpponent >= rivalCount)
        return "nextOpponent " + std::to_string(state.nextOpponent) + " is no rival's";
    // A pass raises the day past the last menu day just before the invoice sets it back to 0.
    if (!whole(state.day) || state.day < 0 || state.day > menuDaysPerWeek + 1)
        return "day " + std::to_string(state.day) + " outside the week";
    if (!whole(state.drivers) || state.drivers < 0)
        return "drivers " + std::to_string(state.drivers);
    if (!whole(state.cars) || state.cars < 0)
        return "cars " + std::to_string(state.cars);
    if (!std::isfinite(state.money))
        return "money " + std::to_string(state.money);
    for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
        if (!whole(state.rivalPoints[i]))
            return "rival " + std::to_string(i) + " points " + std::to_string(state.rivalPoints[i]);
    return {};
}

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
