// The collision detail a user looks at: the record a collision message links to, and the
// tool of that collision put in place of the current channel's tool until it is cleared.
#include "core/engine_lock.h"
#include "core/tool_state.h"
#include "gui_view.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "vml_machine.h"
#include "motion/col_detail.h"
#include "view/col_detail_tool.h"

#include <cwchar>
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
    const ColDetailRecord* r = motFindColDetail(static_cast<int32_t>(serial));
    if (!r)
        return kEngFailed;
    if (!params)
        return 0;
    params->ints[0] = r->tool;
    params->dbls[0] = r->nearest;
    params->dbls[1] = r->depth;
    params->dbls[2] = r->feed;
    params->dbls[3] = r->spindle;
    for (int k = 0; k < 2; ++k) {
        params->ints[1 + k] = r->components[k];
        params->texts[k][0] = 0;
        wchar_t name[64] = {};
        if (r->components[k] >= 0 && vmModelNumber() >= 0 && vmlGetCompName(vmModelNumber(), r->components[k], name) == 0)
            std::wcsncpy(params->texts[k], name, kGuiTextChars - 1);
    }
    return 0;
}

long guiSetColDetailTool(long serial)
{
    CEngineLockGuard lock;
    const ColDetailRecord* r = motFindColDetail(static_cast<int32_t>(serial));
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
