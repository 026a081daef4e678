#include "base/CharacterSet.h"

#include <clocale>
#include <gtest/gtest.h>

// The tests run in the C locale: one byte a character, and nothing from 0x80 up, so everything
// beyond ASCII takes the nearest ASCII.
TEST(CharacterSet, ASetThatLacksACharacterShowsTheNearestAscii)
{
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    const std::optional<CharacterSet> set = CharacterSet::oneByteOfLocale();
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->isUtf8());
    struct Case {
        char32_t character;
        std::string shown;
    };
    const Case cases[] = { { U'A', "A" }, { U'─', "-" }, { U'═', "-" }, { U'│', "|" },
        { U'║', "|" }, { U'┌', "+" }, { U'╬', "+" }, { U'█', "#" }, { U'░', "#" }, { U'ä', "?" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        std::string text;
        set->append(text, c.character);
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(set->length(c.character), 1);
    }
    EXPECT_EQ(set->encoded("Ikkuna ─ 80×25"), "Ikkuna - 80?25");
    EXPECT_EQ(set->decodeHigh(0xE4), std::nullopt);
    EXPECT_EQ(CharacterSet().encoded("80×25"), "80×25");
}
