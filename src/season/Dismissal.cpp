#include "season/Dismissal.h"

Step dismissal(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine("               IRTISANOMISILMOITUS");
    console.setColour(Colour::White, Colour::Black);
    console.printLine();
    console.print(" Päivä/Vuosi:");
    console.printNumber(state.day);
    console.print("/");
    console.printNumber(state.year);
    console.printLine("  Lähettäjä: Suomen Ralliliitto Oy");
    console.printLine(" Vastaanottaja: " + state.managerName);
    console.printLine();
    console.printLine(" Lisätietoja:");
    console.printLine();

    console.setColour(Colour::Yellow, Colour::Black);
    console.printLine(" Et pysty hoitamaan raha-asioitasi kunnolla, joten sinut erotetaan.");
    console.printLine(" Rahasi ylittivät miinus puolella viidensadantuhannen markan rajan.");
    console.printLine(" Suomen Pankin virallisesta pyynnöstä, Suomen Ralliliiton hyväksytys-");
    console.printLine(" tä toimesta et palvele tätä tallia enään koskaan. Suomen Ralliliitto");
    console.printLine(" toivottaa sinulle hyvää jatkoa Dossin hommissa. Kiitos !");
    console.printLine();
    console.printLine(" Tämä sopimus on valtion virallisesti hyväksymä.");
    console.printLine();
    console.printLine(" ");
    console.printLine(" -------------PAINA--------------------------------------------");
    console.waitKey();
    return Step::ExitScreen;
}
