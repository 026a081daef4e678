#include "console/Console.h"

#include "support/HeadlessBackend.h"
#include "support/LanguageScope.h"

#include <deque>
#include <gtest/gtest.h>

struct ConsoleTest : ::testing::Test {
    // Stays above the console, which is built from it: members are initialised in the order they
    // are declared.
    HeadlessBackend backend;
    Console console { backend };
};

TEST_F(ConsoleTest, ClearBlanksInTheCurrentColoursAndHomesTheCursor)
{
    console.print("junk");
    console.setColour(Colour::White, Colour::LightGreen);
    console.clear();
    // The far corner, so a clear that stopped short of the last row or column fails.
    EXPECT_EQ(console.screen().cell(25, 80), (Cell { U' ', Colour::White, Colour::LightGreen }));
    EXPECT_EQ(console.screen().cursorRow, 1);
    EXPECT_EQ(console.screen().cursorColumn, 1);
}

TEST_F(ConsoleTest, PrintsInColourAtTheCursor)
{
    console.locate(3, 45);
    console.setColour(Colour::LightRed);
    console.print("VASTAKKAIN");
    EXPECT_EQ(console.screen().text(3, 45, 10), "VASTAKKAIN");
    EXPECT_EQ(console.screen().cell(3, 45).foreground, Colour::LightRed);
    // The cell just left of the text keeps its old colour, so setColour touches only what is
    // printed after it.
    EXPECT_EQ(console.screen().cell(3, 44).foreground, Colour::LightGrey);
    EXPECT_EQ(console.screen().cursorColumn, 55);
}

TEST_F(ConsoleTest, LineEndsAndWrapping)
{
    console.printLine("first");
    console.printLine();
    console.print("x");
    EXPECT_EQ(console.screen().rowText(1), "first");
    EXPECT_EQ(console.screen().rowText(3), "x");

    // A full row followed by a line end moves down one row, not two.
    console.locate(5, 1);
    console.printLine(std::string(80, 'a'));
    console.print("b");
    EXPECT_EQ(console.screen().cell(6, 1).character, U'b');

    // Text past column 80 goes on at the start of the next row.
    console.locate(10, 75);
    // Columns 75 to 80 hold six characters, so the last four wrap.
    console.print("0123456789");
    EXPECT_EQ(console.screen().text(10, 75, 6), "012345");
    EXPECT_EQ(console.screen().text(11, 1, 4), "6789");
}

TEST_F(ConsoleTest, PrintingPastTheBottomScrolls)
{
    console.printLine("top");
    console.locate(24, 1);
    console.printLine("next to last");
    // The bottom row is reached without scrolling; only a line ended there scrolls.
    EXPECT_EQ(console.screen().rowText(1), "top");
    EXPECT_EQ(console.screen().cursorRow, 25);
    console.printLine("bottom");
    EXPECT_EQ(console.screen().rowText(1), "");
    EXPECT_EQ(console.screen().rowText(23), "next to last");
    EXPECT_EQ(console.screen().rowText(24), "bottom");
    EXPECT_EQ(console.screen().cursorRow, 25);

    // Three cells are left on the bottom row. The "p" needs a row below it, so the screen scrolls
    // and "wra" ends up on row 24.
    console.locate(25, 78);
    console.print("wrap");
    EXPECT_EQ(console.screen().rowText(24), std::string(77, ' ') + "wra");
    EXPECT_EQ(console.screen().rowText(25), "p");
}

TEST_F(ConsoleTest, LettersAndBoxCharactersTakeOneCellEach)
{
    console.print("┌─ä┐│└┘");
    EXPECT_EQ(console.screen().text(1, 1, 7), "┌─ä┐│└┘");
    EXPECT_EQ(console.screen().cursorColumn, 8);
    // Anything wider or invisible would shift the columns, so it shows as one "?".
    console.print("中\x01");
    EXPECT_EQ(console.screen().text(1, 8, 3), "?? ");
}

TEST_F(ConsoleTest, PrintNumberUsesTheNumberFormat)
{
    console.print("A:");
    console.printNumber(5);
    console.print("/");
    console.printNumber(-3);
    // The number brings its own spaces: " 5 " has a blank for the sign and one after it, while "-3
    // " puts the minus in the sign's place. The last blank is missing here because rowText leaves
    // off trailing blanks.
    EXPECT_EQ(console.screen().rowText(1), "A: 5 /-3");
}

