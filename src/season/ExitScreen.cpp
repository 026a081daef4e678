#include "season/ExitScreen.h"

#include "i18n/Translate.h"

#include <string>

namespace {

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void clearInGrey(Console& console)
{
    console.clear();
    console.setColour(Colour::LightGrey, Colour::Black);
    console.clear();
}

void printAt(Console& console, int row, int column, Colour colour, std::string_view text)
{
    console.locate(row, column);
    console.setColour(colour, Colour::Black);
    console.print(text);
}

} // namespace

Step exitScreen(Console& console)
{
    clearInGrey(console);
    console.printLine(" Loading picture...");
    console.showPicture(trContext("picture", "credits.pcx"), 1000000);
    clearInGrey(console);

    console.setColour(Colour::White, Colour::LightGreen);
    console.locate(1, 5);
    console.printLine("┌" + repeated("─", 71) + "┐");
    console.locate(2, 5);
    console.printLine("│" + std::string(71, ' ') + "│");
    console.locate(3, 5);
    console.printLine("└" + repeated("─", 71) + "┘");

    console.setColour(Colour::Yellow, Colour::LightGreen);
    console.locate(2, 6);
    console.printLine("           KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!");

    printAt(console, 5, 1, Colour::LightCyan, "KIITOKSIA");
    printAt(console, 5, 12, Colour::LightBlue, "pelaamisesta! Toivottavasti tallisi menestyi.");
    printAt(console, 6, 1, Colour::Red, "Kurvimestari '98 on Kurvitiimin oma pieni harrastustyö.");
    printAt(console, 8, 1, Colour::LightBlue, "Tekijät:");
    printAt(console, 8, 11, Colour::LightCyan, "Kurvitiimi");
    printAt(console, 8, 22, Colour::LightBlue, "- koodarit, piirtäjät ja testaajat yhdessä.");
    printAt(console, 10, 1, Colour::LightCyan, "         MUISTA MANAGERI");
    printAt(console, 11, 1, Colour::LightBlue,
        "Hyvä talli syntyy harjoittelusta ja halvoista laskuista.");
    printAt(console, 12, 1, Colour::LightBlue, "Seuraavalla kerralla mestaruus on ehkä sinun.");
    printAt(console, 13, 45, Colour::White, "Ajakaa varovasti,");
    printAt(console, 14, 45, Colour::White, "pitäkää kurvit tiukkoina");
    printAt(console, 15, 45, Colour::White, "ja rahat plussalla !");
    printAt(console, 16, 1, Colour::LightBlue, "Tervetuloa takaisin ralliteille !");

    // No key is awaited: the program ends with this screen left standing.
    return Step::Quit;
}
