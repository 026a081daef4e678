#include "management/Standings.h"

#include "base/Utf8.h"
#include "game/RivalTeams.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Names are filled with dots to this many columns and one space, the points after them.
constexpr std::size_t nameColumns = 27;

// The title's line is blank up to this column, in the title's colour.
constexpr std::size_t titleColumns = 49;

// The player's line stands between these rivals and the rest, always on the same row, below
// the title and them.
constexpr int rivalsAbovePlayer = 18;
constexpr int playerRow = 1 + rivalsAbovePlayer + 1;
// The space after the dots, where every line's points begin.
constexpr int pointsColumn = static_cast<int>(nameColumns) + 1;

void printRivalLine(Console& console, const GameState& state, int index)
{
    std::string line(rivalTeam(index).standingsName);
    line.append(nameColumns - std::min(characterCount(line), nameColumns), '.');
    console.print(line + " ");
    console.printNumber(state.rivalPoints[index]);
    console.endLine();
}

} // namespace

Step standingsTable(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    std::string title(tr("     TALLIEN PISTEET"));
    title.append(titleColumns - std::min(characterCount(title), titleColumns), ' ');
    console.printLine(title);

    console.setColour(Colour::LightBlue);
    for (int index = 0; index < rivalsAbovePlayer; ++index)
        printRivalLine(console, state, index);

    console.locate(playerRow, 1);
    console.printLine(std::string(nameColumns, '.') + " ");
    console.setColour(Colour::LightCyan);
    console.locate(playerRow, 1);
    console.printLine(state.teamName);
    // The points go where the rivals' points stand, over the end of a long name.
    console.locate(playerRow, pointsColumn);
    console.setColour(Colour::Yellow);
    console.print(" ");
    console.printNumber(state.points);
    console.endLine();

    console.setColour(Colour::LightBlue);
    for (int index = rivalsAbovePlayer; index < rivalCount; ++index)
        printRivalLine(console, state, index);

    console.waitKey();
    state.day -= 1; // Looking at the table must not use up the day.
    return Step::MainLoopPass;
}
