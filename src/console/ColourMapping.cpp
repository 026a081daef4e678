/*
 * Translates pairs of PC colours into what a terminal of a given depth can show. A colour count is
 * first reduced to a depth, by which terminalColour chooses nearest palette entries, swapped
 * colour bits, or bold and reverse alone. undimmed works on such a result afterwards, for
 * terminals that cannot dim.
 */
#include "console/ColourMapping.h"

#include <array>
#include <cstdint>

namespace {

struct Rgb {
    int red, green, blue;
};

// Indexed by the value of Colour, so the rows must keep that enum's order.
constexpr std::array<Rgb, colourCount> vgaPalette { {
    { 0x00, 0x00, 0x00 },
    { 0x00, 0x00, 0xAA },
    { 0x00, 0xAA, 0x00 },
    { 0x00, 0xAA, 0xAA },
    { 0xAA, 0x00, 0x00 },
    { 0xAA, 0x00, 0xAA },
    { 0xAA, 0x55, 0x00 },
    { 0xAA, 0xAA, 0xAA },
    { 0x55, 0x55, 0x55 },
    { 0x55, 0x55, 0xFF },
    { 0x55, 0xFF, 0x55 },
    { 0x55, 0xFF, 0xFF },
    { 0xFF, 0x55, 0x55 },
    { 0xFF, 0x55, 0xFF },
    { 0xFF, 0xFF, 0x55 },
    { 0xFF, 0xFF, 0xFF },
} };

// Takes 16 to 255 only; a lower index would read before the start of the levels. Index 196 is cube
// position 180, which splits into 5, 0, 0 and gives 255, 0, 0.
Rgb xterm256(int index)
{
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return { grey, grey, grey };
    }
    constexpr std::array<int, 6> levels { 0, 95, 135, 175, 215, 255 };
    const int cube = index - 16;
    return { levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6] };
}

int distance(const Rgb& a, const Rgb& b)
{
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

int number(Colour colour)
{
    return static_cast<int>(colour);
}

} // namespace

ColourDepth colourDepthFor(int colours)
{
    if (colours >= 256)
        return ColourDepth::Full;
    if (colours >= 16)
        return ColourDepth::Sixteen;
    if (colours >= 8)
        return ColourDepth::Eight;
    return ColourDepth::Monochrome;
}

int ansiColour(Colour colour)
{
    // Bit 0 is blue on a PC and red in ANSI; bit 2 the other way round.
    const int pc = number(colour);
    // Green (bit 1) and brightness (bit 3) stay in place. Brown, 6, becomes 2 | 0 | 1 = 3.
    return (pc & 0b1010) | ((pc & 1) << 2) | ((pc >> 2) & 1);
}

int nearestXterm256(Colour colour)
{
    // Looked up once for each of the sixteen, as every screen asks again and again.
    static const std::array<int, colourCount> nearest = [] {
        std::array<int, colourCount> found {};
        for (std::size_t pc = 0; pc < found.size(); ++pc) {
            const Rgb& wanted = vgaPalette[pc];
            int best = 16;
            // A tie keeps the lower index. LightGrey, 170 in each channel, ends at 248, a grey of
            // 168 (distance 12), rather than at 145, the cube's 175 (distance 75).
            for (int index = 17; index < 256; ++index)
                if (distance(xterm256(index), wanted) < distance(xterm256(best), wanted))
                    best = index;
            found[pc] = best;
        }
        return found;
    }();
    return nearest[static_cast<std::size_t>(number(colour))];
}

TerminalColour terminalColour(Colour foreground, Colour background, ColourDepth depth)
{
    const bool brightForeground = number(foreground) >= 8;
    switch (depth) {
    case ColourDepth::Full:
        return { nearestXterm256(foreground), nearestXterm256(background) };
    case ColourDepth::Sixteen:
        return { ansiColour(foreground), ansiColour(background) };
    case ColourDepth::Eight: {
        // The mask drops the brightness bit. Bold can bring it back for the foreground, but a
        // bright background shows as its dark partner.
        TerminalColour shown { ansiColour(foreground) & 7, ansiColour(background) & 7 };
        if (foreground == Colour::DarkGrey) {
            // Bold black vanishes on black where bold does not brighten; dim white stays grey.
            shown.foreground = 7;
            shown.dim = true;
        } else {
            shown.bold = brightForeground;
        }
        return shown;
    }
    case ColourDepth::Monochrome:
        break;
    }
    TerminalColour shown;
    shown.bold = brightForeground;
    // The colour numbers stay at -1 here, so any background other than black can only be told by
    // reversing.
    shown.reverse = background != Colour::Black;
    return shown;
}

TerminalColour undimmed(const TerminalColour& colour)
{
    TerminalColour shown = colour;
    if (shown.dim && shown.foreground >= 0) {
        shown.foreground = 0;
        shown.bold = true;
    }
    shown.dim = false;
    return shown;
}
