#include "Tables.h"

#include <cstdio>

namespace {

void printRow(const char* name, const Tally& tally)
{
    // An empty tally stops here, before the divisions by its count.
    if (tally.count == 0) {
        std::printf("  %-22s %6d\n", name, 0);
        return;
    }
    const double n = static_cast<double>(tally.count);
    const double sent = static_cast<double>(tally.sent) / n;
    const double model = static_cast<double>(tally.model) / n;
    const double redraw = static_cast<double>(tally.redraw) / n;
    char modelRatio[16] = "-", redrawRatio[16] = "-";
    // The count cancels out: 300 bytes sent against 200 modelled over 4 presents is 75 / 50,
    // printed as 1.50. A zero total keeps the dash.
    if (tally.model > 0)
        std::snprintf(modelRatio, sizeof modelRatio, "%.2f", sent / model);
    if (tally.redraw > 0)
        std::snprintf(redrawRatio, sizeof redrawRatio, "%.2f", sent / redraw);
    std::printf("  %-22s %6ld %9.1f %9.1f %7s %9.1f %7s %9ld %9ld\n", name, tally.count, sent,
        model, modelRatio, redraw, redrawRatio, tally.worst, tally.worstModel);
}

} // namespace

void printSessionTable(const Session& s)
{
    std::printf("\n%s: %d menu answers, %d race rounds, %d invoices, %d news and letters; "
                "%d of %d screens shown right on the emulated terminal\n",
        s.term.c_str(), s.menuAnswers, s.raceRounds, s.invoices, s.news, s.checked - s.wrong,
        s.checked);
    std::printf("  %-22s %6s %9s %9s %7s %9s %7s %9s %9s\n", "presents", "count", "sent", "model",
        "/model", "redraw", "/redraw", "worst", "its model");
    printRow("all screen changes", s.all);
    printRow("  one-cell changes", s.oneCell);
    printRow("  larger changes", s.larger);
    printRow("  cursor only", s.cursorOnly);
    printRow("  typed characters", s.typed);
    printRow("  newspaper to menu", s.newScreen);
    printRow("unchanged screen", s.unchanged);
    printRow("first screen", s.first);
    printRow("  with start-up's", s.firstWithStart);
    std::printf("  (the terminal's modes before start-up's clear, left out: %ld bytes)\n", s.modes);
}
