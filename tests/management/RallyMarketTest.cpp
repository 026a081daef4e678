#include "management/RallyMarket.h"

#include "console/Console.h"
#include "game/GameState.h"
#include "support/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The row showing exactly `text`, or 0.
int rowOf(const Screen& screen, std::string_view text)
{
    for (int row = 1; row <= screenRows; ++row) {
        if (screen.rowText(row) == text)
            return row;
    }
    // Rows count from 1, so 0 cannot be mistaken for a match.
    return 0;
}

// One answer from a starting balance, and what it should add to the team.
struct Purchase {
    std::string_view answer;
    float money;
    // The balance itself, not a difference. The numbers after it are what is added to the team,
    // and a refused answer leaves them at zero.
    float moneyAfter;
    float drivers = 0;
    float cars = 0;
    float experience = 0;
    float enthusiasm = 0;
    float teamStrength = 0;
    // Left empty when nothing is said, which also tells the test to queue no key.
    std::string_view message = {};
};

// With a refused purchase the additions are all zero, so the same checks prove that nothing was
// touched. The amounts are whole numbers small enough for a float to hold exactly, which is why
// plain equality will do.
void expectChanges(const GameState& before, const GameState& after, const Purchase& c)
{
    EXPECT_EQ(after.money, c.moneyAfter);
    EXPECT_EQ(after.drivers, before.drivers + c.drivers);
    EXPECT_EQ(after.cars, before.cars + c.cars);
    EXPECT_EQ(after.experience, before.experience + c.experience);
    EXPECT_EQ(after.enthusiasm, before.enthusiasm + c.enthusiasm);
    EXPECT_EQ(after.teamStrength, before.teamStrength + c.teamStrength);
    // No purchase passes time or earns points.
    EXPECT_EQ(after.day, before.day);
    EXPECT_EQ(after.points, before.points);
}

// Keyed by the digit that orders the offer. There is no 1 or 7, and at() throws for them, so the
// key lists in the tests must keep to these digits.
const std::map<char, std::string_view> normalLines = {
    { '2', "2. Huippukuskien luokkaan kuuluva, taidokas kuski(100000mk)" },
    { '3', "3. Kohtalainen perusluokan kuski epeli(50000mk)" },
    { '4', "4. Kuskiksi kelpaava peruspulliainen(10000mk)" },
    { '5', "5. Huonoin tarjolla oleva ammattitaidoton räkäkuski(5000mk)" },
    { '6', "6. Menevä Tojota merkkinen ralliauto(300000mk)" },
    { '8', "8. Mitsubitsi merkkinen kelpo kaara(300000mk)" },
    { '9', "9. Maailman huonoin ja ransuin kuski(0mk)" },
};

} // namespace

