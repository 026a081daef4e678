#pragma once

// Stops this process as the shell's Ctrl-Z would have (SIGTSTP with its default action) and
// returns once it is continued. A process group without a shell to continue it is not stopped
// by the kernel at all, and simply goes on.
void stopAsTheShellAsked();
