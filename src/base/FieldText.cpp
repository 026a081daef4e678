#include "base/FieldText.h"

#include "base/FloatText.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::string numberText(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Nine significant digits always read back as the same float. They are laid out as printf's
    // %.9g lays them out, as the game has always written them.
    const DecimalDigits digits = roundedDigits(exactDigits(value), 9, Halves::ToEven);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (digits.exponent < -4 || digits.exponent >= 9)
        return sign + scientificText(digits, 'e');
    const std::string text = pointedText(digits);
    return sign + (text.front() == '.' ? "0" + text : text);
}

std::optional<float> readNumber(std::string_view text)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [name, value] : { std::pair { "inf", infinity }, { "-inf", -infinity },
             { "nan", notANumber }, { "-nan", -notANumber } })
        if (text == name)
            return value;
    if (text.size() > 24)
        return std::nullopt;
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return text.substr(start, at - start);
    };
    const bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    // The mantissa's digits without the point, and how many of them stand before it.
    std::string mantissa(digits());
    const int whole = static_cast<int>(mantissa.size());
    if (mantissa.empty())
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::string_view fraction = digits();
        if (fraction.empty())
            return std::nullopt;
        mantissa += fraction;
    }
    int exponent = 0;
    if (at < text.size() && text[at] == 'e') {
        ++at;
        const bool below = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::string_view power = digits();
        if (power.empty())
            return std::nullopt;
        // Past ten thousand every number of 24 characters is zero or beyond any float alike.
        for (const char digit : power)
            exponent = std::min(exponent * 10 + (digit - '0'), 10000);
        if (below)
            exponent = -exponent;
    }
    if (at != text.size())
        return std::nullopt;
    const float value = nearestFloat(decimalDigits(mantissa, whole - 1 + exponent));
    // Digits beyond a float's range are no writer's; the writer names an infinity.
    if (std::isinf(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string escapedText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view hex = "0123456789ABCDEF";
            escaped += "\\x";
            escaped += hex[byte / 16];
            escaped += hex[byte % 16];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<std::string> unescapedText(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            plain += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '\\') {
            plain += '\\';
            at += 1;
            continue;
        }
        if (at + 3 < text.size() && text[at + 1] == 'x' && hexDigit(text[at + 2]) >= 0
            && hexDigit(text[at + 3]) >= 0) {
            plain += static_cast<char>(hexDigit(text[at + 2]) * 16 + hexDigit(text[at + 3]));
            at += 3;
            continue;
        }
        return std::nullopt;
    }
    return plain;
}

bool isGameName(std::string_view text)
{
    const std::u32string characters = decodeUtf8(text);
    std::string again;
    for (const char32_t c : characters) {
        if (!isTypeable(c))
            return false;
        appendUtf8(again, c);
    }
    return again == text && !characters.empty() && characters.size() <= gameNameMaxCharacters;
}