TEST_F(ConsoleTest, ReadLineEchoesAndEditsInTheCurrentColour)
{
    console.setColour(Colour::LightMagenta);
    // The Backspace takes back the "b", so "c" lands in its cell, column 4 after the two columns
    // of "? ".
    backend.pressKeys("ab\bcä\n");
    EXPECT_EQ(console.readLine("", Mark::Question), "acä");
    EXPECT_EQ(console.screen().rowText(1), "? acä");
    EXPECT_EQ(console.screen().cell(1, 4).foreground, Colour::LightMagenta);
    EXPECT_EQ(console.screen().cursorRow, 2);
    EXPECT_EQ(console.screen().cursorColumn, 1);

    // What Backspace takes back is blanked in the current colours, background too.
    console.setColour(Colour::Yellow, Colour::Blue);
    // The prompt fills columns 1 and 2 and "xyz" columns 3 to 5, so two Backspaces blank 5 and
    // then 4.
    backend.pressKeys("xyz\b\b\n");
    EXPECT_EQ(console.readLine("", Mark::Question), "x");
    for (const int column : { 4, 5 }) {
        EXPECT_EQ(console.screen().cell(2, column).character, U' ');
        EXPECT_EQ(console.screen().cell(2, column).foreground, Colour::Yellow);
        EXPECT_EQ(console.screen().cell(2, column).background, Colour::Blue);
    }
}

TEST_F(ConsoleTest, ReadLineIgnoresKeysThatAreNotText)
{
    // With nothing typed yet, Backspace must leave the prompt alone.
    backend.pressKeys("\b");
    backend.pressKey(Key::other());
    backend.pressKey(Key::text(U'\x1B'));
    backend.pressKey(Key::text(U'\x7F'));
    backend.pressKey(Key::text(U'\u4E2D'));
    backend.pressKeys("q\n");
    EXPECT_EQ(console.readLine("Valintani : "), "q");
    EXPECT_EQ(console.screen().rowText(1), "Valintani : q");
}

TEST_F(ConsoleTest, EnterAloneGivesTheEmptyText)
{
    backend.pressKeys("\n");
    EXPECT_EQ(console.readLine("> "), "");
}

TEST_F(ConsoleTest, ALineWithACommaIsReadAgainOnABlankedRow)
{
    // Old text is put where the second prompt will come. Without the blanking, row 3 would read
    // "X12older answer".
    console.locate(3, 1);
    console.print("an older answer");
    console.locate(1, 1);
    backend.typeLine("1,2");
    backend.typeLine("12");
    EXPECT_EQ(console.readLine("X"), "12");
    EXPECT_EQ(console.screen().rowText(1), "X1,2");
    EXPECT_EQ(console.screen().rowText(2), "Redo from start");
    EXPECT_EQ(console.screen().rowText(3), "X12");
}

TEST_F(ConsoleTest, TypedLinesStopAtTheEndOfTheBottomRow)
{
    // The prompt takes columns 71 and 72, which leaves eight cells up to column 80. The other
    // twelve characters are dropped, and the screen does not scroll.
    console.locate(25, 71);
    backend.typeLine(std::string(20, 'z'));
    EXPECT_EQ(console.readLine("P "), std::string(8, 'z'));
    // Backspace works back from the last cell too.
    console.locate(25, 1);
    backend.typeLine(std::string(80, 'y') + "\b" + "x");
    EXPECT_EQ(console.readLine(""), std::string(79, 'y') + "x");
}

TEST_F(ConsoleTest, BackspaceCrossesBackOverAWrappedRow)
{
    // "a" and "b" fill columns 79 and 80 and "c" wraps to row 11. The two Backspaces take back "c"
    // and then "b", so "d" goes into column 80 of row 10.
    console.locate(10, 79);
    backend.typeLine("abc\b\bd");
    EXPECT_EQ(console.readLine(""), "ad");
    EXPECT_EQ(console.screen().text(10, 79, 2), "ad");
    EXPECT_EQ(console.screen().rowText(11), "");
}

