#pragma once

#include <array>
#include <string>

constexpr int rivalCount = 21;
// The rivals and the player's team, as the year-end ranking lists them.
constexpr int teamCount = rivalCount + 1;
// A week has six days at the main menu; the seventh pass brings the invoice instead.
constexpr float menuDaysPerWeek = 6;
// A year is 48 weekly invoices; the last one hands over to the year end.
constexpr float invoicesPerYear = 48;

// Everything the game knows. Numbers are single floats, as the game's arithmetic is.
struct GameState {
    float day = 0;
    float year = 0;
    std::string managerName;
    std::string teamName;
    float money = 0;
    float points = 0;
    float experience = 0;
    float enthusiasm = 0;
    float teamStrength = 0;
    float winChance = 0;
    float drivers = 0;
    float cars = 0;
    float raceWins = 0;
    float races = 0;
    float accidents = 0;
    float invoicesReceived = 0;
    float invoiceSlips = 0;
    float invoiceAmount = 0;
    float fanLetters = 0;
    float sabotageAgents = 0;
    std::array<float, rivalCount> rivalPoints {};
    float nextOpponent = 0;
    // The career so far, for the hall of fame: the difficulty chosen (1 to 6, or 0 for a game
    // kept before it was recorded), the years won, and the best year by place and then by
    // points (place 0 while no year has ended).
    float difficulty = 0;
    float championships = 0;
    float bestSeasonPlace = 0;
    float bestSeasonPoints = 0;
};

// The values a new game starts from, before the difficulty and the names are chosen.
GameState newGameState();

// What holds of every state any game can come to, whatever was typed: the first thing broken,
// described, or the empty text.
std::string brokenInvariant(const GameState& state);