TEST(RallyMarket, NormalPurchasesAtTheirPriceAndOneMarkBelow)
{
    // Offers that cost something are tried at the exact price and at one mark less. The first row
    // pays 100000 of 100000 for a driver, 11 experience, 7 enthusiasm and 10 strength. At 99999
    // the same answer changes nothing and says nothing.
    const Purchase cases[] = {
        { "2", 100000, 0, 1, 0, 11, 7, 10, " Olepa hyvä, Pekka, tallinne voima nousee 10:llä !" },
        { "2", 1000000, 900000, 1, 0, 11, 7, 10,
            " Olepa hyvä, Pekka, tallinne voima nousee 10:llä !" },
        { "2", 99999, 99999 },
        { "3", 50000, 0, 1, 0, 8, 5, 8, " Hyvä Pekka, tämä tuo 8 lisävoimaa !" },
        { "3", 49999, 49999 },
        { "4", 10000, 0, 1, 0, 5, 3, 5, " Jee.... Tää tuo vaatimattomat 5 voimaa...." },
        { "4", 9999, 9999 },
        { "5", 5000, 0, 1, 0, 3, 1, 2, " Huu,huu...... Tää tuo vain (!!!) 2 voimaa....." },
        { "5", 4999, 4999 },
        { "6", 300000, 0, 0, 1, 1, 10, 5, " Tällä Tojotalla kyllä pärjää. Tuo 5 voimaa !" },
        { "6", 299999, 299999 },
        { "8", 300000, 0, 0, 1, 1, 10, 5, " Tää Mitsubitsi tuo vain 5 voimaa." },
        { "8", 299999, 299999 },
        { "9", 0, 0, 1, 0, 0, 0, 0, " Huonoin kuski !!! Buu !!!" },
        { "9", -250000, -250000, 1, 0, 0, 0, 0, " Huonoin kuski !!! Buu !!!" },
        // No offers stand behind 1 and 7, and nothing else is read as a key.
        { "1", 1000000, 1000000 },
        { "7", 1000000, 1000000 },
        { "22", 1000000, 1000000 },
        { " 2", 1000000, 1000000 },
        { "x", 1000000, 1000000 },
    };
    for (const Purchase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " at " + std::to_string(c.money));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        // The messages for offers 2 and 3 address the manager by this name.
        state.managerName = "Pekka";
        state.money = c.money;
        state.day = 3;
        // Copied after the setup and before the call, so that the differences come from the
        // purchase alone.
        const GameState before = state;
        backend.typeLine(c.answer);
        // The screen waits for a key after a message. It is queued for those cases alone, as a
        // spare one would fail the check on keys left.
        if (!c.message.empty())
            backend.pressKey(Key::other());

        // Starts as a step the market must not return here, so the comparison below cannot pass on
        // the initial value.
        Step next = Step::Quit;
        ASSERT_NO_THROW(next = rallyMarket(console, state));
        EXPECT_EQ(next, Step::RallyMarket);
        // Nothing may be left over: a purchase that failed to show its message would leave its key
        // in the queue.
        EXPECT_EQ(backend.keysLeft(), 0u);
        expectChanges(before, state, c);

        const std::string prompt = "Toimintosi? " + std::string(c.answer);
        if (c.message.empty()) {
            // Nothing is said and nothing waits: the next draw follows at once.
            const int promptRow = rowOf(console.screen(), prompt);
            // Stops the case when the prompt was not found, before the row below it is looked up.
            ASSERT_GT(promptRow, 0);
            EXPECT_EQ(console.screen().rowText(promptRow + 1), "");
        } else {
            // The message is on screen while the game waits for the key.
            const int messageRow = rowOf(backend.screen(), c.message);
            // The row above is read next, so the message has to be on row 2 or lower.
            ASSERT_GT(messageRow, 1);
            EXPECT_EQ(backend.screen().rowText(messageRow - 1), prompt);
            // The messages open with a space, so their first letter is in column 2.
            EXPECT_EQ(backend.screen().cell(messageRow, 2).foreground, Colour::DarkGrey);
        }
    }
}

