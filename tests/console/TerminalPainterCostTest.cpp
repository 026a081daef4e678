#include "CostModel.h"
#include "console/TerminalPainter.h"
#include "support/AnsiSequences.h"

#include <functional>
#include <gtest/gtest.h>
#include <vterm.h>

// Small changes of the screen, each painted on a made-up terminal and fed to an emulated one: the
// bytes may be no more than the cost model's cheapest drawing of the same change, and the
// emulator must show every cell (and the cursor) as the screen means it.

namespace {

// An xterm-like terminal of `colours` colours that can repeat a character.
TerminalSequences repeating(int colours)
{
    TerminalSequences sequences = ansiSequences(colours);
    sequences.down1 = "\n";
    sequences.repeatLast.resize(screenColumns + 1);
    for (int n = 2; n <= screenColumns; ++n)
        sequences.repeatLast[static_cast<std::size_t>(n)] = "\x1b[" + std::to_string(n - 1) + "b";
    return sequences;
}

void write(Screen& screen, int row, int column, std::u32string_view text,
    Colour foreground = Colour::LightGrey, Colour background = Colour::Black)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.cell(row, column + static_cast<int>(i)) = Cell { text[i], foreground, background };
}

// A menu as the game draws one: a blue title row across the screen, a few lines of text and the
// prompt with the cursor after it.
Screen menu()
{
    Screen screen;
    for (int column = 1; column <= screenColumns; ++column)
        screen.cell(1, column) = Cell { U' ', Colour::White, Colour::Blue };
    write(screen, 1, 3, U"KURVIMESTARI", Colour::Yellow, Colour::Blue);
    write(screen, 4, 2, U"1. Joukkueen tiedot");
    write(screen, 5, 2, U"2. Harjoittelu");
    write(screen, 6, 2, U"3. Rallimarkkinat", Colour::LightRed);
    write(screen, 23, 1, U"Valintani : ");
    screen.cursorVisible = true;
    screen.cursorRow = 23;
    screen.cursorColumn = 13;
    return screen;
}

struct EmulatedTerminal {
    explicit EmulatedTerminal(bool autoMargins)
        : vterm(vterm_new(screenRows, screenColumns))
    {
        vterm_set_utf8(vterm, 1);
        screen = vterm_obtain_screen(vterm);
        vterm_screen_reset(screen, 1);
        if (!autoMargins)
            feed("\x1b[?7l");
    }
    ~EmulatedTerminal() { vterm_free(vterm); }

    void feed(const std::string& bytes) { vterm_input_write(vterm, bytes.data(), bytes.size()); }

    // The first cell that differs from what `wanted` means, or "" if none does.
    std::string differenceFrom(const Screen& wanted, ColourDepth depth) const
    {
        const ShownScreen meant = shownScreen(wanted, depth, true);
        for (int r = 1; r <= screenRows; ++r)
            for (int c = 1; c <= screenColumns; ++c) {
                VTermScreenCell cell {};
                vterm_screen_get_cell(screen, VTermPos { r - 1, c - 1 }, &cell);
                const auto index = [](const VTermColor& colour) {
                    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
                };
                const Shown& expected = cellOf(meant, r, c);
                const Shown seen { cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ',
                    { index(cell.fg), index(cell.bg), cell.attrs.bold != 0, expected.look.dim,
                        cell.attrs.reverse != 0 } };
                if (!looksSame(seen, expected))
                    return "row " + std::to_string(r) + ", column " + std::to_string(c);
            }
        if (wanted.cursorVisible) {
            // Past the last column it waits at the next row's start.
            const bool past = wanted.cursorColumn > screenColumns;
            const int row = wanted.cursorRow + (past ? 1 : 0),
                      column = past ? 1 : wanted.cursorColumn;
            VTermPos cursor {};
            vterm_state_get_cursorpos(vterm_obtain_state(vterm), &cursor);
            if (cursor.row + 1 != row || cursor.col + 1 != column)
                return "the cursor";
        }
        return {};
    }

    VTerm* vterm;
    VTermScreen* screen;
};

} // namespace

