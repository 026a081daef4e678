#include "support/LayoutCheck.h"

#include "support/LanguageScope.h"

namespace {

bool visible(const Cell& cell)
{
    return cell.character != U' ' || cell.background != Colour::Black;
}

// A cell's colours as they show: a space shows only its background, whatever its foreground.
std::pair<Colour, Colour> shownColours(const Cell& cell)
{
    return { cell.character == U' ' ? cell.background : cell.foreground, cell.background };
}

// The colours of a row's visible cells, in order, each change once.
std::vector<std::pair<Colour, Colour>> colourRuns(const Screen& screen, int row)
{
    std::vector<std::pair<Colour, Colour>> runs;
    for (int column = 1; column <= screenColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (!visible(cell))
            continue;
        const std::pair colours = shownColours(cell);
        if (runs.empty() || runs.back() != colours)
            runs.push_back(colours);
    }
    return runs;
}

// The number of fields in a row: runs of visible cells apart by two or more blank cells, or by
// one where the colour changes across it (two pieces printed apart, a word's space between).
// Two blanks next to a digit are a number's own space and the one the text puts beside it, which
// a translation may write as one: not the end of a field.
int fields(const Screen& screen, int row)
{
    int count = 0;
    int blanks = 2;
    Cell before { U' ', Colour::Black, Colour::Black };
    for (int column = 1; column <= screenColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        if (!visible(cell)) {
            ++blanks;
            continue;
        }
        const auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
        const bool byANumber = blanks == 2 && (digit(before.character) || digit(cell.character));
        const bool newColour = blanks >= 1 && shownColours(cell) != shownColours(before);
        if ((blanks >= 2 && !byANumber) || newColour)
            ++count;
        blanks = 0;
        before = cell;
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

namespace {

// The differences from Finnish row `f` and English row `e` down. Where a Finnish row reaches the
// last column and the English one does not, the Finnish text may have run on into the next row
// (the Finnish game's own overflow, which a shorter translation has no need of) or have filled
// its row exactly: both are tried, and the closer match counts.
std::vector<std::string> differencesFrom(const Screen& finnish, const Screen& english, int f, int e)
{
    std::vector<std::string> differences;
    const auto differ = [&](int row, int finnishRow, const std::string& what) {
        differences.push_back("row " + std::to_string(row) + ": " + what + "\n  fi: \""
            + finnish.rowText(finnishRow) + "\"\n  en: \"" + english.rowText(row) + "\"");
    };
    const auto hasText = [](const Screen& screen, int row) {
        return !screen.rowText(row).empty() || !colourRuns(screen, row).empty();
    };
    for (; f <= screenRows && e <= screenRows; ++f, ++e) {
        const bool finnishText = hasText(finnish, f);
        const bool englishText = hasText(english, e);
        // Below the rows a Finnish text ran on into, the next text may stand at a row of its
        // own again: at a blank row, the English rows may line up with the Finnish ones anew.
        if (!finnishText && !englishText && f > e) {
            bool blankUpToThere = true;
            for (int row = e; row <= f; ++row)
                blankUpToThere = blankUpToThere && !hasText(english, row);
            if (blankUpToThere) {
                std::vector<std::string> shifted = differencesFrom(finnish, english, f + 1, e + 1);
                std::vector<std::string> level = differencesFrom(finnish, english, f + 1, f + 1);
                std::vector<std::string>& closer = level.size() < shifted.size() ? level : shifted;
                differences.insert(differences.end(), closer.begin(), closer.end());
                return differences;
            }
        }
        if (finnishText != englishText)
            differ(e, f, finnishText ? "blank in English" : "text in English only");
        else if (colourRuns(finnish, f) != colourRuns(english, e))
            differ(e, f, "colours in another order");
        else if (fields(english, e) < fields(finnish, f))
            differ(e, f, "fields run together");
        else if (reachesTheEdge(english, e) && !reachesTheEdge(finnish, f))
            differ(e, f, "reaches the last column in English only");
        if (reachesTheEdge(finnish, f) && !reachesTheEdge(english, e) && f < screenRows) {
            std::vector<std::string> filled = differencesFrom(finnish, english, f + 1, e + 1);
            std::vector<std::string> ranOn = differencesFrom(finnish, english, f + 2, e + 1);
            std::vector<std::string>& closer = ranOn.size() < filled.size() ? ranOn : filled;
            differences.insert(differences.end(), closer.begin(), closer.end());
            return differences;
        }
    }
    return differences;
}

} // namespace

std::vector<std::string> layoutDifferences(const Screen& finnish, const Screen& english)
{
    std::vector<std::string> differences = differencesFrom(finnish, english, 1, 1);
    // Rows the Finnish text ran on into are not the English rows: the cursor is compared where
    // no row ran on.
    bool ranOn = false;
    for (int row = 1; row <= screenRows; ++row)
        ranOn = ranOn || (reachesTheEdge(finnish, row) && !reachesTheEdge(english, row));
    if (!ranOn && finnish.cursorRow != english.cursorRow)
        differences.push_back("row " + std::to_string(english.cursorRow) + ": the cursor is on row "
            + std::to_string(english.cursorRow) + " in English, "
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
