// The resets of the handlers' state: at run start and before every block.
#pragma once

// Run start: the modal state, offsets, tool and reference state of every handler.
void engineRunReset();
// Before every block: the one-block values go back (position compensation, machine
// coordinates, head move, a one-block work offset) and the block's flags are cleared.
void ncHandlerBlockReset();
