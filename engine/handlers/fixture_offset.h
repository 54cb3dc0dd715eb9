// The fixture offset of workpieces on rotary tables.
#pragma once
#include <cstdint>

// 1 only while the fixture offset asks for the selection of the row it wrote: the OSP-like
// dialects then take the row from the P word instead of the H word.
int16_t& ncFixtureOffsetSelecting();

// An H or P word naming no row of the work-offset table.
constexpr long kMsgFixtureRowOutOfRange = -2004;
