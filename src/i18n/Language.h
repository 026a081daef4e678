#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A language the game speaks, by its code. Finnish is the game's own: its texts are written in
// the code, and every other language is a catalogue of translations of them, po/CODE.po.
struct Language {
    std::string_view code;

    static const Language Finnish;
    static const Language English;

    friend bool operator==(Language, Language) = default;
};
inline constexpr Language Language::Finnish { "fi" };
inline constexpr Language Language::English { "en" };

// Every language the game has: Finnish, then the catalogues' own.
std::vector<Language> languages();

// The language for a value such as "fi" or "en" as a player writes it on the command line or
// in an address; nothing for anything else.
std::optional<Language> parseLanguage(std::string_view name);

// Each language with its name in itself, as a player chooses from them: "fi (suomi), en
// (English)".
std::string languageList();

// Chooses the language of every text from now on. Called once at start, before anything is
// drawn; the game itself never asks which language is on.
void setLanguage(Language language);

// As setLanguage(), with the language's translations from `file`, its site's catalogue file, for
// the browser's game, which fetches them instead of carrying them. A file that is not a whole
// catalogue of the language (readCatalogueFile) leaves the game in Finnish and gives false.
bool setLanguage(Language language, std::string file);
