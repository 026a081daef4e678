/*
 * Bytes go one at a time through a small state machine: text is decoded into characters, and an
 * escape byte switches to states that swallow a sequence and report it as one key. A byte that
 * cannot belong to the sequence ends it and is then handled as text. The state outlasts a call, so
 * a sequence may be split over several feeds, while a carriage return is remembered only within
 * one.
 */
#include "console/KeyParser.h"

namespace {

// Longer than any key a terminal sends; past this, a sequence is taken as garbage and ended.
constexpr int longestSequence = 32;

bool isFinalByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

bool isParameterOrIntermediate(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x3F;
}

} // namespace

std::vector<Key> KeyParser::feed(std::string_view bytes)
{
    std::vector<Key> keys;
    // A line feed that opens the next burst is therefore an Enter of its own.
    afterCarriageReturn = false;
    for (char byte : bytes)
        take(static_cast<unsigned char>(byte), keys);
    return keys;
}

std::optional<Key> KeyParser::flush()
{
    if (state == State::Text)
        return std::nullopt;
    state = State::Text;
    return Key::other();
}

void KeyParser::endSequence(std::vector<Key>& keys)
{
    state = State::Text;
    keys.push_back(Key::other());
}

void KeyParser::take(unsigned char byte, std::vector<Key>& keys)
{
    switch (state) {
    case State::Text:
        takeText(byte, keys);
        return;
    case State::Escape:
        if (byte == '[') {
            state = State::ControlSequence;
            sequenceLength = 0;
        } else if (byte == 'O') {
            state = State::ShiftThree;
            sequenceLength = 0;
        } else if (byte == 0x1B) {
            keys.push_back(Key::other()); // The first of two Escapes stood alone.
        } else if (byte >= 0x20 && byte <= 0x7E) {
            endSequence(keys); // Alt with a key: one key, never text.
        } else {
            // This goes back to Text first, so a control byte such as Enter still gives its own
            // key after the Escape's.
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::ControlSequence:
        // This counts only directly after ESC [, as later on a '[' is a final byte and ends the
        // sequence.
        if (sequenceLength == 0 && byte == '[') {
            state = State::LinuxFunction; // The Linux console's F1 to F5: ESC [ [ A.
        } else if (isFinalByte(byte)) {
            // In ESC [ 1 ; 5 C the bytes 1, ; and 5 are only counted, and C ends it as one key.
            endSequence(keys);
        } else if (!isParameterOrIntermediate(byte) || ++sequenceLength > longestSequence) {
            // The 33rd parameter byte ends the sequence and is itself taken as text.
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::ShiftThree:
        if (isFinalByte(byte)) {
            endSequence(keys);
        } else if (!isParameterOrIntermediate(byte) || ++sequenceLength > longestSequence) {
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::LinuxFunction:
        endSequence(keys);
        if (!isFinalByte(byte))
            takeText(byte, keys);
        return;
    }
}

void KeyParser::takeText(unsigned char byte, std::vector<Key>& keys)
{
    // The flag holds for just the next byte: CR LF is one Enter, but CR LF LF is two.
    const bool followsCarriageReturn = afterCarriageReturn;
    afterCarriageReturn = false;
    const std::optional<char32_t> character = decoder.feed(byte);
    if (!character)
        return;
    const char32_t c = *character;
    if (c == 0x1B) {
        state = State::Escape;
    } else if (c == U'\r') {
        keys.push_back(Key::enter());
        afterCarriageReturn = true;
    } else if (c == U'\n' || c == 0) {
        if (!followsCarriageReturn)
            keys.push_back(c == U'\n' ? Key::enter() : Key::other());
    } else if (c == 0x08 || c == 0x7F) {
        keys.push_back(Key::backspace());
    } else if (c < 0x20 || (c >= 0x80 && c < 0xA0)) {
        keys.push_back(Key::other());
    } else {
        keys.push_back(Key::text(c));
    }
}
