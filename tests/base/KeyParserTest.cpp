#include "base/KeyParser.h"

#include "base/AnswersDue.h"

#include <gtest/gtest.h>

namespace {

std::vector<Key> parse(KeyParser& parser, std::string_view bytes)
{
    std::vector<Key> keys = parser.feed(bytes);
    if (std::optional<Key> last = parser.flush())
        keys.push_back(*last);
    return keys;
}

std::string repeated(std::string_view part, int times)
{
    std::string whole;
    for (int i = 0; i < times; ++i)
        whole += part;
    return whole;
}

} // namespace

TEST(KeyParser, TurnsBytesIntoKeys)
{
    const Key other = Key::other();
    const Key enter = Key::enter();
    const Key backspace = Key::backspace();
    struct Case {
        std::string bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        { "q", { Key::text(U'q') } },
        { "\xC3\xA4\xC3\xB6\xC3\xA5", { Key::text(U'ä'), Key::text(U'ö'), Key::text(U'å') } },
        { "\xE2\x82\xAC", { Key::text(U'€') } },
        { "\r", { enter } },
        { "\n", { enter } },
        { "\r\n", { enter } }, // one press, as some terminals send it
        { "\r\r", { enter, enter } },
        { "\n\n", { enter, enter } },
        { "\x7F", { backspace } },
        { "\b", { backspace } },
        { "\t", { other } },
        { "\x01", { other } },
        { "\xC2\x85", { other } }, // a C1 control character
        { "\x1B", { other } }, // a lone Escape
        { "\x1B\x1B", { other, other } },
        { "\x1B[A", { other } }, // arrow up
        { "\x1BOA", { other } }, // arrow up in application mode
        { "\x1BOP", { other } }, // F1
        { "\x1BO1;2Px", { other, Key::text(U'x') } }, // Shift-F1 as some terminals send it
        { "\x1BO5Ay", { other, Key::text(U'y') } }, // Ctrl with arrow up, the same way
        { "\x1B[15~", { other } }, // F5
        { "\x1B[1;5C", { other } }, // Ctrl with arrow right
        { "\x1B[[A", { other } }, // F1 on the Linux console
        { "\x1B[3~x", { other, Key::text(U'x') } }, // Delete, then a letter
        { "\x1B"
          "a",
            { other } }, // Alt-a is a key, never the letter
        { "\x1B\r", { other, enter } },
        { "\x1B[1\r", { other, enter } }, // a sequence cut short by Enter
        { "\x1B[\xC3\xA4", { other, Key::text(U'ä') } },
        { "\xFF"
          "a",
            { Key::text(U'a') } }, // an invalid byte is dropped
        { "\xC3"
          "a",
            { Key::text(U'a') } }, // and so is a sequence it cuts short
        { "\xC3\x1B[B", { other } },
        // However long a sequence is, all of it up to its final byte is one key.
        { "\x1B[" + repeated("1;", 60) + "y", { other } },
        { "\x1B[" + repeated("1;", 600) + "y" + "a", { other, Key::text(U'a') } },
        { "\x1B[<0;10;20M", { other } }, // mouse reports: SGR,
        { "\x1B[32;10;20M", { other } }, // urxvt,
        { "\x1B[M #!", { other } }, // and X10, three bytes after ESC [ M
        { "\x1B[M\x7F\xFF\xC3"
          "a",
            { other, Key::text(U'a') } }, // of any value
        { "\x1B[M \r", { other, enter } }, // but never a control
        { "\x1B[200~", { other } }, // bracketed paste
        // A terminal's answers are no keys: OSC, ended by BEL or ST, APC and DCS,
        { "\x1B]0;otsikko\x07"
          "a",
            { Key::text(U'a') } },
        { "\x1B]11;rgb:0000/0000/0000\x1B\\", {} },
        { "\x1B_Gi=31;OK\x1B\\", {} },
        { "\x1BP1$r0m\x1B\\", {} },
        // the device attributes, once or twice, and the secondary ones,
        { "\x1B[?62;22c", {} },
        { "\x1B[?62;22c\x1B[?62;22cq", { Key::text(U'q') } },
        { "\x1B[>41;330;0c", {} },
        { "\x1B[?6\x01", { other } }, // and one cut short; the control after it is a key
        { "\x1B]0;\xC3\xA4\x1B[A", { other } }, // an Escape that is not ST begins anew
        { "\x1B]0;\x1B\x1B[A", { other } },
        // Strings no terminal answers with are keys.
        { "\x1B]x\x07", { other } },
        { "\x1BPx\x1B\\", { other } },
        { "\x1B]ab\rc", { other, enter, Key::text(U'c') } }, // Alt-] with typing after it
        { "\x1B]" + repeated("x", 600) + "\x07" + "a", { other, Key::text(U'a') } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)));
        KeyParser parser;
        EXPECT_EQ(parse(parser, c.bytes), c.keys);
    }
}

