#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// One translation: `key` is the Finnish text, or its context, the byte 0x04 and the text, as in
// gettext's catalogues. A text with plural forms holds them all, in the catalogue's order, each
// ended by the byte 0.
struct CatalogueEntry {
    std::string_view key;
    std::string_view text;
};

// One language's translations, compiled from its po/LL.po at build time.
struct Catalogue {
    std::string_view code; // "en", the file's name
    std::string_view name; // "English", the language's name as its catalogue gives it
    std::span<const CatalogueEntry> entries; // in no particular order
    std::size_t (*pluralForm)(unsigned long count); // the catalogue's Plural-Forms rule
};

// The forms of a translation: the one text, or each plural form in the catalogue's order.
std::vector<std::string_view> formsOf(std::string_view text);

// Every catalogue the build found, in the order of their codes.
std::span<const Catalogue> catalogues();

// The catalogue of `code`, or nothing for Finnish and for a language the game does not have.
const Catalogue* findCatalogue(std::string_view code);
