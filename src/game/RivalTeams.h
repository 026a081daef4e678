#pragma once

#include "game/GameState.h"

#include <array>
#include <cstddef>
#include <string_view>

// One rival team, with its name as each screen writes it: the screens spell the same team in
// different ways, and each keeps its own spelling.
struct RivalTeam {
    // The main menu's preview and the race screen.
    std::string_view menuName;
    // The year's ranking and the December paper.
    std::string_view rankingName;
    // The standings table, before the dots that fill its column.
    std::string_view standingsName;
    // The December paper's manager change; empty for the teams it never names.
    std::string_view managerChangeName;
    // The news items: the short and the full name are empty for the one team the news only
    // names in the genitive.
    std::string_view newsShortName;
    std::string_view newsFullName;
    std::string_view newsGenitiveName;
    // The points the team gains when its protest against the player goes through.
    float protestGain;
};

// In rival index order, the order of GameState::rivalPoints.
extern const std::array<RivalTeam, rivalCount> rivalTeams;

// The team that two news items name by itself.
constexpr std::size_t hkRival = 8;

// The rivals the December paper's manager change draws from: the first ones, in index order.
constexpr std::size_t managerChangeTeamCount = 10;

// The rival at an index from 0 to 20.
const RivalTeam& rivalTeam(int index);
