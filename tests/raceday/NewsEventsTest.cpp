#include "raceday/NewsEvents.h"

#include "base/Utf8.h"
#include "raceday/StateDifference.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// One call to the random source: the count the item must ask for and the value it gets back.
// Values run from 0 to count - 1, so { 22, 21 } is the top of its range. The count is compared
// directly, the value through what the item then does.
struct Draw {
    int count;
    int value;
};

// One row of the table. The cases use designated initialisers, which must follow the order of
// declaration here, so moving a field means moving it in the cases too. Fields left out mean no
// further draws, no keys, nothing printed, nothing changed and the fan letter as the next step.
struct NewsCase {
    std::string name {};
    int slot = 0;
    std::vector<Draw> draws {}; // the item's own draws, after the slot
    // Has to be used up exactly, as keys left over fail the test. A question takes one accepted
    // key and the wait after a verdict takes another, hence "e " for paying the police.
    std::string keys {};
    // Runs before the expected state is copied, so what it sets is the starting point and not a
    // change made by the item.
    std::function<void(GameState&)> setUp {};
    int firstRow = 10; // below the race screen; 1 where the item clears the screen
    std::vector<std::string> lines {};
    Colour colour = Colour::Green;
    // Applied to the expected copy only. Any field it does not touch must come out of the item
    // unchanged.
    std::function<void(GameState&)> change {};
    Step next = Step::FanLetter;
};

GameState newsState()
{
    GameState state = newGameState();
    state.teamName = "Ltalli";
    state.money = 100000;
    state.points = 4;
    state.drivers = 2;
    state.cars = 2;
    for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
        state.rivalPoints[i] = 10 + static_cast<float>(i);
    return state;
}

// The rows that printed lines take up, wrapped at 80 columns as the console wraps them.
std::vector<std::string> screenRowsOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        // The width counts characters, not bytes. In UTF-8 an "ä" takes two bytes, so cutting the
        // bytes at 80 would wrap Finnish text too early and could split a letter.
        const std::u32string characters = decodeUtf8(line);
        // The test for start == 0 lets an empty line through once, so that it still takes up a
        // row. Exactly 80 characters give one row, because 80 < 80 fails; 89 give two rows, of 80
        // and 9.
        for (std::size_t start = 0; start == 0 || start < characters.size(); start += 80) {
            std::string row;
            for (std::size_t i = start; i < characters.size() && i < start + 80; ++i)
                appendUtf8(row, characters[i]);
            rows.push_back(row);
        }
    }
    return rows;
}

// The index is a position in rivalPoints, 0 to 20, and is not checked here. It is not the row an
// item draws: drawn row 0 is index 20, row 1 is index 8 and row 20 is index 19.
float& rival(GameState& state, int index)
{
    return state.rivalPoints[static_cast<std::size_t>(index)];
}

// Shared by the cases where the search succeeds and where it fails. The last line is printed only
// after a key has ended the first wait; SabotageWaitsBeforeTheSearch checks that.
const std::vector<std::string> sabotageLines = {
    "UUTISIA:",
    "Yhtä autoasi oli sabotoitu. Hyvä että ei hajottu radalle.",
    "Vika ilmeni huolloissa kisojen jälkeen. Joudut korjauttamaan",
    "autosi. Siitä maksua 500 markkaa. Paina nappia. Yritetään",
    "saada selville kuka sabotoi....",
    "LISÄTIETOJA:",
};

