#pragma once

// Which way the viewer draws: what the player asks for, what the terminal answers when asked and
// what its environment tells. Plain logic over bytes and names; the asking itself is in Display.

#include <string>
#include <string_view>

// The ways a terminal can show a picture, best first.
enum class Graphics { Kitty, Iterm, Sixel, Symbols };

// The player's choice in KURVIMESTARI_PICTURES. Unset, empty, "auto" or an unknown word leave
// the choice to the viewer.
enum class PictureSetting { Auto, Kitty, Iterm, Sixel, Symbols, Off };

PictureSetting parsePictureSetting(const char* text);

// What the environment tells about the terminal.
struct Surroundings {
    std::string term; // TERM
    std::string termProgram; // TERM_PROGRAM
    std::string lcTerminal; // LC_TERMINAL, which also travels over ssh
    bool tmux = false; // TMUX is set
    bool screen = false; // STY is set

    static Surroundings ofThisProcess();
};

// Inside tmux or screen the multiplexer, not the terminal, answers and draws, and it passes no
// pixels by default; pictures go by symbols there.
bool insideMultiplexer(const Surroundings& surroundings);

// Whether the terminal is worth asking: not through a multiplexer, and not on the Linux console,
// which has no pictures and would show the graphics question as text.
bool worthAsking(const Surroundings& surroundings);

// The symbols a picture in symbols is made of: block elements; on the Linux console only the
// whole block and the light and medium shades, which are all that its fonts have of them; and
// letters where the terminal does not take UTF-8.
enum class SymbolSet { Blocks, ConsoleBlocks, Letters };
SymbolSet chooseSymbols(const Surroundings& surroundings, bool utf8);

// The questions, sent in one write. Terminals answer in order, so the device attributes come
// last and their answer ends the wait for the others.
inline constexpr std::string_view kittyQueryId = "31";
inline constexpr std::string_view terminalQuestions
    = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" // kitty: may a 1x1 picture be shown?
                                                   // Does a colour of any value stay as it was set?
                                                   // (xterm takes them all, but says so only here.)
      "\x1b[0;38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m"
      "\x1b[c"; // primary device attributes

struct TerminalAnswers {
    bool attributes = false; // the device attributes have come: nothing more will
    bool sixel = false; // they list 4
    bool kitty = false; // the graphics question was answered OK
    bool anyColour = false; // the colour set came back as it was
};

// Sorts what comes in on the terminal's input into answers to the questions and key presses.
// Whatever is begun at the end of a read stays open for its rest, which the caller waits for:
// as long as a key's bytes may take to come, or, while answers are due (asked for, by this viewer
// or one before it, and not all in), until their time is up, as an answer over a slow link may
// come in pieces with any gaps. An answer that comes whole is no key, whether due or not.
class InputSorter {
public:
    // Takes the bytes of one read; true when they held a key press.
    bool take(std::string_view bytes);
    // Whether what came last may yet go on.
    bool open() const { return state != State::Text; }
    // Ends the wait for more: true when what was open is a key (Escape, ESC [, or Alt with the
    // key of a string, ESC P or ESC _), false for an answer cut short.
    bool flush();
    const TerminalAnswers& answers() const { return found; }
    // How many device attributes have come: each ends one set of answers.
    int attributesSeen() const { return attributesCount; }
    // The bytes of the sequence begun and not ended (see AnswersDue).
    const std::string& begun() const { return raw; }

private:
    // Command and Device are the strings of ESC _ and ESC P, both ended by ESC \.
    enum class State { Text, Escape, Control, Command, Device, StringEscape };
    bool takeByte(char byte); // true when it makes a key
    bool endControl(char final); // true when the sequence was an answer
    void endString();
    void endDevice();

    State state = State::Text;
    State string = State::Command; // which string StringEscape is ending
    std::string body; // of the sequence being read, kept only up to a length no answer exceeds
    std::string raw; // all of it, escape first, up to the same length
    TerminalAnswers found;
    int attributesCount = 0;
};

// The best way to draw given the answers, or symbols.
Graphics chooseGraphics(const TerminalAnswers& answers, const Surroundings& surroundings);
