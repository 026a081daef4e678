/*
 * Supplies the starting values of a game and checks a state rule by rule, stopping at the first
 * one broken.
 */
#include "game/GameState.h"

#include <cmath>

GameState newGameState()
{
    // Fields not assigned below keep their zero or empty defaults, so day and nextOpponent start
    // at 0, which brokenInvariant accepts.
    GameState state;
    state.enthusiasm = 10;
    state.experience = 10;
    state.drivers = 1;
    state.cars = 1;
    state.money = 1000000;
    state.teamStrength = 10;
    state.year = 1998;
    return state;
}

std::string brokenInvariant(const GameState& state)
{
    // Infinity equals its own floor, so only the isfinite test keeps it out.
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
    // Money may be negative or fractional; only infinity and NaN break the rule.
    if (!std::isfinite(state.money))
        return "money " + std::to_string(state.money);
    // Points need only be whole; a negative total passes.
    for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
        if (!whole(state.rivalPoints[i]))
            return "rival " + std::to_string(i) + " points " + std::to_string(state.rivalPoints[i]);
    return {};
}
