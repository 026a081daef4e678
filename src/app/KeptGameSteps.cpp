#include "app/KeptGameSteps.h"

#include <ctime>
#include <utility>

std::function<void(Step ran, Step next)> keptGameAfterStep(KeptGameSteps steps)
{
    return [steps = std::move(steps)](Step ran, Step next) {
        if (ran == Step::KeptGameOffer)
            steps.offered(next == Step::MainLoopPass);
        if (next == Step::MainLoopPass)
            steps.passStarts();
        else if (next == Step::Dismissal || next == Step::ExitScreen)
            steps.gameOver();
        // A dismissal goes on to the closing screen, and the game ended with the dismissal.
        if (next == Step::Dismissal && steps.ended)
            steps.ended(Ending::Fired);
        else if (next == Step::ExitScreen && ran != Step::Dismissal && steps.ended)
            steps.ended(Ending::Quit);
    };
}

namespace {

// The number in at least `width` characters, zeros after its sign filling the room.
std::string zeroFilled(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
    return text;
}

} // namespace

std::string todaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    return zeroFilled(local.tm_year + 1900, 4) + "-" + zeroFilled(local.tm_mon + 1, 2) + "-"
        + zeroFilled(local.tm_mday, 2);
}
