#include "management/SalesMenu.h"

#include "console/Console.h"
#include "game/GameState.h"
#include "support/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the menu sells and buys.
struct Holdings {
    float money = 0;
    float sabotageAgents = 0;
    float fanLetters = 0;
    float invoiceSlips = 0;
    float drivers = 0;
    float cars = 0;

    // Compares every amount, so a sale that also changes something it should leave alone fails the
    // test.
    bool operator==(const Holdings&) const = default;
};

// Lets a failed comparison and the case traces print the amounts by name.
std::ostream& operator<<(std::ostream& out, const Holdings& h)
{
    return out << "money " << h.money << ", agents " << h.sabotageAgents << ", fan letters "
               << h.fanLetters << ", slips " << h.invoiceSlips << ", drivers " << h.drivers
               << ", cars " << h.cars;
}

Holdings holdingsOf(const GameState& state)
{
    // Filled by position, and all the fields are floats, so this order must follow the
    // declaration. Two swapped values would still compile.
    return { state.money, state.sabotageAgents, state.fanLetters, state.invoiceSlips, state.drivers,
        state.cars };
}

// Sets these six amounts and leaves the rest of the state as it was.
void give(GameState& state, const Holdings& h)
{
    state.money = h.money;
    state.sabotageAgents = h.sabotageAgents;
    state.fanLetters = h.fanLetters;
    state.invoiceSlips = h.invoiceSlips;
    state.drivers = h.drivers;
    state.cars = h.cars;
}

} // namespace

TEST(SalesMenu, MenuScreen)
{
    HeadlessBackend backend;
    Console console { backend };
    // A new team has one driver and one car but no letters or slips, which is why entries 2 and 3
    // read as empty in the rows below.
    GameState state = newGameState();
    state.money = 98765;
    backend.typeLine("");
    EXPECT_EQ(salesMenu(console, state), Step::MainLoopPass);

    const std::vector<std::string_view> expected = {
        "       MYYNTI- JA EXTRAKIKKA VALIKKO",
        "",
        "",
        " Tässä valikossa voit myydä ja hankkia extrajuttuja.",
        "",
        "",
        " 1. PALKKAA SABOTOINTIAGENTIT (10000mk)",
        " 2. EI FANIKIRJEITÄ",
        " 3. EI LASKULAPPUJA",
        " 4. MYY YKSI KUSKISI",
        " 5. MYY YKSI AUTOSI",
        "",
        "",
        " RETURN. PALAA PÄÄVALIKKOON",
        "",
        " Rahaa jäljellä: 98765",
        " Mitäs teet?",
    };
    const Screen& screen = backend.screen();
    for (int row = 1; row <= screenRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(
            screen.rowText(row), row <= static_cast<int>(expected.size()) ? expected[row - 1] : "");
    }
    // Read cell by cell because rowText drops the space after the prompt.
    EXPECT_EQ(screen.text(17, 1, 13), " Mitäs teet? ");
    EXPECT_EQ(screen.cell(1, 8).foreground, Colour::LightGreen);
    EXPECT_EQ(screen.cell(4, 2).foreground, Colour::Yellow);
    for (int row = 7; row <= 11; ++row)
        EXPECT_EQ(screen.cell(row, 2).foreground, Colour::LightMagenta) << "row " << row;
    EXPECT_EQ(screen.cell(14, 2).foreground, Colour::Magenta);
    EXPECT_EQ(screen.cell(16, 2).foreground, Colour::White);
    // The first digit of the balance, which shares the colour of its label.
    EXPECT_EQ(screen.cell(16, 18).foreground, Colour::White);
    EXPECT_EQ(screen.cell(17, 2).foreground, Colour::White);
}

TEST(SalesMenu, EntriesFollowTheState)
{
    struct Case {
        Holdings holdings;
        std::vector<std::string_view> rows7To11;
    };
    // None of each against one of each, since a single item is enough to open an entry. The agents
    // are offered even with no money, as the menu does not hide what the balance cannot cover.
    const Case cases[] = {
        { { 0, 0, 0, 0, 0, 0 },
            { " 1. PALKKAA SABOTOINTIAGENTIT (10000mk)", " 2. EI FANIKIRJEITÄ",
                " 3. EI LASKULAPPUJA", " 4. EI KUSKEJA", " 5. EI AUTOJA" } },
        { { 0, 1, 1, 1, 1, 1 },
            { " 1.   ---- PALKATTU ----", " 2. MYY KAIKKI FANIKIRJEET", " 3. MYY KAIKKI LASKULAPUT",
                " 4. MYY YKSI KUSKISI", " 5. MYY YKSI AUTOSI" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.holdings));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        give(state, c.holdings);
        backend.typeLine("");
        salesMenu(console, state);
        for (int row = 7; row <= 11; ++row)
            EXPECT_EQ(backend.screen().rowText(row), c.rows7To11[row - 7]) << "row " << row;
    }
}

