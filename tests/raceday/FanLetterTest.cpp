#include "raceday/FanLetter.h"

#include "base/Utf8.h"
#include "raceday/StateDifference.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>

namespace {

// The race day's screen the letter is drawn over: every cell an 'x' in grey on blue.
void fillScreen(Console& console)
{
    // The letter is drawn on black, so a cell it failed to touch would also show by its blue
    // background.
    console.setColour(Colour::LightGrey, Colour::Blue);
    for (int row = 1; row <= screenRows; ++row) {
        console.locate(row, 1);
        console.print(std::string(screenColumns, 'x'));
    }
}

// `text` from column 1, padded with spaces to `blank` columns, and the old screen after it.
std::string overFilledRow(std::string text, std::size_t blank = 0)
{
    // Lengths are counted in characters, not bytes, because an "ä" takes two bytes in UTF-8 but
    // one column on the screen.
    const std::size_t length = characterCount(text);
    if (length < blank)
        text += std::string(blank - length, ' ');
    // A text longer than `blank` is kept whole: "PS. OK." with a blank of 12 gets five spaces,
    // while a long postscript gets none. The text must fit the row, since the unsigned subtraction
    // would wrap round.
    return text + std::string(screenColumns - std::max(length, blank), 'x');
}

} // namespace

struct FanLetterTest : ::testing::Test {
    // Members are built in the order they are declared, so the backend must stand before the
    // console that is made from it.
    HeadlessBackend backend;
    Console console { backend };
};

TEST_F(FanLetterTest, DrawsTheLetterOverTheBottomRows)
{
    struct Case {
        std::vector<int> draws;
        // The number of choices each draw is expected to ask for, which ties the draw to its pool.
        std::vector<int> counts;
        std::vector<std::string> rows; // rows 17 to 23
    };
    // The draws pick the greeting, wish, opinion, chatter, signature and postscript, in that
    // order. In the second case the wish draw of 4 brings one more draw, out of 6, where 5 picks
    // "hullun paljon mällijä!!!"; the opinion then takes the 2 that follows.
    const Case cases[] = {
        {
            { 9, 10, 9, 5, 19, 13 },
            { 10, 11, 10, 11, 20, 18 },
            {
                overFilledRow("        FANIKIRJE !!!"),
                overFilledRow("Se on moro !", 38),
                overFilledRow("Mää haluisin sun nimmaris ! Samperi !!!"),
                overFilledRow("Te uotte hoonoin talliksa mit' mää ikänä uon nähn'!!!"),
                overFilledRow("Aarghh !!! Ootte älyttömin talli johon oon ikänäni törmänny !"),
                overFilledRow("Terveisin: VePsU", 21),
                overFilledRow("PS. Ennustan teijän tallille hyvää jatko menestystä."),
            },
        },
        {
            // Wish row 4 draws its text from the second pool.
            { 0, 4, 5, 2, 0, 3, 9 },
            { 10, 11, 6, 10, 11, 20, 18 },
            {
                overFilledRow("        FANIKIRJE !!!"),
                overFilledRow("Hellou !", 38),
                overFilledRow("Mää haluisin hullun paljon mällijä!!!"),
                overFilledRow("Mä oon kalju. Sä et ! (ainakin luulisin) "),
                overFilledRow("Mulla on paljon kirjeitä teille tulos."),
                overFilledRow("Terveisin: Mä", 21),
                overFilledRow("PS. OK.", 12),
            },
        },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[1]);
        // These hide the fixture's members, so each case starts with its own screen and key queue.
        HeadlessBackend backend;
        Console console { backend };
        fillScreen(console);
        ScriptedRandom random;
        for (int draw : c.draws)
            random.add({ draw });
        backend.pressKeys(" ");

        showFanLetter(console, random);

        EXPECT_EQ(random.counts(), c.counts);
        // Shows that the letter did wait for a key, and took the one given.
        EXPECT_EQ(backend.keysLeft(), 0u);
        // The letter is complete when the player sees it, at the wait.
        const Screen& screen = backend.screen();
        for (int row = 1; row <= screenRows; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            // Rows outside 17 to 23 must still be all 'x'.
            const bool letterRow = row >= 17 && row <= 23;
            EXPECT_EQ(screen.text(row, 1, screenColumns),
                letterRow ? c.rows[static_cast<std::size_t>(row - 17)] : overFilledRow(""));
        }
    }
}

namespace {

// Hands out scripted draws and keeps the screen as it stood at the first one, when the frame
// is drawn and nothing drawn covers it yet.
struct FrameCatcher : Random {
    FrameCatcher(const Console& console, std::initializer_list<int> draws)
        : console(console)
        , script(draws)
    {
    }
    int draw(int count) override
    {
        // Later draws must not replace the picture, as by then parts of the letter lie over the
        // frame. The screen is copied, so it stays as it was while the console is drawn on.
        if (!frame)
            frame = console.screen();
        return script.draw(count);
    }
    // Only a reference, so the console must outlive the catcher, and it shows the live screen at
    // the time of the draw.
    const Console& console;
    ScriptedRandom script;
    std::optional<Screen> frame;
};

} // namespace

