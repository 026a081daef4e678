#pragma once

#include "base/Key.h"
#include "console/Colour.h"
#include "console/ConsoleBackend.h"
#include "console/Screen.h"

#include <string>
#include <string_view>
#include <vector>

// Whether a line prompt is followed by a question mark and a space.
enum class Mark { None, Question };

// The text console every screen draws on: an 80x25 screen of coloured cells with a cursor that
// prints like a text-mode PC. The backend sees the screen only when the player can: before each
// wait for a key or a line, each pause, and before an outside program runs.
class Console {
public:
    explicit Console(ConsoleBackend& backend);

    // Blanks the screen in the current colours; cursor to row 1, column 1.
    void clear();
    void setColour(Colour foreground);
    void setColour(Colour foreground, Colour background);
    void locate(int row, int column);
    // Blanks the cursor's row from the cursor to its end in the current colours; the cursor
    // stays where it is.
    void clearToEndOfRow();

    // Prints at the cursor, wrapping at column 80 and scrolling at the bottom.
    void print(std::string_view text);
    // Prints `text`, then moves to column 1 of the next row (scrolling at the bottom). A line
    // that exactly filled its row moves down one row, not two.
    void printLine(std::string_view text = "");
    // Prints a text of several lines, each on its own row as printLine prints it. A paragraph
    // stays one message, its rows apart by "\n", so that a translation words the whole of it
    // and breaks its rows where its own language needs.
    void printLines(std::string_view text);
    void printNumber(float value);
    void endLine();

    // Prints the prompt (and "? " in the marked form), then reads a line with echo until Enter.
    // A line holding a comma is refused with "Redo from start" and read again on the next row,
    // which is blanked first. Only characters
    // that fit in one cell are taken, and only as many as fit from the cursor to the end of the
    // bottom row.
    std::string readLine(std::string_view prompt, Mark mark = Mark::None);

    // Waits for any key and takes it.
    Key waitKey();
    // Waits for "k" (true) or "e" (false), the answer to a K/E question ("y"/"Y" or "n"/"N" in
    // English, as its catalogue lists them). Only these keys count; every other key is taken
    // and ignored.
    bool waitYes();
    // Waits for a key, or until the seconds have passed; the key stays unread.
    void pause(int seconds);

    // Shows a picture of the game's for the given number of seconds or until a key.
    bool showPicture(std::string_view file, int seconds);

    const Screen& screen() const { return cells; }
    Colour foreground() const { return currentForeground; }
    Colour background() const { return currentBackground; }

private:
    void put(char32_t character);
    void wrapIfPending();
    void present(bool cursorVisible);
    std::string readOneLine(std::string_view prompt, Mark mark);

    ConsoleBackend& backend;
    Screen cells;
    Colour currentForeground = Colour::LightGrey;
    Colour currentBackground = Colour::Black;
};
