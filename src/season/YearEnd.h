#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

#include <string>
#include <string_view>
#include <vector>

// One team's place in the year's final ranking.
struct RankingEntry {
    std::string name;
    // The team's points rounded to a whole number, halves to the even one. Values beyond 16 bits
    // (reachable only by cheating) are kept as they are, so they rank and print truthfully.
    float points = 0;

    bool operator==(const RankingEntry&) const = default;
};

// All teams (teamCount), the player's among the rivals, highest points first. Equal points stand in
// the order the championship's exchange sort leaves them, which is not always the listed order.
std::vector<RankingEntry> rankTeams(const GameState& state);

// The year just ranked, entered in the player's career: a championship for the first place, and
// the best year so far by place, then by points.
void recordSeason(GameState& state);

// The prize money that the ranking gives the team named `teamName`.
float championshipPrize(const std::vector<RankingEntry>& ranking, std::string_view teamName);

// The four year-end screens, the prizes and the new year.
Step yearEnd(Console& console, GameState& state, Random& random);
