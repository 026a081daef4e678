// Whatever a kept game's file holds, the reader answers with a game or one line on why not, and
// a game it takes is one that the writer writes back to the very same game.

#include "FuzzSupport.h"
#include "keptgame/KeptGame.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeptGame read = readKeptGame(text);
    if (!read.game) {
        FUZZ_CHECK(read.problem.starts_with("Kesken jäänyttä peliä ei voi jatkaa: ")
                && read.problem.find('\n') == std::string::npos && read.problem.size() < 100,
            "problem \"%s\"", read.problem.c_str());
        return 0;
    }
    FUZZ_CHECK(read.problem.empty(), "a game and a problem \"%s\"", read.problem.c_str());
    const std::string written = keptGameText(*read.game);
    const KeptGame again = readKeptGame(written);
    FUZZ_CHECK(again.game, "the game read does not read back: %s", again.problem.c_str());
    FUZZ_CHECK(keptGameText(*again.game) == written, "read back differently:\n%s", written.c_str());
    return 0;
}
