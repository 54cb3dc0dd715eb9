// The collision tool shown in place of the current one (guiSetColDetailTool).
#pragma once

// Puts the saved tool and tool position back when a collision's tool is shown; a run
// reset calls it before the run's state is set up again. The caller holds the engine lock.
void viewRestoreColDetailTool();