TEST(SalesMenu, ActionsAtTheMomentOfTheAnswer)
{
    struct Case {
        std::string_view answer;
        Holdings before;
        Holdings after;
    };
    // A letter brings 2 marks and a slip 1, and all of them go at once: 7 letters raise 100 to
    // 114. A driver brings 500 and a car 250000, one for each answer. The agents cost 10000 and
    // are hired once, so a team that has them keeps its 50000. Answers must match exactly, so 12
    // and a 4 behind a space do nothing.
    const Case cases[] = {
        { "1", { 10000, 0, 3, 3, 3, 3 }, { 0, 1, 3, 3, 3, 3 } },
        { "1", { 9999, 0, 3, 3, 3, 3 }, { 9999, 0, 3, 3, 3, 3 } },
        { "1", { 50000, 1, 3, 3, 3, 3 }, { 50000, 1, 3, 3, 3, 3 } },
        { "2", { 100, 0, 7, 3, 3, 3 }, { 114, 0, 0, 3, 3, 3 } },
        { "2", { -100, 0, 7, 3, 3, 3 }, { -86, 0, 0, 3, 3, 3 } },
        { "2", { 100, 0, 0, 3, 3, 3 }, { 100, 0, 0, 3, 3, 3 } },
        { "3", { 100, 0, 3, 5, 3, 3 }, { 105, 0, 3, 0, 3, 3 } },
        { "3", { 100, 0, 3, 0, 3, 3 }, { 100, 0, 3, 0, 3, 3 } },
        { "4", { 100, 0, 3, 3, 3, 3 }, { 600, 0, 3, 3, 2, 3 } },
        { "4", { 100, 0, 3, 3, 1, 3 }, { 600, 0, 3, 3, 0, 3 } },
        { "4", { 100, 0, 3, 3, 0, 3 }, { 100, 0, 3, 3, 0, 3 } },
        { "5", { 100, 0, 3, 3, 3, 3 }, { 250100, 0, 3, 3, 3, 2 } },
        { "5", { 100, 0, 3, 3, 3, 1 }, { 250100, 0, 3, 3, 3, 0 } },
        { "5", { 100, 0, 3, 3, 3, 0 }, { 100, 0, 3, 3, 3, 0 } },
        { "6", { 100000, 0, 3, 3, 3, 3 }, { 100000, 0, 3, 3, 3, 3 } },
        { "12", { 100000, 0, 3, 3, 3, 3 }, { 100000, 0, 3, 3, 3, 3 } },
        { " 4", { 100000, 0, 3, 3, 3, 3 }, { 100000, 0, 3, 3, 3, 3 } },
        { "x", { 100000, 0, 3, 3, 3, 3 }, { 100000, 0, 3, 3, 3, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " with " + ::testing::PrintToString(c.before));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        give(state, c.before);
        state.day = 2;
        backend.typeLine(c.answer);

        // A step the menu must not return here, so the check below depends on the call.
        Step next = Step::Quit;
        ASSERT_NO_THROW(next = salesMenu(console, state));
        EXPECT_EQ(next, Step::SalesMenu);
        EXPECT_EQ(holdingsOf(state), c.after);
        // Selling touches nothing else, and nothing is said.
        EXPECT_EQ(state.experience, 10);
        EXPECT_EQ(state.enthusiasm, 10);
        EXPECT_EQ(state.teamStrength, 10);
        EXPECT_EQ(state.day, 2);
        // The row under the prompt, where a message would show. It stays empty, so no key is
        // queued.
        EXPECT_EQ(console.screen().rowText(18), "");
    }
}

TEST(SalesMenu, AgentsOnceThenTheLastDriverAndCar)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.money = 10000;
    // The first 1 spends the whole 10000 and the second finds the agents already hired. The first
    // 4 and 5 bring 500 and 250000, and their repeats have nothing left to sell, which leaves
    // 250500.
    for (std::string_view answer : { "1", "1", "4", "5", "4", "5", "" })
        backend.typeLine(answer);
    // Six answers and the empty one make seven draws, the last of which ends the loop and is
    // counted by this 1.
    int draws = 1;
    while (salesMenu(console, state) == Step::SalesMenu)
        ++draws;
    EXPECT_EQ(draws, 7);
    EXPECT_EQ(state.sabotageAgents, 1);
    EXPECT_EQ(state.drivers, 0);
    EXPECT_EQ(state.cars, 0);
    EXPECT_EQ(state.money, 250500);
    const Screen& screen = backend.screen();
    EXPECT_EQ(screen.rowText(7), " 1.   ---- PALKATTU ----");
    EXPECT_EQ(screen.rowText(10), " 4. EI KUSKEJA");
    EXPECT_EQ(screen.rowText(11), " 5. EI AUTOJA");
    EXPECT_EQ(screen.rowText(16), " Rahaa jäljellä: 250500");
}

TEST(SalesMenu, LeavingAtOnceLeavesTheDayToTheMainLoop)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.day = 5;
    // Something to sell, to show that leaving does not sell it.
    state.fanLetters = 4;
    backend.typeLine("");
    EXPECT_EQ(salesMenu(console, state), Step::MainLoopPass);
    EXPECT_EQ(state.day, 5);
    // The other amounts are those of a new game. The parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(holdingsOf(state), (Holdings { 1000000, 0, 4, 0, 1, 1 }));
}
