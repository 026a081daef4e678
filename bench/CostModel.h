#pragma once

#include "console/ColourMapping.h"
#include "console/Screen.h"
#include "console/TerminalPainter.h"

#include <array>
#include <optional>
#include <string>

// The cost model: what the cheapest drawing of a change costs on a terminal type, priced with
// the type's own terminfo strings. Cursor moves at their cheapest (cup, home, hpa, vpa, cr and
// the relative moves, or reprinting cells that already show the right thing); one SGR sequence
// per colour change holding only what changes (a reset when an attribute goes off); an erase
// to the end of the row for a closing run of blanks, and to its start (el1) for an opening run,
// where the terminal erases in the current background, and a clear in any background the
// screen's blanks have; and the text itself, where the type can repeat a character (rep) a run
// of one character as the character and its repeat. Every move of the type counts, and the
// reprinting of cells that show right already, after a vertical move too: with the terminal as
// the game sets it a newline is a line feed, so cud1 and ind move down whatever they are, ri
// moves up and nel to the next row's start. Where colours are ISO 6429's, bold and dim end by
// SGR 22 and reverse by 27, whichever of that and a reset is shorter. The cursor is hidden
// (civis) only for a screen without it and around a drawing of more than `wanderingDrawing`
// bytes, which a terminal may show in pieces; the first cnorm is sent whole, later ones only
// the part that undoes civis; where the type has Cs and Cr, the cursor's colour is set once.
// Tabs are left out: their stops are the terminal's own business,
// and a driver may turn them into blanks.

// The price of what the terminal cannot do.
constexpr int unusable = 1 << 20;

// The longest drawing that reaches a terminal in one piece, so that the cursor is never seen
// on its way.
constexpr int wanderingDrawing = 1024;

struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool dim = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

// One cell as the terminal shows it.
struct Shown {
    char32_t character = U' ';
    Look look;
};

using ShownScreen = std::array<Shown, screenRows * screenColumns>;

bool isBlank(const Shown& cell);
// Blanks look the same whatever their foreground.
bool looksSame(const Shown& a, const Shown& b);
const Shown& cellOf(const ShownScreen& cells, int row, int column);
// The screen's cells in the looks the terminal gives them at `depth`, dim left out if `dim` is
// false.
ShownScreen shownScreen(const Screen& screen, ColourDepth depth, bool dim);

struct Capabilities {
    ColourDepth depth = ColourDepth::Monochrome;
    bool bce = false;
    bool wrapsLate = false; // am and xenl: after the last column the cursor waits to wrap
    bool dimWithColour = true;
    std::array<int, screenRows * screenColumns> cup {};
    std::array<int, screenColumns + 1> hpa {}, cuf {}, cub {};
    std::array<int, screenRows + 1> vpa {}, cud {}, cuu {};
    int cuf1 = unusable, cub1 = unusable, cud1 = unusable, cuu1 = unusable;
    int cr = unusable, home = unusable, el = unusable, el1 = unusable, clear = unusable,
        nel = unusable;
    std::array<int, screenColumns + 1> rep {}; // [n]: after a character, making n of it in all
    int civis = 0, cnorm = 0; // 0: the type has none
    int cnormAgain = 0; // the part of cnorm that undoes civis
    int cursorColour = 0; // Cs with a colour that shows on black, where Cr gives it back
    std::array<std::string, 256> foreground, background; // SGR parameters of each colour
    std::string clearText; // the clear itself, to be found among what start-up sends
};

// The prices on terminal type `term`, whose terminfo entry is read for `fd`; nothing if the
// type is unknown.
std::optional<Capabilities> readCapabilities(const std::string& term, int fd);
// The prices of the sequences a painter is given, for a terminal made up in a test. Every
// colour must be plain SGR.
Capabilities capabilitiesOf(const TerminalSequences& sequences, ColourDepth depth);

// Column 0: at the end of `row`, waiting to wrap.
struct Position {
    int row, column;
    bool operator==(const Position&) const = default;
};

// What the terminal shows, as far as the model knows it.
struct ModelTerminal {
    ShownScreen cells;
    std::optional<Look> pen; // nothing: not known
    std::optional<Position> cursor;
    bool cursorVisible = true;
    bool cursorSet = false; // a whole cnorm has been sent
    bool cursorColoured = false;
};

int moveCost(const Capabilities& caps, const std::optional<Position>& from, Position to);
// One SGR sequence from the pen to `wanted`; a blank needs only its background.
int colourCost(const Capabilities& caps, std::optional<Look>& pen, Look wanted, bool blank);
int textCost(char32_t character);
// Drawing the changes of `screen` over what `term` shows; `term` is left as drawn.
int changeCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen);
// Clearing the whole screen in the background of `blank` (black if none) and drawing all of it
// anew; the terminal as left.
int redrawInto(const Capabilities& caps, ModelTerminal& term, const Screen& screen,
    std::optional<Look> blank = std::nullopt);
int redrawCost(const Capabilities& caps, const ModelTerminal& term, const Screen& screen);
// The cheapest drawing of `screen` over what `term` shows, as the model prices it: the changes
// alone, or (where a clear fills in the current background) all of it on a cleared screen.
int modelCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen);
// What ncurses' clear at start leaves: blanks in the terminal's own colours.
ModelTerminal clearedTerminal(const Capabilities& caps);
