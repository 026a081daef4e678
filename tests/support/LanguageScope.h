#pragma once

#include "i18n/Language.h"

// Plays a test in another language and gives the next test the Finnish game back, however the
// test ends.
struct LanguageScope {
    explicit LanguageScope(Language language) { setLanguage(language); }
    ~LanguageScope() { setLanguage(Language::Finnish); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};
