// The fixture offset of workpieces on rotary tables.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

// 1 only while the fixture offset asks for the selection of the row it wrote: the OSP-like
// dialects then take the row from the P word instead of the H word.
int16_t& fixtureOffsetSelecting();

