// Whatever a site's catalogue file holds, as a server or a cache may hand it over, the reader
// refuses it or takes translations that lie within it, and the game plays from them.

#include "FuzzSupport.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string file(reinterpret_cast<const char*>(data), size);
    const auto read = readCatalogueFile(file, "en");
    if (read) {
        for (const FetchedTranslation& translation : *read)
            FUZZ_CHECK(translation.text.data() >= file.data()
                    && translation.text.data() + translation.text.size() <= file.data() + size,
                "a text outside the file");
    }
    const bool loaded
        = setLanguage(Language::English, std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(loaded == read.has_value(), "the game and the reader differ");
    for (const double count : { 0.0, 1.0, 2.0, 21.0 })
        static_cast<void>(trPlural("{n} auto", "{n} autoa", count, { { "n", "#" } }));
    static_cast<void>(trContext("yes key", "k"));
    static_cast<void>(tr("tiedostoa ei voi lukea"));
    setLanguage(Language::Finnish);
    return 0;
}
