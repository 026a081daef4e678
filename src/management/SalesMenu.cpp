#include "management/SalesMenu.h"

#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <string>

Step salesMenu(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine(tr("       MYYNTI- JA EXTRAKIKKA VALIKKO"));
    console.setColour(Colour::Yellow);
    console.printLine();
    console.printLine();
    console.printLine(tr(" Tässä valikossa voit myydä ja hankkia extrajuttuja."));
    console.setColour(Colour::LightMagenta);
    console.printLine();
    console.printLine();

    console.locate(7, 1);
    console.printLine(state.sabotageAgents == 0 ? tr(" 1. PALKKAA SABOTOINTIAGENTIT (10000mk)")
                                                : tr(" 1.   ---- PALKATTU ----"));
    console.locate(8, 1);
    console.printLine(
        state.fanLetters > 0 ? tr(" 2. MYY KAIKKI FANIKIRJEET") : tr(" 2. EI FANIKIRJEITÄ"));
    console.locate(9, 1);
    console.printLine(
        state.invoiceSlips > 0 ? tr(" 3. MYY KAIKKI LASKULAPUT") : tr(" 3. EI LASKULAPPUJA"));
    console.locate(10, 1);
    console.printLine(state.drivers > 0 ? tr(" 4. MYY YKSI KUSKISI") : tr(" 4. EI KUSKEJA"));
    console.locate(11, 1);
    console.printLine(state.cars > 0 ? tr(" 5. MYY YKSI AUTOSI") : tr(" 5. EI AUTOJA"));

    console.locate(14, 1);
    console.setColour(Colour::Magenta);
    console.printLine(tr(" RETURN. PALAA PÄÄVALIKKOON"));
    console.setColour(Colour::White);
    console.printLine();
    console.printLine(tr(" Rahaa jäljellä:{value}", { { "value", formatNumber(state.money) } }));

    const std::string answer = console.readLine(tr(" Mitäs teet"), Mark::Question);
    if (answer.empty())
        return Step::MainLoopPass;
    // Everything happens silently; the redrawn menu shows the new balance.
    if (answer == "1" && state.money >= 10000 && state.sabotageAgents == 0) {
        state.sabotageAgents = 1;
        state.money -= 10000;
    } else if (answer == "2" && state.fanLetters > 0) {
        state.money += 2 * state.fanLetters;
        state.fanLetters = 0;
    } else if (answer == "3" && state.invoiceSlips > 0) {
        state.money += state.invoiceSlips;
        state.invoiceSlips = 0;
    } else if (answer == "4" && state.drivers > 0) {
        state.drivers -= 1;
        state.money += 500;
    } else if (answer == "5" && state.cars > 0) {
        state.cars -= 1;
        state.money += 250000;
    }
    return Step::SalesMenu;
}