TEST(KeyParser, KeepsASequenceOpenAcrossReads)
{
    KeyParser parser;
    EXPECT_TRUE(parser.feed("\x1B").empty());
    EXPECT_TRUE(parser.pending());
    EXPECT_TRUE(parser.feed("[1").empty());
    EXPECT_EQ(parser.feed("5~a"), (std::vector<Key> { Key::other(), Key::text(U'a') }));
    EXPECT_FALSE(parser.pending());
    EXPECT_FALSE(parser.flush());

    // A [ after the Escape key waits to be told from the rest of a report; alone, it is typed.
    EXPECT_TRUE(parser.feed("\x1B").empty());
    EXPECT_EQ(parser.flush(), Key::other());
    EXPECT_TRUE(parser.feed("[").empty());
    EXPECT_TRUE(parser.pending());
    EXPECT_EQ(parser.flush(), Key::text(U'['));
    EXPECT_FALSE(parser.pending());

    EXPECT_TRUE(parser.feed("\xC3").empty()); // half a character waits without an Escape
    EXPECT_FALSE(parser.pending());
    EXPECT_EQ(parser.feed("\xA4"), std::vector<Key> { Key::text(U'ä') });
}

TEST(KeyParser, CarriageReturnAndLineFeedInSeparateReadsAreTwoPresses)
{
    KeyParser parser;
    EXPECT_EQ(parser.feed("\r"), std::vector<Key> { Key::enter() });
    EXPECT_EQ(parser.feed("\n"), std::vector<Key> { Key::enter() });
}

TEST(KeyParser, SwallowsTheRestOfASequenceCutByATimeout)
{
    // The first part comes while answers are due, the wait for more ends (flush), and the rest
    // comes later.
    struct Case {
        std::string first;
        std::string rest;
        std::vector<Key> keysOfTheRest;
        bool answer = false; // begun as a terminal's answer: no key at the wait either
    };
    const Case cases[] = {
        { "\x1B[", "1;5Ax", { Key::text(U'x') } },
        { "\x1B[1;", repeated("1;", 100) + "5Ax", { Key::text(U'x') } },
        { "\x1BO", "Px", { Key::text(U'x') } },
        { "\x1B[M ", "#!x", { Key::text(U'x') } },
        { "\x1B]0;nim",
            "i\x07"
            "x",
            { Key::text(U'x') }, true },
        { "\x1B_Gi=31;OK\x1B", "\\x", { Key::text(U'x') }, true },
        { "\x1B[?6", "2;22cx", { Key::text(U'x') }, true },
        { "\x1BP1$r0;38:2", "::1:2:3m\x1B\\x", { Key::text(U'x') }, true },
        { "\x1BP!|7E56", "5445\x1B\\x", { Key::text(U'x') }, true }, // the terminal's unit id
        { "\x1BP>|XTerm(", "390)\x1B\\x", { Key::text(U'x') }, true }, // its name and version
        // A string begun as no answer is (Alt-P, Alt-], Alt-_ and a key) ends at the wait:
        // what is typed next shows.
        { "\x1BP", "Matti",
            { Key::text(U'M'), Key::text(U'a'), Key::text(U't'), Key::text(U't'),
                Key::text(U'i') } },
        { "\x1B]", "ab", { Key::text(U'a'), Key::text(U'b') } },
        { "\x1B]x", "ab", { Key::text(U'a'), Key::text(U'b') } },
        { "\x1BPMa", "tti", { Key::text(U't'), Key::text(U't'), Key::text(U'i') } },
        { "\x1B_", "G", { Key::text(U'G') } },
        { "\x1BX", "x", { Key::text(U'x') } },
        // The rest of an answer is no longer than an answer: past that it is typing.
        { "\x1B]1", repeated("x", 255) + "ab", { Key::text(U'a'), Key::text(U'b') }, true },
        { "\x1B]1", repeated("x", 254) + "\x07" + "a", { Key::text(U'a') }, true },
        // A lone Escape is the Escape key: what follows is typed anew,
        { "\x1B", "[x", { Key::text(U'['), Key::text(U'x') } },
        { "\x1B", "x[?", { Key::text(U'x'), Key::text(U'['), Key::text(U'?') } },
        // but not the rest of a terminal's report whose Escape came alone.
        { "\x1B", "[?62;22cx", { Key::text(U'x') } },
        { "\x1B", "[>1;10;0cx", { Key::text(U'x') } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString((c.first + c.rest).substr(0, 40)));
        KeyParser parser;
        parser.expectAnswers(1);
        EXPECT_TRUE(parser.feed(c.first).empty());
        EXPECT_TRUE(parser.pending());
        parser.giveUpAnswers(); // the answers' time is past
        EXPECT_EQ(parser.flush(), c.answer ? std::nullopt : std::optional<Key>(Key::other()));
        EXPECT_FALSE(parser.pending()); // the wait for the rest has no time limit
        EXPECT_FALSE(parser.flush());
        EXPECT_EQ(parser.feed(c.rest), c.keysOfTheRest);
        EXPECT_FALSE(parser.pending());
    }
}

