#include "platform/BrowserBackend.h"

#include "base/Pcx.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <span>
#include <string>

// The page's side lives in web/page/ as Module.page. Keys come over as one number:
// 0 for none, a code point for a character, or one of the negative codes below.
namespace {

constexpr int noKey = 0;
constexpr int enterCode = -1;
constexpr int backspaceCode = -2;
constexpr int otherCode = -3;

// Four numbers per changed cell: index (row-major from 0), code point, foreground, background.
EM_JS(void, pageDraw,
    (const int* updates, int count, int cursorRow, int cursorColumn, int cursorVisible), {
        Module.page.draw(HEAP32.subarray(updates >> 2, (updates >> 2) + count * 4), cursorRow,
            cursorColumn, cursorVisible != 0);
    });

// Resolves when a key is queued (1) or after `milliseconds` (0); a negative time never ends.
EM_ASYNC_JS(int, pageWaitForKey, (int milliseconds),
    { return await Module.page.waitForKey(milliseconds); });

EM_JS(int, pageHasKey, (), { return Module.page.hasKey() ? 1 : 0; });

EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });

// Resolves after `milliseconds` or at a key, which it takes. The page describes the picture
// by its name. The pixels come as palette indices and are coloured here in one pass, each a
// word of red, green, blue and alpha bytes (little-endian, as browsers are): the browser makes
// a loop of script quick while it runs, but the game's own code only from its next call, and
// each picture is coloured once.
EM_ASYNC_JS(void, pageShowPicture,
    (const std::uint8_t* indices, const Rgb* palette, int width, int height, int milliseconds,
        const char* name),
    {
        const colours = new Uint32Array(256);
        for (let i = 0; i < 256; ++i) {
            const at = palette + i * 3;
            colours[i] = HEAPU8[at] | HEAPU8[at + 1] << 8 | HEAPU8[at + 2] << 16 | 0xFF000000;
        }
        const words = new Uint32Array(width * height);
        for (let i = 0; i < words.length; ++i)
            words[i] = colours[HEAPU8[indices + i]];
        await Module.page.showPicture(
            new Uint8ClampedArray(words.buffer), width, height, milliseconds, UTF8ToString(name));
    });

// Fetches one of the site's pictures, by its file name, when the game is about to show it. The
// file's bytes go to a buffer from malloc and their count to `size`; null when it cannot be had.
EM_ASYNC_JS(std::uint8_t*, pageFetchPicture, (const char* file, int* size), {
    const bytes = await Module.page.fetchPicture(UTF8ToString(file));
    if (!bytes)
        return 0;
    const buffer = _malloc(bytes.length);
    HEAPU8.set(bytes, buffer);
    HEAP32[size >> 2] = bytes.length;
    return buffer;
});

EM_JS(void, pageFinish, (), { Module.page.finish(); });

int clampedMilliseconds(std::chrono::milliseconds duration)
{
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INT_MAX));
}

} // namespace

void BrowserBackend::present(const Screen& screen)
{
    std::vector<int> updates;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (drawnOnce && cell == shown.cell(row, column))
                continue;
            updates.push_back((row - 1) * screenColumns + (column - 1));
            updates.push_back(static_cast<int>(cell.character));
            updates.push_back(static_cast<int>(cell.foreground));
            updates.push_back(static_cast<int>(cell.background));
        }
    }
    shown = screen;
    drawnOnce = true;
    // A cursor parked behind the 80th column is shown on the last one.
    pageDraw(updates.data(), static_cast<int>(updates.size() / 4), screen.cursorRow,
        std::min(screen.cursorColumn, screenColumns), screen.cursorVisible ? 1 : 0);
}

bool BrowserBackend::waitForKey(std::optional<std::chrono::milliseconds> timeout)
{
    emptyTakes = 0;
    // A key already queued needs no trip through the browser's event loop.
    if (pageHasKey() != 0)
        return true;
    return pageWaitForKey(timeout ? clampedMilliseconds(*timeout) : -1) != 0;
}

std::optional<Key> BrowserBackend::takeKey()
{
    const int code = pageTakeKey();
    if (code == noKey) {
        // A screen that polls for keys without waiting would hold the browser for good; after
        // a run of empty reads, give the page a frame to draw and to take keys.
        if (++emptyTakes >= 100) {
            emptyTakes = 0;
            pageWaitForKey(16);
        }
        return std::nullopt;
    }
    emptyTakes = 0;
    switch (code) {
    case enterCode:
        return Key::enter();
    case backspaceCode:
        return Key::backspace();
    case otherCode:
        return Key::other();
    default:
        return Key::text(static_cast<char32_t>(code));
    }
}

bool BrowserBackend::showPicture(std::string_view file, std::chrono::seconds duration)
{
    int size = 0;
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> bytes(
        pageFetchPicture(std::string(file).c_str(), &size), &std::free);
    if (!bytes)
        return false;
    const PcxDecoded decoded
        = decodePcx(std::span<const std::uint8_t>(bytes.get(), static_cast<std::size_t>(size)));
    if (!decoded.picture)
        return false;
    // The seconds of a picture shown until a key are far more than the milliseconds can hold.
    const auto longest
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(INT_MAX));
    showPicture(*decoded.picture, std::min(duration, longest),
        std::string(file.substr(0, file.rfind('.'))));
    return true;
}

void BrowserBackend::showPicture(
    const Picture& picture, std::chrono::milliseconds duration, const std::string& name)
{
    static_assert(sizeof(Rgb) == 3, "the page reads the palette as three bytes a colour");
    assert(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    pageShowPicture(picture.pixels.data(), picture.palette.data(), picture.width, picture.height,
        clampedMilliseconds(duration), name.c_str());
}

void BrowserBackend::finish(const Screen& screen)
{
    Screen last = screen;
    last.cursorVisible = false;
    present(last);
    pageFinish();
}
