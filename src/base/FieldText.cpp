#include "base/FieldText.h"

#include "base/Utf8.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    // Nine significant digits always read back as the same float.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::optional<float> readNumber(std::string_view text)
{
    for (const std::string_view name : { "inf", "-inf", "nan", "-nan" })
        if (text == name) {
            const float value = std::strtof(std::string(text).c_str(), nullptr);
            assert(std::isinf(value) || std::isnan(value));
            return value;
        }
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > start;
    };
    if (at < text.size() && text[at] == '-')
        ++at;
    if (!digits())
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits())
            return std::nullopt;
    }
    if (at < text.size() && text[at] == 'e') {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!digits())
            return std::nullopt;
    }
    if (at != text.size() || text.size() > 24)
        return std::nullopt;
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    // Digits beyond a float's range are no writer's; the writer names an infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string escapedText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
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
