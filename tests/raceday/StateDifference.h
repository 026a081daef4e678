#pragma once

#include "game/GameState.h"

#include <string>
#include <vector>

// The names of the fields in which two states differ, so that a failing test names what moved.
inline std::vector<std::string> differingFields(const GameState& actual, const GameState& expected)
{
    std::vector<std::string> fields;
    auto compare = [&](const char* name, const auto& a, const auto& b) {
        if (!(a == b))
            fields.push_back(name);
    };
    compare("day", actual.day, expected.day);
    compare("year", actual.year, expected.year);
    compare("managerName", actual.managerName, expected.managerName);
    compare("teamName", actual.teamName, expected.teamName);
    compare("money", actual.money, expected.money);
    compare("points", actual.points, expected.points);
    compare("experience", actual.experience, expected.experience);
    compare("enthusiasm", actual.enthusiasm, expected.enthusiasm);
    compare("teamStrength", actual.teamStrength, expected.teamStrength);
    compare("winChance", actual.winChance, expected.winChance);
    compare("drivers", actual.drivers, expected.drivers);
    compare("cars", actual.cars, expected.cars);
    compare("raceWins", actual.raceWins, expected.raceWins);
    compare("races", actual.races, expected.races);
    compare("accidents", actual.accidents, expected.accidents);
    compare("invoicesReceived", actual.invoicesReceived, expected.invoicesReceived);
    compare("invoiceSlips", actual.invoiceSlips, expected.invoiceSlips);
    compare("invoiceAmount", actual.invoiceAmount, expected.invoiceAmount);
    compare("fanLetters", actual.fanLetters, expected.fanLetters);
    compare("sabotageAgents", actual.sabotageAgents, expected.sabotageAgents);
    for (std::size_t i = 0; i < actual.rivalPoints.size(); ++i) {
        if (actual.rivalPoints[i] != expected.rivalPoints[i])
            fields.push_back("rivalPoints[" + std::to_string(i) + "]");
    }
    compare("nextOpponent", actual.nextOpponent, expected.nextOpponent);
    return fields;
}

using NoFields = std::vector<std::string>;
