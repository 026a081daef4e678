#include "base/KeyParser.h"

#include <utility>

namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char bell = 0x07;
// No answer of a terminal is longer: the rest of a string cut by the wait that is, is typed.
constexpr std::size_t longestAnswer = 256;

bool isFinalByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

bool isParameterOrIntermediate(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x3F;
}

// ESC P, ESC ], ESC X, ESC ^ and ESC _ open a string that runs to its terminator.
bool opensString(unsigned char byte)
{
    return byte == 'P' || byte == ']' || byte == 'X' || byte == '^' || byte == '_';
}

} // namespace

std::vector<Key> KeyParser::feed(std::string_view bytes)
{
    std::vector<Key> keys;
    afterCarriageReturn = false;
    for (char byte : bytes)
        take(static_cast<unsigned char>(byte), keys);
    return keys;
}

std::optional<Key> KeyParser::flush()
{
    if (!pending())
        return std::nullopt;
    if (state == State::AfterEscapeKey) {
        state = State::Text;
        return Key::text(U'[');
    }
    const bool string = state == State::CommandString || state == State::EscapeInString;
    if (state == State::Escape || (string && !beginsAnAnswer())) {
        escapeKeyGiven = state == State::Escape;
        state = State::Text;
        return Key::other();
    }
    given = true;
    // The rest of a terminal's answer is no key either, whenever it comes.
    if (answer || string)
        return std::nullopt;
    return Key::other();
}

void KeyParser::endSequence(std::vector<Key>& keys)
{
    const bool string = state == State::CommandString || state == State::EscapeInString;
    if (!given && !answer && !(string && beginsAnAnswer()))
        keys.push_back(Key::other());
    state = State::Text;
    given = false;
    answer = false;
}

void KeyParser::take(unsigned char byte, std::vector<Key>& keys)
{
    switch (state) {
    case State::Text:
        if (std::exchange(escapeKeyGiven, false) && byte == '[') {
            state = State::AfterEscapeKey;
            return;
        }
        takeText(byte, keys);
        return;
    case State::AfterEscapeKey:
        if (byte == '?' || byte == '>') {
            // The rest of a terminal's report whose Escape came alone, too late: no typing.
            state = State::ControlSequence;
            hasParameters = true;
            answer = true;
            given = true;
            return;
        }
        state = State::Text;
        keys.push_back(Key::text(U'['));
        take(byte, keys);
        return;
    case State::Escape:
        if (byte == '[') {
            state = State::ControlSequence;
            hasParameters = false;
            answer = false;
        } else if (byte == 'O') {
            state = State::ShiftThree;
        } else if (opensString(byte)) {
            state = State::CommandString;
            stringOpener = byte;
            stringLength = 0;
        } else if (byte == escape) {
            keys.push_back(Key::other()); // The first of two Escapes stood alone.
        } else if (byte >= 0x20 && byte <= 0x7E) {
            endSequence(keys); // Alt with a key: one key, never text.
        } else {
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::ControlSequence:
        if (!hasParameters && byte == '[') {
            state = State::LinuxFunction; // The Linux console's F1 to F5: ESC [ [ A.
        } else if (!hasParameters && byte == 'M') {
            state = State::MouseReport; // X10: button, column and row, each 32 + a number.
            mouseBytesLeft = 3;
        } else if (isFinalByte(byte)) {
            endSequence(keys);
        } else if (isParameterOrIntermediate(byte)) {
            // No key begins so; the terminal's reports do (ESC [ ? 62 ; 22 c, ESC [ > 1 c).
            answer = answer || (!hasParameters && (byte == '?' || byte == '>'));
            hasParameters = true;
        } else {
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::ShiftThree:
        if (isFinalByte(byte)) {
            endSequence(keys);
        } else if (!isParameterOrIntermediate(byte)) {
            endSequence(keys);
            takeText(byte, keys);
        }
        return;
    case State::LinuxFunction:
        endSequence(keys);
        if (!isFinalByte(byte))
            takeText(byte, keys);
        return;
    case State::MouseReport:
        if (byte < 0x20) { // never part of a report: it was cut short
            endSequence(keys);
            takeText(byte, keys);
        } else if (--mouseBytesLeft == 0) {
            endSequence(keys);
        }
        return;
    case State::CommandString:
        if (byte == bell) {
            endSequence(keys);
        } else if (byte == escape) {
            state = State::EscapeInString;
        } else if (byte < 0x20 || (given && stringLength == longestAnswer)) {
            // Answers hold no other control: a key pressed after Alt-P or Alt-] ends it here.
            // The rest of one cut by the wait is no longer than any answer either; a string
            // that comes whole is one key however long it is.
            endSequence(keys);
            takeText(byte, keys);
        } else if (stringLength++ == 0) {
            stringFirst = byte;
        }
        return;
    case State::EscapeInString:
        endSequence(keys);
        if (byte != '\\') { // not the terminator: the Escape begins something new
            state = State::Escape;
            if (byte != escape)
                take(byte, keys);
        }
        return;
    }
}

bool KeyParser::beginsAnAnswer() const
{
    const bool digit = stringFirst >= '0' && stringFirst <= '9';
    if (stringLength == 0)
        return false;
    switch (stringOpener) {
    case '_':
        return stringFirst == 'G'; // kitty's graphics
    case 'P':
        return digit || stringFirst == '>' || stringFirst == '!'; // settings, versions
    case ']':
        return digit; // colours and titles
    default:
        return false;
    }
}

void KeyParser::takeText(unsigned char byte, std::vector<Key>& keys)
{
    const bool followsCarriageReturn = afterCarriageReturn;
    afterCarriageReturn = false;
    const std::optional<char32_t> character = characters.isUtf8() ? decoder.feed(byte)
        : byte < 0x80                                             ? std::optional<char32_t>(byte)
                                                                  : characters.decodeHigh(byte);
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