TEST(RallyMarket, NormalMarketListsOnlyWhatTheMoneyCovers)
{
    struct Case {
        float money;
        std::string_view moneyLine;
        bool warning;
        std::string_view keys;
    };
    // Each price appears as the last balance that lists its offer, followed by the first that does
    // not: 100000 still shows 2 and 99999 drops it. Below 5000 the free driver is alone and the
    // warning appears. A minus sign takes the place of the blank before the amount, as in the last
    // row.
    const Case cases[] = {
        { 1000000, " RAHAA JÄLELLÄ: 1000000", false, "2345689" },
        { 300000, " RAHAA JÄLELLÄ: 300000", false, "2345689" },
        { 299999, " RAHAA JÄLELLÄ: 299999", false, "23459" },
        { 100000, " RAHAA JÄLELLÄ: 100000", false, "23459" },
        { 99999, " RAHAA JÄLELLÄ: 99999", false, "3459" },
        { 50000, " RAHAA JÄLELLÄ: 50000", false, "3459" },
        { 49999, " RAHAA JÄLELLÄ: 49999", false, "459" },
        { 10000, " RAHAA JÄLELLÄ: 10000", false, "459" },
        { 9999, " RAHAA JÄLELLÄ: 9999", false, "59" },
        { 5000, " RAHAA JÄLELLÄ: 5000", false, "59" },
        { 4999, " RAHAA JÄLELLÄ: 4999", true, "9" },
        { 0, " RAHAA JÄLELLÄ: 0", true, "9" },
        { -7000, " RAHAA JÄLELLÄ:-7000", true, "9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        state.money = c.money;
        backend.typeLine("");
        EXPECT_EQ(rallyMarket(console, state), Step::MainLoopPass);

        // Built from the top down, because the rows below the offers move with their number. At
        // 299999 five offers fill rows 6 to 10, which puts RETURN on row 11, the money on 13 and
        // the prompt on 15.
        std::vector<std::string> expected = { " RALLI PÖRSSISTÄ VOIT TILATA KUSKEJA JA AUTOJA", "",
            " Returnilla alkuun...", " Ja mitäs laitetaan, manageri?", "" };
        if (c.warning)
            expected.emplace_back(" Juma ! Niukat varasi eivät riitä mihinkään !!!!!!");
        // The order of the digits is also the order of the rows.
        for (char key : c.keys)
            expected.emplace_back(normalLines.at(key));
        expected.emplace_back("RETURN = Lopetus");
        expected.emplace_back("");
        expected.emplace_back(c.moneyLine);
        expected.emplace_back("");
        expected.emplace_back("Toimintosi?");
        // Pads with empty rows, so that anything drawn below the prompt is caught too.
        expected.resize(screenRows);
        for (int row = 1; row <= screenRows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(backend.screen().rowText(row), expected[row - 1]);
        }
        EXPECT_EQ(state.money, c.money);
    }
}

TEST(RallyMarket, NormalMarketColours)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    // Below the cheapest paid offer, so the warning takes row 6 and a single offer row 7. The row
    // numbers below depend on that.
    state.money = 4000;
    backend.typeLine("");
    rallyMarket(console, state);
    const Screen& screen = backend.screen();
    EXPECT_EQ(screen.cell(1, 2).foreground, Colour::LightGreen);
    EXPECT_EQ(screen.cell(3, 2).foreground, Colour::Green);
    EXPECT_EQ(screen.cell(4, 2).foreground, Colour::Green);
    EXPECT_EQ(screen.cell(6, 2).foreground, Colour::LightCyan); // the warning
    EXPECT_EQ(screen.cell(7, 1).foreground, Colour::LightCyan); // the free driver
    EXPECT_EQ(screen.cell(8, 1).foreground, Colour::LightCyan); // RETURN = Lopetus
    EXPECT_EQ(screen.cell(10, 2).foreground, Colour::Yellow); // the money
    // The first digit of the amount, to show that label and number share one colour.
    EXPECT_EQ(screen.cell(10, 17).foreground, Colour::Yellow);
    EXPECT_EQ(screen.cell(12, 1).foreground, Colour::DarkGrey); // the prompt
    // Read cell by cell to see the space after the prompt, which rowText leaves out.
    EXPECT_EQ(screen.text(12, 1, 12), "Toimintosi? ");
}

TEST(RallyMarket, TheLastCarOfTheMoneyLeavesOnlyTheFreeDriver)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    // Exactly the price of the car. The first call brings the balance to 0, and the second call on
    // the same state must list by what is left.
    state.money = 300000;
    backend.typeLine("6");
    backend.pressKey(Key::other());
    EXPECT_EQ(rallyMarket(console, state), Step::RallyMarket);
    EXPECT_EQ(state.money, 0);
    // A new team already has one car.
    EXPECT_EQ(state.cars, 2);

    backend.typeLine("");
    EXPECT_EQ(rallyMarket(console, state), Step::MainLoopPass);
    EXPECT_EQ(backend.screen().rowText(6), " Juma ! Niukat varasi eivät riitä mihinkään !!!!!!");
    EXPECT_EQ(backend.screen().rowText(7), "9. Maailman huonoin ja ransuin kuski(0mk)");
    EXPECT_EQ(backend.screen().rowText(8), "RETURN = Lopetus");
}

