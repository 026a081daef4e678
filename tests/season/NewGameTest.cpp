#include "season/NewGame.h"

#include "season/SeasonTesting.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The keys of a whole new game: past the credits, the three answers, past the newspaper.
void pressNewGameKeys(HeadlessBackend& backend, const std::string& name, const std::string& team,
    const std::string& difficulty)
{
    // This space is for the credits; the pictures before them take no key. Dropping it would shift
    // the later answers by one prompt.
    backend.pressKeys(" ");
    backend.typeLine(name);
    backend.typeLine(team);
    backend.typeLine(difficulty);
    backend.pressKeys(" ");
}

// A new game as the step loop runs it when no game was kept: the opening, then the manager's
// questions.
Step playNewGame(Console& console, GameState& state, Random& random)
{
    // An empty KeptGame stands for no saved game, which sends the opening on to the manager's
    // questions.
    EXPECT_EQ(newGame(console, KeptGame {}), Step::NewManager);
    return newManager(console, state, random);
}

// The two default draws put the name prompt on row 3, column 1. A test that has the name asked
// more than once must script two more for each further prompt.
struct NewGameTest : ::testing::Test {
    RecordingBackend backend;
    Console console { backend };
    GameState state;
    ScriptedRandom random { 2, 0 };
};

} // namespace

TEST_F(NewGameTest, OpensThenShowsThePicturesInOrder)
{
    EXPECT_THROW(playNewGame(console, state, random), InputClosed); // no key for the credits

    ASSERT_FALSE(backend.shown.empty());
    // The title is looked up in the first recorded screen because later ones have replaced it by
    // the time the run stops.
    EXPECT_EQ(
        backend.shown.front().text(1, 1, 45), "Kurvimestari '98  V1.0   Loading picture...  ");
    EXPECT_EQ(backend.pausedFor(), std::chrono::seconds(1));

    const std::vector<HeadlessBackend::ShownPicture> pictures {
        { "leima.pcx", std::chrono::seconds(6) }, { "rutiini.pcx", std::chrono::seconds(5) },
        { "kansi.pcx", std::chrono::seconds(1000000) }
    };
    EXPECT_EQ(backend.pictures(), pictures);
    // ASSERT rather than EXPECT, since the lines below index three entries and would read past the
    // end of a shorter vector.
    ASSERT_EQ(backend.atPictures.size(), 3u);
    // The loading notice is absent at the first picture, on row 1 at the second and on row 2 at
    // the third.
    EXPECT_EQ(backend.atPictures[0].rowText(1), "");
    EXPECT_EQ(backend.atPictures[1].rowText(1), " Loading picture...");
    EXPECT_EQ(backend.atPictures[2].rowText(2), " Loading picture...");
    EXPECT_EQ(random.counts().size(), 0u); // the name prompt's draws come after the credits
}

TEST_F(NewGameTest, CreditsScreenLayout)
{
    EXPECT_THROW(playNewGame(console, state, random), InputClosed);
    const Screen& screen = backend.screen();

    struct Case {
        int row;
        int indent;
        Colour colour;
    };
    // The indent is the number of blank columns before the text, so the first visible character
    // stands at indent + 1. Headings in white are indented by 4 and the lines under them by 9.
    const Case cases[] = { { 2, 2, Colour::LightGreen }, { 4, 4, Colour::White },
        { 5, 9, Colour::LightBlue }, { 7, 4, Colour::White }, { 8, 9, Colour::Yellow },
        { 10, 4, Colour::White }, { 11, 9, Colour::LightRed }, { 13, 4, Colour::White },
        { 14, 9, Colour::Green }, { 15, 9, Colour::Green }, { 17, 4, Colour::White },
        { 18, 9, Colour::LightCyan }, { 20, 4, Colour::White }, { 21, 9, Colour::LightMagenta },
        { 22, 9, Colour::LightMagenta } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(screen.text(c.row, 1, c.indent), std::string(c.indent, ' '));
        EXPECT_NE(screen.cell(c.row, c.indent + 1).character, U' ');
        EXPECT_EQ(screen.cell(c.row, c.indent + 1).foreground, c.colour);
    }
    // Together with the fifteen rows in the table, these ten account for rows 1 to 25.
    for (int row : { 1, 3, 6, 9, 12, 16, 19, 23, 24, 25 })
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column)
            ASSERT_EQ(screen.cell(row, column).background, Colour::Black) << row << "," << column;
    }
}

