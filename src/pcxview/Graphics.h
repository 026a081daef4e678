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

// What the sorter may yet see of the terminal's answers: all of them, whose bytes come at once
// (while the viewer asks), the late ones over a slow link, a byte at a time, or only a repeat of
// them, once the device attributes are in.
enum class AnswersDue { InOneGo, AByteAtATime, None };

// Sorts what comes in on the terminal's input into answers to the questions and key presses.
// A key's bytes come in one read, so an escape or a control sequence left unfinished at the end
// of a read is a key (Escape, Alt and a letter); only an answer, which begins unlike any key,
// may go on into the next read, and only while it is no longer than any answer is. While late
// answers are due, an Escape or an ESC [ at the end of a read may begin one, sent a byte at a
// time over a slow link: it stays open until more comes or `flush`. Once none is due, an answer
// that comes whole again is still no key, but whatever is left open at the end of a read is.
class InputSorter {
public:
    // Takes the bytes of one read; true when they held a key press.
    bool take(std::string_view bytes, AnswersDue due = AnswersDue::InOneGo);
    // Whether what came last may yet go on.
    bool open() const { return state != State::Text; }
    // Ends the wait for more: true when what was open is a key (Escape, or ESC [), false for an
    // answer cut short.
    bool flush();
    const TerminalAnswers& answers() const { return found; }

private:
    // Command and Device are the strings of ESC _ and ESC P, both ended by ESC \.
    enum class State { Text, Escape, Control, Command, Device, StringEscape };
    bool takeByte(char byte); // true when it makes a key
    bool answerGoesOn(AnswersDue due) const;
    bool endControl(char final); // true when the sequence was an answer
    void endString();
    void endDevice();

    State state = State::Text;
    State string = State::Command; // which string StringEscape is ending
    std::string body; // of the sequence being read, kept only up to a length no answer exceeds
    TerminalAnswers found;
};

// The best way to draw given the answers, or symbols.
Graphics chooseGraphics(const TerminalAnswers& answers, const Surroundings& surroundings);
