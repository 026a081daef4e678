#pragma once

#include "base/Key.h"
#include "base/Utf8.h"

#include <optional>
#include <string_view>
#include <vector>

// Turns the bytes a terminal sends into key presses. UTF-8 characters become text keys (invalid
// bytes are dropped), CR and LF are Enter, DEL and BS are Backspace, and every escape sequence
// or other control byte is one Key::Other. A sequence is taken whole up to its end, however
// long: CSI and SS3 (arrows, function keys, mouse reports with parameters) to their final byte,
// an X10 mouse report (ESC [ M) with its three bytes, and a string (OSC, DCS, APC, PM, SOS: a
// terminal's answers) to its terminator. An Escape at the end of the bytes so far may yet start
// a sequence, so it stays open until `flush`.
class KeyParser {
public:
    // The keys completed by `bytes`, one burst of input as read from the terminal. A CR directly
    // followed by LF (or NUL) in the same burst is one Enter.
    std::vector<Key> feed(std::string_view bytes);

    // Whether an Escape or a begun sequence waits for more bytes.
    bool pending() const { return state != State::Text && !given; }
    // Ends the wait: a lone Escape, or a sequence cut short, is one Key::Other. The rest of a cut
    // sequence may still come later; it is swallowed as part of the key already given. Only a
    // lone Escape ends at once, since whatever follows it can be a key of its own.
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
    };

    void take(unsigned char byte, std::vector<Key>& keys);
    void takeText(unsigned char byte, std::vector<Key>& keys);
    void endSequence(std::vector<Key>& keys);

    Utf8Decoder decoder;
    State state = State::Text;
    bool hasParameters = false; // in a CSI: a byte has come after ESC [
    int mouseBytesLeft = 0;
    bool given = false; // the sequence's key was given at a flush
    bool afterCarriageReturn = false;
};
