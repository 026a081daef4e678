#include "raceday/RaceRound.h"

#include "raceday/StateDifference.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace {

GameState firstGameState()
{
    GameState state = newGameState();
    state.teamName = "Ltalli";
    // What the main loop computes at the start of the pass, as on the first day of a game.
    state.day = 1;
    state.winChance = state.experience + state.teamStrength + 1;
    return state;
}

} // namespace

TEST(ChanceBand, Boundaries)
{
    struct Case {
        float winChance;
        int band;
    };
    const Case cases[] = {
        { 1.0f, 1 },
        { 49.5f, 1 },
        { 49.99f, 1 },
        { 50.0f, 2 },
        { 299.5f, 2 },
        { 299.9f, 2 },
        { 300.0f, 3 },
        { 499.9f, 3 },
        { 500.0f, 4 },
        { 1499.9f, 4 },
        { 1500.0f, 5 },
        { 1.0e7f, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winChance);
        EXPECT_EQ(chanceBand(c.winChance), c.band);
    }
}

TEST(RaceRound, OutcomeOfEveryBandAndRoll)
{
    struct Case {
        float teamStrength; // with no experience, the win chance is this plus 1
        int rollCount;
        int roll;
        const char* message;
        bool win;
        float points;
        float experience;
        float enthusiasm;
        float opponentGain;
    };
    const Case cases[] = {
        { 20, 4, 0, " Hävittiin....", false, -1, 1, -2, 0 },
        { 20, 4, 1, " Eläköön !!! Voitimme ajot !", true, 1, 3, 5, 2 },
        { 20, 4, 2, " Hävisimme raa'asti....", false, -2, 1, -4, 3 },
        { 48.5f, 4, 3, " Hävisimme täpärästi. Piru !", false, -1, 1, -2, 0 },
        { 49, 4, 0, " Voitimme juuri ja juuri...", true, 1, 2, 2, 0 },
        { 49, 4, 1, " Hävisimme täpärästi. Saamari !", false, -1, 1, -3, 2 },
        { 120, 4, 2, " VOITTO KOTIIN !!!", true, 2, 4, 7, 3 },
        { 298, 4, 3, " Huh ! Voitimme !", true, 1, 1, 2, 0 },
        { 299, 5, 0, " VOITTO KOTIIN !!!", true, 1, 2, 3, 0 },
        { 299, 5, 1, " Voitimme jälleen!", true, 1, 1, 5, 2 },
        { 400, 5, 2, " Hävittiin. Buu !", false, -2, 1, -3, 3 },
        { 400, 5, 3, " Hävittiin rutkasti !!!", false, -3, 1, -6, 0 },
        { 498, 5, 4, " VOITTO !!! JEE !!!", true, 2, 3, 10, 2 },
        { 499, 4, 0, " Varma voitto selvisi jo alussa !", true, 1, 3, 4, 0 },
        { 499, 4, 1, " Ei voi olla totta ! Tappio !!!", false, -2, 1, -7, 2 },
        { 1000, 4, 2, " Voitto !", true, 1, 1, 2, 3 },
        { 1498, 4, 3, " Voittoputki päällä !", true, 1, 1, 4, 0 },
        { 1499, 2, 0, " Pakollinen voitto !", true, 2, 3, 10, 0 },
        { 90000, 2, 1, " Voitto !", true, 1, 1, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " at strength " + std::to_string(c.teamStrength));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = firstGameState();
        state.experience = 0;
        state.teamStrength = c.teamStrength;
        state.nextOpponent = 12;
        for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
            state.rivalPoints[i] = static_cast<float>(i);
        GameState expected = state;
        backend.pressKeys(" ");
        ScriptedRandom random { c.roll };

        EXPECT_EQ(raceRound(console, state, random), Step::RivalResults);

        EXPECT_EQ(random.counts(), std::vector<int> { c.rollCount });
        EXPECT_EQ(console.screen().rowText(8), c.message);
        expected.races += 1;
        expected.winChance = c.teamStrength + 1;
        expected.money += c.win ? 15000 : 5000;
        expected.raceWins += c.win ? 1 : 0;
        expected.points += c.points;
        expected.experience += c.experience;
        expected.enthusiasm += c.enthusiasm;
        expected.rivalPoints[12] += c.opponentGain;
        EXPECT_EQ(differingFields(state, expected), NoFields {});
    }
}