TEST_F(NewGameTest, EnterAtTheNamePromptAsksAgainElsewhereOverTheCredits)
{
    // Each pair is a row draw below 20 and a column draw below 40, both counted from 0. So 2, 0
    // gives row 3, column 1, and 15, 30 gives row 16, column 31.
    random = ScriptedRandom { 2, 0, 15, 30 };
    // The space leaves the credits and the line end is an empty name. With no keys after it, the
    // second prompt is left waiting.
    backend.pressKeys(" \n");
    EXPECT_THROW(playNewGame(console, state, random), InputClosed); // waiting at the second prompt

    const std::string prompt = "Annappa nimi (max. 20 merkkiä) ";
    const Screen& screen = backend.screen();
    // The first prompt is still there, as are the credits on rows 2 and 22: asking again writes
    // over the screen without clearing it.
    EXPECT_EQ(screen.text(3, 1, 31), prompt);
    EXPECT_EQ(screen.cell(3, 1).foreground, Colour::Cyan);
    EXPECT_EQ(screen.text(16, 31, 31), prompt);
    EXPECT_EQ(screen.cell(16, 31).foreground, Colour::Cyan);
    EXPECT_EQ(screen.cursorRow, 16);
    // The prompt is 31 characters long, so input starts at column 31 + 31 = 62.
    EXPECT_EQ(screen.cursorColumn, 62);
    EXPECT_NE(screen.rowText(2), "");
    EXPECT_NE(screen.rowText(22), "");
    EXPECT_EQ(random.counts(), (std::vector<int> { 20, 40, 20, 40 }));
}

