// The GUI's refresh of the NC status display.
#include "core/status_items.h"
#include "gui_engine.h"

void guiUpdateNcStat() { statRefreshDisplay(); }
void guiUpdateStat(int32_t) { statRefreshDisplay(); }

// One NC channel: the engine runs one program at a time.
long guiGetChCount() { return 1; }
