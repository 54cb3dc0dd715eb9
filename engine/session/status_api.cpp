// The GUI's refresh of the NC status display.
#include "gui_engine.h"
#include "core/status_items.h"

void guiUpdateNcStat() { statRefresh(); }
void guiUpdateStat(int32_t) { statRefresh(); }