TEST_F(NewGameTest, KeepsTheFirstTwentyCharactersOfTheName)
{
    std::string twentyFiveUmlauts;
    for (int i = 0; i < 25; ++i)
        twentyFiveUmlauts += "ä";
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The limit counts characters, not bytes: twenty umlauts make 40 bytes and are kept whole. A
    // name of exactly twenty is unchanged, and a longer one is cut rather than asked again.
    const Case cases[] = {
        { "Manageri Testaaja Numero1", "Manageri Testaaja Nu" },
        { "Manageri Testaaja 20", "Manageri Testaaja 20" },
        { "Pomo", "Pomo" },
        { twentyFiveUmlauts, twentyFiveUmlauts.substr(0, 40) }, // two bytes each
        { "Öljy-Äijä Pökkelö-Ässä Ö", "Öljy-Äijä Pökkelö-Äs" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessBackend headless;
        Console screenConsole { headless };
        // Fresh draws are needed for each case because every run uses up two for the name prompt.
        ScriptedRandom draws { 2, 0 };
        pressNewGameKeys(headless, c.typed, "1", "3");
        EXPECT_EQ(playNewGame(screenConsole, state, draws), Step::MainLoopPass);
        EXPECT_EQ(state.managerName, c.kept);
    }
}

TEST_F(NewGameTest, TeamChoices)
{
    struct Case {
        std::string answer;
        std::string name;
    };
    const Case cases[] = { { "1", "Ltalli" }, { "2", "Korvalan Talli Oy" },
        { "3", "Kossulan POWER" }, { "4", "Talli Cool" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RecordingBackend recording;
        Console screenConsole { recording };
        ScriptedRandom draws { 2, 0 };
        pressNewGameKeys(recording, "Testaaja", c.answer, "3");
        playNewGame(screenConsole, state, draws);
        EXPECT_EQ(state.teamName, c.name);

        // The confirmation stands under the prompt during the one-second pause.
        bool confirmed = false;
        for (const Screen& screen : recording.shown)
            confirmed = confirmed
                || (screen.rowText(10) == "VALINTASI: " + c.answer
                    && screen.rowText(11) == c.name + " !"
                    && screen.cell(11, 1).foreground == Colour::DarkGrey);
        EXPECT_TRUE(confirmed);
    }
}

TEST_F(NewGameTest, AnUnknownTeamAnswerRedrawsTheChoice)
{
    for (const std::string answer : { "5", "" }) {
        SCOPED_TRACE(answer);
        HeadlessBackend headless;
        Console screenConsole { headless };
        ScriptedRandom draws { 2, 0 };
        headless.pressKeys(" ");
        headless.typeLine("Testaaja");
        headless.typeLine(answer);
        // The keys end after the wrong answer, so this throw also shows that the answer was not
        // accepted: the game is asking for the team again.
        EXPECT_THROW(playNewGame(screenConsole, state, draws), InputClosed);

        // Redrawn from the clearing: the prompt is back on row 10 with nothing below it.
        const Screen& screen = headless.screen();
        EXPECT_EQ(screen.rowText(2), "Mitäs tallia haluaisit manageroida ???");
        EXPECT_EQ(screen.cell(2, 1).foreground, Colour::Yellow);
        EXPECT_EQ(screen.rowText(4), "1.  Ltalli");
        EXPECT_EQ(screen.rowText(7), "4.  Talli Cool");
        EXPECT_EQ(screen.cell(7, 1).foreground, Colour::LightGrey);
        EXPECT_EQ(screen.text(9, 1, 24), " Valitse, herra Testaaja");
        EXPECT_EQ(screen.text(10, 1, 11), "VALINTASI: ");
        EXPECT_EQ(screen.cell(10, 1).foreground, Colour::DarkGrey);
        EXPECT_EQ(screen.rowText(11), "");
        EXPECT_EQ(screen.cursorRow, 10);
        // "VALINTASI: " fills columns 1 to 11, which leaves the cursor on 12 with nothing typed
        // yet.
        EXPECT_EQ(screen.cursorColumn, 12);
    }
}

// The row asked again shows only what is being typed, whatever the wrong answer left on it.
TEST_F(NewGameTest, AnUnknownDifficultyIsAskedAgainOnRow15WithoutRedraw)
{
    struct Case {
        std::string wrong;
        std::string typing;
    };
    // The last wrong answer runs past the end of row 15 onto row 16.
    for (const Case& c : { Case { "7", "" }, Case { "", "" }, Case { "kolme", "5" },
             Case { std::string(100, 'x'), "5" } }) {
        SCOPED_TRACE(c.wrong);
        HeadlessBackend headless;
        Console screenConsole { headless };
        ScriptedRandom draws { 2, 0 };
        headless.pressKeys(" ");
        headless.typeLine("Testaaja");
        headless.typeLine("1");
        headless.typeLine(c.wrong);
        headless.pressKeys(c.typing);
        EXPECT_THROW(playNewGame(screenConsole, state, draws), InputClosed);

        const Screen& screen = headless.screen();
        EXPECT_EQ(screen.rowText(2), " Okei kamu. Valise nyt ainakin vaikeusaste.");
        EXPECT_EQ(screen.rowText(8), "3. Köh, köh ! (PERUSTASO: EI LIIAN VAIKEE EIKÄ HELPPO)");
        EXPECT_EQ(screen.cell(8, 1).foreground, Colour::White);
        // The full width is compared, so leftovers of the wrong answer anywhere on the row would
        // fail. The prompt takes 2 columns and the typed text its own length; the rest must be
        // blank.
        EXPECT_EQ(screen.text(15, 1, screenColumns),
            "? " + c.typing + std::string(screenColumns - 2 - c.typing.size(), ' '));
        EXPECT_EQ(screen.cell(15, 1).foreground, Colour::LightMagenta);
        // The hundred x's reach row 16, so clearing row 15 alone would not be enough.
        EXPECT_EQ(screen.rowText(16), "");
        EXPECT_EQ(screen.cursorRow, 15);
        EXPECT_EQ(screen.cursorColumn, 3 + static_cast<int>(c.typing.size()));
    }
}

TEST_F(NewGameTest, DifficultyLevels)
{
    // The state each answer starts the game with, easiest first.
    std::vector<GameState> levels;
    for (const std::string answer : { "1", "2", "3", "4", "5", "6" }) {
        SCOPED_TRACE(answer);
        HeadlessBackend headless;
        Console screenConsole { headless };
        ScriptedRandom draws { 2, 0 };
        GameState played;
        played.races = 9; // whatever stood before, the new game starts afresh
        played.rivalPoints[3] = 7;
        played.championships = 2;
        pressNewGameKeys(headless, "Testaaja", "1", answer);
        EXPECT_EQ(playNewGame(screenConsole, played, draws), Step::MainLoopPass);
        // A level sets only money, points, enthusiasm, experience and strength, and is kept for
        // the career.
        EXPECT_EQ(played.difficulty, std::stof(answer));
        EXPECT_EQ(played.championships, 0);
        EXPECT_EQ(played.drivers, 1);
        EXPECT_EQ(played.cars, 1);
        EXPECT_EQ(played.day, 0);
        EXPECT_EQ(played.year, 1998);
        EXPECT_EQ(played.races, 0);
        EXPECT_EQ(played.rivalPoints[3], 0);
        EXPECT_EQ(headless.keysLeft(), 0u);
        levels.push_back(played);
    }

    struct Values {
        float money, points, enthusiasm, experience, teamStrength;
    };
    const auto valuesOf = [](const GameState& s) {
        return Values { s.money, s.points, s.enthusiasm, s.experience, s.teamStrength };
    };
    const auto expectValues = [](const Values& got, const Values& want) {
        EXPECT_EQ(got.money, want.money);
        EXPECT_EQ(got.points, want.points);
        EXPECT_EQ(got.enthusiasm, want.enthusiasm);
        EXPECT_EQ(got.experience, want.experience);
        EXPECT_EQ(got.teamStrength, want.teamStrength);
    };
    {
        SCOPED_TRACE("the recommended level keeps the new-game values");
        expectValues(valuesOf(levels[2]), valuesOf(newGameState()));
    }
    {
        SCOPED_TRACE("the easiest level");
        expectValues(valuesOf(levels[0]), { 10000000, 10, 30, 100, 100 });
    }
    {
        SCOPED_TRACE("the hardest level");
        expectValues(valuesOf(levels[5]), { 10000, -20, 0, 0, 0 });
    }
    // Each level down the list is harder than the one above it: less money, fewer points and a
    // weaker team, and never more enthusiasm or experience.
    for (std::size_t level = 1; level < levels.size(); ++level) {
        SCOPED_TRACE(level + 1);
        const Values easier = valuesOf(levels[level - 1]);
        const Values harder = valuesOf(levels[level]);
        EXPECT_LT(harder.money, easier.money);
        EXPECT_LT(harder.points, easier.points);
        EXPECT_LT(harder.teamStrength, easier.teamStrength);
        EXPECT_LE(harder.enthusiasm, easier.enthusiasm);
        EXPECT_LE(harder.experience, easier.experience);
    }
}

TEST_F(NewGameTest, JanuaryNewspaperJoinsTheNamesIn)
{
    // Team 2 is chosen so that the manager's team on row 7 can be told apart from Ltalli, which
    // the article names on row 5.
    pressNewGameKeys(backend, "Testaaja", "2", "3");
    EXPECT_EQ(playNewGame(console, state, random), Step::MainLoopPass);

    const Screen& screen = backend.screen(); // at the last wait, under the newspaper
    EXPECT_EQ(screen.rowText(1), "   RALLI SANOMAT - Tammikuu 1998           HINTA:5.00+ alv.");
    // The headline is indented by three blanks, so column 4 is its first letter.
    EXPECT_EQ(screen.cell(1, 4).foreground, Colour::LightGreen);
    EXPECT_EQ(screen.rowText(2), "");
    EXPECT_EQ(screen.rowText(3), "Hyvää uutta vuotta vuodelle 98, täältä Ralli Sanomistakin !!!");
    EXPECT_EQ(screen.cell(3, 1).foreground, Colour::LightGrey);
    EXPECT_EQ(
        screen.rowText(5), "muutoksia. Esimerkiksi Suomen huonoin talli, Ltalli, on värvännyt");
    EXPECT_EQ(screen.rowText(7), "laitettiin Korvalan Talli Oy. Uudella managerilla, Testaaja, on");
    EXPECT_EQ(screen.rowText(10), "ei tiedetä pirun vertaa, mutta nähdään miten käy. Testaaja saa");
    EXPECT_EQ(screen.text(16, 1, 10), "Onnea !!! ");
    EXPECT_EQ(screen.rowText(17), "");
}
