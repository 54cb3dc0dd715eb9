// Helpers shared by the turn-centre stock's sources.
#pragma once
#include "txl_tcstock.h"

// Frees the three solids, leaving null pointers.
void TcsFreeSolids(TXLtcstock* stock);
// baseRvl becomes a new copy of turnRvl: 0, -1006 or -1001.
int TcsCopyBaseFromTurn(TXLtcstock* stock);
