#include "base/Utf8.h"
#include "i18n/Translate.h"
#include "season/Dismissal.h"
#include "season/ExitScreen.h"
#include "season/MainLoop.h"
#include "season/NewGame.h"
#include "season/SeasonTesting.h"
#include "season/WeeklyInvoice.h"
#include "season/YearEnd.h"
#include "support/LanguageScope.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedRandom.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The longest texts the screens are given: a manager's name of the full 20 characters, the
// longest team a player can choose.
const std::string longestManager = "Maximilian Kurvinen-";
const std::string longestTeam = "Korvalan Talli Oy";

GameState stateWithLongestNames()
{
    GameState state = newGameState();
    state.managerName = longestManager;
    state.teamName = longestTeam;
    return state;
}

} // namespace

// Every season screen drawn in Finnish and in English, with the texts that stretch it most,
// keeps one layout: each row where it was, in its colours, its fields apart.
TEST(SeasonInEnglish, KeepsEveryScreensLayout)
{
    const LayoutCase cases[] = {
        { "opening, pictures and credits",
            [](Console& console, RecordingBackend& backend) {
                backend.pressKeys(" ");
                newGame(console, KeptGame {});
            } },
        { "a kept game offered over the credits, and refused",
            [](Console& console, RecordingBackend& backend) {
                GameState kept = stateWithLongestNames();
                kept.day = 5;
                kept.year = 2025;
                backend.pressKeys(" ");
                if (newGame(console, KeptGame { kept, {} }) == Step::KeptGameOffer) {
                    backend.pressKeys(trContext("no key", "e").substr(0, 1));
                    GameState state;
                    offerKeptGame(console, state, KeptGame { kept, {} });
                }
                console.waitKey(); // Shows the credits with the question gone.
            } },
        { "a kept game that cannot be used, told below the credits",
            [](Console& console, RecordingBackend& backend) {
                backend.pressKeys(" ");
                newGame(console, KeptGame { {}, keptGameProblem(tr("tiedosto on tyhjä")) });
                console.waitKey();
            } },
        { "name prompts at both ends of their room, team and difficulty asked twice, newspaper",
            [](Console& console, RecordingBackend& backend) {
                // The credits stand behind the prompts.
                backend.pressKeys(" ");
                newGame(console, KeptGame {});
                backend.typeLine("");
                backend.typeLine(longestManager);
                backend.typeLine("5");
                backend.typeLine("2");
                backend.typeLine("7");
                backend.typeLine("3");
                backend.pressKeys(" ");
                ScriptedRandom random { 19, 39, 0, 0 };
                GameState state;
                newManager(console, state, random);
            } },
        { "main menu, the biggest numbers, the longest rival",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.money = -499999.5f;
                state.day = 5;
                state.year = 2025;
                state.experience = 1e9f;
                state.enthusiasm = -123456;
                state.points = -32768;
                state.teamStrength = 1234567;
                backend.typeLine("1");
                ScriptedRandom random { 3 }; // Lättäsen veljesten Talli
                mainLoopPass(console, state, random);
            } },
        { "an answer the menu does not know, which leaves it standing",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                backend.typeLine("3");
                backend.pressKeys(" ");
                ScriptedRandom random { 0 };
                if (mainLoopPass(console, state, random) == Step::WaitKeyReturn)
                    waitKeyReturn(console);
            } },
        { "weekly invoice, the longest sender and the player's own team signing",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 7;
                state.invoicesReceived = 47;
                state.drivers = 12345;
                state.cars = 1e8f;
                backend.pressKeys(" ");
                ScriptedRandom random { 27, 19, 4 };
                weeklyInvoice(console, state, random);
            } },
        { "weekly invoice of a new game",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 7;
                backend.pressKeys(" ");
                ScriptedRandom random { 0, 0, 0 };
                weeklyInvoice(console, state, random);
            } },
        { "year end with every team at 0 points",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.invoicesReceived = 48;
                backend.pressKeys("     ");
                ScriptedRandom random { 0 };
                yearEnd(console, state, random);
            } },
        // The longest rivals stand where their lines are named, but first and last only those
        // whose Finnish line still fits one row.
        { "year end with the longest rivals at the places named, the player last",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.year = 2025;
                state.invoicesReceived = 48;
                state.points = -32768;
                state.rivalPoints[5] = 32767; // QWertylän Mestarit RY
                state.rivalPoints[17] = 30000; // Routapuro's Special Team
                state.rivalPoints[3] = 20000; // Lättäsen veljesten Talli
                state.rivalPoints[10] = 10000; // N.A.T.O. Special Team
                state.fanLetters = 1e9f;
                backend.pressKeys("     ");
                ScriptedRandom random { 3 }; // Lättäsen veljesten Talli changes its manager.
                yearEnd(console, state, random);
            } },
        { "year end with the player champion and the longest rivals at the bottom",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.invoicesReceived = 48;
                state.points = 32767;
                for (std::size_t rival = 0; rival < state.rivalPoints.size(); ++rival)
                    state.rivalPoints[rival] = 100.0f + static_cast<float>(rival);
                state.rivalPoints[3] = 9000; // Lättäsen veljesten Talli, second
                state.rivalPoints[17] = 8000; // Routapuro's Special Team, third
                state.rivalPoints[5] = 0; // QWertylän Mestarit RY, 19th
                state.rivalPoints[20] = -1;
                state.rivalPoints[18] = -2;
                state.rivalPoints[10] = -32768; // N.A.T.O. Special Team, last
                backend.pressKeys("     ");
                ScriptedRandom random { 5 };
                yearEnd(console, state, random);
            } },
        { "notice of dismissal",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 6;
                state.year = 2031;
                state.money = -1e7f;
                backend.pressKeys(" ");
                dismissal(console, state);
            } },
        { "exit screen, and the screen it leaves standing",
            [](Console& console, RecordingBackend&) {
                exitScreen(console);
                console.waitKey(); // Shows the screen the program ends with.
            } },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutDifferencesInEnglish(c.play), std::vector<std::string> {});
    }
}

