#pragma once

#include "console/Key.h"
#include "console/Utf8.h"

#include <optional>
#include <string_view>
#include <vector>

// Turns the bytes a terminal sends into key presses. UTF-8 characters become text keys (invalid
// bytes are dropped), CR and LF are Enter, DEL and BS are Backspace, and every escape sequence
// (CSI, SS3: arrows, function keys) or other control byte is one Key::Other. An Escape at the end
// of the bytes so far may yet start a sequence, so it stays open until `flush`.
class KeyParser {
public:
    // The keys completed by `bytes`, one burst of input as read from the terminal. A CR directly
    // followed by LF (or NUL) in the same burst is one Enter.
    std::vector<Key> feed(std::string_view bytes);

    // Whether an Escape waits for the rest of a sequence.
    bool pending() const { return state != State::Text; }
    // Ends what waits: a lone Escape, or a sequence cut short, is one Key::Other.
    std::optional<Key> flush();

private:
    enum class State { Text, Escape, ControlSequence, ShiftThree, LinuxFunction };

    void take(unsigned char byte, std::vector<Key>& keys);
    void takeText(unsigned char byte, std::vector<Key>& keys);
    void endSequence(std::vector<Key>& keys);

    Utf8Decoder decoder;
    State state = State::Text;
    int sequenceLength = 0;
    bool afterCarriageReturn = false;
};
