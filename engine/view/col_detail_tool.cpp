// The collision detail a user looks at: the record a collision message links to, and the
// tool of that collision put in place of the current channel's tool until it is cleared.
#include "core/engine_lock.h"
#include "core/tool_state.h"
#include "gui_view.h"
#include "motion/motion_state.h"
#include "stockengine/col_detail.h"
#include "view/col_detail_tool.h"

#include <optional>
#include <utility>
#include "core/engine_status.h"

namespace {

struct SavedToolPosture {
    int32_t tool = 0;
    txpos position{0, 0, 0};
};

std::optional<SavedToolPosture>& savedPosture()
{
    static std::optional<SavedToolPosture> saved;
    return saved;
}

} // namespace

long guiGetColDetail(long serial, tagGUIPackParams* params)
{
    CEngineLockGuard lock;
    const ColDetailRecord* r = grdFindColDetail(static_cast<int32_t>(serial));
    if (!r)
        return kEngFailed;
    if (!params)
        return 0;
    params->ints[0] = r->tool;
    params->dbls[0] = r->nearest;
    params->dbls[1] = r->depth;
    params->dbls[2] = r->feed;
    params->dbls[3] = r->spindle;
    return 0;
}

long guiSetColDetailTool(long serial)
{
    CEngineLockGuard lock;
    const ColDetailRecord* r = grdFindColDetail(static_cast<int32_t>(serial));
    if (!r)
        return kEngFailed;
    // Showing a second collision keeps the posture saved before the first.
    if (!savedPosture())
        savedPosture() = SavedToolPosture{ncToolState().currentToolNumber, motPathMotion().toolPosition};
    ncToolState().currentToolNumber = r->tool;
    motPathMotion().toolPosition = r->toolPosition;
    return 0;
}

void guiClearColDetailTool()
{
    CEngineLockGuard lock;
    viewRestoreColDetailTool();
}

void guiInitColDetailTool()
{
    CEngineLockGuard lock;
    savedPosture().reset();
}

void viewRestoreColDetailTool()
{
    if (const std::optional<SavedToolPosture> saved = std::exchange(savedPosture(), std::nullopt)) {
        ncToolState().currentToolNumber = saved->tool;
        motPathMotion().toolPosition = saved->position;
    }
}
