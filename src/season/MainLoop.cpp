#include "season/MainLoop.h"

#include "console/NumberFormat.h"
#include "game/RivalTeams.h"
#include "i18n/Translate.h"

#include <string>
#include <string_view>

namespace {

// Compared strictly: a balance of exactly -500000 plays on.
constexpr float dismissalLimit = -500000;

void drawStatusHeader(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine("  ");
    console.printLine();
    console.setColour(Colour::Yellow);
    console.printLine(tr(" Rahaa jäljellä:{value}", { { "value", formatNumber(state.money) } }));
    console.printLine(tr(" Tallin nimi: {team}", { { "team", state.teamName } }));
    console.printLine(tr(" Sinun nimesi: {manager}", { { "manager", state.managerName } }));
    console.printLine(tr(" Päivä / Vuosi:   {day}/{year}",
        { { "day", formatNumber(state.day) }, { "year", formatNumber(state.year) } }));
}

void drawMenu(Console& console, const GameState& state)
{
    console.printLine(tr(" Kokemus:{value}", { { "value", formatNumber(state.experience) } }));
    console.printLine(tr(" Innostus:{value}", { { "value", formatNumber(state.enthusiasm) } }));
    console.printLine(tr(" Pisteet:{value}", { { "value", formatNumber(state.points) } }));
    console.printLine(
        tr(" Tallin voima:{value}", { { "value", formatNumber(state.teamStrength) } }));

    console.setColour(Colour::LightBlue);
    console.printLine();
    console.printLine(tr(" 1. TIETOJA TALLISTA"));
    console.printLine(tr(" 2. AJA SEURAAVAT AJOT"));
    console.printLine(tr(" 4. MYYNTI- JA EXTRAVALIKOT"));
    console.printLine(tr(" 5. RALLI PÖRSSI"));
    console.printLine(tr(" 6. HARJOITUTA AJAJIA"));
    console.printLine(tr(" 7. PISTETILASTOT"));
    console.setColour(Colour::Blue);
    console.printLine(tr(" Q. LOPETA PELAAMINEN"));
    console.setColour(Colour::White);
    console.printLine();
}

void drawOpponentPreview(Console& console, GameState& state, Random& random)
{
    console.setColour(Colour::LightRed);
    console.locate(3, 45);
    console.print(tr("VASTAKKAIN ENSI AJOISSA:"));
    // The race round meets the rival shown here, so the draw is kept in the state.
    state.nextOpponent = static_cast<float>(randomDraw(random, rivalCount, 0));
    console.locate(4, 40);
    console.setColour(Colour::Red);
    console.print(state.teamName);
    console.locate(5, 40);
    console.print(trContext("team", rivalTeam(static_cast<int>(state.nextOpponent)).menuName));
}

// The cheat words: typed at the menu, each adds its gift to one value and costs no day.
struct CheatWord {
    std::string_view word;
    float GameState::*value;
    float gift;
};
constexpr CheatWord cheatWords[] = {
    { "kala", &GameState::money, 100000 },
    { "tuuli", &GameState::points, 10 },
    { "sauna", &GameState::teamStrength, 100 },
    { "lumi", &GameState::experience, 100 },
};

// Answers that cost no day hand it back here, as the next pass takes one again.
Step sameDay(GameState& state)
{
    // From day 3 this leaves 2, and the next pass counts up to 3 again.
    state.day -= 1;
    return Step::MainLoopPass;
}

} // namespace

Step mainLoopPass(Console& console, GameState& state, Random& random)
{
    state.winChance = state.experience + state.teamStrength + 1;
    state.day += 1;
    if (state.money < dismissalLimit)
        return Step::Dismissal;

    drawStatusHeader(console, state);
    if (state.day > menuDaysPerWeek)
        return Step::WeeklyInvoice;

    drawMenu(console, state);
    drawOpponentPreview(console, state, random);
    console.locate(23, 1);
    console.setColour(Colour::Brown);
    const std::string menuInput = console.readLine(tr("Valintani : "));

    if (menuInput == "7")
        return Step::Standings;
    if (menuInput == "q")
        return Step::ExitScreen;
    if (menuInput == "6") {
        state.experience += 1;
        return Step::MainLoopPass;
    }
    if (menuInput.empty())
        return sameDay(state);
    if (menuInput == "4")
        return Step::SalesMenu;
    for (const CheatWord& cheat : cheatWords) {
        if (menuInput == cheat.word) {
            state.*cheat.value += cheat.gift;
            return sameDay(state);
        }
    }
    if (menuInput == "1")
        return Step::TeamInfo;
    if (menuInput == "5")
        return Step::RallyMarket;
    if (menuInput == "2")
        return Step::RaceRound;
    return Step::WaitKeyReturn;
}

Step waitKeyReturn(Console& console)
{
    console.waitKey();
    return Step::MainLoopPass;
}
