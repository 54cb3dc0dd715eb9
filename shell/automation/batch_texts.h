// Wording of the messages the batch runner itself reports through the engine's message
// list (a line it cannot read, a command the edition does not offer).
#pragma once
#include "gui_types.h"

namespace TXBATCH {

// The batch runner's rows, in descending order of their numbers.
const trxConstLanguageTag* BatchMessageTexts(long* count);
// Adds them to the engine's message texts; called before the engine starts.
void BatchAddMessageTexts();

} // namespace TXBATCH
