#include "pcxview/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr char escape = '\x1b';
constexpr char bell = '\x07';
// At this length `body` stops growing, and `take` no longer keeps an unfinished sequence open past
// the end of a read.
constexpr std::size_t longestKept = 128;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The parts are views into `text`, so its buffer must outlive them. Empty parts are kept and there
// is at least one: "a;;b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

} // namespace

PictureSetting parsePictureSetting(const char* text)
{
    // A string_view must not be built from a null pointer, so null is replaced before the
    // comparisons. These match whole words in exact case: "Kitty" falls through to Auto.
    const std::string_view setting = text == nullptr ? "" : text;
    if (setting == "kitty")
        return PictureSetting::Kitty;
    if (setting == "iterm")
        return PictureSetting::Iterm;
    if (setting == "sixel")
        return PictureSetting::Sixel;
    if (setting == "symbols")
        return PictureSetting::Symbols;
    if (setting == "off")
        return PictureSetting::Off;
    return PictureSetting::Auto;
}

Surroundings Surroundings::ofThisProcess()
{
    Surroundings surroundings;
    surroundings.term = environment("TERM");
    surroundings.termProgram = environment("TERM_PROGRAM");
    surroundings.lcTerminal = environment("LC_TERMINAL");
    // The string form makes a variable that is set but empty count as not set, here and for STY.
    surroundings.tmux = !environment("TMUX").empty();
    surroundings.screen = !environment("STY").empty();
    return surroundings;
}

bool insideMultiplexer(const Surroundings& surroundings)
{
    // TERM is looked at as well because ssh passes it on while TMUX and STY normally stay behind.
    // A prefix is enough, so "screen-256color" counts too.
    return surroundings.tmux || surroundings.screen || startsWith(surroundings.term, "screen")
        || startsWith(surroundings.term, "tmux");
}

bool worthAsking(const Surroundings& surroundings)
{
    return !insideMultiplexer(surroundings) && !startsWith(surroundings.term, "linux");
}

SymbolSet chooseSymbols(const Surroundings& surroundings, bool utf8)
{
    if (!utf8)
        return SymbolSet::Letters;
    return startsWith(surroundings.term, "linux") ? SymbolSet::ConsoleBlocks : SymbolSet::Blocks;
}

bool InputSorter::take(std::string_view bytes)
{
    bool key = false;
    for (const char byte : bytes) {
        if (state != State::Text && raw.size() <= longestKept)
            raw += byte;
        key = takeByte(byte) || key;
        if (state == State::Text)
            raw.clear();
        else if (state == State::Escape && byte == escape)
            raw = std::string(1, byte); // something new begins
    }
    // No answer is that long: what is, is something else.
    if (state != State::Text && body.size() >= longestKept) {
        key = true;
        state = State::Text;
        raw.clear();
    }
    return key;
}

bool InputSorter::flush()
{
    const bool key = state == State::Escape || body.empty();
    state = State::Text;
    raw.clear();
    return key;
}

bool InputSorter::takeByte(char byte)
{
    switch (state) {
    case State::Text:
        if (byte != escape)
            return true;
        state = State::Escape;
        return false;
    case State::Escape:
        // Emptied here, where a new sequence begins, because the checks at a sequence's end look
        // at `body` from its first byte.
        body.clear();
        if (byte == '[') {
            state = State::Control;
            return false;
        }
        if (byte == '_' || byte == 'P') {
            state = byte == '_' ? State::Command : State::Device;
            return false;
        }
        // Alt and a key, or Escape and then another sequence.
        if (byte != escape)
            state = State::Text;
        // The first Escape is the key. After a second one the state stays Escape, so that one can
        // still open a sequence.
        return true;
    case State::Control:
        // Parameter and intermediate bytes. Those past the length limit are dropped but still
        // consumed, so that the final byte is found where it stands.
        if (byte >= 0x20 && byte <= 0x3f) {
            if (body.size() < longestKept)
                body += byte;
            return false;
        }
        if (byte >= 0x40 && byte <= 0x7e) {
            state = State::Text;
            // What is not an answer is a key: the up arrow, ESC [ A, makes `endControl` return
            // false and so counts as a press.
            return !endControl(byte);
        }
        // Not a control sequence after all.
        state = byte == escape ? State::Escape : State::Text;
        return true;
    case State::Command:
    case State::Device:
        // This may be the first half of ESC \. The kind of string is saved because the state that
        // told it is about to change.
        if (byte == escape) {
            string = state;
            state = State::StringEscape;
        } else if (byte == bell) {
            string = state;
            endString();
        } else if (body.size() < longestKept) {
            body += byte;
        }
        return false;
    case State::StringEscape:
        if (byte == '\\') {
            endString();
            return false;
        }
        // Cut short by what comes next.
        state = State::Escape;
        // The byte is read again as the one after an Escape, so ESC [ in the middle of a string
        // starts a control sequence. The string cut short is never judged.
        return takeByte(byte);
    }
    return true;
}

