// Starting values of the data-file cipher's subkeys and tables (private to txsolid).
#pragma once
#include <cstdint>

extern const uint32_t kBlowfishInitialSubkeys[18];
extern const uint32_t kBlowfishInitialTables[4][256];
