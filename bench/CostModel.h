#pragma once

#include "console/ColourMapping.h"
#include "console/Screen.h"

#include <array>
#include <optional>
#include <string>

// The cost model: what the cheapest drawing of a change costs on a terminal type, priced with
// the type's own terminfo strings. Cursor moves at their cheapest (cup, home, hpa, vpa, cr and
// the relative moves, or reprinting cells that already show the right thing); one SGR sequence
// per colour change holding only what changes (a reset when an attribute goes off); an erase
// to the end of the row for a closing run of blanks where the terminal erases in the current
// background; and the text itself, where the type can repeat a character (rep) a run of one
// character as the character and its repeat. Every move of the type counts: with the terminal
// as the game sets it a newline is a line feed, so cud1 and ind move down whatever they are,
// ri moves up and nel to the next row's start. Tabs are left out: their stops are the
// terminal's own business, and a driver may turn them into blanks.

// The price of what the terminal cannot do.
constexpr int unusable = 1 << 20;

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
    bool dimWithColour = true;
    std::array<int, screenRows * screenColumns> cup {};
    std::array<int, screenColumns + 1> hpa {}, cuf {}, cub {};
    std::array<int, screenRows + 1> vpa {}, cud {}, cuu {};
    int cuf1 = unusable, cub1 = unusable, cud1 = unusable, cuu1 = unusable;
    int cr = unusable, home = unusable, el = unusable, clear = unusable, nel = unusable;
    std::array<int, screenColumns + 1> rep {}; // [n]: after a character, making n of it in all
    int civis = 0, cnorm = 0;
    std::array<std::string, 256> foreground, background; // SGR parameters of each colour
    std::string clearLook; // what the clear leaves: the colours of curses' pair 0
};

// The prices on terminal type `term`, whose terminfo entry is read for `fd`; nothing if the
// type is unknown.
std::optional<Capabilities> readCapabilities(const std::string& term, int fd);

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
};

int moveCost(const Capabilities& caps, const std::optional<Position>& from, Position to);
// One SGR sequence from the pen to `wanted`; a blank needs only its background.
int colourCost(const Capabilities& caps, std::optional<Look>& pen, Look wanted, bool blank);
int textCost(char32_t character);
// Drawing the changes of `screen` over what `term` shows; `term` is left as drawn.
int changeCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen);
// Clearing the whole screen in black and drawing all of it anew; the terminal as left.
int redrawInto(const Capabilities& caps, ModelTerminal& term, const Screen& screen);
int redrawCost(const Capabilities& caps, const ModelTerminal& term, const Screen& screen);
// The cheapest drawing of `screen` over what `term` shows, as the model prices it: the changes
// alone, or (where a clear fills in the current background) all of it on a cleared screen.
int modelCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen);
// What ncurses' clear at start leaves: blanks in white on black of the terminal's first eight.
ModelTerminal clearedTerminal(const Capabilities& caps);
