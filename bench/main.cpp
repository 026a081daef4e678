// Measures what the terminal backend sends during a scripted game, against a cost model of the
// cheapest drawing of the same changes and against clearing the screen and drawing it anew; then
// times the real program in a pseudo-terminal and feeds it pastes. Run:
//   build-test/bin/kurvimestari_bench
// The README's Benchmark section says what every figure means.
#include "GameFolder.h"
#include "Paste.h"
#include "ScriptedPlay.h"
#include "StartupAndMemory.h"
#include "Tables.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/resource.h>

// --check-screens: only whether every screen of the stretch comes out right on the emulated
// terminal of each type, its changes and the new screen at most 1.02 times the cheapest drawing
// of them and the first screen (with start-up's clear) at most 1.2 times, for the test pass;
// exit status 1 if not.
int checkScreens()
{
    bool allRight = true;
    const auto within = [](const Tally& tally, long percent) {
        return tally.model > 0 && tally.sent * 100 <= tally.model * percent;
    };
    const auto ratio = [](const Tally& tally) {
        return tally.model > 0 ? static_cast<double>(tally.sent) / static_cast<double>(tally.model)
                               : 0.0;
    };
    for (const std::string term :
        { "xterm-256color", "xterm", "linux", "screen", "tmux-256color" }) {
        const std::optional<Session> s = measure(term);
        if (!s)
            return 1;
        std::printf("%s: %d of %d screens shown right; the changes %.3f times the cheapest, the "
                    "new screen %.3f, the first %.3f\n",
            term.c_str(), s->checked - s->wrong, s->checked, ratio(s->all), ratio(s->newScreen),
            ratio(s->firstWithStart));
        allRight = allRight && s->wrong == 0 && s->checked > 0 && within(s->all, 102)
            && within(s->newScreen, 102) && within(s->firstWithStart, 120);
    }
    return allRight ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--check-screens")
        return checkScreens();
    std::printf("Bytes per present, sent by the backend and as the cost model prices the cheapest "
                "drawing\n(averages; \"worst\" is the most one present sent, beside its model)\n");
    bool allQuit = true;
    for (const std::string term :
        { "xterm-256color", "xterm", "linux", "screen", "tmux-256color" }) {
        const std::optional<Session> s = measure(term);
        if (!s)
            return 1;
        allQuit = allQuit && s->quit;
        printSessionTable(*s);
    }
    std::printf("(%s)\n",
        allQuit ? "every session played through to the closing screen"
                : "a session ended early: the key script ran out");

    GameFolder folder;
    printStartupAndMemory(folder);

    std::size_t pasteBytes = 1 << 20;
    if (const char* told = std::getenv("KURVIMESTARI_BENCH_PASTE_BYTES"))
        pasteBytes = std::strtoul(told, nullptr, 10);
    printPastes(folder, pasteBytes);

    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "\nthis benchmark, all sessions in one process: peak memory %ld KiB\n", usage.ru_maxrss);
    return 0;
}
