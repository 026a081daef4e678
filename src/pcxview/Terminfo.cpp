/*
 * Each query loads the entry for TERM, reads one capability from it and frees it again before
 * returning.
 */
#include "pcxview/Terminfo.h"

#include <curses.h>
#include <string_view>
#include <term.h> // Kept to this file: its macros take common words such as `columns`.
#include <unistd.h>

std::optional<int> terminfoColours()
{
    int error = 0;
    if (::setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return std::nullopt;
    const int colours = ::tigetnum(const_cast<char*>("colors"));
    ::del_curterm(cur_term);
    // tigetnum gives a negative number for a missing capability, which becomes 0 here.
    return colours > 0 ? colours : 0;
}

bool terminalSpeaksAnsi()
{
    int error = 0;
    if (::setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return true;
    const char* address = ::tigetstr(const_cast<char*>("cup"));
    // Null means absent and -1 not a string capability, so neither may be read as text. The text
    // belongs to the entry and is compared before that is freed.
    const bool ansi = address != nullptr && address != reinterpret_cast<char*>(-1)
        && std::string_view(address).substr(0, 2) == "\x1b[";
    ::del_curterm(cur_term);
    return ansi;
}
