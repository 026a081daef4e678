#include "platform/TerminfoSequences.h"

#include <gtest/gtest.h>
#include <unistd.h>
// Last: its macros take common words.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

// A line feed moves down only where the driver leaves it a line feed, and a run's repeat comes
// from the entry's rep where it has one.
TEST(TerminfoSequences, LineFeedAndRepeatAsTheEntryAndTheDriverAllow)
{
    struct Case {
        const char* term;
        Newline newlineOutput;
        std::string down1;
        std::string repeatToFive; // after a character, making five of it
    };
    const Case cases[] = {
        { "xterm-256color", Newline::LineFeed, "\n", "\x1b[4b" },
        { "xterm-256color", Newline::WithReturn, "", "\x1b[4b" },
        { "linux", Newline::LineFeed, "\n", "" },
        { "linux", Newline::WithReturn, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term)
            + (c.newlineOutput == Newline::LineFeed ? ", line feed" : ", newline with return"));
        int error = 0;
        ASSERT_EQ(setupterm(c.term, STDOUT_FILENO, &error), OK);
        const TerminalSequences sequences = readSequences(256, c.newlineOutput);
        del_curterm(cur_term);
        cur_term = nullptr;
        EXPECT_EQ(sequences.down1, c.down1);
        ASSERT_EQ(sequences.repeatLast.size(), static_cast<std::size_t>(screenColumns + 1));
        EXPECT_EQ(sequences.repeatLast[5], c.repeatToFive);
        EXPECT_EQ(sequences.repeatLast[1], "");
    }
}