// The offer has no price, so the debt neither blocks it nor grows. Four rounds on one state show
// that the number of drivers is the one thing that changes.
TEST(RallyMarket, TheFreeDriverCanBeTakenAgainAndAgainInDebt)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.money = -1000;
    for (int taken = 1; taken <= 4; ++taken) {
        SCOPED_TRACE(taken);
        backend.typeLine("9");
        backend.pressKey(Key::other());
        EXPECT_EQ(rallyMarket(console, state), Step::RallyMarket);
        EXPECT_EQ(state.drivers, 1 + taken);
        EXPECT_EQ(state.money, -1000);
        EXPECT_EQ(state.experience, 10);
        EXPECT_EQ(state.enthusiasm, 10);
        EXPECT_EQ(state.teamStrength, 10);
        // A balance below 5000 gives the short layout, with the prompt on row 12 and the message
        // right under it.
        EXPECT_EQ(backend.screen().rowText(13), " Huonoin kuski !!! Buu !!!");
        EXPECT_EQ(backend.keysLeft(), 0u);
    }
}

TEST(RallyMarket, TheMarketIsSoldOutFromThe24thInvoice)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    struct Case {
        float invoices;
        std::string_view row3;
    };
    // 23 is the last count with the normal market and 24 the first without it. The final 0 shows
    // that the choice is made afresh on each call and not remembered.
    const Case cases[] = {
        { 0, " Returnilla alkuun..." }, { 23, " Returnilla alkuun..." },
        { 24, "Valitettavasti Ralli Pörssissä ei ole enää yhtään ehdokkaita." },
        { 47, "Valitettavasti Ralli Pörssissä ei ole enää yhtään ehdokkaita." },
        { 0, " Returnilla alkuun..." }, // after the year end's reset, on the same state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invoices);
        state.invoicesReceived = c.invoices;
        // An answer neither market knows draws the screen and buys nothing, so the state carries
        // over to the next case unchanged.
        backend.typeLine("x");
        EXPECT_EQ(rallyMarket(console, state), Step::RallyMarket);
        EXPECT_EQ(backend.screen().rowText(3), c.row3);
    }
}

TEST(RallyMarket, SoldOutMarketScreen)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.invoicesReceived = 24;
    // Enough for both offers. The list here is fixed text, with no rows left out to suit the
    // balance.
    state.money = 123456;
    backend.typeLine("");
    EXPECT_EQ(rallyMarket(console, state), Step::MainLoopPass);

    const std::vector<std::string_view> expected = {
        " RALLI PÖRSSISTÄ VOIT TILATA KUSKEJA JA AUTOJA",
        "",
        "Valitettavasti Ralli Pörssissä ei ole enää yhtään ehdokkaita.",
        "Jos et ole vielä kuullut, niin tämä pörssi on erittäin suosittu,",
        "joten parhaimmat kuskit ovat jo ostettu. Autotkin pääsivät loppumaan",
        "Suur Ajojen melskeessä. Mutta ensi vuoden puolella varmaan tulee",
        "uusia kuskeja ostettavaksi ja autojakin saamme vasta silloin...",
        "Ainiin ! Meillä on sittenkin tarjolla vielä yksi rupukuski ja auto.",
        "Että jos huono kelpaa, niin myynnissä on !",
        "",
        " 1.... Maailman huonoin saatavissa oleva kuski(100mk)",
        " 2.... Kaikkien aikojen huonoin auto, Lada(120000mk)",
        " Returnilla alkuun...",
        " Rahaa............... 123456",
        "",
        "",
        "",
        "Mitäs laitetaan?",
    };
    const Screen& screen = backend.screen();
    for (int row = 1; row <= screenRows; ++row) {
        // Rows past the end of the list must be blank.
        SCOPED_TRACE(row);
        EXPECT_EQ(
            screen.rowText(row), row <= static_cast<int>(expected.size()) ? expected[row - 1] : "");
    }
    EXPECT_EQ(screen.text(18, 1, 17), "Mitäs laitetaan? ");
    EXPECT_EQ(screen.cell(1, 2).foreground, Colour::LightGreen);
    // The first and last rows of the long notice, standing for the colour of the whole of it.
    EXPECT_EQ(screen.cell(3, 1).foreground, Colour::LightGrey);
    EXPECT_EQ(screen.cell(9, 1).foreground, Colour::LightGrey);
    EXPECT_EQ(screen.cell(11, 2).foreground, Colour::Yellow);
    EXPECT_EQ(screen.cell(12, 2).foreground, Colour::Yellow);
    EXPECT_EQ(screen.cell(13, 2).foreground, Colour::DarkGrey);
    EXPECT_EQ(screen.cell(14, 2).foreground, Colour::Red);
    // This column falls inside the amount, so the number is seen to share the colour of its label.
    EXPECT_EQ(screen.cell(14, 24).foreground, Colour::Red);
    EXPECT_EQ(screen.cell(18, 1).foreground, Colour::Red);
}

