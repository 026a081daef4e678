#include "base/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, DecodingDropsInvalidBytesAndKeepsTheRest)
{
    struct Case {
        std::string bytes;
        std::u32string characters;
    };
    const Case cases[] = {
        { "abc", U"abc" },
        { "\xC3\xA4\xC3\xB6\xC3\xA5", U"äöå" },
        { "\xE2\x94\x8C\xE2\x94\x80", U"┌─" },
        { "a\xFF"
          "b",
            U"ab" }, // a byte that never starts a character
        { "a\xC3"
          "b",
            U"ab" }, // a sequence cut short by an ASCII byte
        { "\xC3\xC3\xA4", U"ä" }, // a lead byte cut short by another lead byte
        { "\x80\x80x", U"x" }, // stray continuation bytes
        { "\xC0\xAF", U"" }, // an overlong form
        { "\xED\xA0\x80"
          "z",
            U"z" }, // a surrogate
        { "\xF4\x90\x80\x80", U"" }, // beyond U+10FFFF
        { "\xF0\x9F\x98\x80", U"\U0001F600" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeUtf8(c.bytes), c.characters);
    }
}

TEST(Utf8, CountsAndCutsByCharacters)
{
    EXPECT_EQ(characterCount("Hyvää päivää"), 12u);
    EXPECT_EQ(firstCharacters("ääkkösiäääää", 3), "ääk");
    EXPECT_EQ(firstCharacters("ab", 20), "ab");
}

TEST(Utf8, OnlyOneCellCharactersAreTypeable)
{
    for (char32_t c : std::u32string(U"aZ9 !~äöåÄÖÅéßΩжЖ"))
        EXPECT_TRUE(isTypeable(c)) << static_cast<unsigned>(c);
    for (char32_t c : std::u32string(U"\x01\x1B\x7F\u0085\u00AD\u0301\u4E2D\U0001F600\u200B"))
        EXPECT_FALSE(isTypeable(c)) << static_cast<unsigned>(c);
}
