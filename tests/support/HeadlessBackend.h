#pragma once

#include "console/ConsoleBackend.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A backend without a terminal, for tests and benchmarks: keys come from a script, the screen
// is kept for inspection, and pictures are only recorded.
class HeadlessBackend : public ConsoleBackend {
public:
    // Queues one key per character; '\n' and '\r' are Enter, '\b' is Backspace.
    void pressKeys(std::string_view utf8);
    void pressKey(Key key);
    // Queues the text and then Enter.
    void typeLine(std::string_view utf8);

    // Asked for more keys when the script is empty at a wait or a read; returning nothing ends
    // the input.
    void setKeySource(std::function<std::optional<Key>()> source) { keySource = std::move(source); }

    // The screen as the player last saw it, at the latest wait.
    const Screen& screen() const { return lastScreen; }
    int presentCount() const { return presents; }
    std::size_t keysLeft() const { return keys.size(); }
    // The total time that timed pauses waited without a key.
    std::chrono::milliseconds pausedFor() const { return paused; }

    // Every picture shown, in order, and what showPicture answers.
    struct ShownPicture {
        std::string file;
        std::chrono::seconds duration;
        bool operator==(const ShownPicture&) const = default;
    };
    const std::vector<ShownPicture>& pictures() const { return pictureLog; }
    bool pictureSucceeds = false;

    void present(const Screen& screen) override;
    // With no key left, a timed pause times out; an untimed wait throws InputClosed.
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<Key> takeKey() override;
    bool showPicture(std::string_view file, std::chrono::seconds duration) override;

private:
    bool refill();

    std::deque<Key> keys;
    std::function<std::optional<Key>()> keySource;
    Screen lastScreen;
    int presents = 0;
    std::chrono::milliseconds paused { 0 };
    std::vector<ShownPicture> pictureLog;
};
