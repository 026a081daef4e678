/*
 * Fixed table that turns a news draw into a rival index.
 */
#include "raceday/NewsCommon.h"

const std::array<std::size_t, rivalCount> newsDrawOrder
    = { 20, hkRival, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
