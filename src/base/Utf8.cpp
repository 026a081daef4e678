/*
 * Converts between code points and UTF-8 bytes. Decoding is a small state machine fed one byte at
 * a time; decoding a whole text, counting and cutting all run through it, so they agree on what a
 * character is. Two range tests at the end decide which characters fit one screen cell.
 */
#include "base/Utf8.h"

// Does not check its input: the caller passes a code point up to 0x10FFFF that is no surrogate.
// U+00E4 becomes C3 A4.
void appendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<char32_t> Utf8Decoder::feed(unsigned char byte)
{
    if (remaining > 0) {
        if ((byte & 0xC0) == 0x80) {
            pending = (pending << 6) | (byte & 0x3F);
            if (--remaining > 0)
                return std::nullopt;
            // Only the finished value can be judged. C0 80 gathers to 0, below the minimum of 0x80
            // for two bytes, so this overlong form is dropped.
            const bool valid = pending >= minimum && pending <= 0x10FFFF
                && !(pending >= 0xD800 && pending <= 0xDFFF);
            if (valid)
                return pending;
            return std::nullopt;
        }
        // The sequence was cut short; the byte may start a new one.
        remaining = 0;
    }
    if (byte < 0x80)
        return static_cast<char32_t>(byte);
    if ((byte & 0xE0) == 0xC0) {
        pending = byte & 0x1F;
        remaining = 1;
        minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        pending = byte & 0x0F;
        remaining = 2;
        minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        pending = byte & 0x07;
        remaining = 3;
        minimum = 0x10000;
    }
    // A lead byte ends here with the state set up; a stray continuation byte, or one from 0xF8 up,
    // ends here with nothing changed.
    return std::nullopt;
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string result;
    Utf8Decoder decoder;
    for (char byte : text)
        if (auto c = decoder.feed(static_cast<unsigned char>(byte)))
            result += *c;
    return result;
}

std::size_t characterCount(std::string_view text)
{
    return decodeUtf8(text).size();
}

std::string firstCharacters(std::string_view text, std::size_t count)
{
    std::string result;
    std::size_t taken = 0;
    for (char32_t c : decodeUtf8(text)) {
        // Compared before it is raised, so a count of 0 gives an empty result and one past the end
        // gives every decoded character.
        if (taken++ == count)
            break;
        appendUtf8(result, c);
    }
    return result;
}

bool isTypeable(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    if (c >= 0xA0 && c <= 0x24F)
        return c != 0xAD; // The soft hyphen shows as nothing on most terminals.
    if (c >= 0x370 && c <= 0x3FF)
        return c == 0x386 || (c >= 0x388 && c <= 0x38A) || c == 0x38C || (c >= 0x38E && c <= 0x3A1)
            || (c >= 0x3A3 && c <= 0x3FF);
    if (c >= 0x400 && c <= 0x4FF)
        return !(c >= 0x483 && c <= 0x489); // Combining marks take no cell of their own.
    return false;
}

bool isShowable(char32_t c)
{
    return isTypeable(c) || (c >= 0x2500 && c <= 0x259F);
}
