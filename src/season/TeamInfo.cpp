#include "season/TeamInfo.h"

#include "console/NumberFormat.h"
#include "i18n/Translate.h"
#include "season/ValueLine.h"

Step teamInfo(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine();
    console.printLine(tr("        TALLIN TIEDOT"));
    console.printLine();

    console.setColour(Colour::LightCyan);
    console.printLine(tr(" Ajoihin liittyvää:"));
    console.setColour(Colour::LightBlue);
    printValueLine(console, tr("  KISA VOITTOJA....."), state.raceWins);
    printValueLine(console, tr("  TALLIN VOIMA......"), state.teamStrength);
    console.printLine(
        tr("  MAHDOL. VOITTOON..{chance}%", { { "chance", formatNumber(state.winChance) } }));
    printValueLine(console, tr("  TAPATURMIA........"), state.accidents);
    printValueLine(console, tr("  KUSKEJA PALKATTU.."), state.drivers);
    printValueLine(console, tr("  RALLIAUTOJA......."), state.cars);
    printValueLine(console, tr("  KILPAILUJA........"), state.races);

    console.setColour(Colour::LightCyan);
    console.printLine(tr(" Muita tietoja:"));
    printValueLine(console, tr("  LASKUJA TULLUT...."), state.invoicesReceived);
    printValueLine(console, tr("  KOKEMUS..........."), state.experience);
    printValueLine(console, tr("  INNOSTUS.........."), state.enthusiasm);
    printValueLine(console, tr("  PISTEITÄ.........."), state.points);
    printValueLine(console, tr("  FANIKIRJEITÄ......"), state.fanLetters);
    console.printLine(tr("  TALLIN NIMI....... {team}", { { "team", state.teamName } }));
    console.printLine(tr("  MANAGERIN NIMI.... {manager}", { { "manager", state.managerName } }));

    state.day -= 1; // Looking at the team must not use up the day.
    console.waitKey();
    return Step::MainLoopPass;
}
