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

class OfferLock;

// Writes the game to a file in `folder`, which is created owner-only if missing, its missing
// parents too. The text goes to a hidden temporary file beside it, flushed to disk, and is then
// renamed, so a reader sees a whole file or none: over the file the game went on from
// (`goingOn`, while its name still holds it), else to a name no other file has, so that no other
// kept game is ever replaced. Returns whether the game was kept; `failure` tells the player why
// not, in one line of the game's language, and `error` the system's error number where one
// caused it (else 0).
bool keepGame(const std::filesystem::path& folder, const GameState& state, std::string& failure,
    const OfferLock* goingOn = nullptr, int* error = nullptr);

// Leaves in `folder` a trace of a game cut off that could not be kept for `error`, when no one
// was there to be told: the next start says it once. An empty file, so that a full disk takes it.
void leaveUnkeptTrace(const std::filesystem::path& folder, int error);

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

    // Whether the file offered is still the one its name holds.
    bool stillHeld() const;
    const std::string& fileName() const { return name; }
    // Removes the file offered, if its name still holds it.
    void removeFile() const;

private:
    int folderFd = -1;
    int fd = -1;
    std::string name;
};

// The newest kept game in `folder` that no other start is offering, and its file. A file that
// cannot be used is renamed aside to <name>.bad and its problem comes back instead of a game;
// one that cannot even be renamed is passed over for an older one. A file set aside so by an
// older version that now reads as a game is put back first. A folder that cannot be used, or
// whose games could not be removed once offered, gives its one problem and no game.
// Hidden temporary files that no running game is writing are put back as kept games where they
// hold a whole one (a kill between writing and renaming), set aside where they hold less.
// Nothing found: both empty. Whatever is found, `kept.notice` may tell that the game cut off last
// time could not be kept (told once), or that one cut off now could not be (a full or read-only
// disk).
struct FoundKeptGame {
    KeptGame kept;
    std::filesystem::path file;
    OfferLock lock;

    // Takes the offered game out of the folder: the player chose a new game, or the game gone
    // on with has ended.
    void remove() const { lock.removeFile(); }
};
FoundKeptGame findKeptGame(const std::filesystem::path& folder);