TEST(RaceRound, FirstRaceOfANewGame)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = firstGameState();
    state.nextOpponent = 3;
    backend.pressKeys(" ");
    ScriptedRandom random { 1 };

    EXPECT_EQ(raceRound(console, state, random), Step::RivalResults);

    // Before the key, the prompt stands with the chance the menu computed, and no result yet.
    EXPECT_EQ(backend.screen().rowText(7), "  PAINA. NÄET TULOKSET... (MAHIS VOITTOON 21 %)");
    EXPECT_EQ(backend.screen().rowText(8), "");
    EXPECT_EQ(backend.keysLeft(), 0u);

    const Screen& screen = console.screen();
    EXPECT_EQ(screen.text(1, 1, 12), "            ");
    EXPECT_EQ(screen.cell(1, 12).foreground, Colour::LightGreen);
    EXPECT_EQ(screen.rowText(2), "        KILPAILU KIERROS NRO. 1");
    EXPECT_EQ(screen.cell(2, 9).foreground, Colour::LightGreen);
    EXPECT_EQ(screen.rowText(3), "");
    EXPECT_EQ(screen.rowText(4), "  Ltalli vastaan:");
    EXPECT_EQ(screen.text(4, 1, 18), "  Ltalli vastaan: ");
    EXPECT_EQ(screen.cell(4, 3).foreground, Colour::LightGrey);
    EXPECT_EQ(screen.rowText(5), "  Lättäsen veljesten talli");
    EXPECT_EQ(screen.cell(5, 3).foreground, Colour::Yellow);
    EXPECT_EQ(screen.rowText(6), "");
    EXPECT_EQ(screen.cell(7, 3).foreground, Colour::LightRed);
    EXPECT_EQ(screen.rowText(8), " Eläköön !!! Voitimme ajot !");
    EXPECT_EQ(screen.cell(8, 2).foreground, Colour::LightCyan);
    EXPECT_EQ(screen.rowText(9), "");

    // The rival results go on below the result, in its colour.
    EXPECT_EQ(console.foreground(), Colour::LightCyan);
    EXPECT_EQ(screen.cursorRow, 9);
    EXPECT_EQ(screen.cursorColumn, 1);

    EXPECT_EQ(random.counts(), std::vector<int> { 4 });
    EXPECT_EQ(state.teamStrength, 11.0f);
    EXPECT_EQ(state.winChance, 22.0f);
    EXPECT_EQ(state.races, 1.0f);
    EXPECT_EQ(state.day, 1.0f);
    EXPECT_EQ(state.money, 1015000.0f);
    EXPECT_EQ(state.rivalPoints[3], 2.0f);
}

TEST(RaceRound, GrowsStrengthByATenthOfTheExperience)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = firstGameState();
    state.experience = 15;
    state.races = 41;
    backend.pressKeys(" ");
    ScriptedRandom random { 0 };

    raceRound(console, state, random);

    EXPECT_EQ(state.teamStrength, 11.5f);
    EXPECT_EQ(state.winChance, 27.5f);
    // The round number goes on from where it stood.
    EXPECT_EQ(console.screen().rowText(2), "        KILPAILU KIERROS NRO. 42");
}

TEST(RaceRound, RefusesWithoutADriverOrACar)
{
    struct Case {
        float drivers;
        float cars;
        const char* message;
    };
    const char* noDriver = " Hey ! Miten voit ajaa ilman kuskia ???!!!";
    const char* noCar = " Kävellenkö meinasit kilpailla ? Osta auto, saamari !!!";
    const Case cases[] = {
        { 0, 1, noDriver },
        { 0, 0, noDriver },
        { -1, 3, noDriver },
        { 1, 0, noCar },
        { 4, -1, noCar },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drivers) + " drivers, " + std::to_string(c.cars) + " cars");
        HeadlessBackend backend;
        Console console { backend };
        GameState state = firstGameState();
        state.day = 3;
        state.drivers = c.drivers;
        state.cars = c.cars;
        GameState expected = state;
        expected.day = 2;
        backend.pressKeys("x");
        ScriptedRandom random;

        EXPECT_EQ(raceRound(console, state, random), Step::MainLoopPass);

        EXPECT_EQ(differingFields(state, expected), NoFields {});
        EXPECT_EQ(backend.screen().rowText(1), c.message);
        EXPECT_EQ(backend.screen().cell(1, 2).foreground, Colour::LightCyan);
        EXPECT_EQ(backend.screen().rowText(2), "");
        EXPECT_TRUE(random.counts().empty());
        // The pause is ended by the key, which stays for the next read.
        EXPECT_EQ(backend.keysLeft(), 1u);
    }
}

TEST(RaceRound, RefusalPausesOneSecond)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = firstGameState();
    state.drivers = 0;
    ScriptedRandom random;
    raceRound(console, state, random);
    EXPECT_EQ(backend.pausedFor(), std::chrono::seconds(1));
}
