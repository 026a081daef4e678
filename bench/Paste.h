#pragma once

#include "GameFolder.h"

#include <cstddef>

// A paste of `bytes` of text (no Enter) at each kind of wait, with the processor and wall time
// the program takes for it, as the benchmark's paste table.
void printPastes(const GameFolder& folder, std::size_t bytes);
