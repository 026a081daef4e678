#include "console/NumberFormat.h"
#include "i18n/Translate.h"
#include "raceday/NewsCommon.h"
#include "raceday/NewsItems.h"

namespace {

// The compensation for 1 to 9 dead, printed as written text without the number format's spaces.
constexpr auto compensationTexts = std::to_array<std::string_view>({
    "1000",
    "2000",
    "3000",
    "4000",
    "5000",
    "6000",
    "7000",
    "8000",
    "9000",
});

// The order matters: the text of the won court case has the first name written into it.
constexpr auto starDrivers = std::to_array<std::string_view>({ "Aki Hautala", "Kalevi Ruotsala" });

} // namespace

void spectatorAccidentNews(Console& console, GameState& state, Random& random)
{
    const int dead = randomDraw(random, static_cast<int>(compensationTexts.size()), 1);
    console.printLines(trCount(
        "Yksi kuskisi ajoi kaarteessa pirun kovaa ja kurvasi yleisön päälle.\n"
        "Katsojia kuoli{dead}kappaletta. Joudut maksamaan korvausta {compensation} markkaa.",
        dead,
        { { "dead", formatNumber(static_cast<float>(dead)) },
            { "compensation", compensationTexts[static_cast<std::size_t>(dead - 1)] } }));
    state.money -= static_cast<float>(dead) * 1000;
    state.experience -= 1;
    state.points -= 2;
    state.accidents += 1;
}

// Has three endings: pay at once, lose in court or win in court. Each clears the screen, prints
// its result, changes the state and waits for a key.
void drunkDriverNews(Console& console, GameState& state, Random& random)
{
    const std::string_view driver = drawFrom(random, starDrivers);
    console.printLines(tr("Kytät ilmoittavat sinulle keskellä yötä että tallisi tähtiajaja\n"
                          "{driver} on ajellut Porssellaan räkäkännissä kaupungilla.\n"
                          "Sanot kuitenkin että sinulla ei ole tähän mitään osuutta.\n"
                          "Kytät väittävät hänen vannoneen että viinat saatiin sulta.\n"
                          "Uhkaat haastavasi kytät oikeuteen mokomasta halveksunnasta !!!\n"
                          "Passitatko heidät oikeuteen vai maksat mukisematta 300000 markkaa ?",
        { { "driver", driver } }));
    console.printLine(tr("  K=kyllä oikeuteen  E=maksan rahat"));

    // Declining court settles the matter here. The early return also means that the court draw is
    // not used up.
    if (!console.waitYes()) {
        console.clear();
        console.setColour(Colour::Red, Colour::Black);
        console.printLine(tr("LISÄTIETOJA:"));
        console.printLines(tr("Maksat vihoissasi 300000 markkaa virkavallalle.\n"
                              "Pisteesi vähenee ja innostus tippuu... Höh... Pakko mikä pakko!"));
        state.money -= 300000;
        state.points -= 3;
        state.enthusiasm -= 10;
        console.waitKey();
        return;
    }

    console.clear();
    console.setColour(Colour::DarkGrey, Colour::Black);
    // The draw gives 1 or 2, and 1 loses the case.
    if (randomDraw(random, 2, 1) == 1) {
        console.printLine(tr("LISÄTIETOJA:"));
        console.printLines(tr("Hävisit jutun... Tieto paljastetaan lehdistölle ja\n"
                              "tallisi pisteet ja innostus putoaa nolliin.\n"
                              "Joudut myös pulittamaan 300000 markkaa sekä virkavallan\n"
                              "vastustamisesta 1000 markkaa kuluja. Oikeuden vaivaamisesta\n"
                              "maksat vielä 740 markkaa. Eli yhteensä 301740 markkaa kuluja."));
        // The sum the text adds up: 300000 + 1000 + 740.
        state.money -= 301740;
        // Enthusiasm and points are set rather than reduced, so their earlier size makes no
        // difference.
        state.enthusiasm = 0;
        state.points = 0;
    } else {
        // The won case names the first star driver whoever was caught.
        console.setColour(Colour::Yellow, Colour::Black);
        console.printLine(tr("LISÄTIETOJA:"));
        console.printLines(tr("Eläköön !!! Voitit kiperän oikeuskamppailun !\n"
                              "Saat 300000 markkaa rahaa ja kytät pulittavat sinulle vielä\n"
                              "100000 markkaa halveksunnasta. Aki Hautala pulittaa \n"
                              "virkavallalle 10000 markkaa sakkoa. Pisteesi nousee\n"
                              "ja innostus tuplataan ! Saat virkavallalta vielä 1000 markkaa\n"
                              "vahingon korvausta ja 700 markkaa yörauhan rikkomisesta.\n"
                              "Kävipä säkä !!!!!                      "));
        // 300000 + 100000 + 1000 + 700. The fine of 10000 in the text is the driver's own and
        // stays out of the sum.
        state.money += 401700;
        state.points += 2;
        // Scales with what the team has: 12 becomes 24, and zero stays zero.
        state.enthusiasm *= 2;
    }
    console.waitKey();
}

