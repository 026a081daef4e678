#include "app/KeptGameFiles.h"
#include "app/ProgramPaths.h"
#include "app/StepLoop.h"
#include "console/TerminalBackend.h"
#include "game/Random.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view usage
    = "Usage: kurvimestari [--seed N | --help | --version]\n"
      "\n"
      "A rally team manager game in Finnish for an 80x25 terminal.\n"
      "Start it in a terminal of at least 80 columns and 25 rows with a\n"
      "UTF-8 locale, and play with the keyboard. Ctrl-C ends the game at once.\n"
      "A game cut off by a hangup, SIGTERM or SIGQUIT is kept, in\n"
      "$XDG_STATE_HOME/kurvimestari (by default ~/.local/state/kurvimestari),\n"
      "and offered at the next start.\n"
      "\n"
      "  --seed N   draw the game's chance from N (0 to 18446744073709551615)\n"
      "             instead of the clock: the same N and the same keys play\n"
      "             the same game again\n"
      "  --help     show this text and exit\n"
      "  --version  show the version and exit\n";

// The whole text as a seed, or nothing if it is not a plain decimal number that fits.
std::optional<std::uint64_t> parseSeed(std::string_view text)
{
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("kurvimestari " KURVIMESTARI_VERSION);
        return 0;
    }
    std::optional<std::uint64_t> seed;
    if (argc == 3 && std::string_view(argv[1]) == "--seed") {
        seed = parseSeed(argv[2]);
        if (!seed) {
            std::fprintf(
                stderr, "kurvimestari: --seed takes a whole number, not \"%s\"\n", argv[2]);
            return 2;
        }
    } else if (argc > 1) {
        std::fprintf(
            stderr, "kurvimestari: unknown argument \"%s\" (see kurvimestari --help)\n", argv[1]);
        return 2;
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("kurvimestari: needs a terminal (standard input and output)\n", stderr);
        return 1;
    }

    std::string failure;
    std::unique_ptr<TerminalBackend> terminal = TerminalBackend::open(failure);
    if (!terminal) {
        std::fprintf(stderr, "kurvimestari: %s\n", failure.c_str());
        return 1;
    }
    terminal->setPictureLocation(locatePictures(executableFolder()));
    Console console { *terminal };
    GameState state;
    ClockRandom random = seed ? ClockRandom(*seed) : ClockRandom();

    // A game cut off is kept as it stood at the start of its last main-loop pass, so that it
    // goes on from that day's menu with nothing half done.
    const std::filesystem::path keptFolder
        = keptGameFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const FoundKeptGame found = findKeptGame(keptFolder);
    std::optional<GameState> passStart;
    const auto afterStep = [&](Step ran, Step next) {
        if (ran == Step::KeptGameOffer) {
            std::error_code ignored;
            std::filesystem::remove(found.file, ignored); // Offered once, whatever the answer.
        }
        if (next == Step::MainLoopPass)
            passStart = state;
        else if (next == Step::Dismissal || next == Step::ExitScreen)
            passStart.reset(); // The game is over: nothing to go on with.
    };
    try {
        runGame(console, state, random, Step::NewGame, afterStep, found.kept);
    } catch (const InputClosed& closed) {
        // Ctrl-C is the player's own way to end; anything else cut the game off. It is kept
        // while the terminal is still ours, so that a second signal only sets a flag.
        std::string failure;
        const bool failed = closed.exitStatus != 128 + SIGINT && passStart
            && !keepGame(keptFolder, *passStart, failure);
        if (failed) {
            terminal.reset();
            std::fprintf(stderr, "kurvimestari: the game could not be kept: %s\n", failure.c_str());
        }
        return closed.exitStatus;
    } catch (const std::exception& error) {
        terminal.reset(); // The message must land on a terminal in its normal state.
        std::fprintf(stderr, "kurvimestari: %s\n", error.what());
        return 1;
    }
    // The closing screen was drawn without a wait, so it is shown once, as it stays.
    terminal->finish(console.screen());
    return 0;
}