// The drawn parts cover most of the frame; on its own it must blank exactly its own columns.
TEST_F(FanLetterTest, DrawsTheFrameFirst)
{
    fillScreen(console);
    // Six draws are enough because the wish draw is 0, not the 4 that asks for another.
    FrameCatcher random { console, { 0, 0, 0, 0, 0, 0 } };
    backend.pressKeys(" ");

    showFanLetter(console, random);

    // Without a single draw there would be no picture, and the reads below would use an empty
    // optional.
    ASSERT_TRUE(random.frame);
    // Row 20 is untouched by the frame, while row 21 has 21 blanked columns and no text. On row 22
    // the label is followed by blanks up to column 21, the room the signature is later drawn into.
    const std::string rows[] = {
        overFilledRow("        FANIKIRJE !!!"),
        overFilledRow("", 38),
        overFilledRow("Mää haluisin "),
        overFilledRow(""),
        overFilledRow("", 21),
        overFilledRow("Terveisin:", 21),
        overFilledRow("PS.", 12),
    };
    for (int row = 1; row <= screenRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const bool letterRow = row >= 17 && row <= 23;
        EXPECT_EQ(random.frame->text(row, 1, screenColumns),
            letterRow ? rows[row - 17] : overFilledRow(""));
    }
}

TEST_F(FanLetterTest, ColoursOfTheParts)
{
    fillScreen(console);
    ScriptedRandom random { 0, 0, 0, 0, 0, 0 };
    backend.pressKeys(" ");

    showFanLetter(console, random);

    struct ColouredCell {
        int row;
        int column;
        Colour colour;
    };
    // The second cells on rows 19, 22 and 23 lie just after the labels: "Mää haluisin " takes 13
    // columns, so the wish starts at 14, and likewise the signature at 12 and the postscript at 5.
    const ColouredCell cells[] = {
        { 17, 9, Colour::Yellow },
        { 18, 1, Colour::LightGreen },
        { 18, 30, Colour::White }, // the blanked rest of the greeting's row
        { 19, 1, Colour::White },
        { 19, 14, Colour::White },
        { 20, 1, Colour::White },
        { 21, 1, Colour::White },
        { 22, 1, Colour::LightRed },
        { 22, 12, Colour::LightMagenta },
        { 23, 1, Colour::LightBlue },
        { 23, 5, Colour::Red },
    };
    for (const ColouredCell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.row) + ", " + std::to_string(cell.column));
        EXPECT_EQ(console.screen().cell(cell.row, cell.column).foreground, cell.colour);
        EXPECT_EQ(console.screen().cell(cell.row, cell.column).background, Colour::Black);
    }
    // The colours of the last part drawn, the postscript, stay set on the console afterwards.
    EXPECT_EQ(console.foreground(), Colour::Red);
    EXPECT_EQ(console.background(), Colour::Black);
}

TEST_F(FanLetterTest, EveryRowOfEveryPoolLandsInItsPlace)
{
    struct Pool {
        const char* name;
        std::span<const std::string_view> rows;
        std::size_t draw; // which of the six draws picks from this pool
        int row;
        int column;
        Colour colour;
    };
    const Pool pools[] = {
        { "greetings", fanGreetings, 0, 18, 1, Colour::LightGreen },
        { "wishes", fanWishes, 1, 19, 14, Colour::White },
        { "opinions", fanOpinions, 2, 20, 1, Colour::White },
        { "chatter", fanChatter, 3, 21, 1, Colour::White },
        { "signatures", fanSignatures, 4, 22, 12, Colour::LightMagenta },
        { "postscripts", fanPostscripts, 5, 23, 5, Colour::Red },
    };
    for (const Pool& pool : pools) {
        for (std::size_t index = 0; index < pool.rows.size(); ++index) {
            // The pool is recognised by the address of its data. Row 4 would also ask for a
            // seventh draw, which the six scripted here do not provide.
            if (pool.rows.data() == fanWishes.data() && index == 4)
                continue; // drawn from fanWishesMore, below
            SCOPED_TRACE(std::string(pool.name) + " row " + std::to_string(index));
            // The other parts stay at row 0, so only the pool under test changes from round to
            // round.
            std::vector<int> draws(6, 0);
            draws[pool.draw] = static_cast<int>(index);
            ScriptedRandom random;
            for (int draw : draws)
                random.add({ draw });
            // The screen is reused, so the end of a longer text from the round before must not be
            // left behind.
            console.clear();
            backend.pressKeys(" ");
            showFanLetter(console, random);
            const std::string_view text = pool.rows[index];
            // One cell more than the text is read, and it must be a space: this shows that the
            // text ends where it should.
            EXPECT_EQ(console.screen().text(pool.row, pool.column, characterCount(text) + 1),
                std::string(text) + " ");
            EXPECT_EQ(console.screen().cell(pool.row, pool.column).foreground, pool.colour);
        }
    }
    for (std::size_t index = 0; index < fanWishesMore.size(); ++index) {
        SCOPED_TRACE("more wishes row " + std::to_string(index));
        // The 4 sends the wish to the second pool and the next number picks its row, which makes
        // seven draws in all.
        ScriptedRandom random { 0, 4, static_cast<int>(index), 0, 0, 0, 0 };
        console.clear();
        backend.pressKeys(" ");
        showFanLetter(console, random);
        const std::string_view text = fanWishesMore[index];
        EXPECT_EQ(console.screen().text(19, 14, characterCount(text) + 1), std::string(text) + " ");
    }
}

TEST_F(FanLetterTest, CountsTheLetterAndGoesBackToTheMenu)
{
    GameState state = newGameState();
    // A copy with only the letter count changed, so the comparison below also fails if the letter
    // touches another field it covers.
    GameState expected = state;
    expected.fanLetters = 1;
    // The wish draw is 2, so six draws cover the letter.
    ScriptedRandom random { 1, 2, 3, 4, 5, 6 };
    backend.pressKeys("ab");

    EXPECT_EQ(receiveFanLetter(console, state, random), Step::MainLoopPass);

    EXPECT_EQ(differingFields(state, expected), NoFields {});
    // Exactly one key is taken.
    EXPECT_EQ(backend.keysLeft(), 1u);
}
