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

constexpr auto starDrivers = std::to_array<std::string_view>({ "Aki Hautala", "Kalevi Ruotsala" });

} // namespace

void spectatorAccidentNews(Console& console, GameState& state, Random& random)
{
    const int dead = randomDraw(random, static_cast<int>(compensationTexts.size()), 1);
    console.printLine("Yksi kuskisi ajoi kaarteessa pirun kovaa ja kurvasi yleisön päälle.");
    console.print("Katsojia kuoli");
    console.printNumber(static_cast<float>(dead));
    console.print("kappaletta. Joudut maksamaan korvausta ");
    console.print(compensationTexts[static_cast<std::size_t>(dead - 1)]);
    console.printLine(" markkaa.");
    state.money -= static_cast<float>(dead) * 1000;
    state.experience -= 1;
    state.points -= 2;
    state.accidents += 1;
}

void drunkDriverNews(Console& console, GameState& state, Random& random)
{
    const std::string_view driver = drawFrom(random, starDrivers);
    console.printLine("Kytät ilmoittavat sinulle keskellä yötä että tallisi tähtiajaja");
    console.print(driver);
    console.printLine(" on ajellut Porssellaan räkäkännissä kaupungilla.");
    console.printLine("Sanot kuitenkin että sinulla ei ole tähän mitään osuutta.");
    console.printLine("Kytät väittävät hänen vannoneen että viinat saatiin sulta.");
    console.printLine("Uhkaat haastavasi kytät oikeuteen mokomasta halveksunnasta !!!");
    console.printLine("Passitatko heidät oikeuteen vai maksat mukisematta 300000 markkaa ?");
    console.printLine("  K=kyllä oikeuteen  E=maksan rahat");

    if (!console.waitYes()) {
        console.clear();
        console.setColour(Colour::Red, Colour::Black);
        console.printLine("LISÄTIETOJA:");
        console.printLine("Maksat vihoissasi 300000 markkaa virkavallalle.");
        console.printLine("Pisteesi vähenee ja innostus tippuu... Höh... Pakko mikä pakko!");
        state.money -= 300000;
        state.points -= 3;
        state.enthusiasm -= 10;
        console.waitKey();
        return;
    }

    console.clear();
    console.setColour(Colour::DarkGrey, Colour::Black);
    if (randomDraw(random, 2, 1) == 1) {
        console.printLine("LISÄTIETOJA:");
        console.printLine("Hävisit jutun... Tieto paljastetaan lehdistölle ja");
        console.printLine("tallisi pisteet ja innostus putoaa nolliin.");
        console.printLine("Joudut myös pulittamaan 300000 markkaa sekä virkavallan");
        console.printLine("vastustamisesta 1000 markkaa kuluja. Oikeuden vaivaamisesta");
        console.printLine("maksat vielä 740 markkaa. Eli yhteensä 301740 markkaa kuluja.");
        state.money -= 301740;
        state.enthusiasm = 0;
        state.points = 0;
    } else {
        // The won case names the first star driver whoever was caught.
        console.setColour(Colour::Yellow, Colour::Black);
        console.printLine("LISÄTIETOJA:");
        console.printLine("Eläköön !!! Voitit kiperän oikeuskamppailun !");
        console.printLine("Saat 300000 markkaa rahaa ja kytät pulittavat sinulle vielä");
        console.printLine("100000 markkaa halveksunnasta. Aki Hautala pulittaa ");
        console.printLine("virkavallalle 10000 markkaa sakkoa. Pisteesi nousee");
        console.printLine("ja innostus tuplataan ! Saat virkavallalta vielä 1000 markkaa");
        console.printLine("vahingon korvausta ja 700 markkaa yörauhan rikkomisesta.");
        console.printLine("Kävipä säkä !!!!!                      ");
        state.money += 401700;
        state.points += 2;
        state.enthusiasm *= 2;
    }
    console.waitKey();
}

void sabotageNews(Console& console, GameState& state, Random& random)
{
    console.printLine("Yhtä autoasi oli sabotoitu. Hyvä että ei hajottu radalle.");
    console.printLine("Vika ilmeni huolloissa kisojen jälkeen. Joudut korjauttamaan");
    console.printLine("autosi. Siitä maksua 500 markkaa. Paina nappia. Yritetään");
    console.printLine("saada selville kuka sabotoi....");
    console.waitKey();
    state.money -= 500;

    // One draw more than there are teams: the agents find nothing.
    const int suspect = randomDraw(random, static_cast<int>(newsTeamTable.size()) + 1, 0);
    console.printLine("LISÄTIETOJA:");
    if (suspect < static_cast<int>(newsTeamTable.size())) {
        const NewsTeam& saboteur = newsTeamTable[static_cast<std::size_t>(suspect)];
        state.rivalPoints[static_cast<std::size_t>(saboteur.rivalIndex)] -= 1;
        console.print("Jess ! ");
        console.print(saboteur.genitiveName);
        console.printLine(" pojat ovat olleet asialla ! Heheeh !!!! Saat 30000!");
        state.money += 30000;
        state.enthusiasm += 10;
        state.points += 2;
        return;
    }
    console.printLine("Valitan... Tallin agentit eivät ole löytäneet ajokista");
    console.printLine("ainuttakaan johtolankaa.... Buu....");
    console.waitKey();
}

void carBreakdownNews(Console& console, GameState& state)
{
    console.printLine(" Autosi hajosi kesken matkan... Joudut ostamaan uuden. Aijai !");
    console.printLine(" Suosittelen lämpimästi Sabotointiagenttien palkkaamista, että");
    console.printLine(" välttyisit tämmösiltä. Sillä kyseessä oli ilmeisesti sabotaasi.");
    // The text promises a new car, but none is bought: the team is one car short.
    state.cars -= 1;
    state.accidents += 1;
    state.points -= 2;
    state.enthusiasm -= 4;
}

void runawayDriverNews(Console& console, GameState& state)
{
    console.printLine("Eräs tallisi ajajista on napannut neljäsosan rahoistasi");
    console.printLine("ja karannut hornaan. Vielä ei tiedetä kuka hän on.");
    const float moneyBefore = state.money;
    const float moneyLeft = state.money - state.money / 4;
    state.drivers -= 1;
    console.print("Sulla oli rahaa ");
    console.printNumber(moneyBefore);
    console.print("ja jäljelle jää ");
    console.printNumber(moneyLeft);
    console.printLine(".");
    console.print("Sulle jäi kuskeja");
    console.printNumber(state.drivers);
    console.printLine("kappaletta.");
    state.money = moneyLeft;
}

void driverSuicideNews(Console& console, GameState& state)
{
    console.printLine("Huonoa onnea... Eräs kuskeistasi teki itsarin ajojen");
    console.printLine("jälkeen. Menetät kuskin... Buu....");
    state.drivers -= 1;
    state.enthusiasm -= 3;
}
