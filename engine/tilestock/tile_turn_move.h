// The turning branch of the tile stock's cut slot (wrkTileTurnMove, declared with the slot).
#pragma once
#include <cstdint>

// Simulation switch: thread moves cut helical grooves into the tile stock (else a plain
// pass, as any other turning move).
constexpr uint32_t kSimThreadCutting = 0x1000000;
