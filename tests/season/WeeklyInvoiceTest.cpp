#include "season/WeeklyInvoice.h"

#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

struct WeeklyInvoiceTest : ::testing::Test {
    WeeklyInvoiceTest()
    {
        state.teamName = "Korvalan Talli Oy";
        state.managerName = "Testaaja";
        state.day = 7;
        backend.pressKeys(" ");
    }

    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
};

TEST_F(WeeklyInvoiceTest, AmountsByDriversAndCars)
{
    struct Case {
        float drivers;
        float cars;
        std::string shown;
        float taken;
    };
    // These rows fit 5000 + drivers * (drivers + cars): 5 drivers and 3 cars give 5 * 8 = 40, so
    // 5040 is shown and 6040 is taken with the bank's 1000. Without drivers, the cars add nothing.
    const Case cases[] = {
        { 1, 1, " 5002 + pankin maksu 1000 markkaa.", 6002 },
        { 5, 3, " 5040 + pankin maksu 1000 markkaa.", 6040 },
        { 0, 4, " 5000 + pankin maksu 1000 markkaa.", 6000 },
        { 0, 0, " 5000 + pankin maksu 1000 markkaa.", 6000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HeadlessBackend headless;
        Console screenConsole { headless };
        ScriptedRandom random { 0, 0, 0 };
        GameState billed = state;
        billed.money = 3000; // paid in full whatever the balance
        billed.drivers = c.drivers;
        billed.cars = c.cars;
        headless.pressKeys(" ");
        weeklyInvoice(screenConsole, billed, random);
        EXPECT_EQ(billed.invoiceAmount, c.taken);
        // The balance may go below zero: 3000 - 6002 leaves -3002.
        EXPECT_EQ(billed.money, 3000 - c.taken);
        EXPECT_EQ(headless.screen().rowText(9), "  Yhteensä:" + c.shown);
        EXPECT_EQ(headless.screen().cell(9, 13).foreground, Colour::Yellow);
    }
}

TEST_F(WeeklyInvoiceTest, FormAndDraws)
{
    state.invoiceSlips = 2;
    state.drivers = 5;
    state.cars = 3;
    ScriptedRandom random { 30, 18, 4 };
    EXPECT_EQ(weeklyInvoice(console, state, random), Step::MainLoopPass);
    // The script gives the highest value each count allows, such as 18 + 1 short of the twenty
    // signers, so the order of the draws matters as well as their number.
    EXPECT_EQ(random.counts(), (std::vector<int> { 31, 20, 5 }));
    EXPECT_EQ(state.day, 0);
    EXPECT_EQ(state.invoicesReceived, 1);
    // The two counters start apart, at 0 and 2, so the form's "NRO. 1" shows that it prints
    // invoicesReceived and not invoiceSlips.
    EXPECT_EQ(state.invoiceSlips, 3);
    EXPECT_EQ(backend.keysLeft(), 0u);

    struct Case {
        int row;
        std::string text;
        int filledFrom; // where the yellow part starts; 0 for none
    };
    const Case cases[] = {
        { 3, "       Korvalan Talli Oy LASKU NRO. 1", 0 },
        { 4, " LÄHETTÄJÄ:Keinosen RALLI-Shop", 12 },
        { 5, " SAAJA:Testaaja", 8 },
        { 6, "  Kaikki sinun 5  kuski(asi) haluaa(vat) palkkansa. Ja myös sinun", 0 },
        { 7, "  3  rallikaara(t) kaipaa(vat) huoltoa ja korjausta.", 0 },
        { 8, "  Pankki verottaa myös lisämaksua 1000 markkaa.", 0 },
        { 9, "  Yhteensä: 5040 + pankin maksu 1000 markkaa.", 12 },
        { 10, "   Terveisin:Routapuro", 14 },
        { 11, " VIITE NUMERO:17O-014-56G", 15 },
        { 12, "                   Paina nappia.", 0 },
    };
    const Screen& screen = backend.screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(screen.rowText(c.row), c.text);
        EXPECT_EQ(screen.cell(c.row, 3).foreground, Colour::White);
        if (c.filledFrom > 0) {
            // The column at filledFrom itself is not checked, because on row 9 it holds the blank
            // before the number: the label ends at column 11 and the first digit is at 13.
            EXPECT_EQ(screen.cell(c.row, c.filledFrom - 1).foreground, Colour::White);
            EXPECT_EQ(screen.cell(c.row, c.filledFrom + 1).foreground, Colour::Yellow);
        }
    }
    EXPECT_EQ(screen.rowText(1), "");
    EXPECT_EQ(screen.rowText(2), "");
    EXPECT_EQ(screen.rowText(13), "");
}

TEST_F(WeeklyInvoiceTest, TheTwentiethSignerIsThePlayersOwnTeam)
{
    // The second draw picks the signer and counts from 0, so 19 is the twentieth.
    ScriptedRandom random { 0, 19, 0 };
    weeklyInvoice(console, state, random);
    EXPECT_EQ(backend.screen().rowText(10), "   Terveisin:Korvalan Talli Oy");
}

TEST_F(WeeklyInvoiceTest, TheFortyEighthInvoiceEndsTheYear)
{
    struct Case {
        float before;
        Step next;
    };
    // The count is compared after this invoice is added: 46 becomes 47 and play goes on, 47
    // becomes 48 and the year ends.
    const Case cases[]
        = { { 0, Step::MainLoopPass }, { 46, Step::MainLoopPass }, { 47, Step::YearEnd } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        HeadlessBackend headless;
        Console screenConsole { headless };
        ScriptedRandom random { 0, 0, 0 };
        GameState billed = state;
        billed.invoicesReceived = c.before;
        headless.pressKeys(" ");
        EXPECT_EQ(weeklyInvoice(screenConsole, billed, random), c.next);
        EXPECT_EQ(billed.invoicesReceived, c.before + 1);
    }
}
