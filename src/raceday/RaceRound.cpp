#include "raceday/RaceRound.h"

#include "console/NumberFormat.h"
#include "game/RivalTeams.h"
#include "i18n/Translate.h"

#include <array>
#include <cassert>
#include <span>

namespace {

constexpr std::array<RaceOutcome, 4> bandOne = { {
    { N_(" Hävittiin...."), false, -1, 1, -2 },
    { N_(" Eläköön !!! Voitimme ajot !"), true, 1, 3, 5 },
    { N_(" Hävisimme raa'asti...."), false, -2, 1, -4 },
    { N_(" Hävisimme täpärästi. Piru !"), false, -1, 1, -2 },
} };

constexpr std::array<RaceOutcome, 4> bandTwo = { {
    { N_(" Voitimme juuri ja juuri..."), true, 1, 2, 2 },
    { N_(" Hävisimme täpärästi. Saamari !"), false, -1, 1, -3 },
    { N_(" VOITTO KOTIIN !!!"), true, 2, 4, 7 },
    { N_(" Huh ! Voitimme !"), true, 1, 1, 2 },
} };

constexpr std::array<RaceOutcome, 5> bandThree = { {
    { N_(" VOITTO KOTIIN !!!"), true, 1, 2, 3 },
    { N_(" Voitimme jälleen!"), true, 1, 1, 5 },
    { N_(" Hävittiin. Buu !"), false, -2, 1, -3 },
    { N_(" Hävittiin rutkasti !!!"), false, -3, 1, -6 },
    { N_(" VOITTO !!! JEE !!!"), true, 2, 3, 10 },
} };

constexpr std::array<RaceOutcome, 4> bandFour = { {
    { N_(" Varma voitto selvisi jo alussa !"), true, 1, 3, 4 },
    { N_(" Ei voi olla totta ! Tappio !!!"), false, -2, 1, -7 },
    { N_(" Voitto !"), true, 1, 1, 2 },
    { N_(" Voittoputki päällä !"), true, 1, 1, 4 },
} };

constexpr std::array<RaceOutcome, 2> bandFive = { {
    { N_(" Pakollinen voitto !"), true, 2, 3, 10 },
    { N_(" Voitto !"), true, 1, 1, 2 },
} };

// Each band's outcomes, indexed by band - 1; the roll is drawn over the whole row.
constexpr std::array<std::span<const RaceOutcome>, 5> outcomes = {
    std::span<const RaceOutcome>(bandOne),
    std::span<const RaceOutcome>(bandTwo),
    std::span<const RaceOutcome>(bandThree),
    std::span<const RaceOutcome>(bandFour),
    std::span<const RaceOutcome>(bandFive),
};

// The opponent's gain by roll; only band 3 rolls a 4.
constexpr std::array<float, 5> opponentGain = { 0, 2, 3, 0, 2 };

} // namespace

int chanceBand(float winChance)
{
    if (winChance < 50)
        return 1;
    if (winChance < 300)
        return 2;
    if (winChance < 500)
        return 3;
    if (winChance < 1500)
        return 4;
    return 5;
}

int raceRollCount(int band)
{
    assert(band >= 1 && band <= 5);
    return static_cast<int>(outcomes[static_cast<std::size_t>(band - 1)].size());
}

const RaceOutcome& raceOutcome(int band, int raceRoll)
{
    assert(raceRoll >= 0 && raceRoll < raceRollCount(band));
    return outcomes[static_cast<std::size_t>(band - 1)][static_cast<std::size_t>(raceRoll)];
}

float opponentPoints(int raceRoll)
{
    assert(raceRoll >= 0 && raceRoll < static_cast<int>(opponentGain.size()));
    return opponentGain[static_cast<std::size_t>(raceRoll)];
}

Step raceRound(Console& console, GameState& state, Random& random)
{
    console.clear();
    // A refused round must not use up the day of its pass.
    if (state.drivers < 1) {
        console.setColour(Colour::LightCyan);
        console.printLine(tr(" Hey ! Miten voit ajaa ilman kuskia ???!!!"));
        console.pause(1);
        state.day -= 1;
        return Step::MainLoopPass;
    }
    if (state.cars < 1) {
        console.setColour(Colour::LightCyan);
        console.printLine(tr(" Kävellenkö meinasit kilpailla ? Osta auto, saamari !!!"));
        console.pause(1);
        state.day -= 1;
        return Step::MainLoopPass;
    }

    console.setColour(Colour::LightGreen);
    console.printLine("            ");
    state.races += 1;
    console.printLine(
        tr("        KILPAILU KIERROS NRO.{round}", { { "round", formatNumber(state.races) } }));

    const int opponent = static_cast<int>(state.nextOpponent);
    console.setColour(Colour::LightGrey);
    console.printLine();
    console.printLine(tr("  {team} vastaan: ", { { "team", state.teamName } }));
    console.setColour(Colour::Yellow);
    console.locate(5, 1);
    console.print("  ");
    console.printLine(trContext("team", rivalTeam(opponent).menuName));

    // The chance shown is the one the menu computed, before this round's growth.
    console.setColour(Colour::LightRed);
    console.printLine();
    console.printLine(tr("  PAINA. NÄET TULOKSET... (MAHIS VOITTOON{chance}%)",
        { { "chance", formatNumber(state.winChance) } }));
    console.waitKey();

    state.money += 5000;
    console.setColour(Colour::LightCyan);
    state.teamStrength += state.experience / 10;
    state.winChance = state.teamStrength + state.experience + 1;

    const int band = chanceBand(state.winChance);
    const int raceRoll = randomDraw(random, raceRollCount(band), 0);
    const RaceOutcome& outcome = raceOutcome(band, raceRoll);
    console.printLine(tr(outcome.message));
    state.points += outcome.points;
    state.experience += outcome.experience;
    state.enthusiasm += outcome.enthusiasm;
    if (outcome.win) {
        state.raceWins += 1;
        state.money += 10000;
    }

    state.rivalPoints[static_cast<std::size_t>(opponent)] += opponentPoints(raceRoll);
    return Step::RivalResults;
}
