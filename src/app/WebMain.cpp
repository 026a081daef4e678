#include "app/StepLoop.h"
#include "console/BrowserBackend.h"
#include "game/Random.h"
#include "pcxview/Pcx.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Longer waits are the same as forever, as for the terminal's viewer.
constexpr long long longestWait = 1'000'000'000;

// The page's picture viewer, run as the console runs the terminal's: {viewer, picture,
// seconds}. It shows the picture for the seconds or until a key, which it takes, and fails as
// that viewer does on wrong arguments or a picture it cannot read.
bool viewPicture(BrowserBackend& page, const std::vector<std::string>& arguments)
{
    if (arguments.size() != 3 || std::filesystem::path(arguments[0]).filename() != "pcxview")
        return false;
    const std::string& text = arguments[2];
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0)
        return false;

    const PcxDecoded decoded = loadPcx(arguments[1]);
    if (!decoded.picture)
        return false;
    const std::vector<std::uint8_t> rgb = decoded.picture->toRgb();
    std::vector<std::uint8_t> rgba;
    rgba.reserve(rgb.size() / 3 * 4);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        rgba.insert(rgba.end(), { rgb[i], rgb[i + 1], rgb[i + 2], 0xFF });
    page.showPicture(rgba, decoded.picture->width, decoded.picture->height,
        std::chrono::seconds(std::min(seconds, longestWait)),
        std::filesystem::path(arguments[1]).stem().string());
    return true;
}

} // namespace

// The game in a browser page: the same screens on the page's 80x25 grid. The pictures are
// packed into the program's own file system under /pictures.
int main()
{
    BrowserBackend page;
    page.setCommandRunner([&page](const std::vector<std::string>& arguments) {
        return viewPicture(page, arguments);
    });
    Console console { page };
    console.setPictureLocation({ "pcxview", "/pictures" });
    GameState state;
    ClockRandom random;
    try {
        runGame(console, state, random);
    } catch (const InputClosed&) {
        // The page never closes its input; should it, the game simply ends as on a quit.
    }
    page.finish(console.screen());
    return 0;
}
