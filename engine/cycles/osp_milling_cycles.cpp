// The OSP rectangle milling cycles.
#include "cycles/osp_patterns.h"
#include "handlers/handler_support.h"

void ospRunMillingCycle(int32_t) { ncFeatureNotBuilt(L"OSP milling cycle"); }
