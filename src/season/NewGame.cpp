#include "season/NewGame.h"

#include "base/Utf8.h"
#include "console/NumberFormat.h"
#include "i18n/Translate.h"

#include <array>
#include <string_view>

namespace {

// The typed answer is compared with the whole of answer, so "1" picks the first team while "1."
// picks none. The menu line carries its own number, which has to agree with answer.
struct TeamOffer {
    std::string_view answer;
    std::string_view menuLine;
    std::string_view name;
};

// These names are stored in the game state and printed as they stand, without tr(), so they are
// the same in every language. The year-end prize is looked up by comparing such a name with the
// ranking, so a changed spelling matters beyond this menu.
constexpr std::array<TeamOffer, 4> teamOffers { {
    { "1", "1.  Ltalli", "Ltalli" },
    { "2", "2.  Korvalan Talli Oy", "Korvalan Talli Oy" },
    { "3", "3.  Kossulan POWER", "Kossulan POWER" },
    { "4", "4.  Talli Cool", "Talli Cool" },
} };

// The starting values that depend on the difficulty. Everything else in the state keeps what
// newGameState() gave it.
struct DifficultyLevel {
    std::string_view answer;
    float money;
    float points;
    float enthusiasm;
    float experience;
    float teamStrength;
};

// Level 3 repeats the new-game values, so applying it changes nothing.
constexpr std::array<DifficultyLevel, 6> difficultyLevels { {
    { "1", 10000000, 10, 30, 100, 100 },
    { "2", 5000000, 8, 25, 70, 90 },
    { "3", 1000000, 0, 10, 10, 10 },
    { "4", 500000, -3, 0, 5, 5 },
    { "5", 200000, -10, 0, 0, 3 },
    { "6", 10000, -20, 0, 0, 0 },
} };

// A longer name is shortened to this many characters, not refused. The prompt text states the same
// limit in words, so the two change together.
constexpr std::size_t managerNameLength = 20;

// The picture names go through trContext(), so a translation can put another picture file in place
// of each one.
void showOpeningAndPictures(Console& console)
{
    console.clear();
    console.print("Kurvimestari '98  V1.0 ");
    console.printLine("  Loading picture...  ");
    console.pause(1);
    console.clear();
    console.showPicture(trContext("picture", "leima.pcx"), 6);
    console.printLine(" Loading picture...");
    console.showPicture(trContext("picture", "rutiini.pcx"), 5);
    console.printLine(" Loading picture...");
    console.showPicture(trContext("picture", "kansi.pcx"), 1000000);
}

// Each line is placed by its own row number, so the gaps between the groups are simply rows
// missing from the table. Nothing is cleared after the key, because the steps that follow write
// over this screen.
void showCredits(Console& console)
{
    struct CreditLine {
        int row;
        Colour colour;
        // The table is static and holds the untranslated text, only marked with N_(). The
        // translation is looked up by tr() when the line is printed.
        std::string_view text;
    };
    // Headings are indented by four spaces, the lines under them by nine.
    static constexpr CreditLine lines[] = {
        { 1, Colour::LightGreen, "" },
        { 2, Colour::LightGreen, N_("  KURVIMESTARI '98  -  TEKIJÄT") },
        { 4, Colour::White, N_("    PELIN IDEA JA SUUNNITTELU") },
        { 5, Colour::LightBlue, N_("         Kurvitiimin suunnittelupöytä") },
        { 7, Colour::White, N_("    OHJELMOINTI") },
        { 8, Colour::Yellow, N_("         Kurvitiimin koodarit, iltaisin ja viikonloppuisin") },
        { 10, Colour::White, N_("    KUVAT JA GRAFIIKKA") },
        { 11, Colour::LightRed, N_("         Kurvitiimin piirtäjät ja pikselinviilaajat") },
        { 13, Colour::White, N_("    TESTAUS") },
        { 14, Colour::Green, N_("         Koko Kurvitiimi, monta kertaa") },
        { 15, Colour::Green, N_("         ja vielä kerran varmuuden vuoksi") },
        { 17, Colour::White, N_("    TEKSTIT JA UUTISET") },
        { 18, Colour::LightCyan, N_("         Kurvitiimin oma Ralli Sanomien toimitus") },
        { 19, Colour::White, "" },
        { 20, Colour::White, N_("    ERITYISKIITOKSET") },
        { 21, Colour::LightMagenta, N_("         Kaikille, jotka jaksavat pelata") },
        { 22, Colour::LightMagenta, N_("         ja kaikille tuleville Suomen mestareille") },
    };

    console.setColour(Colour::LightGrey, Colour::Black);
    console.clear();
    for (const CreditLine& line : lines) {
        console.locate(line.row, 1);
        console.setColour(line.colour, Colour::Black);
        console.printLine(tr(line.text));
    }
    console.waitKey();
}

std::string readManagerName(Console& console, Random& random)
{
    // The credits stay behind the prompt, and every empty answer asks again somewhere else.
    for (;;) {
        // The draw takes a count and a first value, so this gives rows 1 to 20 and the next one
        // columns 1 to 40. Row 20 as the limit keeps the start of the prompt above rows 23 and 24,
        // which carry the kept-game texts.
        const int promptRow = randomDraw(random, 20, 1);
        const int promptCol = randomDraw(random, 40, 1);
        console.locate(promptRow, promptCol);
        console.setColour(Colour::Cyan, Colour::Black);
        const std::string nameInput = console.readLine(tr("Annappa nimi (max. 20 merkkiä) "));
        if (!nameInput.empty())
            return firstCharacters(nameInput, managerNameLength);
    }
}

void chooseTeam(Console& console, GameState& state)
{
    for (;;) {
        console.setColour(Colour::Black, Colour::Black);
        console.clear();
        console.setColour(Colour::Yellow);
        console.printLine();
        console.printLine(tr("Mitäs tallia haluaisit manageroida ???"));
        console.setColour(Colour::LightGrey);
        console.printLine();
        for (const TeamOffer& offer : teamOffers)
            console.printLine(offer.menuLine);
        console.setColour(Colour::DarkGrey);
        console.printLine();
        console.printLine(tr(" Valitse, herra {manager}", { { "manager", state.managerName } }));
        const std::string teamChoiceInput = console.readLine(tr("VALINTASI: "));
        for (const TeamOffer& offer : teamOffers) {
            if (teamChoiceInput == offer.answer) {
                console.printLine(tr("{team} !", { { "team", offer.name } }));
                console.pause(1);
                state.teamName = offer.name;
                return;
            }
        }
    }
}

void chooseDifficulty(Console& console, GameState& state)
{
    console.clear();
    console.setColour(Colour::Yellow);
    console.printLine();
    console.printLine(tr(" Okei kamu. Valise nyt ainakin vaikeusaste. "));
    console.printLine();
    console.setColour(Colour::LightGrey);
    console.printLine(tr(" Suositeltava vaikeusaste on numero 3."));
    console.setColour(Colour::DarkGrey);
    console.printLine();
    console.printLine(tr("1. Naurettavan helppo"));
    console.printLine(tr("2. Iisi homma !"));
    console.setColour(Colour::White);
    console.printLine(tr("3. Köh, köh ! (PERUSTASO: EI LIIAN VAIKEE EIKÄ HELPPO)"));
    console.setColour(Colour::DarkGrey);
    console.printLine(tr("4. Elämä on kovaa..."));
    console.printLine(tr("5. Verisen vaikea"));
    console.printLine(tr("6. Sanoin kuvaamattoman vaikea !!! AAARGHH !!!"));
    console.setColour(Colour::LightMagenta);
    console.printLine();

    // A wrong answer is asked again in the same place; the list stays as it is, but the row is
    // blanked so that it shows only what is typed now, with the rows below that a long answer
    // ran onto.
    for (;;) {
        for (int row = 15; row <= screenRows; ++row) {
            console.locate(row, 1);
            console.clearToEndOfRow();
        }
        console.locate(15, 1);
        const std::string difficultyInput = console.readLine("", Mark::Question);
        for (std::size_t index = 0; index < difficultyLevels.size(); ++index) {
            const DifficultyLevel& level = difficultyLevels[index];
            if (difficultyInput == level.answer) {
                state.difficulty = static_cast<float>(index + 1);
                state.money = level.money;
                state.points = level.points;
                state.enthusiasm = level.enthusiasm;
                state.experience = level.experience;
                state.teamStrength = level.teamStrength;
                return;
            }
        }
    }
}

// Needs the team and manager names in the state. {manager} occurs twice in the text but is passed
// once, and a translation may place it freely.
void showJanuaryNewspaper(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen);
    console.printLine(tr("   RALLI SANOMAT - Tammikuu 1998           HINTA:5.00+ alv."));
    console.setColour(Colour::LightGrey);
    console.printLine();
    console.printLines(
        tr("Hyvää uutta vuotta vuodelle 98, täältä Ralli Sanomistakin !!!\n"
           "Nyt on taas vuosi vaihtunut ja monen tallin kuvioissa on tapahtunut\n"
           "muutoksia. Esimerkiksi Suomen huonoin talli, Ltalli, on värvännyt\n"
           "uuden managerin hommiin. Managerin vaihdoksen myötä, tallin nimeksi\n"
           "laitettiin {team}. Uudella managerilla, {manager}, on\n"
           "paljon vaikeuksia saada talli aisoihin. Ja jos ei saa, potkuthan siitä\n"
           "seuraa, kuten edelliselle, Eero T. Hirvelälle. Uuden managerin taidoistahan\n"
           "ei tiedetä pirun vertaa, mutta nähdään miten käy. {manager} saa\n"
           "jatkaa uraansa niin kauan kun ei potkita hiiteen. Kenties entisestä\n"
           "listojen alapään kingistä, riittää poweria Suomen Mestaruuteen. Ja\n"
           "uusi manageri, jos luet tätä niin lue parit vinkit tuosta alta.\n"
           "Sinulla on kova työ sillä tämä rupusakki ei osaa mitään. Tallilla EI\n"
           "kuin yksi kuski ja yksi auto. Käy heti ekana palkkaamassa saboagentit !\n"
           "Onnea !!! ",
            { { "team", state.teamName }, { "manager", state.managerName } }));
    console.waitKey();
}

} // namespace

