// Helpers shared by the B-rep sources; not exported.
#pragma once
#include "sl_brep.h"

namespace brep {

// Frees the target's live tables and hands it the built tables, counts, capacities and
// box; the target's colour and snapshot stay.
void InstallTables(tagBreps* target, const tagBreps& built);

} // namespace brep
