/*
 * Measures how much processor and wall time the game needs to swallow a long paste at different
 * waits. printPastes goes through a table of names and functions; pasteAt starts a new game for
 * each, lets the function type its way to the wait, then feeds in the text and watches the process
 * until it is idle. A wait that is not reached is reported and the next one tried.
 */
#include "Paste.h"

#include "StartupAndMemory.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// lineFull tells whether row 25 holds any text once the paste has been taken.
struct Paste {
    std::string wait;
    double cpuSeconds;
    double wallSeconds;
    bool lineFull;
};

// A paste of `bytes` of text at the wait that `reach` leads to; the processor time the program
// takes for it.
std::optional<Paste> pasteAt(const GameFolder& folder, const std::string& wait,
    const std::function<bool(PtySession&)>& reach, std::size_t bytes)
{
    auto game = folder.start();
    if (!reach(*game))
        return std::nullopt;
    // Lets the output of reaching the wait settle, so that its processor time falls before the
    // starting count.
    game->waitUntilQuiet(200ms);
    const long before = game->cpuTicks();
    const Clock::time_point start = Clock::now();
    std::string text;
    while (text.size() < bytes)
        text += "Rallia ajetaan taas ";
    // The phrase is 20 bytes long, so 50 bytes are three copies cut from 60. It is plain ASCII, so
    // a cut cannot split a character.
    text.resize(bytes);
    std::size_t sent = 0;
    while (sent < text.size() && Clock::now() - start < 600s) {
        // typeSome may take only part of the text; the next round goes on from what was sent. The
        // condition below is never met, so that call serves as a short pause.
        sent += game->typeSome(std::string_view(text).substr(sent));
        game->waitFor([] { return false; }, 1ms);
    }
    // Keys thrown away make no output, so the paste is taken when the processor time stops.
    long ticks = game->cpuTicks();
    Clock::time_point lastBusy = Clock::now();
    while (Clock::now() - lastBusy < 300ms && Clock::now() - start < 600s) {
        game->waitFor([] { return false; }, 20ms);
        if (const long now = game->cpuTicks(); now != ticks) {
            ticks = now;
            lastBusy = Clock::now();
        }
    }
    // Time is counted to the last change in ticks, which leaves out the 300 ms of idling: if the
    // ticks last moved at 2.0 s, the loop ends at about 2.3 s and wall is 2.0.
    const double wall = std::chrono::duration<double>(lastBusy - start).count();
    ticks -= before;
    // Ticks become seconds through the system's tick rate: at 100 a second, 150 ticks are 1.50 s.
    return Paste { wait, static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK)),
        wall, !game->rowText(25).empty() };
}

bool toNamePrompt(PtySession& game)
{
    game.type(" ");
    return game.waitForText("Annappa nimi", 10s);
}

bool toTeamChoice(PtySession& game)
{
    game.type(" Penkkiurheilija\r");
    return game.waitForText("VALINTASI:", 10s);
}

bool toDifficulty(PtySession& game)
{
    game.type(" Penkkiurheilija\r2\r");
    return game.waitForText("RALLI SANOMAT", 10s) || game.waitForRow(15, "?", 10s);
}

bool toNewspaper(PtySession& game)
{
    game.type(" Penkkiurheilija\r2\r3\r");
    return game.waitForText("RALLI SANOMAT", 10s);
}

bool toMainMenuPrompt(PtySession& game)
{
    game.type(toMainMenu);
    return game.waitForRow(23, "Valintani :", 10s);
}

bool toSalesMenu(PtySession& game)
{
    // The comma operator types the choice first and then yields the result of the wait; && keeps
    // it from being typed unless the menu was reached.
    return toMainMenuPrompt(game) && (game.type("4\r"), game.waitForText("Mitäs teet", 10s));
}

bool toRallyMarket(PtySession& game)
{
    return toMainMenuPrompt(game) && (game.type("5\r"), game.waitForText("Toimintosi", 10s));
}

bool toTeamInfoKey(PtySession& game)
{
    // This screen is recognised by the menu's prompt having gone, not by a text of its own.
    return toMainMenuPrompt(game)
        && (game.type("1\r"), game.waitFor([&] { return game.findRow("Valintani :") == 0; }));
}

} // namespace

void printPastes(const GameFolder& folder, std::size_t pasteBytes)
{
    std::printf("\nA paste of %zu bytes of text (no Enter) at each kind of wait:\n", pasteBytes);
    std::printf("  %-32s %9s %9s %9s\n", "wait", "cpu s", "wall s", "line full");
    const std::vector<std::pair<std::string, std::function<bool(PtySession&)>>> waits {
        { "name prompt", toNamePrompt },
        { "team choice", toTeamChoice },
        { "difficulty", toDifficulty },
        { "newspaper key, then main menu", toNewspaper },
        { "main menu", toMainMenuPrompt },
        { "team info key, then main menu", toTeamInfoKey },
        { "sales menu", toSalesMenu },
        { "rally market", toRallyMarket },
    };
    for (const auto& [name, reach] : waits) {
        if (const std::optional<Paste> paste = pasteAt(folder, name, reach, pasteBytes))
            std::printf("  %-32s %9.2f %9.2f %9s\n", paste->wait.c_str(), paste->cpuSeconds,
                paste->wallSeconds, paste->lineFull ? "yes" : "no");
        else
            std::printf("  %-32s never reached\n", name.c_str());
    }
}
