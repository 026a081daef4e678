/*
 * Turns the game's Finnish texts into the language chosen by setLanguage(), using the Finnish text
 * itself as the key. The tr() functions meet in lookUp(), which hands back the Finnish text when
 * it finds no usable translation, so a gap in the catalogue shows up as Finnish. Placeholders are
 * filled after translation, so the key is the text with its braces still in it.
 */
#include "i18n/Translate.h"

#include "i18n/Catalogue.h"
#include "i18n/Language.h"

#include <unordered_map>

namespace {

// Set once at start, like the C library's locale; every screen reads it only through tr().
Language current = Language::Finnish;

using Translations = std::unordered_map<std::string_view, std::string_view>;

const Translations& englishTranslations()
{
    // Built on the first lookup in English and kept from then on. If a key occurs twice, emplace
    // keeps the first entry.
    static const Translations translations = [] {
        Translations made;
        for (const CatalogueEntry& entry : englishCatalogue())
            made.emplace(entry.key, entry.text);
        return made;
    }();
    return translations;
}

std::string_view lookUp(std::string_view key, std::string_view finnish)
{
    if (current == Language::Finnish)
        return finnish;
    const Translations& translations = englishTranslations();
    const auto found = translations.find(key);
    // An entry with an empty text counts as untranslated.
    return found == translations.end() || found->second.empty() ? finnish : found->second;
}

} // namespace

std::optional<Language> parseLanguage(std::string_view name)
{
    if (name == "fi")
        return Language::Finnish;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

std::string_view languageNames()
{
    return "fi, en";
}

void setLanguage(Language language)
{
    current = language;
}

std::string_view tr(std::string_view finnish)
{
    return lookUp(finnish, finnish);
}

std::string_view trContext(std::string_view context, std::string_view finnish)
{
    std::string key;
    key.reserve(context.size() + 1 + finnish.size());
    key.append(context).push_back('\x04');
    key.append(finnish);
    // The joined key serves only the search; the view returned does not point into it, so it may
    // die here.
    return lookUp(key, finnish);
}

std::string tr(std::string_view finnish, std::initializer_list<TextArgument> arguments)
{
    return fillPlaceholders(tr(finnish), arguments);
}

std::string fillPlaceholders(std::string_view text, std::initializer_list<TextArgument> arguments)
{
    std::string filled;
    filled.reserve(text.size());
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // Without a closing brace the rest is plain text.
        if (close == std::string_view::npos) {
            filled.append(text);
            break;
        }
        filled.append(text.substr(0, open));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const TextArgument* value = nullptr;
        for (const TextArgument& argument : arguments)
            if (argument.first == name)
                value = &argument;
        if (value)
            filled.append(value->second);
        else
            filled.append(text.substr(open, close - open + 1));
        // Moves past the closing brace in the source text, so braces inside a value are not
        // expanded.
        text.remove_prefix(close + 1);
    }
    return filled;
}
