// Loading a recorded work file through the stock engine's load slot; a file the engine refuses
// leaves the work's stock as it was.
#include "session/work_file_load.h"

#include "core/engine_status.h"
#include "gui_files.h"
#include "plat_files.h"
#include "stockengine/stock_engine.h"

long loadWorkFileKeepingStock(int32_t work, const std::wstring& path)
{
    if (path.empty() || !platPathExists(path.c_str()))
        return kEngErrOpen;
    // The work model falls back to the work's shape when its file fails; the stock engine's
    // own load leaves its model as it was, so the file is tried there first.
    if (const StockLoadSlot load = stkSlots().load)
        if (const long result = load(work, path.c_str(), nullptr, nullptr); result < 0)
            return result;
    return guiFileOpenWrk(work, path.c_str());
}