// Each change is painted after the screen before it; a choice that costs more than the cheapest
// the model knows fails, as does a cell shown wrong.
TEST(TerminalPainterCost, SmallChangesCostNoMoreThanTheCheapestDrawing)
{
    struct Case {
        std::string what;
        std::function<Screen()> before;
        std::function<void(Screen&)> change;
        int colours = 256;
        ColourDepth depth = ColourDepth::Full;
        std::function<void(TerminalSequences&)> terminal = [](TerminalSequences&) {};
    };
    const auto atMenu = [] { return menu(); };
    const std::vector<Case> cases = {
        { "a key typed at the prompt", atMenu,
            [](Screen& s) {
                write(s, 23, 13, U"2");
                s.cursorColumn = 14;
            } },
        { "a key taken back",
            [] {
                Screen s = menu();
                write(s, 23, 13, U"2");
                s.cursorColumn = 14;
                return s;
            },
            [](Screen& s) {
                write(s, 23, 13, U" ");
                s.cursorColumn = 13;
            } },
        { "the next row's second column", atMenu,
            [](Screen& s) {
                write(s, 4, 21, U"!");
                write(s, 5, 2, U"-");
            } },
        { "the next row's third column", atMenu,
            [](Screen& s) {
                write(s, 4, 21, U"!");
                write(s, 5, 3, U"-");
            } },
        { "a row cut short", atMenu, [](Screen& s) { write(s, 4, 5, std::u32string(16, U' ')); } },
        { "a row's start blanked", atMenu,
            [](Screen& s) { write(s, 4, 1, std::u32string(15, U' ')); } },
        { "bold ended on eight colours", atMenu,
            [](Screen& s) {
                write(s, 6, 2, U"3. Rallimarkkinat", Colour::Red);
                write(s, 7, 2, U"4.", Colour::LightRed);
            },
            8, ColourDepth::Eight },
        { "a row of one character, repeated", atMenu,
            [](Screen& s) { write(s, 10, 1, std::u32string(80, U'=')); } },
        { "a row's last column, then the next row", atMenu,
            [](Screen& s) {
                write(s, 8, 80, U"x");
                write(s, 9, 2, U"y");
            } },
        { "the last column without automatic margins", atMenu,
            [](Screen& s) {
                write(s, 8, 80, U"x");
                write(s, 9, 2, U"y");
            },
            256, ColourDepth::Full, [](TerminalSequences& t) { t.autoMargins = false; } },
        { "the bottom right cell", atMenu, [](Screen& s) { write(s, 25, 79, U"ab"); } },
        { "a key typed into the last column",
            [] {
                Screen s = menu();
                write(s, 23, 13, std::u32string(67, U'x'));
                s.cursorColumn = 80;
                return s;
            },
            [](Screen& s) {
                write(s, 23, 80, U"y");
                s.cursorColumn = 81; // the console parks it past the row's end
            } },
        { "the cursor shown again",
            [] {
                Screen s = menu();
                s.cursorVisible = false;
                return s;
            },
            [](Screen& s) { s.cursorVisible = true; } },
        { "the cursor hidden", atMenu, [](Screen& s) { s.cursorVisible = false; } },
        { "a new screen", atMenu,
            [](Screen& s) {
                for (int row = 2; row <= screenRows; ++row)
                    write(s, row, 1, std::u32string(70, U'a' + static_cast<char32_t>(row)),
                        Colour::Yellow, Colour::Green);
            } },
        { "a new screen in many colours, the cursor hidden while it is drawn", atMenu,
            [](Screen& s) {
                for (int row = 2; row <= screenRows; ++row)
                    for (int column = 1; column <= 60; ++column)
                        s.cell(row, column) = Cell { U'a' + static_cast<char32_t>(column % 26),
                            static_cast<Colour>(column % 16), static_cast<Colour>(row % 8) };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSequences sequences = repeating(c.colours);
        c.terminal(sequences);
        TerminalPainter painter(sequences, c.depth);
        painter.cleared(TerminalColour {});
        const Capabilities caps = capabilitiesOf(sequences, c.depth);
        ModelTerminal model = clearedTerminal(caps);
        EmulatedTerminal emulated(sequences.autoMargins);

        const Screen before = c.before();
        emulated.feed(painter.paint(before));
        modelCost(caps, model, before);
        Screen after = before;
        c.change(after);
        const std::string bytes = painter.paint(after);
        emulated.feed(bytes);
        const int cheapest = modelCost(caps, model, after);
        const std::string shown = testing::PrintToString(bytes.substr(0, 400));
        EXPECT_LE(static_cast<int>(bytes.size()), cheapest) << shown;
        EXPECT_EQ(emulated.differenceFrom(after, c.depth), "") << shown;
    }
}
