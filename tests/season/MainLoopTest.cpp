#include "season/MainLoop.h"

#include "base/Utf8.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

GameState playedState()
{
    GameState state = newGameState();
    state.teamName = "Korvalan Talli Oy";
    state.managerName = "Testaaja";
    state.day = 2;
    return state;
}

// GoogleTest builds a new fixture for each test, so keys, draws and state do not carry over. The
// backend must be declared before the console, which is constructed on it.
struct MainLoopTest : ::testing::Test {
    HeadlessBackend backend;
    Console console { backend };
    GameState state = playedState();
    ScriptedRandom random;
};

} // namespace

TEST_F(MainLoopTest, AnswersAndTheirDays)
{
    struct Case {
        std::string answer;
        Step next;
        float day; // after the pass, from day 2
        float money = 1000000;
        float points = 0;
        float teamStrength = 10;
        float experience = 10;
    };
    // Answers match exactly: "q" leaves the game, while "Q", "KALA" and " 6" fall through to the
    // key wait, as does "3", which the menu does not list. Enter and the four lower-case words
    // leave the day at 2. The words add 100000 money, 10 points, 100 strength or 100 experience,
    // whereas training with "6" adds 1 experience and uses up the day.
    const Case cases[] = {
        { "7", Step::Standings, 3 },
        { "q", Step::ExitScreen, 3 },
        { "6", Step::MainLoopPass, 3, 1000000, 0, 10, 11 },
        { "", Step::MainLoopPass, 2 },
        { "4", Step::SalesMenu, 3 },
        { "kala", Step::MainLoopPass, 2, 1100000 },
        { "tuuli", Step::MainLoopPass, 2, 1000000, 10 },
        { "sauna", Step::MainLoopPass, 2, 1000000, 0, 110 },
        { "lumi", Step::MainLoopPass, 2, 1000000, 0, 10, 110 },
        { "1", Step::TeamInfo, 3 },
        { "5", Step::RallyMarket, 3 },
        { "2", Step::RaceRound, 3 },
        { "3", Step::WaitKeyReturn, 3 },
        { "Q", Step::WaitKeyReturn, 3 },
        { "KALA", Step::WaitKeyReturn, 3 },
        { "Tuuli", Step::WaitKeyReturn, 3 },
        { " 6", Step::WaitKeyReturn, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        GameState answered = playedState();
        ScriptedRandom draws { 0 };
        backend.typeLine(c.answer);
        EXPECT_EQ(mainLoopPass(console, answered, draws), c.next);
        EXPECT_EQ(answered.day, c.day);
        EXPECT_EQ(answered.money, c.money);
        EXPECT_EQ(answered.points, c.points);
        EXPECT_EQ(answered.teamStrength, c.teamStrength);
        EXPECT_EQ(answered.experience, c.experience);
        EXPECT_EQ(backend.keysLeft(), 0u);
    }
}

TEST_F(MainLoopTest, StatusHeaderMenuAndPreview)
{
    state.experience = 15;
    state.teamStrength = 11.5f;
    state.points = -3;
    // The preview asks for a draw out of 21, so 20 is the highest index and must give the last
    // opponent name.
    random = ScriptedRandom { 20 };
    backend.typeLine("");
    mainLoopPass(console, state, random);
    // 15 experience + 11.5 strength + 1 gives 27.5; the -3 points do not lower it.
    EXPECT_EQ(state.winChance, 27.5f);
    EXPECT_EQ(state.nextOpponent, 20);
    EXPECT_EQ(random.counts(), std::vector<int> { 21 });

    struct Case {
        int row;
        int column;
        std::string text;
        Colour colour;
    };
    // The day reads 3 although the state ends the pass on day 2: the header is drawn after the day
    // is counted and before Enter takes it back. A minus sign stands where a positive number has
    // its leading space, as in "Pisteet:-3".
    const Case cases[] = {
        { 1, 1, "  ", Colour::LightGreen },
        { 3, 1, " Rahaa jäljellä: 1000000 ", Colour::Yellow },
        { 4, 1, " Tallin nimi: Korvalan Talli Oy", Colour::Yellow },
        { 5, 1, " Sinun nimesi: Testaaja", Colour::Yellow },
        { 6, 1, " Päivä / Vuosi:    3 / 1998 ", Colour::Yellow },
        { 7, 1, " Kokemus: 15 ", Colour::Yellow },
        { 8, 1, " Innostus: 10 ", Colour::Yellow },
        { 9, 1, " Pisteet:-3 ", Colour::Yellow },
        { 10, 1, " Tallin voima: 11.5 ", Colour::Yellow },
        { 12, 1, " 1. TIETOJA TALLISTA", Colour::LightBlue },
        { 13, 1, " 2. AJA SEURAAVAT AJOT", Colour::LightBlue },
        { 14, 1, " 4. MYYNTI- JA EXTRAVALIKOT", Colour::LightBlue },
        { 15, 1, " 5. RALLI PÖRSSI", Colour::LightBlue },
        { 16, 1, " 6. HARJOITUTA AJAJIA", Colour::LightBlue },
        { 17, 1, " 7. PISTETILASTOT", Colour::LightBlue },
        { 18, 1, " Q. LOPETA PELAAMINEN", Colour::Blue },
        { 3, 45, "VASTAKKAIN ENSI AJOISSA:", Colour::LightRed },
        { 4, 40, "Korvalan Talli Oy", Colour::Red },
        { 5, 40, "The Shitheads", Colour::Red },
        { 23, 1, "Valintani : ", Colour::Brown },
    };
    const Screen& screen = backend.screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The width is counted in characters because the umlauts take two bytes each. Using text()
        // keeps the trailing blanks, which rowText() drops.
        EXPECT_EQ(screen.text(c.row, c.column, static_cast<int>(characterCount(c.text))), c.text);
        // Most of these texts start with a space, so the colour is checked one column in, on a
        // visible letter.
        EXPECT_EQ(screen.cell(c.row, c.column + 1).foreground, c.colour);
    }
    for (int row : { 2, 11, 19, 20, 21, 22 })
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
}

