#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Marks a text for translation where it stands in a table, to be passed through tr() where it
// is used: the table keeps the Finnish text, and the catalogue's tools still find it.
#define N_(text) text

// As N_(), for a text to be passed through trContext() with its context where it is used.
#define NC_(context, text) text

// A value put in place of "{name}" in a translated text.
using TextArgument = std::pair<std::string_view, std::string_view>;

// The Finnish text in the language in force: itself in Finnish, its translation otherwise (or
// itself, if the catalogue has none). The result lives as long as the program.
std::string_view tr(std::string_view finnish);

// As tr(), for a short text that means different things in different places, told apart by
// `context` (for example the key that answers yes).
std::string_view trContext(std::string_view context, std::string_view finnish);

// As tr(), with each "{name}" replaced by its value, so that a translation can put the values
// where its language needs them. A name with no value stays as it is written.
std::string tr(std::string_view finnish, std::initializer_list<TextArgument> arguments);

// As tr() with its values, for a text that tells a count: `finnishPlural` is the Finnish text
// for every count but one (the same text, where the Finnish says any count alike), and the
// language in force picks its own form for `count` (its whole part, without its sign).
std::string trPlural(std::string_view finnish, std::string_view finnishPlural, double count,
    std::initializer_list<TextArgument> arguments);

// As trPlural(), for a Finnish text that says every count alike.
inline std::string trCount(
    std::string_view finnish, double count, std::initializer_list<TextArgument> arguments)
{
    return trPlural(finnish, finnish, count, arguments);
}
