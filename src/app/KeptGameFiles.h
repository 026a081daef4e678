#pragma once

#include "game/GameState.h"
#include "season/KeptGame.h"

#include <filesystem>
#include <string>
#include <utility>

// Kept games on disk: one file per game cut off, named *.kept, in a folder of the player's own.

// $XDG_STATE_HOME/kurvimestari, or ~/.local/state/kurvimestari where XDG_STATE_HOME is unset,
// empty or not an absolute path. Empty when neither gives an absolute folder.
std::filesystem::path keptGameFolder(const char* stateHome, const char* home);

// Writes the game to a new file in `folder`, which is created owner-only if missing, its
// parents too. The text goes to a temporary file beside it, flushed to disk, and is then
// renamed to a name no other file has, so a reader sees a whole file or none and no kept game
// is ever replaced. Returns whether the game was kept; `failure` tells why not.
bool keepGame(const std::filesystem::path& folder, const GameState& state, std::string& failure);

// Holds a kept game's file locked while it is offered, so that a game started at the same time
// in another terminal offers another one; the lock goes with the process, however it ends.
class OfferLock {
public:
    OfferLock() = default;
    explicit OfferLock(int fd) : fd(fd) { }
    OfferLock(OfferLock&& other) noexcept : fd(std::exchange(other.fd, -1)) { }
    OfferLock& operator=(OfferLock&& other) noexcept;
    ~OfferLock();

private:
    int fd = -1;
};

// The newest kept game in `folder` that no other start is offering, and its file. A file that
// cannot be used is renamed aside to <name>.bad and its problem comes back instead of a game.
// Nothing found: both empty.
struct FoundKeptGame {
    KeptGame kept;
    std::filesystem::path file;
    OfferLock lock;
};
FoundKeptGame findKeptGame(const std::filesystem::path& folder);
