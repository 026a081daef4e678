#include "console/TerminalPainter.h"

#include "support/AnsiSequences.h"

#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// A screen of white text on blue rows: blanks that are not the terminal's own background.
Screen blueRows(const std::string& text)
{
    Screen screen;
    for (int row = 1; row <= screenRows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            screen.cell(row, column) = Cell { U' ', Colour::White, Colour::Blue };
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.cell(1, static_cast<int>(i) + 1).character = static_cast<char32_t>(text[i]);
    return screen;
}

// The pen of a terminal that speaks SGR, followed through the bytes: the look each printed
// character got, in the order printed.
std::vector<std::pair<char, TerminalColour>> printedLooks(const std::string& bytes)
{
    std::vector<std::pair<char, TerminalColour>> printed;
    TerminalColour pen;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\x1b') {
            if (static_cast<unsigned char>(bytes[at]) >= 0x20)
                printed.emplace_back(bytes[at], pen);
            continue;
        }
        if (at + 1 < bytes.size() && (bytes[at + 1] == '(' || bytes[at + 1] == ')')) {
            at += 2; // a character set chosen
            continue;
        }
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            at += 1;
            continue;
        }
        std::size_t end = at + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
            ++end;
        if (end < bytes.size() && bytes[end] == 'm') {
            std::vector<int> codes;
            std::stringstream parameters(bytes.substr(at + 2, end - at - 2));
            for (std::string code; std::getline(parameters, code, ';');)
                codes.push_back(code.empty() ? 0 : std::stoi(code));
            if (codes.empty())
                codes.push_back(0);
            for (std::size_t i = 0; i < codes.size(); ++i) {
                const int code = codes[i];
                if (code == 0)
                    pen = {};
                else if (code == 22)
                    pen.bold = pen.dim = false;
                else if (code == 27)
                    pen.reverse = false;
                else if (code == 1)
                    pen.bold = true;
                else if (code == 2)
                    pen.dim = true;
                else if (code == 7)
                    pen.reverse = true;
                else if (code >= 30 && code <= 37)
                    pen.foreground = code - 30;
                else if (code >= 40 && code <= 47)
                    pen.background = code - 40;
                else if (code >= 90 && code <= 97)
                    pen.foreground = code - 90 + 8;
                else if (code >= 100 && code <= 107)
                    pen.background = code - 100 + 8;
                else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
                    (code == 38 ? pen.foreground : pen.background) = codes[i + 2];
                    i += 2;
                }
            }
        }
        at = end;
    }
    return printed;
}

} // namespace

// Each character must come out in its own look: an attribute taken off or a colour changed
// between two neighbours must reach the terminal.
TEST(TerminalPainter, EachCharacterGetsItsOwnLook)
{
    struct Case {
        std::string what;
        int colours;
        ColourDepth depth;
        Colour firstForeground, firstBackground, nextForeground, nextBackground;
    };
    const Case cases[] = {
        { "dim off", 8, ColourDepth::Eight, Colour::DarkGrey, Colour::Black, Colour::White,
            Colour::Black },
        { "bold off", 8, ColourDepth::Eight, Colour::LightRed, Colour::Black, Colour::Red,
            Colour::Black },
        { "dim to bold", 8, ColourDepth::Eight, Colour::DarkGrey, Colour::Black, Colour::Yellow,
            Colour::Black },
        { "reverse off, bold kept", 0, ColourDepth::Monochrome, Colour::White, Colour::Green,
            Colour::White, Colour::Black },
        { "reverse on", 0, ColourDepth::Monochrome, Colour::White, Colour::Black, Colour::LightGrey,
            Colour::Blue },
        { "background only", 16, ColourDepth::Sixteen, Colour::White, Colour::Blue, Colour::White,
            Colour::Red },
        { "both colours", 256, ColourDepth::Full, Colour::Yellow, Colour::Blue, Colour::Cyan,
            Colour::Black },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalPainter painter(ansiSequences(c.colours), c.depth);
        painter.cleared(TerminalColour { 7, 0 });
        Screen screen;
        screen.cell(1, 1) = Cell { U'x', c.firstForeground, c.firstBackground };
        screen.cell(1, 2) = Cell { U'y', c.nextForeground, c.nextBackground };
        const std::string bytes = painter.paint(screen);
        std::vector<std::pair<char, TerminalColour>> letters;
        for (const auto& printed : printedLooks(bytes))
            if (printed.first == 'x' || printed.first == 'y')
                letters.push_back(printed);
        ASSERT_EQ(letters.size(), 2u) << bytes;
        EXPECT_EQ(letters[0].second, terminalColour(c.firstForeground, c.firstBackground, c.depth))
            << bytes;
        EXPECT_EQ(letters[1].second, terminalColour(c.nextForeground, c.nextBackground, c.depth))
            << bytes;
    }
}

