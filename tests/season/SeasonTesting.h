#pragma once

#include "console/Screen.h"
#include "support/HeadlessBackend.h"
#include "support/RecordingBackend.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Answers each wait for a key, up to `presses` of them, with one key press, keeping the screen
// that the player saw while the game waited. Only for screens that wait for single keys.
class KeyAtEachWait {
public:
    KeyAtEachWait(HeadlessBackend& backend, int presses)
    {
        backend.setKeySource([this, &backend, presses]() -> std::optional<Key> {
            if (static_cast<int>(screens.size()) == presses)
                return std::nullopt;
            screens.push_back(backend.screen());
            return Key::other();
        });
    }
    KeyAtEachWait(const KeyAtEachWait&) = delete;
    KeyAtEachWait& operator=(const KeyAtEachWait&) = delete;

    std::vector<Screen> screens;
};

// A row as the screen must show it: its text, and the colour it is written in.
struct ShownRow {
    int row;
    std::string text;
    Colour colour;
};

// Checks each row's text, and its colour at `column`, where its text has begun.
inline void expectRows(const Screen& screen, const std::vector<ShownRow>& rows, int column)
{
    for (const ShownRow& shown : rows) {
        SCOPED_TRACE(shown.text);
        EXPECT_EQ(screen.rowText(shown.row), shown.text);
        EXPECT_EQ(screen.cell(shown.row, column).foreground, shown.colour);
    }
}
