#pragma once

#include "console/Console.h"
#include "console/Screen.h"
#include "i18n/Language.h"
#include "support/RecordingBackend.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where an English screen leaves the Finnish one's layout: a row that has text in one language
// and none in the other, colours in another order, a row's fields run together (a text too long
// for its room overwrites or touches the next), a row reaching the last column in English only (a
// text that ran on past it), or the cursor on another row. Empty when the two
// keep one layout. Each difference names its row.
std::vector<std::string> layoutDifferences(const Screen& finnish, const Screen& english);

// Plays the same scripted screens in Finnish and in English and returns every difference of
// layout between the screens shown, with the step at which it showed. `play` runs the screen
// on the console and backend it is given; keys that answer a question come from
// trContext("yes key", "k") and trContext("no key", "e"), so one script serves both languages (the
// first key of each, where a language lists several).
std::vector<std::string> layoutDifferencesInEnglish(
    const std::function<void(Console&, RecordingBackend&)>& play);

// One row of a table of screens to compare: what it plays, and how.
struct LayoutCase {
    std::string_view name;
    std::function<void(Console&, RecordingBackend&)> play;
};