// Runs when the team has sabotage agents. The repair is paid in either case, and then a draw
// decides whether the agents name a rival team.
void sabotageNews(Console& console, GameState& state, Random& random)
{
    console.printLines(tr("Yhtä autoasi oli sabotoitu. Hyvä että ei hajottu radalle.\n"
                          "Vika ilmeni huolloissa kisojen jälkeen. Joudut korjauttamaan\n"
                          "autosi. Siitä maksua 500 markkaa. Paina nappia. Yritetään\n"
                          "saada selville kuka sabotoi...."));
    console.waitKey();
    state.money -= 500;

    // One draw more than there are teams: the agents find nothing.
    const int suspect = randomDraw(random, static_cast<int>(newsDrawOrder.size()) + 1, 0);
    console.printLine(tr("LISÄTIETOJA:"));
    if (suspect < static_cast<int>(newsDrawOrder.size())) {
        // The draw is a place in newsDrawOrder, not a rival index. A draw of 2 gives rival 0, and
        // both the points and the name must use that translated index.
        const std::size_t saboteur = newsDrawOrder[static_cast<std::size_t>(suspect)];
        state.rivalPoints[saboteur] -= 1;
        // TRANSLATORS: {team} is the team's name in the genitive, as in "HK:n"; in English the
        // possessive, "HK's".
        console.printLine(tr("Jess ! {team} pojat ovat olleet asialla ! Heheeh !!!! Saat 30000!",
            { { "team", tr(rivalTeams[saboteur].newsGenitiveName) } }));
        // With the 500 for the repair already taken, a caught saboteur leaves the team 29500
        // better off.
        state.money += 30000;
        state.enthusiasm += 10;
        state.points += 2;
        // Returns without a second key wait, unlike the ending where nothing is found.
        return;
    }
    console.printLines(tr("Valitan... Tallin agentit eivät ole löytäneet ajokista\n"
                          "ainuttakaan johtolankaa.... Buu...."));
    console.waitKey();
}

// The counterpart of sabotageNews, run for the same news slot when the team has no sabotage
// agents.
void carBreakdownNews(Console& console, GameState& state)
{
    console.printLines(tr(" Autosi hajosi kesken matkan... Joudut ostamaan uuden. Aijai !\n"
                          " Suosittelen lämpimästi Sabotointiagenttien palkkaamista, että\n"
                          " välttyisit tämmösiltä. Sillä kyseessä oli ilmeisesti sabotaasi."));
    // The text promises a new car, but none is bought: the team is one car short.
    state.cars -= 1;
    state.accidents += 1;
    state.points -= 2;
    state.enthusiasm -= 4;
}

void runawayDriverNews(Console& console, GameState& state)
{
    const float moneyBefore = state.money;
    const float moneyLeft = state.money - state.money / 4;
    state.drivers -= 1;
    console.printLines(trCount("Eräs tallisi ajajista on napannut neljäsosan rahoistasi\n"
                               "ja karannut hornaan. Vielä ei tiedetä kuka hän on.\n"
                               "Sulla oli rahaa {before}ja jäljelle jää {left}.\n"
                               "Sulle jäi kuskeja{drivers}kappaletta.",
        state.drivers,
        { { "before", formatNumber(moneyBefore) }, { "left", formatNumber(moneyLeft) },
            { "drivers", formatNumber(state.drivers) } }));
    state.money = moneyLeft;
}

// Also run only while the team has drivers, since one is taken off without a check here.
void driverSuicideNews(Console& console, GameState& state)
{
    console.printLines(tr("Huonoa onnea... Eräs kuskeistasi teki itsarin ajojen\n"
                          "jälkeen. Menetät kuskin... Buu...."));
    state.drivers -= 1;
    state.enthusiasm -= 3;
}
