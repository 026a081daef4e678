/*
 * Shows the letter that ends the game once mainLoopPass finds the money below its limit. It fills
 * a cleared screen from the top, reads the state without changing it, waits for a key and hands on
 * to the exit screen.
 */
#include "season/Dismissal.h"

#include "console/NumberFormat.h"
#include "i18n/Translate.h"

Step dismissal(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(tr("               IRTISANOMISILMOITUS"));
    console.setColour(Colour::White, Colour::Black);
    console.printLine();
    // mainLoopPass counts the new day before it tests the money, so this date is already the
    // raised one.
    console.printLine(tr(" Päivä/Vuosi:{day}/{year}  Lähettäjä: Suomen Ralliliitto Oy",
        { { "day", formatNumber(state.day) }, { "year", formatNumber(state.year) } }));
    console.printLine(tr(" Vastaanottaja: {manager}", { { "manager", state.managerName } }));
    console.printLine();
    console.printLine(tr(" Lisätietoja:"));
    console.printLine();

    console.setColour(Colour::Yellow, Colour::Black);
    // The half million in the letter is dismissalLimit of the main loop in words, so a new limit
    // needs new text here.
    console.printLines(tr(" Et pysty hoitamaan raha-asioitasi kunnolla, joten sinut erotetaan.\n"
                          " Rahasi ylittivät miinus puolella viidensadantuhannen markan rajan.\n"
                          " Suomen Pankin virallisesta pyynnöstä, Suomen Ralliliiton hyväksytys-\n"
                          " tä toimesta et palvele tätä tallia enään koskaan. Suomen Ralliliitto\n"
                          " toivottaa sinulle hyvää jatkoa Dossin hommissa. Kiitos !"));
    console.printLine();
    console.printLine(tr(" Tämä sopimus on valtion virallisesti hyväksymä."));
    console.printLine();
    console.printLine(" ");
    console.printLine(tr(" -------------PAINA--------------------------------------------"));
    // exitScreen begins by clearing the console, so without this wait the letter would vanish
    // unread.
    console.waitKey();
    return Step::ExitScreen;
}
