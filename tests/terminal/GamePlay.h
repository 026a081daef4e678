#pragma once

#include "PtySession.h"

#include <gtest/gtest.h>
#include <string>

// A failure that shows the screen, for a wait that did not see `waitingFor`.
testing::AssertionResult failed(const PtySession& session, const std::string& waitingFor);

// The last bytes the program sent, control characters shown as \xNN: what a wrong end state
// came from.
std::string lastSent(const PtySession& session, std::size_t count = 200);

// Plays from the credits to the first main menu, choosing `team`. The game is left waiting at
// its prompt.
testing::AssertionResult playToMainMenu(PtySession& session, const std::string& team = "2");

// Types a name at the name prompt and sees it after the prompt as typed, once, with nothing
// before it; the name may run on over the row's end.
void expectNameTypedAsIs(PtySession& session);
