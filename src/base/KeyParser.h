#pragma once

#include "base/CharacterSet.h"
#include "base/Key.h"
#include "base/Utf8.h"

#include <optional>
#include <string_view>
#include <vector>

// Turns the bytes a terminal sends into key presses. Characters (UTF-8 unless told otherwise)
// become text keys (invalid bytes are dropped), CR and LF are Enter, DEL and BS are Backspace, and
// every escape sequence or other control byte is one Key::Other, except a terminal's answers, which
// are no key at all: a control sequence whose parameters begin with ? or > and a string begun as an
// answer begins (ESC _ G, ESC P or ESC ] and a digit), whole or cut, late or twice. A sequence is
// taken whole up to its end, however long: CSI and SS3 (arrows, function keys, mouse reports with
// parameters) to their final byte, an X10 mouse report (ESC [ M) with its three bytes, and a string
// (OSC, DCS, APC, PM, SOS: a terminal's answers) to its terminator or a control byte. An Escape at
// the end of the bytes so far may yet start a sequence, so it stays open until `flush`.
class KeyParser {
public:
    KeyParser() = default;
    // Characters in `characters` instead of UTF-8.
    explicit KeyParser(const CharacterSet& characters)
        : characters(characters)
    {
    }

    // The keys completed by `bytes`, one burst of input as read from the terminal. A CR directly
    // followed by LF (or NUL) in the same burst is one Enter.
    std::vector<Key> feed(std::string_view bytes);

    // Whether an Escape or a begun sequence waits for more bytes.
    bool pending() const { return state != State::Text && !given; }
    // Ends the wait: a lone Escape, or a sequence cut short, is one Key::Other. The rest of a cut
    // sequence may still come later; it is swallowed as part of the key already given. A lone
    // Escape ends at once, since whatever follows it can be a key of its own, and so does a
    // string that has not begun as a terminal's answer does (Alt-P, Alt-]): what is typed after
    // it shows. Of a string begun as an answer, no more is swallowed than any answer is long.
    // After an Escape given so, [ and ? or > are the rest of a report that came too slowly, and
    // are swallowed with it; [ and anything else is typed.
    std::optional<Key> flush();

private:
    enum class State {
        Text,
        Escape,
        ControlSequence,
        ShiftThree,
        LinuxFunction,
        MouseReport,
        CommandString,
        EscapeInString,
        AfterEscapeKey, // a [ right after an Escape given at a flush
    };

    void take(unsigned char byte, std::vector<Key>& keys);
    void takeText(unsigned char byte, std::vector<Key>& keys);
    void endSequence(std::vector<Key>& keys);
    bool beginsAnAnswer() const;

    CharacterSet characters;
    Utf8Decoder decoder;
    State state = State::Text;
    bool hasParameters = false; // in a CSI: a byte has come after ESC [
    int mouseBytesLeft = 0;
    unsigned char stringOpener = 0; // of a string: the byte after ESC,
    unsigned char stringFirst = 0; // the first byte of its body,
    std::size_t stringLength = 0; // and the length of its body so far
    bool given = false; // the sequence's key was given at a flush
    bool answer = false; // the control sequence is a terminal's report
    bool escapeKeyGiven = false; // the last thing was an Escape given alone at a flush
    bool afterCarriageReturn = false;
};
