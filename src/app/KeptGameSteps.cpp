#include "app/KeptGameSteps.h"

#include <cstdio>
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

std::string todaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char date[32];
    std::snprintf(
        date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date;
}