std::vector<std::string> withSabotageLines(std::vector<std::string> more)
{
    // The copy leaves the shared lines as they are for the next case. They fill rows 10 to 15, so
    // the first added line belongs on row 16.
    std::vector<std::string> lines = sabotageLines;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// On the screen only while the answer is awaited. Both answers clear it, so the table expects none
// of these rows at the end and the key test compares them instead.
const std::vector<std::string> drunkDriverQuestion = {
    "UUTISIA:",
    "Kytät ilmoittavat sinulle keskellä yötä että tallisi tähtiajaja",
    "Kalevi Ruotsala on ajellut Porssellaan räkäkännissä kaupungilla.",
    "Sanot kuitenkin että sinulla ei ole tähän mitään osuutta.",
    "Kytät väittävät hänen vannoneen että viinat saatiin sulta.",
    "Uhkaat haastavasi kytät oikeuteen mokomasta halveksunnasta !!!",
    "Passitatko heidät oikeuteen vai maksat mukisematta 300000 markkaa ?",
    "  K=kyllä oikeuteen  E=maksan rahat",
};

// Stays on the screen after either answer, with nothing printed below it, so the accepted and
// declined cases expect the same lines.
const std::vector<std::string> sponsorOffer = {
    "UUTISIA:",
    "Pertsan Puoti haluaisi sponsoroida tallianne 100000",
    "markalla. Ehtona on vain että tallin nimeksi tulee",
    " 'Pertsan Talli Oy'. Suostutko ? (K/E)",
};

void acceptSponsor(GameState& state)
{
    state.teamName = "Pertsan Talli Oy";
    state.money += 100000;
}

// A protest that goes through: the drawn row's short name, its gain for that rival, and the
// same cost to the player whoever protests.
NewsCase protestCase(int row, std::string shortName, int rivalIndex, float gain)
{
    // Row and rival index are separate arguments because the drawn list has its own order: row 5
    // is rival 3 and row 19 is rival 18. With the 4 points of newsState() the player ends at 1.
    return {
        .name = "protest by row " + std::to_string(row),
        .slot = 1,
        .draws = { { 20, row } },
        .lines = { "UUTISIA:", shortName + " protestoi teitä vastaan ja se menee läpi.",
            "Rahapussinne kevenee 10000 markalla. Joo...." },
        .change =
            [rivalIndex, gain](GameState& s) {
                rival(s, rivalIndex) += gain;
                s.money -= 10000;
                s.enthusiasm -= 5;
                s.points -= 3;
            },
    };
}

// Spectators run over: the drawn count dies, the player pays for them, and the rest of the cost
// is the same whatever the count.
NewsCase spectatorsCase(std::string name, int drawn, int killed, float compensation,
    std::function<void(GameState&)> setUp = {})
{
    // The draw runs from 0 to 8 and one more than the drawn value die, at 1000 markkaa each: 2
    // means three dead and 3000 to pay, 8 means nine and 9000. The three numbers are passed
    // separately, so a new case must keep them in step.
    return {
        .name = std::move(name),
        .slot = 5,
        .draws = { { 9, drawn } },
        .setUp = std::move(setUp),
        .lines
        = { "UUTISIA:", "Yksi kuskisi ajoi kaarteessa pirun kovaa ja kurvasi yleisön päälle.",
            "Katsojia kuoli " + std::to_string(killed) + " kappaletta. Joudut maksamaan korvausta "
                + std::to_string(static_cast<int>(compensation)) + " markkaa." },
        .change =
            [compensation](GameState& s) {
                s.money -= compensation;
                s.experience -= 1;
                s.points -= 2;
                s.accidents += 1;
            },
    };
}

// The agents name the saboteur: that rival loses a point, the player gains 30000 less the 500
// for the repair.
NewsCase saboteurFoundCase(std::string name, int drawn, std::string found, int rivalIndex)
{
    // One agent is enough to start the search. The single key ends the wait before it, and a
    // successful search waits for no second key. Of the 22 values, 0 and 20 name the rivals at
    // either end of the list, while 21 names nobody.
    return {
        .name = std::move(name),
        .slot = 10,
        .draws = { { 22, drawn } },
        .keys = " ",
        .setUp = [](GameState& s) { s.sabotageAgents = 1; },
        .lines = withSabotageLines({ std::move(found) }),
        .change =
            [rivalIndex](GameState& s) {
                rival(s, rivalIndex) -= 1;
                // The repair is paid first and the reward comes on top: -500 + 30000.
                s.money += 29500;
                s.enthusiasm += 10;
                s.points += 2;
            },
    };
}

// What reaches the player is 300000 + 100000 + 1000 + 700 = 401700; the fine of 10000 goes to the
// police and is left out of the sum. The last line has 17 characters and 22 spaces, so 39 columns
// of its row must carry the colour.
const std::vector<std::string> courtWonLines
    = { "LISÄTIETOJA:", "Eläköön !!! Voitit kiperän oikeuskamppailun !",
          "Saat 300000 markkaa rahaa ja kytät pulittavat sinulle vielä",
          "100000 markkaa halveksunnasta. Aki Hautala pulittaa ",
          "virkavallalle 10000 markkaa sakkoa. Pisteesi nousee",
          "ja innostus tuplataan ! Saat virkavallalta vielä 1000 markkaa",
          "vahingon korvausta ja 700 markkaa yörauhan rikkomisesta.",
          "Kävipä säkä !!!!!" + std::string(22, ' ') };

std::vector<NewsCase> newsCases()
{
    return {
        {
            .name = "sponsor gift",
            .slot = 0,
            .lines = { "UUTISIA:", "Aarne Kuusisto antaa tallinne käyttöön 7000 markkaa !!!",
                "Kiittäkää Aarne Kuusistoa !!!!" },
            .change = [](GameState& s) { s.money += 7000; },
        },
        protestCase(0, "ShitHeads", 20, 3),
        protestCase(5, "Lättäsen jne.", 3, 2),
        protestCase(19, "Munamaakarit Oy", 18, 3),
        {
            .name = "HK's challenge",
            .slot = 2,
            .lines = { "UUTISIA:", "HK:n Tallin manageri Pentti Harjula asettaa haasteen teitä",
                "vastaan. Mutta protesti kääntyykin heidän itsensä päin ja",
                "HK:n Tallin huumerikos selviää. HK:lta vähenee pisteet." },
            .change = [](GameState& s) { rival(s, 8) -= 1; },
        },
        {
            .name = "court case",
            .slot = 3,
            .draws = { { 20, 1 }, { 10, 3 }, { 21, 13 }, { 10, 9 } },
            .lines
            = { "UUTISIA:", "HK manageri Veikko Sarvanto on haastanut K. Nummelan TEAMim oikeuteen",
                "rahapetoksesta. K. Nummelan TEAMim manageri Iivari Puranen on huijannut",
                "pankkia katalasti. K. Nummelan TEAMim pisteet kevenevät 2 asteella." },
            .change = [](GameState& s) { rival(s, 12) -= 2; },
        },
        {
            .name = "court case with a first line that wraps",
            .slot = 3,
            .draws = { { 20, 7 }, { 10, 7 }, { 21, 5 }, { 10, 3 } },
            .lines = { "UUTISIA:",
                "QWertylän jne. manageri Olavi Vesterinen on haastanut Lättäsen Veljesten "
                "Tallin oikeuteen",
                "rahapetoksesta. Lättäsen Veljesten Tallin manageri Paavo Ojanperä on huijannut",
                "pankkia katalasti. Lättäsen Veljesten Tallin pisteet kevenevät 2 asteella." },
            .change = [](GameState& s) { rival(s, 3) -= 2; },
        },
        {
            .name = "court case against rival 19",
            .slot = 3,
            .draws = { { 20, 0 }, { 10, 0 }, { 21, 20 }, { 10, 0 } },
            .lines = { "UUTISIA:",
                "ShitHeads manageri Urho Pelkonen on haastanut Tuurilaakson S.U.X.:n oikeuteen",
                "rahapetoksesta. Tuurilaakson S.U.X.:n manageri Risto Lampela on huijannut",
                "pankkia katalasti. Tuurilaakson S.U.X.:n pisteet kevenevät 2 asteella." },
            .change = [](GameState& s) { rival(s, 19) -= 2; },
        },
        {
            .name = "HK falls behind",
            .slot = 4,
            .draws = { { 20, 1 } },
            .lines
            = { "UUTISIA:", "HK on jäänyt jälkeen. Heidän pisteensä putoavat !", "Hahaa HK!!!" },
            .change = [](GameState& s) { rival(s, 8) -= 1; },
        },
        {
            .name = "row 7 falls behind by its full name",
            .slot = 4,
            .draws = { { 20, 7 } },
            .lines
            = { "UUTISIA:", "QWertylän Mestarit RY on jäänyt jälkeen. Heidän pisteensä putoavat !",
                "Hahaa QWertylän Mestarit RY!!!" },
            .change = [](GameState& s) { rival(s, 5) -= 1; },
        },
        spectatorsCase("three spectators", 2, 3, 3000),
        spectatorsCase("nine spectators, also with no driver", 8, 9, 9000,
            [](GameState& s) { s.drivers = 0; }),
        {
            .name = "drunk driver: pay",
            .slot = 6,
            .draws = { { 2, 1 } },
            .keys = "e ",
            .firstRow = 1,
            .lines = { "LISÄTIETOJA:", "Maksat vihoissasi 300000 markkaa virkavallalle.",
                "Pisteesi vähenee ja innostus tippuu... Höh... Pakko mikä pakko!" },
            .colour = Colour::Red,
            .change =
                [](GameState& s) {
                    s.money -= 300000;
                    s.points -= 3;
                    s.enthusiasm -= 10;
                },
        },
        {
            .name = "drunk driver: court lost",
            .slot = 6,
            .draws = { { 2, 0 }, { 2, 0 } },
            .keys = "k ",
            .setUp =
                [](GameState& s) {
                    s.points = -7;
                    s.enthusiasm = 25;
                },
            .firstRow = 1,
            .lines = { "LISÄTIETOJA:", "Hävisit jutun... Tieto paljastetaan lehdistölle ja",
                "tallisi pisteet ja innostus putoaa nolliin.",
                "Joudut myös pulittamaan 300000 markkaa sekä virkavallan",
                "vastustamisesta 1000 markkaa kuluja. Oikeuden vaivaamisesta",
                "maksat vielä 740 markkaa. Eli yhteensä 301740 markkaa kuluja." },
            .colour = Colour::DarkGrey,
            .change =
                [](GameState& s) {
                    s.money -= 301740;
                    s.enthusiasm = 0;
                    s.points = 0;
                },
        },
        {
            .name = "drunk driver: court won",
            .slot = 6,
            .draws = { { 2, 1 }, { 2, 1 } },
            .keys = "k ",
            .firstRow = 1,
            .lines = courtWonLines,
            .colour = Colour::Yellow,
            .change =
                [](GameState& s) {
                    s.money += 401700;
                    s.points += 2;
                    s.enthusiasm = 20;
                },
        },
        {
            .name = "drunk driver: court won doubles a negative enthusiasm",
            .slot = 6,
            .draws = { { 2, 0 }, { 2, 1 } },
            .keys = "k ",
            .setUp = [](GameState& s) { s.enthusiasm = -3; },
            .firstRow = 1,
            .lines = courtWonLines,
            .colour = Colour::Yellow,
            .change =
                [](GameState& s) {
                    s.money += 401700;
                    s.points += 2;
                    s.enthusiasm = -6;
                },
        },
        {
            .name = "newspaper article",
            .slot = 7,
            .lines = { "UUTISIA:", "Helsingin Sanomat kirjoittaa mainettanne lisäävän",
                "artikkelin tallistanne. Maineenne ja innostuksenne", "nousee paljon. Jee !!!" },
            .change =
                [](GameState& s) {
                    s.enthusiasm += 10;
                    s.points += 2;
                },
        },
        {
            .name = "sponsor offer accepted",
            .slot = 8,
            .keys = "k",
            .lines = sponsorOffer,
            .change = acceptSponsor,
        },
        {
            .name = "sponsor offer accepted after other keys",
            .slot = 8,
            .keys = "K\nxEk",
            .lines = sponsorOffer,
            .change = acceptSponsor,
        },
        {
            .name = "sponsor offer declined",
            .slot = 8,
            .keys = "K\ne",
            .lines = sponsorOffer,
        },
        {
            .name = "sponsor offer to a name that differs only in case",
            .slot = 8,
            .keys = "e",
            .setUp = [](GameState& s) { s.teamName = "Pertsan talli Oy"; },
            .lines = sponsorOffer,
        },
        {
            .name = "sponsor's name already taken: fresh draw",
            .slot = 8,
            .setUp = [](GameState& s) { s.teamName = "Pertsan Talli Oy"; },
            .next = Step::NewsEvent,
        },
        {
            .name = "band sponsor",
            .slot = 9,
            .draws = { { 9, 3 } },
            .lines = { "UUTISIA:",
                "Leavi and the Leevings nimeltään oleva bändi sponsoroi teidän tallianne",
                "500000 markalla. Kiitos Leavi and the Leevings!" },
            .change =
                [](GameState& s) {
                    s.money += 500000;
                    s.points += 1;
                    s.enthusiasm += 5;
                },
        },
        saboteurFoundCase("saboteur found", 0,
            "Jess ! ShitHeadsin pojat ovat olleet asialla ! Heheeh !!!! Saat 30000!", 20),
        saboteurFoundCase("saboteur found in the last row, a line of exactly 80 columns", 20,
            "Jess ! Tuurilaakson S.U.X.:n pojat ovat olleet asialla ! Heheeh !!!! Saat 30000!", 19),
        {
            .name = "saboteur not found",
            .slot = 10,
            .draws = { { 22, 21 } },
            .keys = "  ",
            .setUp = [](GameState& s) { s.sabotageAgents = 1; },
            .lines = withSabotageLines({ "Valitan... Tallin agentit eivät ole löytäneet ajokista",
                "ainuttakaan johtolankaa.... Buu...." }),
            .change = [](GameState& s) { s.money -= 500; },
        },
        {
            .name = "car breakdown without agents",
            .slot = 10,
            .setUp = [](GameState& s) { s.cars = 1; },
            .lines = { "UUTISIA:", " Autosi hajosi kesken matkan... Joudut ostamaan uuden. Aijai !",
                " Suosittelen lämpimästi Sabotointiagenttien palkkaamista, että",
                " välttyisit tämmösiltä. Sillä kyseessä oli ilmeisesti sabotaasi." },
            .change =
                [](GameState& s) {
                    s.cars = 0;
                    s.accidents += 1;
                    s.points -= 2;
                    s.enthusiasm -= 4;
                },
        },
        {
            .name = "driver runs off",
            .slot = 11,
            .lines = { "UUTISIA:", "Eräs tallisi ajajista on napannut neljäsosan rahoistasi",
                "ja karannut hornaan. Vielä ei tiedetä kuka hän on.",
                "Sulla oli rahaa  100000 ja jäljelle jää  75000 .",
                "Sulle jäi kuskeja 1 kappaletta." },
            .change =
                [](GameState& s) {
                    s.money = 75000;
                    s.drivers = 1;
                },
        },
        {
            .name = "driver runs off with a debt",
            .slot = 11,
            .setUp =
                [](GameState& s) {
                    s.money = -40000;
                    s.drivers = 1;
                },
            .lines = { "UUTISIA:", "Eräs tallisi ajajista on napannut neljäsosan rahoistasi",
                "ja karannut hornaan. Vielä ei tiedetä kuka hän on.",
                "Sulla oli rahaa -40000 ja jäljelle jää -30000 .",
                "Sulle jäi kuskeja 0 kappaletta." },
            .change =
                [](GameState& s) {
                    s.money = -30000;
                    s.drivers = 0;
                },
        },
        {
            .name = "no driver to run off",
            .slot = 11,
            .setUp = [](GameState& s) { s.drivers = 0; },
            .next = Step::WaitKeyReturn,
        },
        {
            .name = "wallet found",
            .slot = 12,
            .setUp = [](GameState& s) { s.drivers = 1; },
            .lines = { "UUTISIA:", "Sulla käy säkä. Joku ajajista löytää vapaa-ajallaan",
                "lompsan, jossa ei ole osoitteita. Siinä on 4340 markkaa",
                "rahaa. Hän tuo sen tallille ja tyhjennätte sen kassaan." },
            .change = [](GameState& s) { s.money += 4340; },
        },
        {
            .name = "no driver to find a wallet",
            .slot = 12,
            .setUp = [](GameState& s) { s.drivers = 0; },
            .next = Step::WaitKeyReturn,
        },
        {
            .name = "driver lost",
            .slot = 13,
            .setUp = [](GameState& s) { s.drivers = 1; },
            .lines = { "UUTISIA:", "Huonoa onnea... Eräs kuskeistasi teki itsarin ajojen",
                "jälkeen. Menetät kuskin... Buu...." },
            .change =
                [](GameState& s) {
                    s.drivers = 0;
                    s.enthusiasm -= 3;
                },
        },
        {
            .name = "no driver to lose",
            .slot = 13,
            .setUp = [](GameState& s) { s.drivers = 0; },
            .next = Step::WaitKeyReturn,
        },
        {
            .name = "HK's winning streak",
            .slot = 14,
            .lines = { "UUTISIA:",
                "HK:n manageri Taisto Remes on saanut ikihuonon tiimin käsittämättömään",
                "vireeseen. HK:n tiimille tulee lisäpisteitä ja he ovat entistä innostuneempia",
                "ajamaan. Heillä taitaa tulla voittoputki nyt..." },
            .change = [](GameState& s) { rival(s, 8) += 3; },
        },
        {
            .name = "winning streak of rival 19",
            .slot = 15,
            .draws = { { 21, 20 } },
            .lines = { "UUTISIA:",
                "Tuurilaakson S.U.X.:n manageri Ville Korpela on saanut tallin uran nousuun.",
                "Voittoputki on nähtävästi aluillaan. Pidä varasi !" },
            .change = [](GameState& s) { rival(s, 19) += 2; },
        },
        {
            .name = "winning streak of HK",
            .slot = 15,
            .draws = { { 21, 1 } },
            .lines = { "UUTISIA:", "HK:n manageri Ville Korpela on saanut tallin uran nousuun.",
                "Voittoputki on nähtävästi aluillaan. Pidä varasi !" },
            .change = [](GameState& s) { rival(s, 8) += 2; },
        },
        {
            .name = "power cut into debt",
            .slot = 16,
            .setUp = [](GameState& s) { s.money = 10000; },
            .lines = { "UUTISIA:", "Eräs hulluex-fani nimimerkillä 'Reda RULES!' on saanut",
                "jotenkin katkaistua sähköt talliltanne. Puhelin soitossa",
                "hän vaati rahaa 15000 ennen kuin palauttaa sähköt.",
                "Sinun olisi pitänyt päättää asiasta, mutta säikähtänyt",
                "työnantajasi maksaa rahat kassastanne. Onneksi äijä sentään",
                "palautti ne sähköt. Innostus tippuu..." },
            .change =
                [](GameState& s) {
                    s.money = -5000;
                    s.enthusiasm -= 4;
                },
        },
        {
            .name = "letter without news",
            .slot = 17,
            .setUp = [](GameState& s) { s.drivers = 1; },
        },
        {
            .name = "no letter without a driver",
            .slot = 17,
            .setUp = [](GameState& s) { s.drivers = 0; },
            .next = Step::WaitKeyReturn,
        },
        { .name = "first empty slot", .slot = 18, .next = Step::WaitKeyReturn },
        { .name = "last empty slot", .slot = 69, .next = Step::WaitKeyReturn },
    };
}

} // namespace

