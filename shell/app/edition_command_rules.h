// Commands that only some editions offer, whatever their handlers say.
#pragma once
#include "win_types.h"

// Whether the edition offers command id: true for a command without an edition rule, and for
// an edition word without an edition bit.
bool TxEditionOffersCommand(UINT id, DWORD edition);
// Whether command id has an edition rule.
bool TxHasEditionRule(UINT id);
