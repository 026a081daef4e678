#include "console/TerminalPainter.h"

#include <gtest/gtest.h>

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

} // namespace

// An erase fills with the current background only where the terminal has bce; elsewhere the
// blanks must be printed, or they would come out in the terminal's own background.
TEST(TerminalPainter, ErasesOnlyWhereTheTerminalKeepsTheBackground)
{
    struct Case {
        std::string what;
        bool backgroundErase;
        bool erases;
    };
    const Case cases[] = {
        { "bce", true, true },
        { "no bce", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalPainter painter(TerminalSequences::ansi(256, c.backgroundErase), ColourDepth::Full);
        painter.cleared(TerminalColour { 7, 0 });
        const std::string first = painter.paint(blueRows("Kurvimestari"));
        const std::string next = painter.paint(blueRows("Kurvi"));
        const bool erased = first.find("\x1b[K") != std::string::npos
            || first.find("\x1b[2J") != std::string::npos;
        EXPECT_EQ(erased, c.erases);
        EXPECT_EQ(next.find("\x1b[K") != std::string::npos, c.erases) << next;
        if (!c.erases) {
            // Every blank of the first screen is printed, and the seven taken back.
            EXPECT_GE(first.size(), static_cast<std::size_t>(screenRows * screenColumns));
            EXPECT_NE(next.find("       "), std::string::npos) << next;
        }
    }
}
