#include "i18n/Translate.h"

#include "i18n/Catalogue.h"
#include "i18n/Language.h"

#include <cmath>
#include <unordered_map>

namespace {

using Translations = std::unordered_map<std::string_view, std::string_view>;

struct LanguageInForce {
    const Catalogue* catalogue = nullptr; // none for Finnish
    Translations translations;
    // A language fetched from a site's catalogue file: the file, and its texts by their keys'
    // hashes.
    std::string file;
    std::unordered_map<std::uint32_t, std::string_view> fetched;
};

// Set once at start, like the C library's locale; every screen reads it only through tr().
LanguageInForce current;

// The translation of `key`, all its forms for a plural; nothing where there is none.
std::string_view lookUp(std::string_view key)
{
    if (!current.fetched.empty()) {
        const auto found = current.fetched.find(keyHash(key));
        return found == current.fetched.end() ? std::string_view() : found->second;
    }
    const auto found = current.translations.find(key);
    return found == current.translations.end() ? std::string_view() : found->second;
}

std::string_view translated(std::string_view key, std::string_view finnish)
{
    const std::string_view text = lookUp(key);
    return text.empty() ? finnish : text;
}

} // namespace

std::vector<std::string_view> formsOf(std::string_view text)
{
    if (!text.ends_with('\0'))
        return { text };
    std::vector<std::string_view> forms;
    for (std::size_t end = text.find('\0'); end != std::string_view::npos; end = text.find('\0')) {
        forms.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return forms;
}

const Catalogue* findCatalogue(std::string_view code)
{
    for (const Catalogue& catalogue : catalogues())
        if (catalogue.code == code && code != Language::Finnish.code)
            return &catalogue;
    return nullptr;
}

std::vector<Language> languages()
{
    std::vector<Language> all { Language::Finnish };
    for (const Catalogue& catalogue : catalogues())
        if (catalogue.code != Language::Finnish.code)
            all.push_back(Language { catalogue.code });
    return all;
}

std::optional<Language> parseLanguage(std::string_view name)
{
    for (const Language language : languages())
        if (language.code == name)
            return language;
    return std::nullopt;
}

std::string languageList()
{
    std::string list;
    for (const Language language : languages()) {
        const Catalogue* catalogue = findCatalogue(language.code);
        list.append(list.empty() ? "" : ", ").append(language.code).append(" (");
        list.append(catalogue ? catalogue->name : "suomi").append(")");
    }
    return list;
}

void setLanguage(Language language)
{
    current = {};
    current.catalogue = findCatalogue(language.code);
    if (current.catalogue)
        for (const CatalogueEntry& entry : current.catalogue->entries)
            current.translations.emplace(entry.key, entry.text);
}

bool setLanguage(Language language, std::string file)
{
    current = {};
    const Catalogue* catalogue = findCatalogue(language.code);
    // The file is kept where it stays, as the translations are views into it.
    current.file = std::move(file);
    const auto translations
        = catalogue ? readCatalogueFile(current.file, catalogue->code) : std::nullopt;
    if (!translations) {
        current = {};
        return false;
    }
    current.catalogue = catalogue;
    for (const FetchedTranslation& translation : *translations)
        current.fetched.emplace(translation.keyHash, translation.text);
    return true;
}

std::string_view tr(std::string_view finnish)
{
    return translated(finnish, finnish);
}

std::string_view trContext(std::string_view context, std::string_view finnish)
{
    std::string key;
    key.reserve(context.size() + 1 + finnish.size());
    key.append(context).push_back('\x04');
    key.append(finnish);
    return translated(key, finnish);
}

namespace {

// Fills a translation's placeholders. The game's numbers carry a space of their own before and
// after them (" 5 ", "-5 "); a translation is written with its own spaces, as its language
// reads, and a number's space gives way to the text's beside it, so that "with {points} points"
// reads "with 5 points" and "with -5 points" alike. The Finnish texts are written around the
// numbers' spaces and are filled as they stand.
std::string fill(
    std::string_view text, std::initializer_list<TextArgument> arguments, bool spacesGiveWay)
{
    const auto closes
        = [](char c) { return std::string_view(" \n.,:;!?)%/").find(c) != std::string_view::npos; };
    std::string filled;
    filled.reserve(text.size());
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            filled.append(text);
            break;
        }
        filled.append(text.substr(0, open));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        text.remove_prefix(close + 1);
        const TextArgument* value = nullptr;
        for (const TextArgument& argument : arguments)
            if (argument.first == name)
                value = &argument;
        if (!value) {
            filled.append("{").append(name).append("}");
            continue;
        }
        std::string_view shown = value->second;
        if (spacesGiveWay && shown.starts_with(' ') && !filled.empty()
            && (filled.back() == ' ' || filled.back() == '(' || filled.back() == '/'))
            shown.remove_prefix(1);
        if (spacesGiveWay && shown.ends_with(' ') && (text.empty() || closes(text.front())))
            shown.remove_suffix(1);
        filled.append(shown);
    }
    return filled;
}

} // namespace

std::string tr(std::string_view finnish, std::initializer_list<TextArgument> arguments)
{
    // A translation the same as the Finnish text is still written with its language's spaces.
    const std::string_view text = lookUp(finnish);
    return text.empty() ? fill(finnish, arguments, false) : fill(text, arguments, true);
}

std::string trPlural(std::string_view finnish, std::string_view finnishPlural, double count,
    std::initializer_list<TextArgument> arguments)
{
    // A count past a billion is counted as a billion, which every plural rule counts alike.
    const double size = std::fabs(count);
    const unsigned long n = size < 1e9 ? static_cast<unsigned long>(size) : 1000000000UL;
    const std::string_view ownText = n == 1 ? finnish : finnishPlural;
    std::string_view forms = lookUp(finnish);
    if (!current.catalogue || forms.empty())
        return fill(ownText, arguments, false);
    const std::vector<std::string_view> all = formsOf(forms);
    const std::size_t form = current.catalogue->pluralForm(n);
    const std::string_view text = form < all.size() ? all[form] : std::string_view();
    return text.empty() ? fill(ownText, arguments, false) : fill(text, arguments, true);
}