TEST_F(ConsoleTest, PauseLeavesTheKeyUnread)
{
    backend.pressKeys("x");
    console.pause(1);
    // The pause ends without consuming the key, so the next read still gets it, and only once.
    EXPECT_EQ(backend.takeKey(), Key::text(U'x'));
    EXPECT_EQ(backend.takeKey(), std::nullopt);
}

TEST_F(ConsoleTest, TimedPauseWithoutKeyTimesOut)
{
    console.pause(1);
    EXPECT_EQ(backend.pausedFor(), std::chrono::seconds(1));
}

TEST_F(ConsoleTest, WaitKeyShowsTheScreenAndTakesAnyKey)
{
    console.print("shown");
    backend.pressKey(Key::other());
    EXPECT_EQ(console.waitKey(), Key::other());
    EXPECT_EQ(backend.screen().rowText(1), "shown");
    // No key is queued any more, so the wait ends in an exception instead of blocking.
    EXPECT_THROW(console.waitKey(), InputClosed);
}

namespace {

// Keys come in bursts, as from a paste: each wait brings the next one.
struct BurstBackend : ConsoleBackend {
    void present(const Screen& screen) override
    {
        last = screen;
        ++presents;
    }
    bool waitForKey(std::optional<std::chrono::milliseconds>) override
    {
        // Noted before the new keys are queued, so each entry is the bottom row as the player saw
        // it while waiting.
        shownAtWaits.push_back(last.rowText(25));
        // Running out of bursts ends the read with an exception, so a console that misses the
        // Enter fails rather than waits forever.
        if (next == bursts.size())
            throw InputClosed(0);
        // Each byte becomes one key, so bursts must be plain ASCII.
        for (char c : bursts[next++])
            keys.push_back(c == '\n' ? Key::enter() : Key::text(static_cast<char32_t>(c)));
        return true;
    }
    std::optional<Key> takeKey() override
    {
        // An empty result tells the console that the burst is used up.
        if (keys.empty())
            return std::nullopt;
        const Key key = keys.front();
        keys.pop_front();
        return key;
    }
    bool showPicture(std::string_view, std::chrono::seconds) override { return false; }

    std::vector<std::string> bursts;
    std::size_t next = 0;
    std::deque<Key> keys;
    Screen last;
    int presents = 0;
    std::vector<std::string> shownAtWaits;
};

} // namespace

TEST(ConsoleBursts, ReadLineTakesEveryWaitingKeyBeforeItShowsTheScreen)
{
    BurstBackend backend;
    // Room for 15 characters after the prompt: the burst of twenty fills it and the rest is
    // dropped.
    backend.bursts = { "Rallia", std::string(20, 'x'), "\n" };
    Console console { backend };
    console.locate(25, 60);
    // The prompt covers columns 60 to 65, leaving 66 to 80. "Rallia" takes six of those 15 cells
    // and nine of the twenty "x" fit.
    EXPECT_EQ(console.readLine("Nimi? "), "Rallia" + std::string(9, 'x'));
    // One update before each wait, showing all that came before it.
    EXPECT_EQ(backend.presents, 3);
    // The 59 blanks are the columns before the prompt. The first entry lacks the space after
    // "Nimi?" because rowText drops trailing blanks.
    const std::vector<std::string> shown { std::string(59, ' ') + "Nimi?",
        std::string(59, ' ') + "Nimi? Rallia",
        std::string(59, ' ') + "Nimi? Rallia" + std::string(9, 'x') };
    EXPECT_EQ(backend.shownAtWaits, shown);
}

// A yes/no question takes its language's keys and passes over every other key: the Finnish game
// only its lower-case k and e, the English one y and n in either case.
TEST(ConsoleYesNo, TakesTheLanguagesKeysAndNoOthers)
{
    struct Case {
        Language language;
        std::string_view keys;
        bool yes;
    };
    const Case cases[] = {
        { Language::Finnish, "Kk", true },
        { Language::Finnish, "EYyne", false },
        { Language::English, "Y", true },
        { Language::English, "y", true },
        { Language::English, "kKeN", false },
        { Language::English, "n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language.code) + " " + std::string(c.keys));
        LanguageScope scope(c.language);
        HeadlessBackend backend;
        Console console { backend };
        backend.pressKeys(c.keys);
        EXPECT_EQ(console.waitYes(), c.yes);
        // The answer is the last key pressed: nothing after it is left unread.
        EXPECT_FALSE(backend.takeKey());
    }
}