// A text printed where something else is printed next, or ending at the screen's edge, has only
// the room up to there: beyond it, its end is overwritten or wraps onto a row that is drawn over,
// and the rows compared above look the same in both languages.
TEST(SeasonInEnglish, TextsAtFixedColumnsKeepToTheirRoom)
{
    struct Case {
        std::string_view finnish;
        int room;
    };
    const Case cases[] = {
        // The credits' rows, each drawn at its own row from column 1.
        { "  KURVIMESTARI '98  -  TEKIJÄT", 80 },
        { "    PELIN IDEA JA SUUNNITTELU", 80 },
        { "         Kurvitiimin suunnittelupöytä", 80 },
        { "    OHJELMOINTI", 80 },
        { "         Kurvitiimin koodarit, iltaisin ja viikonloppuisin", 80 },
        { "    KUVAT JA GRAFIIKKA", 80 },
        { "         Kurvitiimin piirtäjät ja pikselinviilaajat", 80 },
        { "    TESTAUS", 80 },
        { "         Koko Kurvitiimi, monta kertaa", 80 },
        { "         ja vielä kerran varmuuden vuoksi", 80 },
        { "    TEKSTIT JA UUTISET", 80 },
        { "         Kurvitiimin oma Ralli Sanomien toimitus", 80 },
        { "    ERITYISKIITOKSET", 80 },
        { "         Kaikille, jotka jaksavat pelata", 80 },
        { "         ja kaikille tuleville Suomen mestareille", 80 },
        // The main menu's preview, from column 45.
        { "VASTAKKAIN ENSI AJOISSA:", 36 },
        // The invoice's labels, each followed by its value at a fixed column.
        { " LÄHETTÄJÄ:", 11 },
        { " SAAJA:", 7 },
        { "  Yhteensä:", 11 },
        { "   Terveisin:", 13 },
        { " VIITE NUMERO:", 14 },
        // The exit screen's pieces, each up to the next one or to the edge.
        { "KIITOKSIA", 11 },
        { "pelaamisesta! Toivottavasti tallisi menestyi.", 69 },
        { "Kurvimestari '98 on Kurvitiimin oma pieni harrastustyö.", 80 },
        { "Tekijät:", 10 },
        { "- koodarit, piirtäjät ja testaajat yhdessä.", 59 },
        { "         MUISTA MANAGERI", 80 },
        { "Hyvä talli syntyy harjoittelusta ja halvoista laskuista.", 80 },
        { "Seuraavalla kerralla mestaruus on ehkä sinun.", 80 },
        { "Ajakaa varovasti,\npitäkää kurvit tiukkoina\nja rahat plussalla !", 36 },
        { "Tervetuloa takaisin ralliteille !", 80 },
    };
    LanguageScope english(Language::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finnish);
        const std::string_view text = tr(c.finnish);
        EXPECT_NE(text, c.finnish) << "no English text";
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            EXPECT_LE(characterCount(text.substr(start, end - start)), c.room);
            start = end + 1;
        }
    }
}

// The year's ranking and the December paper's manager change call each rival by its one English
// name, the standings', not by the spellings the Finnish screens keep.
TEST(SeasonInEnglish, TheYearEndCallsEachTeamByItsOneName)
{
    LanguageScope english(Language::English);
    GameState state = stateWithLongestNames();
    state.invoicesReceived = 48;
    RecordingBackend backend;
    Console console { backend };
    backend.pressKeys("     ");
    ScriptedRandom random { 5 }; // QWertylän Mestarit RY changes its manager.
    yearEnd(console, state, random);
    std::string shown;
    for (const Screen& screen : backend.shown)
        for (int row = 1; row <= screenRows; ++row)
            shown += screen.rowText(row) + "\n";
    for (const std::string_view name : { "Qwertylän Mestarit RY", "POWER Turbins",
             "N.A.T.O. Special TEAM", "Vazu Nummelan TEAM", "Routapuro's Special TEAM" }) {
        SCOPED_TRACE(name);
        EXPECT_NE(shown.find(name), std::string::npos);
    }
    for (const std::string_view spelling : { "QWertylän", "Power Turbins", "N.A.T.O. Special Team",
             "Vazu Nummelan Team", "Routapuro's Special Team" }) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(shown.find(spelling), std::string::npos);
    }
}
