#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// How a terminal writes characters: UTF-8, or one byte each in the character set of the locale
// (ISO-8859-1 on a Finnish console of old). Everything inside the game is Unicode; only the
// bytes to and from the terminal are in the set.
class CharacterSet {
public:
    // UTF-8, as terminals reached with no locale at all mostly take.
    CharacterSet() = default;
    // The character set of the locale in force (LC_CTYPE), where it has one byte a character;
    // nothing for another kind of set.
    static std::optional<CharacterSet> oneByteOfLocale();

    bool isUtf8() const { return utf8; }
    // Appends `character` as the terminal shows it. A set that lacks it gets the nearest ASCII:
    // line drawing and dashes as - | +, blocks as #, anything else as ?.
    void append(std::string& text, char32_t character) const;
    std::string encoded(std::string_view utf8Text) const;
    // The bytes `append` gives for `character`.
    int length(char32_t character) const;
    // The character of a byte from 0x80 up in a one-byte set, or nothing where it has none.
    std::optional<char32_t> decodeHigh(unsigned char byte) const;

private:
    bool utf8 = true;
    std::array<char32_t, 128> high {}; // bytes 0x80-0xFF; 0 where the set has no character
};
