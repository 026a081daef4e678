#include "management/Standings.h"

#include <string>
#include <string_view>

namespace {

// Each rival's name as this table writes it, filled with dots to 27 columns and one space.
const std::string_view standingsLines[rivalCount] = {
    "Mäkelä TEAM................ ",
    "Erskilän Talli............. ",
    "The Rockkers............... ",
    "Lättäsen veljesten Talli... ",
    "K-Talli.................... ",
    "Qwertylän Mestarit RY...... ",
    "Masters.................... ",
    "POWER Turbins.............. ",
    "HK:n Talli................. ",
    "POWER FORMULA.............. ",
    "N.A.T.O. Special TEAM...... ",
    "Formula 1 Talli............ ",
    "Vazu Nummelan TEAM......... ",
    "Muskelit Oy................ ",
    "VR:n Special Team.......... ",
    "Lärvilä Masters............ ",
    "Siivilä Team............... ",
    "Routapuro's Special TEAM... ",
    "Munamaakarit Oy............ ",
    "Tuurilaakson S.U.X. ....... ",
    "The Shitheads.............. ",
};

// The player's line stands between these rivals and the rest, always on row 20.
constexpr int rivalsAbovePlayer = 18;

void printRivalLine(Console& console, const GameState& state, int index)
{
    console.print(standingsLines[index]);
    console.printNumber(state.rivalPoints[index]);
    console.endLine();
}

} // namespace

Step standingsTable(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    // The title's line is blank up to column 49 in the title's colour.
    std::string title = "     TALLIEN PISTEET";
    title.resize(49, ' ');
    console.printLine(title);

    console.setColour(Colour::LightBlue);
    for (int index = 0; index < rivalsAbovePlayer; ++index)
        printRivalLine(console, state, index);

    console.locate(20, 1);
    console.printLine("........................... ");
    console.setColour(Colour::LightCyan);
    console.locate(20, 1);
    console.printLine(state.teamName);
    // The points go where the rivals' points stand, over the end of a long name.
    console.locate(20, 28);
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