bool InputSorter::endControl(char final)
{
    if (final != 'c' || !startsWith(body, "?"))
        return false;
    // The device attributes: ESC [ ? class ; feature ; feature ... c. The class comes first and
    // is no feature (4 there is a VT132).
    found.attributes = true;
    ++attributesCount;
    const std::vector<std::string_view> parameters = split(std::string_view(body).substr(1), ';');
    for (std::size_t i = 1; i < parameters.size(); ++i) {
        if (parameters[i] == "4")
            found.sixel = true;
    }
    return true;
}

void InputSorter::endString()
{
    state = State::Text;
    if (string == State::Device) {
        endDevice();
        return;
    }
    // Kitty answers ESC _ G keys ; message ESC \, its keys carrying the question's id.
    if (!startsWith(body, "G"))
        return;
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string::npos)
        return;
    // `body` begins with G, so the semicolon is at 1 or later and the length cannot wrap below
    // zero. "Gi=31;OK" gives the keys "i=31" and the message "OK".
    const std::string_view keys = std::string_view(body).substr(1, semicolon - 1);
    const std::string_view message = std::string_view(body).substr(semicolon + 1);
    bool ours = false;
    for (const std::string_view key : split(keys, ','))
        ours = ours || key == "i=" + std::string(kittyQueryId);
    if (ours && message == "OK")
        found.kitty = true;
}

void InputSorter::endDevice()
{
    // The setting asked for comes back as ESC P 1 $ r parameters m ESC \, in any of the ways
    // to write the colour: 38;2;1;2;3, 38:2:1:2:3 or 38:2:space:1:2:3.
    if (!startsWith(body, "1$r") || !body.ends_with('m'))
        return;
    // Both checks passing means at least four characters: three in front and the closing m.
    // "1$r0;38;2;1;2;3m" becomes "0;38;2;1;2;3". The string needs a name because `values` points
    // into it.
    std::string parameters = body.substr(3, body.size() - 4);
    std::replace(parameters.begin(), parameters.end(), ':', ';');
    const std::vector<std::string_view> values = split(parameters, ';');
    for (std::size_t i = 0; i + 4 < values.size(); ++i) {
        if (values[i] != "38" || values[i + 1] != "2")
            continue;
        // The form with a colour space has one value more before red. "38:2::1:2:3" has a 3 at i +
        // 5, so red is at i + 3; "38;2;1;2;3" has no such value and red is at i + 2. The loop's
        // bound keeps `red + 2` inside the list.
        const std::size_t red = values.size() >= i + 6 && values[i + 5] == "3" ? i + 3 : i + 2;
        if (values[red] == "1" && values[red + 1] == "2" && values[red + 2] == "3")
            found.anyColour = true;
    }
}

Graphics chooseGraphics(const TerminalAnswers& answers, const Surroundings& surroundings)
{
    // The first match wins, so iTerm2 is drawn to by its own way even when it has answered for
    // sixel, but not when it has answered for kitty.
    if (answers.kitty)
        return Graphics::Kitty;
    // iTerm2 tells of its pictures only in its environment.
    if (surroundings.termProgram == "iTerm.app" || surroundings.lcTerminal == "iTerm2")
        return Graphics::Iterm;
    if (answers.sixel)
        return Graphics::Sixel;
    return Graphics::Symbols;
}
