/*
 * Checks how a game colour becomes a terminal's colour numbers and attributes. A count of colours
 * first picks a depth, and that depth then decides how a foreground and background pair is shown.
 * The tests go in the same order: the depth, the numbers for single colours, then whole pairs with
 * their fallbacks.
 */
#include "console/ColourMapping.h"

#include <gtest/gtest.h>

TEST(ColourMapping, DepthFromTheNumberOfColours)
{
    EXPECT_EQ(colourDepthFor(0), ColourDepth::Monochrome);
    EXPECT_EQ(colourDepthFor(8), ColourDepth::Eight);
    // Counts between two steps take the lower one, so 88 is Sixteen and not Full.
    EXPECT_EQ(colourDepthFor(16), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(88), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(256), ColourDepth::Full);
    EXPECT_EQ(colourDepthFor(16777216), ColourDepth::Full);
}

TEST(ColourMapping, EveryPcColourHasItsAnsiAndXtermNumber)
{
    // ANSI swaps blue and red, and cyan and brown (ANSI yellow); xterm's fixed cube and grey
    // ramp hold the nearest matches of the PC palette.
    const int ansi[colourCount] = { 0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15 };
    const int xterm[colourCount]
        = { 16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231 };
    for (int pc = 0; pc < colourCount; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(ansiColour(static_cast<Colour>(pc)), ansi[pc]);
        EXPECT_EQ(nearestXterm256(static_cast<Colour>(pc)), xterm[pc]);
    }
}

TEST(ColourMapping, FallsBackSoundlyOnFewerColours)
{
    struct Case {
        Colour foreground, background;
        ColourDepth depth;
        TerminalColour shown;
    };
    // Yellow is ANSI 11. With eight colours it becomes 11 - 8 = 3 and bold makes up the
    // brightness, while a bright background only drops to its dark form, as 10 to 2.
    const Case cases[] = {
        { Colour::Yellow, Colour::Blue, ColourDepth::Full, { 227, 19 } },
        { Colour::Yellow, Colour::Blue, ColourDepth::Sixteen, { 11, 4 } },
        { Colour::Yellow, Colour::Blue, ColourDepth::Eight, { 3, 4, true } },
        { Colour::Brown, Colour::Black, ColourDepth::Eight, { 3, 0 } },
        // The exit screen's box: white on light green stays white on green.
        { Colour::White, Colour::LightGreen, ColourDepth::Eight, { 7, 2, true } },
        { Colour::Yellow, Colour::LightGreen, ColourDepth::Eight, { 3, 2, true } },
        { Colour::DarkGrey, Colour::Black, ColourDepth::Eight, { 7, 0, false, true } },
        { Colour::LightRed, Colour::Black, ColourDepth::Monochrome, { -1, -1, true } },
        { Colour::White, Colour::LightGreen, ColourDepth::Monochrome,
            { -1, -1, true, false, true } },
    };
    for (const Case& c : cases) {
        // Both colours in one number: Yellow on Blue is 14 * 100 + 1 = 1401.
        SCOPED_TRACE(static_cast<int>(c.foreground) * 100 + static_cast<int>(c.background));
        EXPECT_EQ(terminalColour(c.foreground, c.background, c.depth), c.shown);
    }
}