Step newGame(Console& console, const KeptGame& kept)
{
    // The generator was seeded from the clock when it was made, before the first picture.
    showOpeningAndPictures(console);
    showCredits(console);
    // Below the credits, where the name prompt never comes; a notice on keeping goes on the
    // last row where the offer or a problem takes the one above.
    const bool rowTaken = kept.game || !kept.problem.empty();
    for (const auto& [row, text] :
        { std::pair { 24, &kept.problem }, std::pair { rowTaken ? 25 : 24, &kept.notice } }) {
        if (text->empty())
            continue;
        console.locate(row, 1);
        console.setColour(Colour::LightRed, Colour::Black);
        console.print(firstCharacters(*text, screenColumns - 1));
    }
    return kept.game ? Step::KeptGameOffer : Step::NewManager;
}

Step offerKeptGame(Console& console, GameState& state, const KeptGame& kept)
{
    // The question comes over the credits where the name prompt would, and names the day the
    // main menu will show.
    console.locate(23, 1);
    console.setColour(Colour::Yellow, Colour::Black);
    const MenuDay menuDay = firstMenuDay(*kept.game);
    console.print(tr(" Kesken jäänyt peli: {manager}, {team}, päivä{day}/{year}",
        { { "manager", kept.game->managerName }, { "team", kept.game->teamName },
            { "day", formatNumber(menuDay.day) }, { "year", formatNumber(menuDay.year) } }));
    console.locate(24, 1);
    console.setColour(Colour::White, Colour::Black);
    console.print(tr(" Jatketaanko siitä mihin jäätiin ? (K/E) "));
    // The state is still untouched at this point, so a refusal has nothing to undo. Both question
    // rows have to be blanked here because the name prompt does not clear the screen.
    if (!console.waitYes()) {
        // A new game asks for a name over the credits as always, with the question gone.
        console.setColour(Colour::White, Colour::Black);
        for (const int row : { 23, 24 }) {
            console.locate(row, 1);
            console.clearToEndOfRow();
        }
        return Step::NewManager;
    }
    // Copies the entire kept state, so nothing from before survives and no new-game question is
    // needed.
    state = *kept.game;
    return Step::MainLoopPass;
}

Step newManager(Console& console, GameState& state, Random& random)
{
    const std::string managerName = readManagerName(console, random);

    // The name is read into a local first and stored after this line, because the assignment
    // replaces the whole state and would wipe a name already put there. Team, difficulty and
    // newspaper follow for the same reason.
    state = newGameState();
    state.managerName = managerName;
    chooseTeam(console, state);
    chooseDifficulty(console, state);
    showJanuaryNewspaper(console, state);
    return Step::MainLoopPass;
}
