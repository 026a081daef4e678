#pragma once

#include <span>
#include <string_view>

// One translation: `key` is the Finnish text, or its context, the byte 0x04 and the text, as in
// gettext's catalogues.
struct CatalogueEntry {
    std::string_view key;
    std::string_view text;
};

// The English catalogue, compiled from po/ at build time, in no particular order.
std::span<const CatalogueEntry> englishCatalogue();
