#include "base/AnswersDue.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr char digits[] = "0123456789abcdef";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The next word of `text` as a number of at least 0, taking it and one space after it.
std::optional<long long> takeNumber(std::string_view& text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || value < 0)
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return value;
}

} // namespace

std::string answersDueText(const AnswersDue& due)
{
    std::string text = std::to_string(due.count) + " " + std::to_string(due.left.count()) + " ";
    for (const char byte : due.begun) {
        const auto code = static_cast<unsigned char>(byte);
        text += digits[code >> 4];
        text += digits[code & 0xF];
    }
    return text + "\n";
}

std::optional<AnswersDue> parseAnswersDue(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const std::optional<long long> count = takeNumber(text);
    const std::optional<long long> left = count ? takeNumber(text) : std::nullopt;
    if (!left || *count > 1000 || text.size() % 2 != 0 || text.size() > 1024)
        return std::nullopt;
    AnswersDue due { static_cast<int>(*count),
        std::chrono::milliseconds(std::min<long long>(*left, answerPatience.count())), {} };
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const int high = hexValue(text[at]);
        const int low = hexValue(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        due.begun += static_cast<char>(high * 16 + low);
    }
    return due;
}