// Since whole states are compared, a case also fails on a side effect it does not list. Slots 18
// and 69 are the two ends of the range without an item. The step that comes back is only compared,
// not run.
TEST(NewsEvent, EverySlot)
{
    for (const NewsCase& c : newsCases()) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ", " + c.name);
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newsState();
        if (c.setUp)
            c.setUp(state);
        // Has to come after setUp and before the run: earlier it would miss the prepared values,
        // later it would already contain the item's own changes.
        GameState expected = state;
        if (c.change)
            c.change(expected);
        // The slot is the first value handed out, and the item's own draws are queued behind it in
        // the order in which they must be asked for.
        ScriptedRandom random { c.slot };
        // The draw of the slot itself, from 70, comes first in the list, also for items that draw
        // nothing else.
        std::vector<int> counts { 70 };
        for (const Draw& draw : c.draws) {
            random.add({ draw.value });
            counts.push_back(draw.count);
        }
        backend.pressKeys(c.keys);
        // Where the rival results leave the screen.
        console.setColour(Colour::LightCyan);
        // Row 10 is the default firstRow of a case. Light cyan is no case's colour, so text
        // printed without setting a colour would be noticed below.
        console.locate(10, 1);

        EXPECT_EQ(runNewsEvent(console, state, random), c.next);

        EXPECT_EQ(differingFields(state, expected), NoFields {});
        // Compares number, order and range of the draws; one draw too many fails here even if its
        // value has no effect.
        EXPECT_EQ(random.counts(), counts);
        // Together with the screen this shows how many waits there were: the failed sabotage
        // search, for instance, must take both of its two keys.
        EXPECT_EQ(backend.keysLeft(), 0u);
        // Starts with all rows blank, so anything printed outside the expected lines fails,
        // including a question that should have been cleared away.
        std::vector<std::string> rows(screenRows);
        const std::vector<std::string> printed = screenRowsOf(c.lines);
        // Screen rows count from 1 and the vector from 0. The wrapped lines must fit between
        // firstRow and the bottom of the screen, as the copy does not check that.
        std::copy(printed.begin(), printed.end(), rows.begin() + (c.firstRow - 1));
        for (int row = 1; row <= screenRows; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            // Trailing spaces are cut off before the comparison. For a blank row
            // find_last_not_of() gives npos, and npos + 1 wraps round to 0, which leaves an empty
            // string.
            const std::string& text = rows[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(
                console.screen().rowText(row), text.substr(0, text.find_last_not_of(' ') + 1));
            // Trailing spaces are seen only by their colour, as the item printed them.
            const int width = static_cast<int>(characterCount(text));
            // Uses the untrimmed width, so a full row is checked up to column 80. The wrapped
            // court case needs that: its first row ends with a space in the last column.
            for (int column = 1; column <= width; ++column)
                EXPECT_EQ(console.screen().cell(row, column).foreground, c.colour) << column;
        }
        // Items that print nothing are not held to a colour. For the others the colour must also
        // remain set on the console, where later output would pick it up.
        if (!c.lines.empty()) {
            EXPECT_EQ(console.screen().cell(c.firstRow, 1).foreground, c.colour);
            EXPECT_EQ(console.foreground(), c.colour);
        }
    }
}

