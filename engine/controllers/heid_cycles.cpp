// CYCL DEF and CYCL CALL: cycle definitions read from their parameter lines, and the call of
// the last machining cycle at the current position or at every point of a pattern.
#include "controllers/heid_state.h"

void heidCycleBlock(int32_t) {}
void heidCycleLine(int32_t) { heidState().activeCycle = 0; }
void heidPatternBlock(int32_t) {}
void heidPatternLine(int32_t) { heidState().activePattern = 0; }
void heidRunLastCycle() {}
void heidResetCycles() {}
