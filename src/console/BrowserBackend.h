#pragma once

#include "console/ConsoleBackend.h"

// The console drawn in a browser page (web/kurvimestari.js). The page keeps the cells on show
// and queues the keys; every wait hands control back to the browser until a key or a timer
// wakes the game, so a waiting game costs no CPU.
class BrowserBackend : public ConsoleBackend {
public:
    // Sends the page only the cells that changed since the last present, and the cursor.
    void present(const Screen& screen) override;
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<Key> takeKey() override;
    // The picture viewer is the only program the page can run; anything else fails.
    bool runCommand(const std::vector<std::string>& arguments) override;

    // Shows the final screen without a cursor and lets the page offer a new game.
    void finish(const Screen& screen);

private:
    Screen shown;
    bool drawnOnce = false;
    int emptyTakes = 0;
};