TEST_F(MainLoopTest, EnterAloneKeepsTheDayButDrawsANewOpponent)
{
    random = ScriptedRandom { 3, 7 };
    backend.typeLine("");
    backend.typeLine("");
    mainLoopPass(console, state, random);
    EXPECT_EQ(state.nextOpponent, 3);
    mainLoopPass(console, state, random);
    EXPECT_EQ(state.nextOpponent, 7);
    // The fourteenth character must be blank, so nothing of an earlier, longer name may remain
    // after this one.
    EXPECT_EQ(backend.screen().text(5, 40, 14), "Power turbins ");
    EXPECT_EQ(state.day, 2);
}

TEST_F(MainLoopTest, DismissalOnlyBelowTheLimit)
{
    struct Case {
        float money;
        Step next;
    };
    // The limit itself is still allowed: -500000 plays on and -500001 is dismissed. Both values
    // are exact in a float, so one mark is enough to tell them apart.
    const Case cases[] = { { -500000, Step::MainLoopPass }, { -500001, Step::Dismissal } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        HeadlessBackend headless;
        Console screenConsole { headless };
        GameState poor = playedState();
        poor.money = c.money;
        ScriptedRandom draws;
        if (c.next == Step::MainLoopPass) {
            draws.add({ 0 });
            headless.typeLine("");
        }
        screenConsole.print("before");
        EXPECT_EQ(mainLoopPass(screenConsole, poor, draws), c.next);
        // The chance is worked out before the money is checked, so it is set on the dismissed pass
        // too: 10 + 10 + 1.
        EXPECT_EQ(poor.winChance, 21);
        if (c.next == Step::Dismissal) {
            // Nothing of the pass is drawn, but its day is counted for the notice.
            EXPECT_EQ(screenConsole.screen().rowText(1), "before");
            EXPECT_EQ(poor.day, 3);
        } else {
            EXPECT_EQ(headless.screen().text(3, 1, 24), " Rahaa jäljellä:-500000 ");
        }
    }
}

TEST_F(MainLoopTest, SixTrainingDaysThenTheInvoiceOnTheSeventhPass)
{
    state.day = 0;
    for (int pass = 1; pass <= 6; ++pass) {
        SCOPED_TRACE(pass);
        random.add({ 0 });
        backend.typeLine("6");
        EXPECT_EQ(mainLoopPass(console, state, random), Step::MainLoopPass);
        EXPECT_EQ(state.day, pass);
    }
    // No key or draw is queued for this pass: day 6 becomes 7 and the pass returns before the
    // preview and the prompt.
    EXPECT_EQ(mainLoopPass(console, state, random), Step::WeeklyInvoice);
    EXPECT_EQ(state.day, 7);
    EXPECT_EQ(state.experience, 16);
    EXPECT_EQ(random.counts().size(), 6u); // no preview on the invoice's pass

    // The status header is drawn, and nothing of the menu below it.
    const Screen& screen = console.screen();
    EXPECT_EQ(screen.rowText(6), " Päivä / Vuosi:    7 / 1998");
    // On this pass the header stops at the date, so even the experience, enthusiasm, points and
    // strength rows stay empty.
    for (int row = 7; row <= screenRows; ++row)
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
    EXPECT_EQ(screen.text(3, 45, 10), std::string(10, ' '));
}

TEST_F(MainLoopTest, WaitKeyReturnWaitsAndDrawsNothing)
{
    console.print("menu");
    backend.pressKeys("x");
    const Screen before = console.screen();
    EXPECT_EQ(waitKeyReturn(console), Step::MainLoopPass);
    EXPECT_EQ(console.screen(), before);
    EXPECT_EQ(backend.keysLeft(), 0u);
    EXPECT_THROW(waitKeyReturn(console), InputClosed); // it really waits for the key
}
