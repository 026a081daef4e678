#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

#include <string_view>

// One race result: its line and what it does to the player's team.
struct RaceOutcome {
    std::string_view message;
    bool win;
    float points;
    float experience;
    float enthusiasm;
};

// The band, 1 to 5, that a win chance falls into; the band fixes the odds of the win roll.
int chanceBand(float winChance);

// How many values the win roll of a band can take (the roll is 0 to this less one).
int raceRollCount(int band);

// The outcome of a band for a win roll drawn as raceRollCount says.
const RaceOutcome& raceOutcome(int band, int raceRoll);

// What the opponent gains from the roll, whoever won.
float opponentPoints(int raceRoll);

// One race round against nextOpponent, or a refusal without a driver or a car.
Step raceRound(Console& console, GameState& state, Random& random);
