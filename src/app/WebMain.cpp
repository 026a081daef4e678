#include "app/KeptGameSteps.h"
#include "app/StepLoop.h"
#include "game/Random.h"
#include "hall/HallOfFame.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "keptgame/KeptGame.h"
#include "platform/BrowserBackend.h"

#include <algorithm>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

// A game cut off is kept by the page (web/page/kept-game.js) in its local storage, through the
// same writer and reader as the terminal's files: the game hands its text over at every
// main-loop pass, and the page stores it only when it is hidden or closed in the middle of a
// game.
EM_JS(int, pageKeptGameLength, (), {
    const text = Module.page.keptGame();
    return text == null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, pageCopyKeptGame, (char* into, int size),
    { stringToUTF8(Module.page.keptGame(), into, size); });
EM_JS(void, pageSetKeptGameAside, (), { Module.page.setKeptGameAside(); });
EM_JS(void, pageRemoveKeptGame, (), { Module.page.removeKeptGame(); });
EM_JS(void, pageKeep, (const char* text), { Module.page.keep(UTF8ToString(text)); });

// The hall of fame is kept by the page (web/page/hall.js) in its local storage, each game's
// entry as a hall text of its own; the game reads them all, ranks them and hands the page the
// table to show when the game has ended.
EM_JS(int, pageHallCount, (), { return Module.page.hallCount(); });
EM_JS(int, pageHallLength, (int index), { return lengthBytesUTF8(Module.page.hallText(index)); });
EM_JS(void, pageCopyHall, (int index, char* into, int size),
    { stringToUTF8(Module.page.hallText(index), into, size); });
EM_JS(void, pageSetHallAside, (int index), { Module.page.setHallAside(index); });
EM_JS(void, pageEnterInHall, (const char* text), { Module.page.enterInHall(UTF8ToString(text)); });
EM_JS(void, pageShowHall, (const char* table, const char* notice),
    { Module.page.showHall(UTF8ToString(table), UTF8ToString(notice)); });

// The language the page chose (?lang=, or the player's last choice), by its code: "fi", "en".
EM_JS(void, pageCopyLanguage, (char* into, int size),
    { stringToUTF8(Module.page.language(), into, size); });

// The page fetched the catalogue file of a language other than Finnish with the game's own
// files (web/page/catalogue.js); its length is -1 if it could not be had.
EM_JS(int, pageCatalogueLength, (), {
    const bytes = Module.page.catalogue();
    return bytes ? bytes.length : -1;
});
EM_JS(void, pageCopyCatalogue, (char* into), { HEAPU8.set(Module.page.catalogue(), into); });
EM_JS(void, pageCatalogueFailed, (), { Module.page.catalogueFailed(); });

// Sets the language the page chose, with its translations from the page's catalogue file;
// false if they could not be had. A language the game does not have plays in Finnish.
bool setPageLanguage()
{
    std::string code(8, '\0');
    pageCopyLanguage(code.data(), static_cast<int>(code.size()));
    code.resize(code.find('\0'));
    const Language language = parseLanguage(code).value_or(Language::Finnish);
    if (language == Language::Finnish) {
        setLanguage(language);
        return true;
    }
    const int length = pageCatalogueLength();
    if (length < 0 || static_cast<std::size_t>(length) > catalogueFileMaxBytes)
        return false;
    std::string file(static_cast<std::size_t>(length), '\0');
    pageCopyCatalogue(file.data());
    return setLanguage(language, std::move(file));
}

KeptGame findKeptGame()
{
    const int length = pageKeptGameLength();
    if (length < 0)
        return {};
    KeptGame kept;
    if (static_cast<std::size_t>(length) > keptGameMaxBytes) {
        kept = keptGameTooLarge();
    } else {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        pageCopyKeptGame(text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        kept = readKeptGame(text);
    }
    if (!kept.game)
        pageSetKeptGameAside();
    return kept;
}

// Every entry the page holds, in the order the games ended. A text that cannot be read is set
// aside, and the first such problem comes back in `notice`, said once as it is set aside.
std::vector<HallEntry> readPageHall(std::string& notice)
{
    std::vector<HallEntry> entries;
    const int count = pageHallCount();
    for (int index = 0; index < count; ++index) {
        const int length = pageHallLength(index);
        ReadHall read;
        if (static_cast<std::size_t>(length) > hallMaxBytes) {
            read = hallTooLarge();
        } else {
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            pageCopyHall(index, text.data(), length + 1);
            text.resize(static_cast<std::size_t>(length));
            read = readHall(text);
        }
        if (!read.problem.empty()) {
            pageSetHallAside(index);
            if (notice.empty())
                notice = read.problem;
        }
        entries.insert(entries.end(), read.entries.begin(), read.entries.end());
    }
    return entries;
}

// The table for the page: its heading, then the column headings and the best entries, a line
// each with the cells separated by tabs, which no cell holds; the heading alone is replaced by
// the line that says the hall is empty.
std::string pageHallTable(const std::vector<HallEntry>& entries)
{
    if (entries.empty())
        return hallIsEmpty();
    const auto joined = [](const std::vector<std::string>& cells) {
        std::string line;
        for (const std::string& cell : cells)
            line += (line.empty() ? "" : "\t") + cell;
        return line;
    };
    const std::vector<HallEntry> ranked = rankedHall(entries);
    std::string table = hallHeading() + "\n" + joined(hallHeadings());
    for (std::size_t i = 0; i < std::min(ranked.size(), hallShownAtMost); ++i)
        table += "\n" + joined(hallCells(ranked[i], i + 1));
    return table;
}

} // namespace

// The game in a browser page: the same screens on the page's 80x25 grid, in the language the
// page chose. The page fetches the pictures from the site as they are due.
int main()
{
    // Without its texts, a game the player chose in a language of theirs does not start in
    // another: the page says so, and a kept game waits for the next start.
    if (!setPageLanguage()) {
        pageCatalogueFailed();
        return 0;
    }
    BrowserBackend page;
    Console console { page };
    GameState state;
    ClockRandom random;
    const KeptGame kept = findKeptGame();
    const auto afterStep = keptGameAfterStep({
        .offered = [](bool) { pageRemoveKeptGame(); },
        .passStarts = [&] { pageKeep(keptGameText(state).c_str()); },
        .gameOver = [] { pageKeep(""); },
        .ended =
            [&](Ending ending) {
                const HallEntry entry = hallEntry(state, ending, std::nullopt, todaysDate());
                pageEnterInHall(hallText({ entry }).c_str());
            },
    });
    // The page never closes its input, so the game ends only through its own steps.
    runGame(console, state, random, Step::NewGame, afterStep, kept);
    std::string notice;
    const std::vector<HallEntry> entries = readPageHall(notice);
    pageShowHall(pageHallTable(entries).c_str(), notice.c_str());
    page.finish(console.screen());
    return 0;
}