TEST(RallyMarket, SoldOutPurchasesSayNothing)
{
    // The two offers have their own prices and gains: 100 buys a driver, 1 experience and 2
    // strength, and 120000 buys a car, 2 experience and 4 strength. The digits 3 to 9 order
    // nothing here, not even the free driver of the normal market.
    const Purchase cases[] = {
        { "1", 100, 0, 1, 0, 1, 0, 2 },
        { "1", 1000000, 999900, 1, 0, 1, 0, 2 },
        { "1", 99, 99 },
        { "2", 120000, 0, 0, 1, 2, 0, 4 },
        { "2", 119999, 119999 },
        { "3", 1000000, 1000000 },
        { "4", 1000000, 1000000 },
        { "5", 1000000, 1000000 },
        { "6", 1000000, 1000000 },
        { "7", 1000000, 1000000 },
        { "8", 1000000, 1000000 },
        { "9", 1000000, 1000000 },
        { "9", -5000, -5000 },
    };
    for (const Purchase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " at " + std::to_string(c.money));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        // Any count from 24 up brings the sold-out market.
        state.invoicesReceived = 30;
        state.money = c.money;
        const GameState before = state;
        backend.typeLine(c.answer);

        Step next = Step::Quit;
        ASSERT_NO_THROW(next = rallyMarket(console, state));
        EXPECT_EQ(next, Step::RallyMarket);
        expectChanges(before, state, c);
        EXPECT_EQ(console.screen().rowText(18), "Mitäs laitetaan? " + std::string(c.answer));
        // The row under the prompt stays empty even after a purchase, and for that reason no key
        // is queued in this test.
        EXPECT_EQ(console.screen().rowText(19), "");
    }
}

TEST(RallyMarket, LeavingAtOnceLeavesTheDayToTheMainLoop)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    // One count for each market, as both have to leave in the same way. The state can be shared
    // because leaving changes nothing in it.
    for (float invoices : { 0.0f, 24.0f }) {
        SCOPED_TRACE(invoices);
        state.invoicesReceived = invoices;
        state.day = 4;
        backend.typeLine("");
        EXPECT_EQ(rallyMarket(console, state), Step::MainLoopPass);
        EXPECT_EQ(state.day, 4);
        EXPECT_EQ(state.money, 1000000);
        EXPECT_EQ(state.drivers, 1);
    }
}

TEST(RallyMarket, SeveralPurchasesInOneVisit)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.managerName = "Pekka";
    // The whole visit is queued at once, in the order it is read: a line, then a key where a
    // message waits for one. The 7 orders nothing and gets no key.
    backend.typeLine("3");
    backend.pressKeys(" ");
    backend.typeLine("7");
    backend.typeLine("6");
    backend.pressKeys(" ");
    backend.typeLine("");
    // Counts the draw that ends the loop, so three answers and the empty one make four.
    int draws = 1;
    while (rallyMarket(console, state) == Step::RallyMarket)
        ++draws;
    EXPECT_EQ(draws, 4);
    // 1000000 less 50000 for the driver and 300000 for the car.
    EXPECT_EQ(state.money, 650000);
    EXPECT_EQ(state.drivers, 2);
    EXPECT_EQ(state.cars, 2);
    // The starting 10, with 8 from the driver and 5 from the car.
    EXPECT_EQ(state.teamStrength, 23);
    // All seven offers are still affordable and fill rows 6 to 12, which puts the money on row 15.
    EXPECT_EQ(backend.screen().rowText(15), " RAHAA JÄLELLÄ: 650000");
}
