#include "pcxview/TerminfoColours.h"

#include <curses.h>
#include <term.h> // Kept to this file: its macros take common words such as `columns`.
#include <unistd.h>

std::optional<int> terminfoColours()
{
    int error = 0;
    if (::setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return std::nullopt;
    const int colours = ::tigetnum(const_cast<char*>("colors"));
    ::del_curterm(cur_term);
    return colours > 0 ? colours : 0;
}
