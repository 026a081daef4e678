#include "management/RallyMarket.h"

#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <span>
#include <string_view>

namespace {

// One offer of a price list: its line, its price and what it adds to the team.
struct MarketOffer {
    // Compared with the whole typed answer, so it must match the number written in the line and be
    // unique within its list.
    std::string_view key = {};
    std::string_view line = {};
    // The zeros let an offer name only what it changes: a driver's row leaves cars out and so adds
    // none.
    float price = 0;
    float drivers = 0;
    float cars = 0;
    float experience = 0;
    float enthusiasm = 0;
    float teamStrength = 0;
    // Said after the purchase; "{manager}" stands for the manager's name.
    std::string_view message = {};
};

// The keys skip 1 and 7, so these answers buy nothing. A price is written twice, here and inside
// the text of the line, and both have to change together.
const MarketOffer normalOffers[] = {
    { .key = "2",
        .line = N_("2. Huippukuskien luokkaan kuuluva, taidokas kuski(100000mk)"),
        .price = 100000,
        .drivers = 1,
        .experience = 11,
        .enthusiasm = 7,
        .teamStrength = 10,
        .message = N_(" Olepa hyvä, {manager}, tallinne voima nousee 10:llä !") },
    { .key = "3",
        .line = N_("3. Kohtalainen perusluokan kuski epeli(50000mk)"),
        .price = 50000,
        .drivers = 1,
        .experience = 8,
        .enthusiasm = 5,
        .teamStrength = 8,
        .message = N_(" Hyvä {manager}, tämä tuo 8 lisävoimaa !") },
    { .key = "4",
        .line = N_("4. Kuskiksi kelpaava peruspulliainen(10000mk)"),
        .price = 10000,
        .drivers = 1,
        .experience = 5,
        .enthusiasm = 3,
        .teamStrength = 5,
        .message = N_(" Jee.... Tää tuo vaatimattomat 5 voimaa....") },
    { .key = "5",
        .line = N_("5. Huonoin tarjolla oleva ammattitaidoton räkäkuski(5000mk)"),
        .price = 5000,
        .drivers = 1,
        .experience = 3,
        .enthusiasm = 1,
        .teamStrength = 2,
        .message = N_(" Huu,huu...... Tää tuo vain (!!!) 2 voimaa.....") },
    { .key = "6",
        .line = N_("6. Menevä Tojota merkkinen ralliauto(300000mk)"),
        .price = 300000,
        .cars = 1,
        .experience = 1,
        .enthusiasm = 10,
        .teamStrength = 5,
        .message = N_(" Tällä Tojotalla kyllä pärjää. Tuo 5 voimaa !") },
    { .key = "8",
        .line = N_("8. Mitsubitsi merkkinen kelpo kaara(300000mk)"),
        .price = 300000,
        .cars = 1,
        .experience = 1,
        .enthusiasm = 10,
        .teamStrength = 5,
        .message = N_(" Tää Mitsubitsi tuo vain 5 voimaa.") },
    { .key = "9",
        .line = N_("9. Maailman huonoin ja ransuin kuski(0mk)"),
        .price = 0,
        .drivers = 1,
        .message = N_(" Huonoin kuski !!! Buu !!!") },
};

// What is left once the market has been bought empty for the year. These say nothing.
const MarketOffer soldOutOffers[] = {
    { .key = "1",
        .line = N_(" 1.... Maailman huonoin saatavissa oleva kuski(100mk)"),
        .price = 100,
        .drivers = 1,
        .experience = 1,
        .teamStrength = 2 },
    { .key = "2",
        .line = N_(" 2.... Kaikkien aikojen huonoin auto, Lada(120000mk)"),
        .price = 120000,
        .cars = 1,
        .experience = 2,
        .teamStrength = 4 },
};

// The price of the cheapest driver that costs anything; below it only the free one is left.
constexpr float cheapestPaidOffer = 5000;

// From the middle of the year, the 24th invoice, until the year end the market is bought empty.
constexpr float soldOutFromInvoice = invoicesPerYear / 2;

// Having exactly the price is enough: 5000 buys the 5000 driver and leaves 0.
bool canBuy(const MarketOffer& offer, float money)
{
    // The free driver is on offer whatever the balance, even below zero.
    return offer.price == 0 || money >= offer.price;
}

// Returns a pointer into the list it was given, or null for an unknown answer. The caller picks
// the list because key 2 is a driver in one and a car in the other.
const MarketOffer* findOffer(std::span<const MarketOffer> offers, std::string_view answer)
{
    for (const MarketOffer& offer : offers) {
        if (offer.key == answer)
            return &offer;
    }
    return nullptr;
}

// Does no check itself, so canBuy() must come first. Key 2 of the normal list with 120000 in hand
// leaves 20000 and adds 1 driver, 11 experience, 7 enthusiasm and 10 team strength.
void buy(GameState& state, const MarketOffer& offer)
{
    state.money -= offer.price;
    state.drivers += offer.drivers;
    state.cars += offer.cars;
    state.experience += offer.experience;
    state.enthusiasm += offer.enthusiasm;
    state.teamStrength += offer.teamStrength;
}

Step soldOutMarket(Console& console, GameState& state)
{
    console.setColour(Colour::LightGrey);
    console.printLine();
    console.printLines(tr("Valitettavasti Ralli Pörssissä ei ole enää yhtään ehdokkaita.\n"
                          "Jos et ole vielä kuullut, niin tämä pörssi on erittäin suosittu,\n"
                          "joten parhaimmat kuskit ovat jo ostettu. Autotkin pääsivät loppumaan\n"
                          "Suur Ajojen melskeessä. Mutta ensi vuoden puolella varmaan tulee\n"
                          "uusia kuskeja ostettavaksi ja autojakin saamme vasta silloin...\n"
                          "Ainiin ! Meillä on sittenkin tarjolla vielä yksi rupukuski ja auto.\n"
                          "Että jos huono kelpaa, niin myynnissä on !"));
    console.setColour(Colour::Yellow);
    console.printLine();
    // Both offers are listed whatever the balance; whether the money is enough is settled after
    // the answer.
    for (const MarketOffer& offer : soldOutOffers)
        console.printLine(tr(offer.line));
    console.setColour(Colour::DarkGrey);
    console.printLine(tr(" Returnilla alkuun..."));
    console.setColour(Colour::Red);
    console.print(tr(" Rahaa..............."));
    console.printNumber(state.money);
    console.endLine();

    console.locate(18, 1);
    const std::string answer = console.readLine(tr("Mitäs laitetaan"), Mark::Question);
    if (answer.empty())
        return Step::MainLoopPass;
    const MarketOffer* offer = findOffer(soldOutOffers, answer);
    if (offer && canBuy(*offer, state.money))
        buy(state, *offer);
    // Also reached when the answer was unknown or too dear, with the state unchanged.
    return Step::RallyMarket;
}

Step normalMarket(Console& console, GameState& state)
{
    console.setColour(Colour::Green);
    console.printLine();
    console.printLine(tr(" Returnilla alkuun..."));
    console.printLine(tr(" Ja mitäs laitetaan, manageri?"));
    console.setColour(Colour::LightCyan);
    console.printLine();
    if (state.money < cheapestPaidOffer)
        console.printLine(tr(" Juma ! Niukat varasi eivät riitä mihinkään !!!!!!"));
    for (const MarketOffer& offer : normalOffers) {
        if (canBuy(offer, state.money))
            console.printLine(tr(offer.line));
    }
    console.printLine(tr("RETURN = Lopetus"));
    console.setColour(Colour::Yellow);
    console.printLine();
    console.printLine(tr(" RAHAA JÄLELLÄ:{value}", { { "value", formatNumber(state.money) } }));

    console.setColour(Colour::DarkGrey);
    console.printLine();
    const std::string answer = console.readLine(tr("Toimintosi"), Mark::Question);
    if (answer.empty())
        return Step::MainLoopPass;
    const MarketOffer* offer = findOffer(normalOffers, answer);
    if (offer && canBuy(*offer, state.money)) {
        buy(state, *offer);
        console.printLine(tr(offer->message, { { "manager", state.managerName } }));
        console.waitKey();
    }
    return Step::RallyMarket;
}

} // namespace

Step rallyMarket(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine(tr(" RALLI PÖRSSISTÄ VOIT TILATA KUSKEJA JA AUTOJA"));
    // The count is looked at anew on each call; one invoice short of the limit still gives the
    // normal list.
    if (state.invoicesReceived >= soldOutFromInvoice)
        return soldOutMarket(console, state);
    return normalMarket(console, state);
}
