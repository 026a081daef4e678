#pragma once

#include <optional>
#include <string>
#include <string_view>

void appendUtf8(std::string& text, char32_t character);

// Decodes UTF-8, dropping every byte that does not belong to a valid, shortest-form sequence.
std::u32string decodeUtf8(std::string_view text);

// Counts characters (code points), not bytes.
std::size_t characterCount(std::string_view text);

// The first `count` characters of `text`.
std::string firstCharacters(std::string_view text, std::size_t count);

// Decodes a byte stream one byte at a time. An invalid byte is dropped, and a sequence cut short
// by it is dropped too; the decoder is then ready for the next character at once.
class Utf8Decoder {
public:
    // A complete character, or nothing while a sequence is still open or a byte was dropped.
    std::optional<char32_t> feed(unsigned char byte);

private:
    char32_t pending = 0;
    int remaining = 0;
    char32_t minimum = 0;
};

// A character that may be typed into a line and stored in a name: printable, one cell wide,
// and from the scripts the screen can show (Latin, Greek, Cyrillic).
bool isTypeable(char32_t character);

// A character the screen can show in one cell: the typeable ones, and the line-drawing and
// block characters of the PC text screen.
bool isShowable(char32_t character);
