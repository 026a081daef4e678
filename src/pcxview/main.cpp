#include "base/Pcx.h"
#include "pcxview/Display.h"
#include "pcxview/Terminfo.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace {

// Longer waits are the same as forever, and stay clear of the clock's range.
constexpr long long longestWait = 1'000'000'000;

std::optional<long long> parseSeconds(std::string_view text)
{
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0)
        return std::nullopt;
    return std::min(seconds, longestWait);
}

} // namespace

// Shows a PCX picture in the terminal for the given seconds or until a key, which it takes.
// Exit status: 0 shown, 1 the picture or the terminal failed, 2 wrong arguments.
int main(int argc, char** argv)
{
    const std::optional<long long> seconds
        = argc == 3 ? parseSeconds(argv[2]) : std::optional<long long>();
    if (!seconds) {
        std::fputs("usage: pcxview FILE SECONDS\n", stderr);
        return 2;
    }

    const PcxDecoded decoded = loadPcx(argv[1]);
    if (!decoded.picture) {
        std::fprintf(stderr, "pcxview: %s\n", decoded.error.c_str());
        return 1;
    }
    const PictureSetting setting = parsePictureSetting(std::getenv("KURVIMESTARI_PICTURES"));
    if (setting == PictureSetting::Off)
        return 0;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("pcxview: needs a terminal (standard input and output)\n", stderr);
        return 1;
    }

    if (!terminalSpeaksAnsi()) {
        std::fputs("pcxview: the terminal does not take ANSI sequences (see TERM)\n", stderr);
        return 1;
    }

    std::setlocale(LC_ALL, ""); // Symbols need to know whether the terminal takes UTF-8.
    installSignalHandlers();
    TerminalHold hold;
    if (!hold.held()) {
        std::fputs("pcxview: cannot set up the terminal\n", stderr);
        return 1;
    }
    TerminalReplies replies = TerminalReplies::handedOn();
    const Drawing drawing = findDrawing(setting, replies);
    // A key in the moment the terminal was asked ends the picture as any key does, unseen.
    if (drawing.keyPressed) {
        replies.handBack();
        return 0;
    }
    drawPicture(*decoded.picture, drawing);
    const WaitEnd end = waitForKeyOrTime(
        std::chrono::seconds(*seconds), *decoded.picture, drawing, hold, replies);
    replies.handBack();
    return end == WaitEnd::Signal || end == WaitEnd::Closed ? 1 : 0;
}
