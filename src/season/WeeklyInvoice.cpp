#include "season/WeeklyInvoice.h"

#include "base/Utf8.h"
#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr auto invoiceSenders = std::to_array<std::string_view>({
    "Räkä Pankki",
    "Soopapankki",
    "KOP",
    "Osuus Pankki",
    "Suomen Veri Pankki",
    "Disney Bank",
    "Wertypankki",
    "PANKKIPankki",
    "Merita pankki",
    "Pällipankki",
    "SököBank",
    "Osmobank",
    "POMPOM Bank",
    "Maailman Pankki Oy",
    "Varkauden Pankki",
    "RuotoPank",
    "Pankki",
    "RootiBANKKI",
    "Lärvi PANKKI",
    "Esso",
    "KotiPissa Bank",
    "SumoBank",
    "FIREBank",
    "Posti-Pankki",
    "Kaivos pankki",
    "Kossupankki",
    "Suomen Ralli Liitto",
    "J. Vainikka and Company",
    "Tyssyn pankki",
    "Suomen eläkerahasto",
    "Keinosen RALLI-Shop",
});

// The signer is drawn from these and the player's own team, which comes after them.
constexpr auto invoiceSigners = std::to_array<std::string_view>({
    "Irma",
    "Make",
    "Esko",
    "Maija",
    "Mössy",
    "Vazu",
    "Lasse",
    "Kauko",
    "Mika",
    "Martti",
    "Reda",
    "Simo",
    "Vepsu",
    "Annukka",
    "Olli",
    "Vesa",
    "Pekka",
    "Kosti",
    "Routapuro",
});

constexpr auto invoiceReferences = std::to_array<std::string_view>({
    "10A-34C-130",
    "12C-51A-45B",
    "120-GG2-E19",
    "D10-G34-CB9",
    "17O-014-56G",
});

// The form and the sum line both spell out this amount in their texts, so a new value has to be
// changed there too.
constexpr float bankFee = 1000;

// The form's lines are kept 78 characters wide, as the invoice form is.
void printFormLine(Console& console, std::string_view text)
{
    // Counts characters, not bytes, since a letter such as "ä" takes two bytes in UTF-8. The test
    // before the subtraction matters because the type is unsigned: a text of 80 characters would
    // otherwise ask for a huge padding.
    const std::size_t length = characterCount(text);
    console.print(text);
    console.printLine(std::string(length < 78 ? 78 - length : 0, ' '));
}

} // namespace

Step weeklyInvoice(Console& console, GameState& state, Random& random)
{
    state.invoiceSlips += 1;
    state.invoicesReceived += 1;

    console.clear();
    console.setColour(Colour::White);
    console.printLine();
    console.printLine();
    printFormLine(console,
        tr("       {team} LASKU NRO.{number}",
            { { "team", state.teamName }, { "number", formatNumber(state.invoicesReceived) } }));
    printFormLine(console, tr(" LÄHETTÄJÄ:"));
    printFormLine(console, tr(" SAAJA:"));
    printFormLine(console,
        trPlural("  Kaikki sinun{drivers} kuski(asi) haluaa(vat) palkkansa. Ja myös sinun",
            "  Kaikki sinun{drivers} kuski(asi) haluaa(vat) palkkansa. Ja myös sinun",
            state.drivers, { { "drivers", formatNumber(state.drivers) } }));
    printFormLine(console,
        trCount(" {cars} rallikaara(t) kaipaa(vat) huoltoa ja korjausta.", state.cars,
            { { "cars", formatNumber(state.cars) } }));
    printFormLine(console, tr("  Pankki verottaa myös lisämaksua 1000 markkaa."));
    printFormLine(console, tr("  Yhteensä:"));
    printFormLine(console, tr("   Terveisin:"));
    printFormLine(console, tr(" VIITE NUMERO:"));
    printFormLine(console, std::string(19, ' ') + std::string(tr("Paina nappia.")));

    console.setColour(Colour::Yellow);
    console.locate(4, 12);
    console.printLine(drawFrom(random, invoiceSenders));

    console.locate(5, 8);
    state.day = 0;
    console.printLine(state.managerName);

    console.locate(9, 12);
    state.invoiceAmount = (state.drivers + state.cars) * state.drivers + 5000;
    console.printLine(tr("{amount}+ pankin maksu 1000 markkaa.",
        { { "amount", formatNumber(state.invoiceAmount) } }));
    state.invoiceAmount += bankFee;
    state.money -= state.invoiceAmount;

    console.locate(10, 14);
    const auto signer = static_cast<std::size_t>(
        randomDraw(random, static_cast<int>(invoiceSigners.size()) + 1, 0));
    console.printLine(
        signer < invoiceSigners.size() ? invoiceSigners[signer] : std::string_view(state.teamName));

    console.locate(11, 15);
    console.printLine(drawFrom(random, invoiceReferences));

    console.waitKey();
    if (state.invoicesReceived >= invoicesPerYear)
        return Step::YearEnd;
    return Step::MainLoopPass;
}