namespace {

// Hands out keys one at a time and keeps the screen as the player saw it at every wait.
struct RecordedWaits {
    // The key source keeps a pointer to this object and a reference to the backend. The object
    // must therefore stay where it is, uncopied and unmoved, and both must live as long as keys
    // are read.
    explicit RecordedWaits(HeadlessBackend& backend, std::vector<Key> keys)
        : keys(std::move(keys))
    {
        backend.setKeySource([this, &backend]() -> std::optional<Key> {
            // Recorded before looking for a key, so a wait that finds no key left is kept as well.
            // That is how a surplus wait can be counted.
            screens.push_back(backend.screen());
            if (given == this->keys.size())
                return std::nullopt;
            // The member needs this-> because the constructor's parameter has the same name and
            // has already been moved from.
            return this->keys[given++];
        });
    }

    std::vector<Key> keys;
    // Number of keys handed out so far, and so the index of the next one. It stops at keys.size().
    std::size_t given = 0;
    // Entry i is the screen as it stood before keys[i] was given.
    std::vector<Screen> screens;
};

} // namespace

// The table only shows the end of an item. Here the question is looked at during the waits, so a
// reaction to a wrong key is seen even if later output would cover it.
TEST(NewsEvent, QuestionsTakeOnlyLowerCaseKAndE)
{
    // Holds both capitals, so the answers are tested for case, and also the space and Enter, which
    // must not count as an answer although a space does end a plain wait.
    const std::vector<Key> ignored = { Key::text(U'K'), Key::text(U'E'), Key::enter(), Key::other(),
        Key::backspace(), Key::text(U' '), Key::text(U'y') };
    struct Case {
        int slot;
        std::vector<int> draws;
        Key answer;
        std::vector<std::string> question;
        float money; // after the answer
    };
    const Case cases[] = {
        { 8, {}, Key::text(U'k'), sponsorOffer, 200000 },
        { 8, {}, Key::text(U'e'), sponsorOffer, 100000 },
        { 6, { 1 }, Key::text(U'e'), drunkDriverQuestion, -200000 },
        { 6, { 1, 0 }, Key::text(U'k'), drunkDriverQuestion, -201740 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ", answer "
            + std::string(1, static_cast<char>(c.answer.character)));
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newsState();
        // The order is the seven ignored keys, the answer, then one space: nine keys in all, with
        // the answer at index 7.
        std::vector<Key> keys = ignored;
        keys.push_back(c.answer);
        keys.push_back(Key::text(U' ')); // ends the wait after the police case's verdict
        RecordedWaits waits(backend, keys);
        ScriptedRandom random { c.slot };
        for (int draw : c.draws)
            random.add({ draw });
        console.locate(10, 1);

        runNewsEvent(console, state, random);

        EXPECT_EQ(state.money, c.money);
        // One wait per key up to the answer, each on the unchanged question.
        ASSERT_GE(waits.screens.size(), ignored.size() + 1);
        // Runs up to and including ignored.size(), because the wait that receives the answer also
        // starts with the untouched question. With seven ignored keys these are waits 0 to 7.
        for (std::size_t i = 0; i <= ignored.size(); ++i) {
            SCOPED_TRACE("wait " + std::to_string(i));
            const Screen& screen = waits.screens[i];
            for (std::size_t line = 0; line < c.question.size(); ++line)
                EXPECT_EQ(screen.rowText(10 + static_cast<int>(line)), c.question[line]);
            // The row below the question must be blank, so no ignored key was echoed or answered
            // with a message.
            EXPECT_EQ(screen.rowText(10 + static_cast<int>(c.question.size())), "");
        }
        // The police case waits once more after its verdict and takes the space, nine keys in all.
        // The sponsor's offer ends with the answer, so the space is never asked for and eight are
        // given.
        EXPECT_EQ(waits.given, c.slot == 6 ? keys.size() : keys.size() - 1);
    }
}

// Makes sure the player can read about the repair before the result appears.
TEST(NewsEvent, SabotageWaitsBeforeTheSearch)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newsState();
    state.sabotageAgents = 1;
    RecordedWaits waits(backend, { Key::text(U' ') });
    // Slot 10, then value 3 from the search. The value has to be ready beforehand, but its result
    // must not be visible during the wait.
    ScriptedRandom random { 10, 3 };
    console.locate(10, 1);

    runNewsEvent(console, state, random);

    // Exactly one wait: a second one would have been recorded too, even with no key left for it.
    ASSERT_EQ(waits.screens.size(), 1u);
    EXPECT_EQ(waits.screens[0].rowText(14), "saada selville kuka sabotoi....");
    EXPECT_EQ(waits.screens[0].rowText(15), "");
    EXPECT_EQ(console.screen().rowText(16),
        "Jess ! Erskilän Tallin pojat ovat olleet asialla ! Heheeh !!!! Saat 30000!");
}
