#pragma once

#include "game/GameState.h"
#include "keptgame/KeptGame.h"

#include <filesystem>
#include <string>
#include <utility>

// Kept games on disk: one file per game cut off, named *.kept, in a folder of the player's own.
// The folder itself is never followed if it is a symbolic link, nor used if another user owns
// it, and no file in it is opened through a link. The game changes the mode of nothing it did
// not create.

// $XDG_STATE_HOME/kurvimestari, or ~/.local/state/kurvimestari where XDG_STATE_HOME is unset,
// empty or not an absolute path. Empty when neither gives an absolute folder.
std::filesystem::path keptGameFolder(const char* stateHome, const char* home);

// Writes the game to a new file in `folder`, which is created owner-only if missing, its
// missing parents too. The text goes to a hidden temporary file beside it, flushed to disk, and
// is then renamed to a name no other file has, so a reader sees a whole file or none and no
// kept game is ever replaced. Returns whether the game was kept; `failure` tells the player
// why not, in one line of the game's language.
bool keepGame(const std::filesystem::path& folder, const GameState& state, std::string& failure);

// Holds a kept game's file locked while it is offered, so that a game started at the same time
// in another terminal offers another one; the lock goes with the process, however it ends.
class OfferLock {
public:
    OfferLock() = default;
    OfferLock(int folderFd, int fd, std::string name)
        : folderFd(folderFd)
        , fd(fd)
        , name(std::move(name))
    {
    }
    OfferLock(OfferLock&& other) noexcept
        : folderFd(std::exchange(other.folderFd, -1))
        , fd(std::exchange(other.fd, -1))
        , name(std::move(other.name))
    {
    }
    OfferLock& operator=(OfferLock&& other) noexcept;
    ~OfferLock();

    // Removes the file offered, if its name still holds it.
    void removeFile() const;

private:
    int folderFd = -1;
    int fd = -1;
    std::string name;
};

// The newest kept game in `folder` that no other start is offering, and its file. A file that
// cannot be used is renamed aside to <name>.bad and its problem comes back instead of a game;
// one that cannot even be renamed is passed over for an older one. A folder that cannot be
// used, or whose games could not be removed once offered, gives its one problem and no game.
// Hidden temporary files that no running game is writing are removed on the way.
// Nothing found: both empty.
struct FoundKeptGame {
    KeptGame kept;
    std::filesystem::path file;
    OfferLock lock;

    // Takes the offered game out of the folder, so that it is offered only once.
    void remove() const { lock.removeFile(); }
};
FoundKeptGame findKeptGame(const std::filesystem::path& folder);
