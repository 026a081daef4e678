#pragma once

#include "console/ConsoleBackend.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Picture;

// The console drawn in a browser page (web/page/). The page keeps the cells on show
// and queues the keys; every wait hands control back to the browser until a key or a timer
// wakes the game, so a waiting game costs no CPU.
class BrowserBackend : public ConsoleBackend {
public:
    // Sends the page only the cells that changed since the last present, and the cursor.
    void present(const Screen& screen) override;
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<Key> takeKey() override;
    // Shows one of the site's pictures in the page, fetched from the site as it is due.
    bool showPicture(std::string_view file, std::chrono::seconds duration) override;

    // Shows a picture over the screen for `duration`, or until a key, which it takes. The screen
    // is back as it was afterwards. `name` is the picture's file name without its extension, by
    // which the page gives it a text for screen readers.
    void showPicture(
        const Picture& picture, std::chrono::milliseconds duration, const std::string& name);

    // Shows the final screen without a cursor and lets the page offer a new game.
    void finish(const Screen& screen);

private:
    Screen shown;
    bool drawnOnce = false;
    int emptyTakes = 0;
};
