#include "raceday/RivalResults.h"

#include "i18n/Translate.h"

#include <array>

namespace {

struct RivalGroup {
    int first;
    int last;
};

// The rivals race in four fixed groups; one whole group scores after every round.
constexpr auto rivalGroups = std::to_array<RivalGroup>({
    { 0, 7 },
    { 8, 12 },
    { 13, 17 },
    { 18, rivalCount - 1 },
});

} // namespace

Step rivalRoundResults(Console& console, GameState& state, Random& random)
{
    // Goes on below the race result, in the colour the race left set.
    console.printLine(tr("Muutkin tallit ajoivat ajonsa ja saivat pisteitä."));
    const RivalGroup& group = drawFrom(random, rivalGroups);
    for (int rival = group.first; rival <= group.last; ++rival)
        state.rivalPoints[static_cast<std::size_t>(rival)] += 1;
    return Step::NewsEvent;
}
