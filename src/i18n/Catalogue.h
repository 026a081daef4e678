#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One translation: `key` is the Finnish text, or its context, the byte 0x04 and the text, as in
// gettext's catalogues. A text with plural forms holds them all, in the catalogue's order, each
// ended by the byte 0.
struct CatalogueEntry {
    std::string_view key;
    std::string_view text;
};

// One language's translations, compiled from its po/LL.po at build time. The browser's game has
// none compiled in: it fetches them from its site's catalogue file.
struct Catalogue {
    std::string_view code; // "en", the file's name
    std::string_view name; // "English", the language's name as its catalogue gives it
    std::span<const CatalogueEntry> entries; // in no particular order; none in the browser
    std::size_t (*pluralForm)(unsigned long count); // the catalogue's Plural-Forms rule
};

// The forms of a translation: the one text, or each plural form in the catalogue's order.
std::vector<std::string_view> formsOf(std::string_view text);

// Every catalogue the build found, in the order of their codes.
std::span<const Catalogue> catalogues();

// The catalogue of `code`, or nothing for Finnish and for a language the game does not have.
const Catalogue* findCatalogue(std::string_view code);

// One translation of a site's catalogue file, which names each by a hash of its key instead of
// the key, as the Finnish texts are in the program already.
struct FetchedTranslation {
    std::uint32_t keyHash;
    std::string_view text; // as CatalogueEntry's
};

// The hash of a key in a site's catalogue file: 32-bit FNV-1a of its bytes.
std::uint32_t keyHash(std::string_view key);

// Far more than a language's translations take: a larger file is not read at all.
inline constexpr std::size_t catalogueFileMaxBytes = 1 << 20;

// The translations in `file`, a site's catalogue file of the language `code` as the build writes
// it (cmake/PoToCpp.cmake), as views into `file`, whose plural forms are then each ended by the
// byte 0. Nothing, if it is not a whole and well-formed catalogue of that language: a file cut
// short, of another language or with anything else in it.
std::optional<std::vector<FetchedTranslation>> readCatalogueFile(
    std::string& file, std::string_view code);
