// The stock engines of this build and the mode bits that choose them.
#pragma once

// Registers every engine's slot installer with the stock-engine interface (done once when
// the library loads; the start-up then chooses one by the mode flags).
void sesRegisterStockEngines();
