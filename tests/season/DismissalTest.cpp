#include "season/Dismissal.h"

#include "season/SeasonTesting.h"
#include "support/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <string>

TEST(Dismissal, NoticeThenTheExitScreen)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.managerName = "Testaaja";
    // The notice shows this day as it stands, "5 / 1998"; the year comes from newGameState().
    state.day = 5;
    state.money = -500001;
    backend.pressKeys(" ");
    EXPECT_EQ(dismissal(console, state), Step::ExitScreen);
    // The single key queued above has been used up, so the notice does wait for the player.
    EXPECT_EQ(backend.keysLeft(), 0u);

    const std::vector<ShownRow> rows = {
        { 1, "               IRTISANOMISILMOITUS", Colour::LightGreen },
        { 3, " Päivä/Vuosi: 5 / 1998   Lähettäjä: Suomen Ralliliitto Oy", Colour::White },
        { 4, " Vastaanottaja: Testaaja", Colour::White },
        { 6, " Lisätietoja:", Colour::White },
        { 8, " Et pysty hoitamaan raha-asioitasi kunnolla, joten sinut erotetaan.",
            Colour::Yellow },
        { 12, " toivottaa sinulle hyvää jatkoa Dossin hommissa. Kiitos !", Colour::Yellow },
        { 14, " Tämä sopimus on valtion virallisesti hyväksymä.", Colour::Yellow },
        { 17, " -------------PAINA--------------------------------------------", Colour::Yellow },
    };
    // Read from the backend, which holds the notice as it was shown for the key.
    const Screen& screen = backend.screen();
    expectRows(screen, rows, 2);
    for (int row : { 2, 5, 7, 13, 15, 16, 18 })
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
}
