#include "season/ExitScreen.h"

#include "season/SeasonTesting.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

struct ExitScreenTest : ::testing::Test {
    ExitScreenTest()
    {
        // Whatever the game left behind is cleared away.
        console.setColour(Colour::Yellow, Colour::Blue);
        // Leftover text and a blue background, which the later checks for blank cells and black
        // would catch if the screen weren't cleared.
        console.print("menu");
    }

    // Must be declared before the console, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    RecordingBackend backend;
    Console console { backend };
};

TEST_F(ExitScreenTest, ShowsThePictureFirst)
{
    // No key is pressed: the exit screen must not wait for one.
    EXPECT_EQ(exitScreen(console), Step::Quit);
    const std::vector<HeadlessBackend::ShownPicture> picture { { "credits.pcx",
        std::chrono::seconds(1000000) } };
    EXPECT_EQ(backend.pictures(), picture);
    // Stops the test here if there is no such screen, since the next lines index the first one.
    ASSERT_EQ(backend.atPictures.size(), 1u);
    EXPECT_EQ(backend.atPictures[0].rowText(1), " Loading picture...");
    EXPECT_EQ(backend.atPictures[0].cell(1, 2).foreground, Colour::LightGrey);
    EXPECT_EQ(backend.atPictures[0].cell(1, 2).background, Colour::Black);
}

TEST_F(ExitScreenTest, BoxedTitle)
{
    // English puts no space before its exclamation mark; the title keeps its width in the box.
    const std::pair<Language, std::string> cases[] = {
        { Language::Finnish, "           KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!" },
        { Language::English, "           KURVIMESTARI '98 SW v1.0 THANK YOU FOR PLAYING!" },
    };
    for (const auto& [language, shownTitle] : cases) {
        SCOPED_TRACE(shownTitle);
        const LanguageScope inLanguage(language);
        ASSERT_EQ(exitScreen(console), Step::Quit);
        // Nothing waits after the closing screen, so it is the console's, not yet shown.
        const Screen& screen = console.screen();

        const auto boxRow
            = [](std::string_view left, std::string_view middle, std::string_view right) {
                  std::string row(left);
                  for (int i = 0; i < 71; ++i)
                      row += middle;
                  return row + std::string(right);
              };
        EXPECT_EQ(screen.text(1, 5, 73), boxRow("┌", "─", "┐"));
        EXPECT_EQ(screen.text(3, 5, 73), boxRow("└", "─", "┘"));
        EXPECT_EQ(screen.cell(2, 5).character, U'│');
        EXPECT_EQ(screen.cell(2, 77).character, U'│');
        std::string title = shownTitle;
        const int titleEnd = 5 + static_cast<int>(title.size());
        title.resize(71, ' ');
        EXPECT_EQ(screen.text(2, 6, 71), title);

        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= screenColumns; ++column) {
                SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
                const Cell& cell = screen.cell(row, column);
                const bool inBox = column >= 5 && column <= 77;
                EXPECT_EQ(cell.background, inBox ? Colour::LightGreen : Colour::Black);
                const bool title = row == 2 && column >= 6 && column <= titleEnd;
                if (inBox) {
                    EXPECT_EQ(cell.foreground, title ? Colour::Yellow : Colour::White);
                } else {
                    EXPECT_EQ(cell.character, U' ');
                }
            }
        }
        EXPECT_EQ(screen.cell(2, 16).character, U' ');
        EXPECT_EQ(screen.cell(2, 17).character, U'K');
    }
}

TEST_F(ExitScreenTest, ClosingTextLayout)
{
    ASSERT_EQ(exitScreen(console), Step::Quit);
    const Screen& screen = console.screen();
    struct Case {
        int row;
        int column;
        Colour colour;
    };
    const Case pieces[] = { { 5, 1, Colour::LightCyan }, { 5, 12, Colour::LightBlue },
        { 6, 1, Colour::Red }, { 8, 1, Colour::LightBlue }, { 8, 11, Colour::LightCyan },
        { 8, 22, Colour::LightBlue }, { 10, 10, Colour::LightCyan }, { 11, 1, Colour::LightBlue },
        { 12, 1, Colour::LightBlue }, { 13, 45, Colour::White }, { 14, 45, Colour::White },
        { 15, 45, Colour::White }, { 16, 1, Colour::LightBlue } };
    for (const Case& c : pieces) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        // A piece starts exactly at its column: something is drawn there, and the cell to its left
        // is blank. Column 1 has no left neighbour to look at.
        EXPECT_NE(screen.cell(c.row, c.column).character, U' ');
        EXPECT_EQ(screen.cell(c.row, c.column).foreground, c.colour);
        if (c.column > 1) {
            EXPECT_EQ(screen.cell(c.row, c.column - 1).character, U' ');
        }
    }
    EXPECT_EQ(screen.text(10, 1, 9), std::string(9, ' '));
    for (int row = 13; row <= 15; ++row)
        EXPECT_EQ(screen.text(row, 1, 44), std::string(44, ' ')) << "row " << row;
    for (int row : { 4, 7, 9, 17, 25 })
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
    for (int row = 4; row <= screenRows; ++row) {
        // An ASSERT, so that a wrong background ends the test at the first cell rather than being
        // reported for each one.
        for (int column = 1; column <= screenColumns; ++column)
            ASSERT_EQ(screen.cell(row, column).background, Colour::Black) << row << "," << column;
    }
}