// An erase fills with the current background only where the terminal has bce; elsewhere the
// blanks must be printed, or they would come out in the terminal's own background. On a
// terminal wider than the game an erase to the end of a row (or a clear) would colour the
// columns beyond it too; one to the start of a row stays within the game.
TEST(TerminalPainter, ErasesOnlyWhereTheTerminalKeepsTheBackground)
{
    struct Case {
        std::string what;
        bool backgroundErase;
        int columns;
        bool erasesToEnd, erasesToStart;
    };
    const Case cases[] = {
        { "bce", true, 80, true, true },
        { "no bce", false, 80, false, false },
        { "bce, wider than the game", true, 100, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalPainter painter(ansiSequences(256, c.backgroundErase), ColourDepth::Full);
        painter.setSize(screenRows, c.columns);
        painter.cleared(TerminalColour { 7, 0 });
        const std::string first = painter.paint(blueRows("Kurvimestari"));
        const std::string next = painter.paint(blueRows("Kurvi"));
        const auto has = [](const std::string& bytes, const char* sequence) {
            return bytes.find(sequence) != std::string::npos;
        };
        EXPECT_EQ(has(first, "\x1b[K") || has(first, "\x1b[2J"), c.erasesToEnd) << first;
        EXPECT_EQ(has(first, "\x1b[1K"), c.erasesToStart && !c.erasesToEnd) << first;
        EXPECT_EQ(has(next, "\x1b[K"), c.erasesToEnd) << next;
        if (!c.erasesToEnd && !c.erasesToStart) {
            // Every blank of the first screen is printed, and the seven taken back.
            EXPECT_GE(first.size(), static_cast<std::size_t>(screenRows * screenColumns));
            EXPECT_NE(next.find("       "), std::string::npos) << next;
        }
    }
}

namespace {

// The sequences of an xterm-like terminal that can repeat a character (ESC [ n b after it).
TerminalSequences withRepeat()
{
    TerminalSequences sequences = ansiSequences(256);
    sequences.repeatLast.resize(screenColumns + 1);
    for (int n = 2; n <= screenColumns; ++n)
        sequences.repeatLast[static_cast<std::size_t>(n)] = "\x1b[" + std::to_string(n - 1) + "b";
    return sequences;
}

} // namespace

// A run of one character is the character and the terminal's repeat where that is shorter, and
// the cursor goes on from the end of the run.
TEST(TerminalPainter, RepeatsARunOfOneCharacterWhereTheTerminalCan)
{
    struct Case {
        std::string what;
        bool canRepeat;
        std::u32string run;
        std::string expected; // what the row's text comes out as
    };
    const Case cases[] = {
        { "a long run", true, std::u32string(20, U'='), "=\x1b[19bX" },
        { "a long run, no rep", false, std::u32string(20, U'='), std::string(20, '=') + "X" },
        { "a short run", true, U"===", "===X" },
        { "box drawing", true, U"───", "\xE2\x94\x80\x1b[2bX" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalPainter painter(c.canRepeat ? withRepeat() : ansiSequences(256), ColourDepth::Full);
        painter.cleared(TerminalColour { 7, 0 });
        Screen screen;
        for (std::size_t i = 0; i < c.run.size(); ++i)
            screen.cell(3, static_cast<int>(i) + 5)
                = Cell { c.run[i], Colour::Yellow, Colour::Black };
        screen.cell(3, static_cast<int>(c.run.size()) + 5)
            = Cell { U'X', Colour::Yellow, Colour::Black };
        const std::string bytes = painter.paint(screen);
        EXPECT_NE(bytes.find(c.expected), std::string::npos) << bytes;
        EXPECT_EQ(painter.paint(screen), "") << "the run is followed as drawn";
    }
}

// Down a row is a line feed where a line feed moves down and no more (then two bytes take the
// cursor to the next row's start); where it brings a carriage return of its own it is never
// sent.
TEST(TerminalPainter, GoesDownARowByLineFeedWhereThatIsAMoveDown)
{
    for (const bool lineFeed : { true, false }) {
        SCOPED_TRACE(lineFeed ? "a line feed moves down" : "a newline returns too");
        TerminalSequences sequences = ansiSequences(256);
        sequences.down1 = lineFeed ? "\n" : "";
        TerminalPainter painter(sequences, ColourDepth::Full);
        painter.cleared(TerminalColour { 7, 0 });
        Screen screen;
        screen.cell(3, 1) = Cell { U'A', Colour::LightGrey, Colour::Black };
        screen.cell(4, 1) = Cell { U'B', Colour::LightGrey, Colour::Black };
        screen.cell(6, 2) = Cell { U'C', Colour::LightGrey, Colour::Black };
        const std::string bytes = painter.paint(screen);
        const std::size_t a = bytes.find('A'), b = bytes.find('B');
        ASSERT_LT(a, b) << bytes;
        const std::string toNextRow = bytes.substr(a + 1, b - a - 1);
        if (lineFeed) {
            EXPECT_EQ(toNextRow.size(), 2u) << toNextRow;
            EXPECT_EQ(toNextRow.find('\n'), 0u) << toNextRow;
            EXPECT_NE(bytes.find("B\n\nC"), std::string::npos) << bytes;
        } else {
            EXPECT_EQ(bytes.find('\n'), std::string::npos) << bytes;
        }
    }
}

// The closing screen stays on the terminal's normal screen above the shell's prompt: the game's
// area black to the last column where there are colours, each row back to the plain pen before
// its newline, and nothing but the entry's own sequences on a terminal that is not ANSI.
TEST(TerminalPainter, PrintsTheClosingScreenWithTheTerminalsOwnSequences)
{
    Screen screen;
    screen.cell(1, 1) = { U'ä', Colour::Yellow, Colour::Blue };
    screen.cell(1, 2) = { U'b', Colour::White, Colour::Blue };
    screen.cell(3, 2) = { U' ', Colour::White, Colour::Green }; // blank, but not on black

    TerminalPainter colours(ansiSequences(16), ColourDepth::Sixteen);
    const std::string black(78, ' ');
    EXPECT_EQ(colours.printed(screen),
        "\x1b[93;44mä\x1b[97mb\x1b[40m" + black + "\x1b[0m\n" // row 1
            + "\x1b[40m" + std::string(80, ' ') + "\x1b[0m\n" // row 2, blank but the game's
            + "\x1b[40m \x1b[42m \x1b[40m" + black + "\x1b[0m\n");
    EXPECT_EQ(colours.printed(Screen()), "");

    // A terminal of its own kind, with no colours and no attributes: its text alone.
    TerminalSequences other;
    other.cursorAddress.assign(screenRows * screenColumns, "\x1bY  ");
    TerminalPainter monochrome(other, ColourDepth::Monochrome);
    EXPECT_EQ(monochrome.printed(screen), "äb\n\n  \n");
}

// The bottom right cell of a terminal exactly the game's size scrolls the screen when printed
// where the cursor wraps at once; there it is left out, and drawn wherever printing it is safe.
TEST(TerminalPainter, LeavesOutTheBottomRightCellOnlyWhereItWouldScroll)
{
    struct Case {
        std::string what;
        bool autoMargins, wrapGlitch;
        int rows, columns;
        bool drawn;
    };
    const Case cases[] = {
        { "wraps at once", true, false, 25, 80, false },
        { "waits to wrap", true, true, 25, 80, true },
        { "no automatic margins", false, false, 25, 80, true },
        { "wraps at once, a row more", true, false, 26, 80, true },
        { "wraps at once, a column more", true, false, 25, 81, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSequences sequences = ansiSequences(256);
        sequences.autoMargins = c.autoMargins;
        sequences.wrapGlitch = c.wrapGlitch;
        TerminalPainter painter(sequences, ColourDepth::Full);
        painter.setSize(c.rows, c.columns);
        painter.cleared(TerminalColour {});
        Screen screen;
        screen.cell(25, 79) = Cell { U'a', Colour::LightGrey, Colour::Black };
        screen.cell(25, 80) = Cell { U'b', Colour::LightGrey, Colour::Black };
        const std::string bytes = painter.paint(screen);
        EXPECT_NE(bytes.find('a'), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find('b') != std::string::npos, c.drawn) << bytes;
    }
}
