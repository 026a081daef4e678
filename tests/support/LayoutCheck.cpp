#include "support/LayoutCheck.h"

#include "support/LanguageScope.h"

namespace {

bool visible(const Cell& cell)
{
    return cell.character != U' ' || cell.background != Colour::Black;
}

// The colours of a row's visible cells, in order, each change once.
std::vector<std::pair<Colour, Colour>> colourRuns(const Screen& screen, int row)
{
    std::vector<std::pair<Colour, Colour>> runs;
    for (int column = 1; column <= screenColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (!visible(cell))
            continue;
        // A space shows only its background, whatever its foreground.
        const Colour foreground = cell.character == U' ' ? cell.background : cell.foreground;
        const std::pair colours { foreground, cell.background };
        if (runs.empty() || runs.back() != colours)
            runs.push_back(colours);
    }
    return runs;
}

// The number of fields in a row: runs of visible cells apart by two or more blank cells.
int fields(const Screen& screen, int row)
{
    int count = 0;
    int blanks = 2;
    for (int column = 1; column <= screenColumns; ++column) {
        if (visible(screen.cell(row, column))) {
            if (blanks >= 2)
                ++count;
            blanks = 0;
        } else {
            ++blanks;
        }
    }
    return count;
}

// Whether a row has something in its last column. A text that runs past it goes on at the start
// of the next row, where a later print may cover it, so this is all that may show of it.
bool reachesTheEdge(const Screen& screen, int row)
{
    return visible(screen.cell(row, screenColumns));
}

} // namespace

std::vector<std::string> layoutDifferences(const Screen& finnish, const Screen& english)
{
    std::vector<std::string> differences;
    const auto differ = [&](int row, const std::string& what) {
        differences.push_back("row " + std::to_string(row) + ": " + what + "\n  fi: \""
            + finnish.rowText(row) + "\"\n  en: \"" + english.rowText(row) + "\"");
    };
    for (int row = 1; row <= screenRows; ++row) {
        const bool finnishText = !finnish.rowText(row).empty() || !colourRuns(finnish, row).empty();
        const bool englishText = !english.rowText(row).empty() || !colourRuns(english, row).empty();
        if (finnishText != englishText)
            differ(row, finnishText ? "blank in English" : "text in English only");
        else if (colourRuns(finnish, row) != colourRuns(english, row))
            differ(row, "colours in another order");
        else if (fields(english, row) < fields(finnish, row))
            differ(row, "fields run together");
        else if (reachesTheEdge(english, row) && !reachesTheEdge(finnish, row))
            differ(row, "reaches the last column in English only");
    }
    if (finnish.cursorRow != english.cursorRow)
        differ(english.cursorRow,
            "the cursor is on row " + std::to_string(english.cursorRow) + " in English, "
                + std::to_string(finnish.cursorRow) + " in Finnish");
    return differences;
}

std::vector<std::string> layoutDifferencesInEnglish(
    const std::function<void(Console&, RecordingBackend&)>& play)
{
    const auto record = [&](Language language) {
        LanguageScope scope(language);
        RecordingBackend backend;
        Console console { backend };
        try {
            play(console, backend);
        } catch (const InputClosed&) {
            // The script ran out: what was shown until then is what is compared.
        }
        return backend.shown;
    };
    const std::vector<Screen> finnish = record(Language::Finnish);
    const std::vector<Screen> english = record(Language::English);
    std::vector<std::string> differences;
    if (finnish.size() != english.size())
        differences.push_back("the Finnish screens were shown " + std::to_string(finnish.size())
            + " times, the English " + std::to_string(english.size()));
    for (std::size_t index = 0; index < std::min(finnish.size(), english.size()); ++index)
        for (const std::string& difference : layoutDifferences(finnish[index], english[index]))
            differences.push_back("screen " + std::to_string(index + 1) + ", " + difference);
    return differences;
}
