#pragma once

#include <optional>
#include <string>

// The scripted play: the terminal backend in this process, on a pseudo-terminal whose other
// side an emulator reads, every present weighed as it is sent and priced by the cost model.

// A table row: presents of one kind, what they sent and what the model says.
struct Tally {
    long count = 0;
    long sent = 0;
    long model = 0;
    long redraw = 0;
    long worst = 0; // the most any one of them sent
    long worstModel = 0;

    void add(long bytes, long modelled, long redrawn)
    {
        ++count;
        sent += bytes;
        model += modelled;
        redraw += redrawn;
        if (bytes > worst) {
            worst = bytes;
            worstModel = modelled;
        }
    }
};

// One terminal type's session: the presents of each kind and what the game went through.
struct Session {
    std::string term;
    Tally first, all, oneCell, larger, cursorOnly, unchanged, typed, newScreen;
    // The first screen with what start-up sent after the terminal's modes (from its clear on),
    // against the clear and the cheapest drawing; and the modes, left out of both.
    Tally firstWithStart;
    long modes = 0;
    int menuAnswers = 0, raceRounds = 0, invoices = 0, news = 0;
    int checked = 0, wrong = 0;
    bool quit = false;
};

// Plays the scripted game on terminal type `term`; nothing if the type or the terminal fails.
std::optional<Session> measure(const std::string& term);
