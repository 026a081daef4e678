// A whole game played from a byte stream: the first eight bytes seed the game's chance, the
// rest are the player's keys. Whatever they are, the game must keep its state sound, never
// stall, and end cleanly when the keys run out or it quits.

#include "FuzzSupport.h"
#include "app/StepLoop.h"
#include "support/GameInvariants.h"
#include "support/GuardedBackend.h"

#include <algorithm>
#include <cstring>

namespace {

// A game that takes no key for this many steps in a row has stalled.
constexpr int stepsWithoutKeyLimit = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t seed = 0;
    const std::size_t seedBytes = std::min(size, sizeof seed);
    std::memcpy(&seed, data, seedBytes);

    GuardedBackend backend;
    for (const Key& key : keysFromBytes(data + seedBytes, size - seedBytes))
        backend.pressKey(key);
    Console console { backend };
    GameState state;
    ClockRandom random { seed };

    long keysBefore = 0;
    int stepsWithoutKey = 0;
    int presentsChecked = 0;
    Step lastRan = Step::NewGame;
    const auto afterStep = [&](Step ran, Step) {
        lastRan = ran;
        std::string broken = brokenInvariant(state);
        // Only a presented screen is seen, and checking every cell at every step is slow.
        if (broken.empty() && backend.presentCount() != presentsChecked) {
            presentsChecked = backend.presentCount();
            broken = brokenInvariant(console.screen());
        }
        FUZZ_CHECK(broken.empty(), "after step %d: %s", static_cast<int>(ran), broken.c_str());
        stepsWithoutKey = backend.keysTaken() == keysBefore ? stepsWithoutKey + 1 : 0;
        keysBefore = backend.keysTaken();
        FUZZ_CHECK(stepsWithoutKey <= stepsWithoutKeyLimit, "%d steps in a row took no key",
            stepsWithoutKeyLimit);
        backend.startStep();
    };
    try {
        runGame(console, state, random, Step::NewGame, afterStep);
        // A game ends only through the exit screen, after quitting or the dismissal.
        FUZZ_CHECK(
            lastRan == Step::ExitScreen, "the game ended after step %d", static_cast<int>(lastRan));
    } catch (const InputClosed&) {
    } catch (const GuardedBackend::Stuck& stuck) {
        FUZZ_CHECK(false, "%s", stuck.what());
    }
    return 0;
}
