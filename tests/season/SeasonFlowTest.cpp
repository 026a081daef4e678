#include "app/StepLoop.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// A whole first year of nothing but training, played through the step loop from the start.
TEST(SeasonFlow, AYearOfTrainingEndsInTheChampionshipAndANewYear)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state;
    ScriptedRandom random { 0, 0 }; // the name prompt's place

    backend.pressKeys(" ");
    backend.typeLine("Testaaja");
    backend.typeLine("2");
    backend.typeLine("7"); // asked again
    backend.typeLine("2"); // 5 000 000 marks and 8 points: enough to be champion
    backend.pressKeys(" ");
    for (int week = 0; week < 48; ++week) {
        for (int day = 0; day < 6; ++day) {
            backend.typeLine("6");
            // One draw for each menu pass, for its opponent preview.
            random.add({ 0 });
        }
        // The seventh pass of the week reads no key and draws nothing; this key and the three
        // draws belong to the invoice after it.
        backend.pressKeys(" ");
        random.add({ 0, 0, 0 });
    }
    // Past the four year-end screens; the next menu answer is then read as typed.
    backend.pressKeys("     ");
    random.add({ 0 });
    backend.typeLine("q");
    random.add({ 0 });

    std::map<Step, int> ran;
    bool checkedFirstDay = false;
    bool checkedYearEnd = false;
    runGame(console, state, random, Step::NewGame, [&](Step step, Step next) {
        ++ran[step];
        if (step == Step::MainLoopPass && !checkedFirstDay) {
            EXPECT_EQ(state.day, 1);
            checkedFirstDay = true;
        }
        // The callback runs before the year-end step does, so the year is still 1998 and the
        // year's totals are not yet reset.
        if (next == Step::YearEnd) {
            EXPECT_EQ(step, Step::WeeklyInvoice);
            EXPECT_EQ(state.invoicesReceived, 48);
            EXPECT_EQ(state.experience, 70 + 48 * 6);
            // Each invoice costs 6002 with zero draws, so 48 of them take 288096 and leave
            // 4711904, which a float holds exactly.
            EXPECT_EQ(state.money, 5000000 - 48 * 6002);
            EXPECT_EQ(state.year, 1998);
            checkedYearEnd = true;
        }
    });
    // Without these flags the checks inside the callback could be skipped unnoticed.
    EXPECT_TRUE(checkedFirstDay);
    EXPECT_TRUE(checkedYearEnd);

    EXPECT_EQ(ran[Step::NewGame], 1);
    EXPECT_EQ(ran[Step::NewManager], 1);
    // Six training passes and one that leads to the invoice make 7 a week, 336 in the year; the
    // last one reads "q" in the new year.
    EXPECT_EQ(ran[Step::MainLoopPass], 48 * 7 + 1);
    EXPECT_EQ(ran[Step::WeeklyInvoice], 48);
    EXPECT_EQ(ran[Step::YearEnd], 1);
    EXPECT_EQ(ran[Step::ExitScreen], 1);
    // Indexing the map above adds a missing step, so the six are present by now and a size of 6
    // means no other step ran.
    EXPECT_EQ(ran.size(), 6u);
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(backend.keysLeft(), 0u);

    EXPECT_EQ(state.year, 1999);
    EXPECT_EQ(state.money, 5000000 - 48 * 6002 + 3000000);
    EXPECT_EQ(state.points, 0);
    EXPECT_EQ(state.experience, 5);
    EXPECT_EQ(state.teamStrength, 5.5f);
    EXPECT_EQ(state.enthusiasm, 2);
    EXPECT_EQ(state.invoicesReceived, 0);
    // The slips carry over into the new year, unlike the count of invoices received.
    EXPECT_EQ(state.invoiceSlips, 48);
    EXPECT_EQ(state.day, 1);
    EXPECT_EQ(state.teamName, "Korvalan Talli Oy");
    EXPECT_EQ(state.managerName, "Testaaja");
    EXPECT_EQ(backend.pictures().size(), 4u); // three pictures at the start, one at the end
}

TEST(SeasonFlow, AnInvoiceIntoDebtDismissesAtTheNextPass)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.managerName = "Testaaja";
    state.teamName = "Talli Cool";
    state.day = 6;
    state.money = -499000;
    ScriptedRandom random { 0, 0, 0 }; // the invoice's draws; the dismissal's pass draws none
    backend.pressKeys("  ");

    std::vector<Step> steps;
    std::string noticeDate;
    runGame(console, state, random, Step::MainLoopPass, [&](Step step, Step) {
        steps.push_back(step);
        if (step == Step::Dismissal)
            noticeDate = backend.screen().text(3, 1, 22);
    });
    EXPECT_EQ(steps,
        (std::vector<Step> { Step::MainLoopPass, Step::WeeklyInvoice, Step::MainLoopPass,
            Step::Dismissal, Step::ExitScreen }));
    EXPECT_EQ(state.money, -505002);
    EXPECT_EQ(noticeDate, " Päivä/Vuosi: 1 / 1998");
    EXPECT_EQ(backend.keysLeft(), 0u);
}
