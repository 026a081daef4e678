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
    // An answer comes only when asked for: with none due, a string open at the end of what the
    // terminal sent was typed, Alt and a key, and whatever the player typed after it.
    if (answersExpected == 0 && inString() && !given)
        retypeString(keys);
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
    if (state == State::Escape || (inString() && !beginsAnAnswer())) {
        escapeKeyGiven = state == State::Escape;
        state = State::Text;
        taken.clear();
        return Key::other();
    }
    given = true;
    // The rest of a terminal's answer is no key either, whenever it comes.
    if (report || inString())
        return std::nullopt;
    return Key::other();
}

void KeyParser::giveUpAnswers()
{
    answersExpected = 0;
}

void KeyParser::take(unsigned char byte, std::vector<Key>& keys)
{
    if (state != State::Text && taken.size() <= longestAnswer)
        taken += static_cast<char>(byte);
    switch (state) {
    case State::Text:
        if (std::exchange(escapeKeyGiven, false) && byte == '[')
            state = State::AfterEscapeKey;
        else
            takeText(byte, keys);
        return;
    case State::AfterEscapeKey:
        return takeAfterEscapeKey(byte, keys);
    case State::Escape:
        return takeAfterEscape(byte, keys);
    case State::ControlSequence:
        return takeInControlSequence(byte, keys);
    case State::ShiftThree:
        return takeInShiftThree(byte, keys);
    case State::LinuxFunction:
        // The Linux console's F1 to F5: ESC [ [ and one letter.
        if (isFinalByte(byte))
            return endSequence(keys);
        return cutSequence(byte, keys);
    case State::MouseReport:
        return takeInMouseReport(byte, keys);
    case State::String:
        return takeInString(byte, keys);
    case State::EscapeInString:
        return takeAfterEscapeInString(byte, keys);
    }
}

void KeyParser::takeAfterEscape(unsigned char byte, std::vector<Key>& keys)
{
    if (byte == '[') {
        state = State::ControlSequence;
        hasParameters = false;
        report = false;
    } else if (byte == 'O') {
        state = State::ShiftThree;
    } else if (opensString(byte)) {
        state = State::String;
        stringOpener = byte;
        body.clear();
        bodyLength = 0;
    } else if (byte == escape) {
        keys.push_back(Key::other()); // The first of two Escapes stood alone.
        taken = "\x1b";
    } else if (byte >= 0x20 && byte <= 0x7E) {
        endSequence(keys); // Alt with a key: one key, never text.
    } else {
        cutSequence(byte, keys);
    }
}

void KeyParser::takeAfterEscapeKey(unsigned char byte, std::vector<Key>& keys)
{
    if (byte == '?' || byte == '>') {
        // The rest of a terminal's report whose Escape came alone, too late: no typing.
        state = State::ControlSequence;
        hasParameters = true;
        report = true;
        given = true;
        taken = std::string("\x1b[") + static_cast<char>(byte);
        return;
    }
    state = State::Text;
    taken.clear();
    keys.push_back(Key::text(U'['));
    take(byte, keys);
}

void KeyParser::takeInControlSequence(unsigned char byte, std::vector<Key>& keys)
{
    if (!hasParameters && byte == '[') {
        state = State::LinuxFunction;
    } else if (!hasParameters && byte == 'M') {
        state = State::MouseReport; // X10: button, column and row, each 32 + a number.
        mouseBytesLeft = 3;
    } else if (isFinalByte(byte)) {
        // The device attributes end a set of answers: ESC [ ? 62 ; 22 c.
        if (report && byte == 'c' && taken.size() > 2 && taken[2] == '?' && answersExpected > 0)
            --answersExpected;
        endSequence(keys);
    } else if (isParameterOrIntermediate(byte)) {
        // No key begins so; the terminal's reports do (ESC [ ? 62 ; 22 c, ESC [ > 1 c).
        report = report || (!hasParameters && (byte == '?' || byte == '>'));
        hasParameters = true;
    } else {
        cutSequence(byte, keys);
    }
}

void KeyParser::takeInShiftThree(unsigned char byte, std::vector<Key>& keys)
{
    if (isFinalByte(byte))
        endSequence(keys);
    else if (!isParameterOrIntermediate(byte))
        cutSequence(byte, keys);
}

void KeyParser::takeInMouseReport(unsigned char byte, std::vector<Key>& keys)
{
    if (byte < 0x20) // never part of a report: it was cut short
        cutSequence(byte, keys);
    else if (--mouseBytesLeft == 0)
        endSequence(keys);
}

void KeyParser::takeInString(unsigned char byte, std::vector<Key>& keys)
{
    if (byte == bell) {
        endSequence(keys);
    } else if (byte == escape) {
        state = State::EscapeInString;
    } else if (byte < 0x20 || (given && bodyLength == longestAnswer)) {
        // Answers hold no other control: a key pressed after Alt-P or Alt-] ends it here.
        // The rest of one cut by the wait is no longer than any answer either; a string that
        // comes whole is one key however long it is.
        cutSequence(byte, keys);
    } else {
        if (body.size() < longestAnswer)
            body += static_cast<char>(byte);
        ++bodyLength;
    }
}

void KeyParser::takeAfterEscapeInString(unsigned char byte, std::vector<Key>& keys)
{
    endSequence(keys);
    if (byte == '\\')
        return;
    // Not the terminator: the Escape begins something new.
    state = State::Escape;
    taken = "\x1b";
    if (byte != escape)
        take(byte, keys);
}

void KeyParser::endSequence(std::vector<Key>& keys)
{
    if (!given && !report && !(inString() && beginsAnAnswer()))
        keys.push_back(Key::other());
    state = State::Text;
    given = false;
    report = false;
    taken.clear();
}

void KeyParser::cutSequence(unsigned char byte, std::vector<Key>& keys)
{
    endSequence(keys);
    takeText(byte, keys);
}

void KeyParser::retypeString(std::vector<Key>& keys)
{
    const bool escapeLast = state == State::EscapeInString;
    const std::string typed = body;
    keys.push_back(Key::other());
    state = State::Text;
    taken.clear();
    for (const char byte : typed)
        takeText(static_cast<unsigned char>(byte), keys);
    if (escapeLast) {
        state = State::Escape;
        taken = "\x1b";
    }
}

bool KeyParser::beginsAnAnswer() const
{
    if (body.empty())
        return false;
    const unsigned char first = static_cast<unsigned char>(body.front());
    const bool digit = first >= '0' && first <= '9';
    switch (stringOpener) {
    case '_':
        return first == 'G'; // kitty's graphics
    case 'P':
        return digit || first == '>' || first == '!'; // settings, versions, the unit's id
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
        taken = "\x1b";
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
