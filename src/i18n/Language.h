#pragma once

#include <optional>
#include <string_view>

// The languages the game speaks. Finnish is the game's own: its texts are written in the code,
// and every other language is a catalogue of translations of them.
enum class Language { Finnish, English };

// The language for a value such as "fi" or "en" as a player writes it on the command line or
// in an address; nothing for anything else.
std::optional<Language> parseLanguage(std::string_view name);

// The values parseLanguage takes, as a player reads them in a message: "fi, en".
std::string_view languageNames();

// Chooses the language of every text from now on. Called once at start, before anything is
// drawn; the game itself never asks which language is on.
void setLanguage(Language language);
