#include "i18n/Catalogue.h"

#include <algorithm>

namespace {

constexpr char formEnd = '\x1d';
constexpr char textEnd = '\x1e';
constexpr std::size_t hashDigits = 8;

std::optional<unsigned> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

// Takes `prefix` off the front of `text`; false, and `text` as it was, if it does not start so.
bool take(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The count of the header line: up to seven decimal digits, to the line's end.
std::optional<std::size_t> takeCount(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    if (end == 0 || end > 7)
        return std::nullopt;
    std::size_t count = 0;
    for (const char c : text.substr(0, end)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    text.remove_prefix(end + 1);
    return count;
}

std::optional<std::uint32_t> takeHash(std::string_view& text)
{
    if (text.size() < hashDigits)
        return std::nullopt;
    std::uint32_t hash = 0;
    for (const char c : text.substr(0, hashDigits)) {
        const std::optional<unsigned> digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        hash = hash << 4 | *digit;
    }
    text.remove_prefix(hashDigits);
    return hash;
}

// A text as the build writes them: without the byte 0, which ends the program's plural forms,
// and with each of its plural forms, if it has them, ended by formEnd.
bool wellFormed(std::string_view text)
{
    const std::size_t form = text.find(formEnd);
    return text.find('\0') == std::string_view::npos
        && (form == std::string_view::npos || text.ends_with(formEnd));
}

} // namespace

std::uint32_t keyHash(std::string_view key)
{
    std::uint32_t hash = 2166136261U;
    for (const char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return hash;
}

std::optional<std::vector<FetchedTranslation>> readCatalogueFile(
    std::string& file, std::string_view code)
{
    if (file.size() > catalogueFileMaxBytes)
        return std::nullopt;
    std::string_view rest = file;
    std::optional<std::size_t> count;
    if (!take(rest, "kurvimestari-catalogue ") || !take(rest, code) || !take(rest, " ")
        || !(count = takeCount(rest)))
        return std::nullopt;
    // Each text takes at least its end besides its hash, so a count past the file is refused
    // before anything is made for it.
    if (rest.size() < *count * (hashDigits + 1) + 1)
        return std::nullopt;
    std::vector<FetchedTranslation> translations(*count);
    for (FetchedTranslation& translation : translations) {
        const std::optional<std::uint32_t> hash = takeHash(rest);
        if (!hash)
            return std::nullopt;
        translation.keyHash = *hash;
    }
    if (!take(rest, "\n"))
        return std::nullopt;
    for (FetchedTranslation& translation : translations) {
        const std::size_t end = rest.find(textEnd);
        if (end == std::string_view::npos || !wellFormed(rest.substr(0, end)))
            return std::nullopt;
        translation.text = rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
    if (!rest.empty())
        return std::nullopt;
    // The forms end as the program's do; the views see the file's own bytes.
    std::replace(file.begin(), file.end(), formEnd, '\0');
    return translations;
}
