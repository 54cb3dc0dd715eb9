// Exported tool functions of txengine: the tool report of the run and the tool-list
// interface the tool dialogs edit the channels' tool files through. Channels are 0 to 11;
// a channel outside them, or one not in use, gives the function's "nothing" result.
#pragma once
#include "gui_types.h"

// Appends the tool report of the run to the run report: eight summary lines, then per
// tool loaded during the run its times, lengths and optimised lengths. 0, or -1 when a
// line could not be written (message -3918).
GUI_API long guiToolReport();
