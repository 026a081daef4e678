#pragma once

// What the news items share: the rival teams as the news names them.

#include "console/Console.h"
#include "game/GameState.h"

#include <array>
#include <string_view>

// A rival team as the news items name it.
struct NewsTeam {
    int rivalIndex; // index into GameState::rivalPoints
    std::string_view shortName;
    std::string_view fullName;
    std::string_view genitiveName;
    float protestGain;
};

// Rows 0 to 19 serve the items that print a short or a full name; the genitive name is drawn
// from all 21 rows, so the last row needs no other form.
extern const std::array<NewsTeam, rivalCount> newsTeamTable;

constexpr int namedNewsTeams = 20;