// Nothing asked for, nothing is an answer: Alt and one of the keys that open a terminal's
// strings, then typing, is a key and the typing, however soon it follows.
TEST(KeyParser, AnAltKeyWithNothingAskedIsAKeyAndTypingFollows)
{
    const Key other = Key::other();
    const std::vector<Key> matti
        = { Key::text(U'M'), Key::text(U'a'), Key::text(U't'), Key::text(U't'), Key::text(U'i') };
    for (const char opener : { 'P', ']', 'X', '_', '^' }) {
        SCOPED_TRACE(opener);
        KeyParser parser;
        EXPECT_EQ(parser.feed(std::string("\x1B") + opener), std::vector<Key> { other });
        EXPECT_FALSE(parser.pending());
        EXPECT_EQ(parser.feed("Matti"), matti);
        // Typed in the same burst, what follows it is typing too,
        std::vector<Key> keys = { other };
        keys.insert(keys.end(), matti.begin(), matti.end());
        EXPECT_EQ(parser.feed(std::string("\x1B") + opener + "Matti"), keys);
        // and so is what looks like an answer.
        EXPECT_EQ(parser.feed(std::string("\x1B") + opener + "1"),
            (std::vector<Key> { other, Key::text(U'1') }));
        // An Escape after it waits as an Escape does.
        EXPECT_EQ(parser.feed(std::string("\x1B") + opener + "\x1B"), std::vector<Key> { other });
        EXPECT_TRUE(parser.pending());
        EXPECT_EQ(parser.flush(), other);
    }
}

// While answers are due, an answer is taken whole however it is cut and whatever the gaps, the
// key after it is a key, and what is left open can be handed to another reader of the terminal.
TEST(KeyParser, ADueAnswerIsTakenWholeHoweverItComes)
{
    const std::string answers = "\x1B_Gi=31;OK\x1B\\"
                                "\x1BP1$r0;38:2::1:2:3m\x1B\\"
                                "\x1B[?64;1;2;6;9;15;16;17;18;21;22c";
    const std::vector<Key> x = { Key::text(U'x') };
    for (std::size_t cut = 1; cut < answers.size(); ++cut) {
        SCOPED_TRACE(testing::PrintToString(answers.substr(0, cut)));
        KeyParser parser;
        parser.expectAnswers(1);
        EXPECT_TRUE(parser.feed(answers.substr(0, cut)).empty());
        KeyParser other;
        other.expectAnswers(parser.answersDue());
        EXPECT_TRUE(other.feed(parser.begun()).empty());
        EXPECT_EQ(parser.feed(answers.substr(cut) + "x"), x);
        EXPECT_EQ(parser.answersDue(), 0);
        EXPECT_EQ(other.feed(answers.substr(cut) + "x"), x) << "handed over";
        EXPECT_EQ(other.answersDue(), 0);
    }
    // A byte at a time, twice.
    KeyParser parser;
    parser.expectAnswers(2);
    for (const char byte : answers + answers)
        EXPECT_TRUE(parser.feed(std::string(1, byte)).empty());
    EXPECT_EQ(parser.answersDue(), 0);
    EXPECT_EQ(parser.feed("\x1BP"), std::vector<Key> { Key::other() }) << "none due any more";
}

// What the game and the viewer hand each other reads back as it was written; anything else is
// nothing due.
TEST(AnswersDue, ReadsBackAsWrittenAndNothingElse)
{
    const AnswersDue due { 2, std::chrono::milliseconds(4200), "\x1bP1$r0;38" };
    const std::optional<AnswersDue> read = parseAnswersDue(answersDueText(due));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 2);
    EXPECT_EQ(read->left.count(), 4200);
    EXPECT_EQ(read->begun, due.begun);
    for (const char* text : { "", "x", "1", "1 -5 ", "1 10 1b5", "1 10 zz", "-1 10 " })
        EXPECT_FALSE(parseAnswersDue(text)) << text;
    EXPECT_EQ(parseAnswersDue("1 99999999 ")->left, answerPatience) << "no longer than any wait";
}
