#pragma once

#include "hall/HallOfFame.h"

#include <filesystem>
#include <string>
#include <vector>

// The hall of fame on disk: one file, kunniagalleria, in the folder of the kept games, under the
// same rules (app/StateFolder.h). It is written whole to a hidden temporary file and renamed over
// the old one, with the folder locked meanwhile, so that of two games ending at once neither
// entry is lost. A file that cannot be read is never written over: it is set aside as
// kunniagalleria.bad and a new hall begun.

// What a look at the hall found. `notice` is a line for the player, at most once for each bad
// file: the file could not be read and was set aside. `failure` says why the hall could not be
// read or written at all.
struct HallFile {
    std::vector<HallEntry> entries;
    std::string notice;
    std::string failure;
};

// The entries of the hall in `folder`, in the order they were entered; none if there is no hall
// yet. An empty `folder` is a failure: there is nowhere for a hall.
HallFile readHallFile(const std::filesystem::path& folder);

// Adds `entry` to the hall in `folder`, which is created owner-only if missing, its missing
// parents too. The entries come back with the new one last, or `failure` says why it was not
// entered, in one line of the game's language.
HallFile enterInHallFile(const std::filesystem::path& folder, const HallEntry& entry);
