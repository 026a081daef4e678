#pragma once

#include <string_view>

// The rival's name as the main menu's preview and the race screen print it; index 0 to 20.
std::string_view rivalTeamName(int index);
