#include "season/ExitScreen.h"

#include "i18n/Translate.h"

#include <string>

namespace {

// Needed for the frame because "─" is several bytes in UTF-8, so std::string's count and character
// form cannot repeat it as it does the spaces.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void clearInGrey(Console& console)
{
    // Text printed afterwards starts grey on black at the top, whatever colours the screen before
    // left set.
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

// Rows under one another from the same column: one sentence, kept one text to translate.
void printRowsAt(Console& console, int row, int column, Colour colour, std::string_view text)
{
    // A text without a line feed is one row: find gives npos, substr then takes all of it, and the
    // loop ends.
    for (;; ++row) {
        const std::size_t end = text.find('\n');
        printAt(console, row, column, colour, text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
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
    // In English in the Finnish game too; a translation keeps its width in the box.
    console.printLine(tr("           KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!"));

    printAt(console, 5, 1, Colour::LightCyan, tr("KIITOKSIA"));
    printAt(console, 5, 12, Colour::LightBlue, tr("pelaamisesta! Toivottavasti tallisi menestyi."));
    printAt(
        console, 6, 1, Colour::Red, tr("Kurvimestari '98 on Kurvitiimin oma pieni harrastustyö."));
    printAt(console, 8, 1, Colour::LightBlue, tr("Tekijät:"));
    printAt(console, 8, 11, Colour::LightCyan, "Kurvitiimi");
    printAt(console, 8, 22, Colour::LightBlue, tr("- koodarit, piirtäjät ja testaajat yhdessä."));
    printAt(console, 10, 1, Colour::LightCyan, tr("         MUISTA MANAGERI"));
    printAt(console, 11, 1, Colour::LightBlue,
        tr("Hyvä talli syntyy harjoittelusta ja halvoista laskuista."));
    printAt(console, 12, 1, Colour::LightBlue, tr("Seuraavalla kerralla mestaruus on ehkä sinun."));
    printRowsAt(console, 13, 45, Colour::White,
        tr("Ajakaa varovasti,\n"
           "pitäkää kurvit tiukkoina\n"
           "ja rahat plussalla !"));
    printAt(console, 16, 1, Colour::LightBlue, tr("Tervetuloa takaisin ralliteille !"));

    // No key is awaited: the program ends with this screen left standing.
    return Step::Quit;
}
