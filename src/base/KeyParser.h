#pragma once

#include "base/CharacterSet.h"
#include "base/Key.h"
#include "base/Utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns the bytes a terminal sends into key presses. Characters (UTF-8 unless told otherwise)
// become text keys (invalid bytes are dropped), CR and LF are Enter, DEL and BS are Backspace, and
// every escape sequence or other control byte is one Key::Other, except a terminal's answers, which
// are no key at all: a control sequence whose parameters begin with ? or > and a string begun as an
// answer begins (ESC _ G, ESC P and a digit, > or !, ESC ] and a digit). A sequence is taken whole
// up to its end, however long: CSI and SS3 (arrows, function keys, mouse reports with parameters)
// to their final byte, an X10 mouse report (ESC [ M) with its three bytes, and a string (OSC, DCS,
// APC, PM, SOS) to its terminator or a control byte.
//
// Answers come only when asked for. While some are due (expectAnswers), whatever is begun at the
// end of the bytes so far stays open for its rest, however long the gaps, until it ends, `flush`
// or giveUpAnswers. With none due, nothing that waits is an answer: a string still open at the end
// of the bytes is Alt and a key (ESC P, ESC ], ESC X, ESC _, ESC ^) and what followed it typing;
// an Escape, or a control sequence, stays open until `flush`.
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

    // `count` sets of answers are due, each ended by its device attributes (ESC [ ? ... c), as
    // the terminal answers in order and those are asked last.
    void expectAnswers(int count) { answersExpected = count; }
    int answersDue() const { return answersExpected; }
    // They will not come any more: what waits is judged as if none had been asked for.
    void giveUpAnswers();
    // The bytes of the sequence begun and not ended, for another reader of the terminal to go on
    // with (see AnswersDue); empty when none is, or when it is too long to be an answer.
    std::string begun() const { return given ? std::string() : taken; }

private:
    enum class State {
        Text,
        Escape,
        ControlSequence,
        ShiftThree,
        LinuxFunction,
        MouseReport,
        String, // OSC, DCS, APC, PM or SOS, to ESC \ or BEL
        EscapeInString,
        AfterEscapeKey, // a [ right after an Escape given at a flush
    };

    void take(unsigned char byte, std::vector<Key>& keys);
    void takeText(unsigned char byte, std::vector<Key>& keys);
    void takeAfterEscape(unsigned char byte, std::vector<Key>& keys);
    void takeAfterEscapeKey(unsigned char byte, std::vector<Key>& keys);
    void takeInControlSequence(unsigned char byte, std::vector<Key>& keys);
    void takeInShiftThree(unsigned char byte, std::vector<Key>& keys);
    void takeInMouseReport(unsigned char byte, std::vector<Key>& keys);
    void takeInString(unsigned char byte, std::vector<Key>& keys);
    void takeAfterEscapeInString(unsigned char byte, std::vector<Key>& keys);
    // Ends the sequence, as one key unless it was an answer or its key was given already.
    void endSequence(std::vector<Key>& keys);
    // Ends the sequence at a byte that cannot be part of it, which is then taken on its own.
    void cutSequence(unsigned char byte, std::vector<Key>& keys);
    // Alt and the key that opened a string, and its body typed: nothing was asked for.
    void retypeString(std::vector<Key>& keys);
    bool inString() const { return state == State::String || state == State::EscapeInString; }
    bool beginsAnAnswer() const;

    CharacterSet characters;
    Utf8Decoder decoder;
    State state = State::Text;
    std::string taken; // the bytes of the sequence so far, up to a length no answer reaches
    int answersExpected = 0;
    // In a control sequence: whether a parameter has come, and whether it is a report.
    bool hasParameters = false;
    bool report = false;
    int mouseBytesLeft = 0;
    // Of a string: the byte after its ESC, and its body so far (up to a length no answer has).
    unsigned char stringOpener = 0;
    std::string body;
    std::size_t bodyLength = 0;
    bool given = false; // the sequence's key was given at a flush: the rest is swallowed
    bool escapeKeyGiven = false; // the last thing was an Escape given alone at a flush
    bool afterCarriageReturn = false;
};
