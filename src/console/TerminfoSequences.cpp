#include "console/TerminfoSequences.h"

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

TerminalSequences readSequences(int colours)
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
    // A newline may come out as a carriage return too, so it is no move down.
    s.down1 = expanded(capability("cud1"));
    if (s.down1 == "\n")
        s.down1.clear();
    s.up1 = expanded(capability("cuu1"));
    s.carriageReturn = expanded(capability("cr"));
    s.home = expanded(capability("home"));
    s.clearToEnd = expanded(capability("el"));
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
