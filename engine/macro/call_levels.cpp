// Call-level state and its reset.
#include "macro/call_levels.h"

#include <memory>

#include "macro/program_flow.h"

namespace {
// Holds one call-level state for the whole program, allocated on first access, which may be the
// reset itself; later calls reuse the same object.
std::unique_ptr<CallLevels> g_levels;
} // namespace

CallLevels& ncCallLevels()
{
    if (!g_levels)
        g_levels = std::make_unique<CallLevels>();
    return *g_levels;
}

void ncResetCallLevels()
{
    CallLevels& c = ncCallLevels();
    for (CallPath& path : c.paths) {
        path.depth = 0;
        path.levelCount = 0;
        // Clears the levels above the current depth too, so none keeps old locals.
        for (CallLevel& level : path.levels) {
            level.flags = 0;
            level.stepId = 0;
            level.locals.fill(LocalVariable{});
        }
    }
    c.nesting = 0;
    ncResetProgramFlow();
    for (CallRecord& r : c.records) {
        r = CallRecord{};
        r.active = 1;
    }
}
