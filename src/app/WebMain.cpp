#include "app/KeptGameSteps.h"
#include "app/StepLoop.h"
#include "game/Random.h"
#include "i18n/Language.h"
#include "keptgame/KeptGame.h"
#include "platform/BrowserBackend.h"

#include <emscripten.h>
#include <string>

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

// The language the page chose (?lang=, or the player's last choice): "fi" or "en".
EM_JS(int, pageLanguageIsEnglish, (), { return Module.page.language() == 'en' ? 1 : 0; });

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

} // namespace

// The game in a browser page: the same screens on the page's 80x25 grid, in the language the
// page chose. The page fetches the pictures from the site as they are due.
int main()
{
    setLanguage(pageLanguageIsEnglish() != 0 ? Language::English : Language::Finnish);
    BrowserBackend page;
    Console console { page };
    GameState state;
    ClockRandom random;
    const KeptGame kept = findKeptGame();
    const auto afterStep = keptGameAfterStep({
        .offered = [](bool) { pageRemoveKeptGame(); },
        .passStarts = [&] { pageKeep(keptGameText(state).c_str()); },
        .gameOver = [] { pageKeep(""); },
    });
    try {
        runGame(console, state, random, Step::NewGame, afterStep, kept);
    } catch (const InputClosed&) {
        // The page never closes its input; should it, the game simply ends as on a quit.
    }
    page.finish(console.screen());
    return 0;
}
