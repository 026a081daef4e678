#include "platform/TerminfoSequences.h"

#include <cstring>
#include <ncursesw/curses.h>
#include <ncursesw/term.h> // Kept to this file: its macros take common words such as `columns`.

namespace {

// tputs hands the bytes of a capability, padding included, to a function without context.
std::string* expanding = nullptr;

int collectByte(int byte)
{
    expanding->push_back(static_cast<char>(byte));
    return byte;
}

std::string expanded(const char* text)
{
    if (!text || text == reinterpret_cast<const char*>(-1))
        return {};
    // Only a delay needs tputs, which would otherwise cost more than all the rest at start.
    if (!std::strstr(text, "$<"))
        return text;
    std::string bytes;
    expanding = &bytes;
    tputs(text, 1, collectByte);
    expanding = nullptr;
    return bytes;
}

const char* capability(const char* name)
{
    const char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

std::string withParameters(const char* name, int first, int second = 0)
{
    const char* text = capability(name);
    return text ? expanded(tiparm(text, first, second)) : std::string();
}

// For each n from 0 to `count`: the capability with n as its parameter, plus `shift` (0 is left
// empty where the capability moves by n).
std::vector<std::string> counted(const char* name, int count, int shift)
{
    std::vector<std::string> sequences { {} };
    for (int n = 1; n <= count; ++n)
        sequences.push_back(withParameters(name, n + shift));
    return sequences;
}

// The shorter of two sequences that do the same, where either may be missing.
std::string shorter(const std::string& one, const std::string& other)
{
    if (one.empty() || (!other.empty() && other.size() < one.size()))
        return other;
    return one;
}

} // namespace

bool terminalCanBeUsed(int fd)
{
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK)
        return false;
    const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
    const bool usable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    cur_term = nullptr;
    return usable;
}

TerminalSequences readSequences(int colours, Newline newlineOutput)
{
    TerminalSequences s;
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column)
            s.cursorAddress.push_back(withParameters("cup", row, column));
    s.column = counted("hpa", screenColumns, -1);
    s.row = counted("vpa", screenRows, -1);
    s.right = counted("cuf", screenColumns, 0);
    s.left = counted("cub", screenColumns, 0);
    s.down = counted("cud", screenRows, 0);
    s.up = counted("cuu", screenRows, 0);
    s.right1 = expanded(capability("cuf1"));
    s.left1 = expanded(capability("cub1"));
    // A newline that comes out with a carriage return too is no move down. Away from the
    // bottom and the top rows, where the painter's moves never start, an index moves as a
    // single step does.
    const auto down = [&](const char* name) {
        std::string sequence = expanded(capability(name));
        return sequence == "\n" && newlineOutput == Newline::WithReturn ? std::string() : sequence;
    };
    s.down1 = shorter(down("cud1"), down("ind"));
    s.up1 = shorter(expanded(capability("cuu1")), expanded(capability("ri")));
    // The character is printed as it is, so the repeat is used only where it follows the
    // character it repeats.
    s.repeatLast.resize(screenColumns + 1);
    if (const char* repeat = capability("rep"))
        for (int n = 2; n <= screenColumns; ++n) {
            const std::string sequence = expanded(tiparm(repeat, 'x', n));
            if (sequence.size() > 1 && sequence[0] == 'x'
                && sequence.find('x', 1) == std::string::npos)
                s.repeatLast[static_cast<std::size_t>(n)] = sequence.substr(1);
        }
    s.carriageReturn = expanded(capability("cr"));
    s.home = expanded(capability("home"));
    s.clearToEnd = expanded(capability("el"));
    s.clearToStart = expanded(capability("el1"));
    s.hideCursor = expanded(capability("civis"));
    s.showCursor = expanded(capability("cnorm"));
    // The cursor in the game's light grey, where the type can give its own colour back after.
    const char* cursorSet = capability("Cs");
    const char* cursorReset = capability("Cr");
    if (cursorSet && cursorReset) {
        s.cursorColour = expanded(tiparm(cursorSet, "#aaaaaa"));
        s.ownCursorColour = expanded(cursorReset);
    }
    s.clearScreen = expanded(capability("clear"));
    s.reset = expanded(capability("sgr0"));
    s.bold = expanded(capability("bold"));
    s.dim = expanded(capability("dim"));
    s.reverse = expanded(capability("rev"));
    // Attributes the type cannot show together with colours are left out, as curses does.
    if (const int withoutColour = tigetnum(const_cast<char*>("ncv"));
        colours > 0 && withoutColour > 0) {
        if (withoutColour & 4)
            s.reverse.clear();
        if (withoutColour & 16)
            s.dim.clear();
        if (withoutColour & 32)
            s.bold.clear();
    }
    for (int colour = 0; colour < std::min(colours, 256); ++colour) {
        s.foreground.push_back(withParameters("setaf", colour));
        s.background.push_back(withParameters("setab", colour));
    }
    s.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
    s.autoMargins = tigetflag(const_cast<char*>("am")) > 0;
    s.wrapGlitch = tigetflag(const_cast<char*>("xenl")) > 0;
    return s;
}

std::string capabilityText(const char* name)
{
    return expanded(capability(name));
}
