#include "base/CharacterSet.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cwchar>

namespace {

// The ASCII a character of the PC's line drawing and blocks, or a dash, is nearest to.
char nearestAscii(char32_t character)
{
    if (character == U'─' || character == U'═' || character == U'–')
        return '-';
    if (character == U'│' || character == U'║')
        return '|';
    if (character >= 0x2500 && character <= 0x257F)
        return '+';
    if (character >= 0x2580 && character <= 0x259F)
        return '#';
    return '?';
}

} // namespace

std::optional<CharacterSet> CharacterSet::oneByteOfLocale()
{
    // This follows the locale in force, so without an earlier setlocale it asks about the "C"
    // locale.
    if (MB_CUR_MAX != 1)
        return std::nullopt;
    CharacterSet set;
    set.utf8 = false;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char text = static_cast<char>(byte);
        // A fresh state for each byte keeps one failed conversion from spoiling the next; a
        // failure leaves the entry 0.
        std::mbstate_t state {};
        wchar_t character = 0;
        if (std::mbrtowc(&character, &text, 1, &state) == 1)
            set.high[static_cast<std::size_t>(byte - 0x80)] = static_cast<char32_t>(character);
    }
    return set;
}

void CharacterSet::append(std::string& text, char32_t character) const
{
    if (utf8) {
        appendUtf8(text, character);
        return;
    }
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    const auto found = std::find(high.begin(), high.end(), character);
    // In ISO-8859-1, ä (0xE4) is found at index 100 and goes out as 0x80 + 100.
    text += found != high.end() ? static_cast<char>(0x80 + (found - high.begin()))
                                : nearestAscii(character);
}

std::string CharacterSet::encoded(std::string_view utf8Text) const
{
    if (utf8)
        return std::string(utf8Text);
    std::string text;
    for (const char32_t character : decodeUtf8(utf8Text))
        append(text, character);
    return text;
}

int CharacterSet::length(char32_t character) const
{
    if (!utf8)
        return 1;
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

std::optional<char32_t> CharacterSet::decodeHigh(unsigned char byte) const
{
    if (utf8 || byte < 0x80 || high[byte - 0x80] == 0)
        return std::nullopt;
    return high[byte - 0x80];
}
