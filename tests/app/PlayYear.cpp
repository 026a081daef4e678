// Plays one whole year headless: a new game, then training answers through 48 weekly invoices
// and the year end, until the next year's first menu. Run under valgrind by CTest, where any
// memory error or leak fails it.

#include "app/StepLoop.h"
#include "support/HeadlessBackend.h"

#include <cstdio>

int main()
{
    HeadlessBackend backend;
    backend.pressKeys(" "); // the credits
    backend.typeLine("Valgrind");
    backend.typeLine("1"); // the team
    backend.typeLine("3"); // the difficulty
    backend.pressKeys(" "); // the newspaper
    bool yearOver = false;
    long keys = 0;
    // Every menu answer is "6", training; each key wait on the way takes one key of them.
    backend.setKeySource([&]() -> std::optional<Key> {
        if (yearOver || keys > 100000)
            return std::nullopt;
        return keys++ % 2 == 0 ? Key::text(U'6') : Key::enter();
    });

    Console console { backend };
    GameState state;
    ClockRandom random { 1998 };
    int invoices = 0;
    int yearEnds = 0;
    long steps = 0;
    struct Stalled { };
    try {
        runGame(console, state, random, Step::NewGame, [&](Step ran, Step) {
            invoices += ran == Step::WeeklyInvoice;
            yearEnds += ran == Step::YearEnd;
            yearOver = yearEnds > 0;
            // A year takes some seven hundred steps; many more is a game that reads no keys.
            if (++steps > 100000)
                throw Stalled {};
        });
    } catch (const InputClosed&) {
    } catch (const Stalled&) {
        std::puts("the game stalled");
    }
    std::printf("%d invoices, %d year ends, year %g, %ld keys\n", invoices, yearEnds,
        static_cast<double>(state.year), keys);
    const bool played
        = invoices == 48 && yearEnds == 1 && state.year == 1999 && state.invoicesReceived == 0;
    return played ? 0 : 1;
}
