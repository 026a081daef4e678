#pragma once

#include "base/AnswersDue.h"
#include "base/KeyParser.h"
#include "console/ColourMapping.h"
#include "console/ConsoleBackend.h"
#include "console/PictureLocation.h"
#include "console/TerminalPainter.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

struct screen; // ncurses' own

// The terminal to take over: standard input and output unless told otherwise.
struct TerminalStreams {
    std::FILE* input = stdin;
    std::FILE* output = stdout;
};

// Sets LC_CTYPE from the environment and gives the characters' encoding it means: UTF-8, or a
// set of one byte a character that the player's terminal is set up for; C.UTF-8 where the
// locale says neither. Nothing for a locale of another kind with no C.UTF-8 to fall back on.
std::optional<CharacterSet> useLocaleCharacters();

// The player's terminal. ncursesw sets it up, clears it, follows its size and gives it back;
// the game's screen is drawn at its top left by a painter of our own over the terminal's
// terminfo sequences, which sends once per present only the changes since the last one. Keys
// are read from the input descriptor directly and decoded here, so that a stray byte can never
// block the input.
//
// The object is the one guard of the terminal: its destructor restores the terminal however the
// program ends. Signals only set flags that the waits act on: SIGINT, SIGTERM, SIGQUIT and SIGHUP
// end the game (waitForKey and showPicture throw InputClosed with 128 + the signal's number),
// SIGTSTP suspends it, and SIGWINCH or SIGCONT redraw it. The waits act on them at once, also
// while the viewer shows a picture: the viewer is then stopped and continued with the game, and
// ended with it, by force if it will not go. Only one may exist at a time.
class TerminalBackend : public ConsoleBackend {
public:
    // Takes over the terminal, writing characters in the locale's set (UTF-8 or one of one byte
    // a character; C.UTF-8 where the locale says neither). Without a usable terminal (unknown
    // type, no usable locale) returns nothing and tells why in `failure`; the terminal is then
    // left as it was.
    static std::unique_ptr<TerminalBackend> open(
        std::string& failure, TerminalStreams streams = {});

    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<Key> takeKey() override;
    // Runs the viewer on the picture by argument vector: {viewer, folder/file, seconds}.
    bool showPicture(std::string_view file, std::chrono::seconds duration) override;
    void setPictureLocation(PictureLocation location) { pictures = std::move(location); }

    // Gives the terminal back for good and prints `screen` on its normal screen with plain colour
    // escapes, so that the last screen stays visible above the shell's prompt.
    void finish(const Screen& screen);

    ColourDepth colourDepth() const { return depth; }

private:
    TerminalBackend(TerminalStreams streams, ::screen* curses, const CharacterSet& characters);

    // Runs a program from its argument vector (no shell) and waits for it to end, the terminal
    // handed over to it meanwhile, with the game's character type, and the terminal's answers
    // still due handed to it and back (see AnswersDue). One that runs on past `endBy` is ended
    // as if it had ended itself. Returns whether it ran and succeeded; whatever it leaves
    // running is ended.
    bool runCommand(const std::vector<std::string>& arguments,
        std::chrono::steady_clock::time_point endBy = std::chrono::steady_clock::time_point::max());
    // Waits for the program while acting on signals and a hangup: a stop stops it too (and its
    // time to end with it), and an end of the game ends it (and throws InputClosed). Returns
    // whether it succeeded.
    bool waitForProgramOnTerminal(pid_t program, std::chrono::steady_clock::time_point endBy);
    // The answers still due, as the next reader of the terminal is to go on with them; the
    // parser's own wait ends with it.
    AnswersDue answersToHand();
    // Goes on with the answers a program that read the terminal handed back.
    void takeAnswers(const AnswersDue& due);
    // Answers whose time is up are no longer waited for.
    void forgetLateAnswers();
    void suspendWithProgram(pid_t program);
    void startCurses();
    void leaveCurses();
    void actOnSignals();
    // Leaves curses mode for another program or a stop, and takes it back afterwards.
    void handOverTerminal();
    void takeBackTerminal();
    // Gives the terminal to the shell as a program on it may have left it: whatever it was
    // writing ended, its screen left, the cursor shown and the shell's modes.
    void leaveProgramsTerminal();
    void suspend();
    // Stops as Ctrl-Z asked, and again while the shell keeps the terminal; returns once the game
    // is in front again, or told to end (then with `givenBack` set).
    void stopUntilInFront();
    // Asks a terminal smaller than the game, once at the start, to grow to fit it, where the
    // type is known to take that, and waits a moment for it to do so.
    void askToGrow();
    void takeSize();
    void redraw();
    void draw();
    void send(const std::string& bytes);
    void drawNotice();
    void readInput();
    void readWaitingInput();
    short colourPair(int foreground, int background);

    TerminalStreams streams;
    ::screen* curses;
    int inputFd;
    int outputFd;
    bool inCurses = true;
    // Handed to the shell at a stop, and to be left so: the game ends without taking it back.
    bool givenBack = false;
    bool tooSmall = false;
    // What the terminal writes characters in, as the locale says.
    CharacterSet characters;
    // Whether the terminal takes ANSI's sequences (its cursor addressing is one of them); the
    // game sends only its entry's, but the viewer and the question of size need ANSI.
    bool speaksAnsi = false;
    // An xterm-like terminal is a window, which is asked to grow, and which the player can make
    // larger by hand where it does not.
    bool inWindow = false;
    ColourDepth depth = ColourDepth::Monochrome;

    std::optional<TerminalPainter> painter;
    Screen shown;
    bool hasScreen = false;
    KeyParser parser;
    // When the answers the parser waits for are given up.
    std::chrono::steady_clock::time_point answersGivenUpAt {};
    std::deque<Key> keys;

    PictureLocation pictures;

    std::map<std::pair<int, int>, short> pairs;
    short pairsUsed = 0;
};
