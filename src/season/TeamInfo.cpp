#include "season/TeamInfo.h"

#include "season/ValueLine.h"

Step teamInfo(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine();
    console.printLine("        TALLIN TIEDOT");
    console.printLine();

    console.setColour(Colour::LightCyan);
    console.printLine(" Ajoihin liittyvää:");
    console.setColour(Colour::LightBlue);
    printValueLine(console, "  KISA VOITTOJA.....", state.raceWins);
    printValueLine(console, "  TALLIN VOIMA......", state.teamStrength);
    console.print("  MAHDOL. VOITTOON..");
    console.printNumber(state.winChance);
    console.printLine("%");
    printValueLine(console, "  TAPATURMIA........", state.accidents);
    printValueLine(console, "  KUSKEJA PALKATTU..", state.drivers);
    printValueLine(console, "  RALLIAUTOJA.......", state.cars);
    printValueLine(console, "  KILPAILUJA........", state.races);

    console.setColour(Colour::LightCyan);
    console.printLine(" Muita tietoja:");
    printValueLine(console, "  LASKUJA TULLUT....", state.invoicesReceived);
    printValueLine(console, "  KOKEMUS...........", state.experience);
    printValueLine(console, "  INNOSTUS..........", state.enthusiasm);
    printValueLine(console, "  PISTEITÄ..........", state.points);
    printValueLine(console, "  FANIKIRJEITÄ......", state.fanLetters);
    console.printLine("  TALLIN NIMI....... " + state.teamName);
    console.printLine("  MANAGERIN NIMI.... " + state.managerName);

    state.day -= 1; // Looking at the team must not use up the day.
    console.waitKey();
    return Step::MainLoopPass;
}
