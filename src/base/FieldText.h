#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values of the game's own text files (the kept game, the hall of fame), as name=value lines.

// The game's own names are at most 20 characters: the manager's is cut there, and no team's
// is longer.
constexpr std::size_t gameNameMaxCharacters = 20;

// The lines of a text, each without its line end (a line feed, or a carriage return and a line
// feed from another system); a text that ends with a line end has no empty line after it.
std::vector<std::string_view> textLines(std::string_view text);

// A float written so that reading it back gives the same float bit for bit: nine significant
// digits, or inf, -inf, nan, -nan.
std::string numberText(float value);

// The number as numberText writes it, and only that: no spaces, no hexadecimal, no other names.
std::optional<float> readNumber(std::string_view text);

// A backslash as \\, a control character as \xHH; everything else as it is.
std::string escapedText(std::string_view text);

// The text escapedText wrote, or nothing for any other escape.
std::optional<std::string> unescapedText(std::string_view text);

// A name as the game could have made it: valid UTF-8, one to twenty characters, each one that
// can be typed into a name.
bool isGameName(std::string_view text);
