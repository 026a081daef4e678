#include "console/KeyParser.h"

#include <gtest/gtest.h>

namespace {

std::vector<Key> parse(KeyParser& parser, std::string_view bytes)
{
    std::vector<Key> keys = parser.feed(bytes);
    if (std::optional<Key> last = parser.flush())
        keys.push_back(*last);
    return keys;
}

} // namespace

TEST(KeyParser, TurnsBytesIntoKeys)
{
    const Key other = Key::other();
    const Key enter = Key::enter();
    const Key backspace = Key::backspace();
    struct Case {
        std::string_view bytes;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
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

TEST(KeyParser, EndsAnEndlessSequence)
{
    KeyParser parser;
    const std::vector<Key> keys = parser.feed("\x1B[" + std::string(100, '1') + "x");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), Key::other());
    EXPECT_EQ(keys.back(), Key::text(U'x'));
    EXPECT_FALSE(parser.pending());
}
