#pragma once

#include "i18n/Language.h"

#include <string>
#include <utility>

// Plays a test in another language and gives the next test the Finnish game back, however the
// test ends.
struct LanguageScope {
    explicit LanguageScope(Language language) { setLanguage(language); }
    // With the language's translations from a site's catalogue file; `loaded` says whether they
    // could be read.
    LanguageScope(Language language, std::string file)
        : loaded(setLanguage(language, std::move(file)))
    {
    }
    ~LanguageScope() { setLanguage(Language::Finnish); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    const bool loaded = true;
};
