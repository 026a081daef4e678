#include "console/Console.h"

#include "base/Utf8.h"
#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <chrono>

Console::Console(ConsoleBackend& backend)
    : backend(backend)
{
}

void Console::clear()
{
    cells.fill(Cell { U' ', currentForeground, currentBackground });
    cells.cursorRow = 1;
    cells.cursorColumn = 1;
}

void Console::setColour(Colour foreground)
{
    currentForeground = foreground;
}

void Console::setColour(Colour foreground, Colour background)
{
    currentForeground = foreground;
    currentBackground = background;
}

void Console::locate(int row, int column)
{
    // Keeps every later cell access on the screen, and also ends a pending wrap, since the column
    // is at most the last one again.
    cells.cursorRow = std::clamp(row, 1, screenRows);
    cells.cursorColumn = std::clamp(column, 1, screenColumns);
}

void Console::clearToEndOfRow()
{
    // With the cursor past the last column the loop does not run, and the full row keeps its text.
    for (int column = cells.cursorColumn; column <= screenColumns; ++column)
        cells.cell(cells.cursorRow, column) = Cell { U' ', currentForeground, currentBackground };
}

void Console::wrapIfPending()
{
    if (cells.cursorColumn > screenColumns)
        endLine();
}

void Console::put(char32_t character)
{
    wrapIfPending();
    // Only what fits in one cell reaches the screen; anything else would shift the columns.
    if (!isShowable(character))
        character = U'?';
    cells.cell(cells.cursorRow, cells.cursorColumn)
        = Cell { character, currentForeground, currentBackground };
    ++cells.cursorColumn;
}

void Console::print(std::string_view text)
{
    for (char32_t c : decodeUtf8(text))
        put(c);
}

void Console::printLine(std::string_view text)
{
    print(text);
    endLine();
}

// Splits at the newlines because put would show one as a question mark. The last piece is printed
// even when empty, so text ending in a newline adds a blank row.
void Console::printLines(std::string_view text)
{
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        printLine(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    printLine(text);
}

void Console::printNumber(float value)
{
    print(formatNumber(value));
}

void Console::endLine()
{
    cells.cursorColumn = 1;
    if (cells.cursorRow < screenRows) {
        ++cells.cursorRow;
        return;
    }
    // On the bottom row the cursor stays where it is and the contents move up instead, the new row
    // taking the current colours.
    cells.scrollUp(Cell { U' ', currentForeground, currentBackground });
}

void Console::present(bool cursorVisible)
{
    cells.cursorVisible = cursorVisible;
    backend.present(cells);
}

std::string Console::readLine(std::string_view prompt, Mark mark)
{
    // A refused line is thrown away whole, and the prompt is printed again for the next try.
    for (;;) {
        std::string line = readOneLine(prompt, mark);
        if (line.find(',') == std::string::npos)
            return line;
        printLine("Redo from start");
        // An earlier answer may be left on that row; the player must see only the new one.
        clearToEndOfRow();
    }
}

std::string Console::readOneLine(std::string_view prompt, Mark mark)
{
    print(prompt);
    if (mark == Mark::Question)
        print("? ");
    // Typing starts on a real cell, so there is always room for at least one character.
    wrapIfPending();
    // Counts the cells from the cursor to the bottom right corner: row 24, column 71 gives 80 + 10
    // = 90. Within this limit typing never scrolls, as the last character only parks the cursor
    // past the edge, so Backspace finds each echoed character where it was put.
    const int room
        = (screenRows - cells.cursorRow) * screenColumns + (screenColumns - cells.cursorColumn + 1);

    std::u32string typed;
    present(true);
    for (;;) {
        // Every key already waiting is taken before the screen is brought up to date, so that
        // a paste costs one update, not one for each of its keys.
        bool taken = false;
        while (std::optional<Key> key = backend.takeKey()) {
            taken = true;
            switch (key->kind) {
            case Key::Kind::Enter: {
                endLine();
                std::string line;
                for (char32_t c : typed)
                    appendUtf8(line, c);
                return line;
            }
            case Key::Kind::Backspace:
                if (!typed.empty()) {
                    typed.pop_back();
                    // In column 1 the character to erase is the last one of the row above. Since
                    // something has been typed, that row is never above the one where typing
                    // began.
                    if (cells.cursorColumn > 1) {
                        --cells.cursorColumn;
                    } else {
                        --cells.cursorRow;
                        cells.cursorColumn = screenColumns;
                    }
                    cells.cell(cells.cursorRow, cells.cursorColumn)
                        = Cell { U' ', currentForeground, currentBackground };
                }
                break;
            case Key::Kind::Character:
                // A key without room is dropped, and costs nothing.
                if (isTypeable(key->character) && static_cast<int>(typed.size()) < room) {
                    // A typeable character is also showable, so put echoes it unchanged in one
                    // cell and the typed length stays in step with the cursor.
                    typed += key->character;
                    put(key->character);
                }
                break;
            case Key::Kind::Other:
                break;
            }
        }
        if (taken)
            present(true);
        // The result is not needed: if the wait ends without a key, the next round takes nothing,
        // skips the update and waits again.
        backend.waitForKey(std::nullopt);
    }
}

Key Console::waitKey()
{
    present(false);
    for (;;) {
        if (std::optional<Key> key = backend.takeKey())
            return *key;
        backend.waitForKey(std::nullopt);
    }
}

bool Console::waitYes()
{
    // Each language answers with its own initials: k/e in Finnish, y/n or Y/N in English. A
    // catalogue lists every key that answers, each a whole character, whatever its bytes.
    // TRANSLATORS: every key that answers yes, the one the screens show first ("yY").
    const std::u32string yes = decodeUtf8(trContext("yes key", "k"));
    // TRANSLATORS: every key that answers no, the one the screens show first ("nN").
    const std::u32string no = decodeUtf8(trContext("no key", "e"));
    const auto answers = [](const Key& key, const std::u32string& keys) {
        return std::any_of(
            keys.begin(), keys.end(), [&](char32_t character) { return key.is(character); });
    };
    for (;;) {
        const Key key = waitKey();
        if (answers(key, yes))
            return true;
        if (answers(key, no))
            return false;
    }
}

void Console::pause(int seconds)
{
    present(false);
    backend.waitForKey(std::chrono::seconds(seconds));
}

bool Console::showPicture(std::string_view file, int seconds)
{
    present(false);
    // Passes on the backend's answer; the browser one gives false when the picture cannot be
    // fetched or decoded.
    return backend.showPicture(file, std::chrono::seconds(seconds));
}
