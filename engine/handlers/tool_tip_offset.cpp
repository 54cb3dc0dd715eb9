// The tip offset and radius of a tool from its solid. A milling tool's tip lies below the
// spindle nose by the holder's length and the tool's length, its radius that of its widest
// edge; a turning insert's tip lies off its shank reference point, with the insert's nose
// radius and the nose direction of the channel's turret.
#include "handlers/tool_tip_offset.h"

#include "core/axis_table.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "gui_tools.h"
#include "txl_biteshape.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_types.h"
#include "core/engine_status.h"

namespace {

constexpr long kToolRadiusOfEdge = 0;

double holderLength(const tagToolList& tool)
{
    tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    const tagHolderList* holder = magazine ? txlGetHolderList(magazine, tool.holderNo) : nullptr;
    return holder ? holder->length : 0.0;
}

long turningTipAndRadius(tagToolList& tool, txpos* tip, double* radius, int* noseDirection)
{
    const tagBiteShape* shape = toolInsertShape(&tool);
    if (!shape)
        return kEngFailed;
    if (tip)
        *tip = {-shape->shankRefX, 0.0, -shape->shankRefZ};
    if (radius)
        *radius = shape->noseRadius;
    if (noseDirection)
        *noseDirection = static_cast<int>(guiGetToolSettingCoordNose(toolChannelOfPath(ncCurrentPath()), tool.biteSub));
    return 0;
}

} // namespace

long toolTipOffsetAndRadius(tagToolList* tool, txpos* tip, double* radius, int* noseDirection)
{
    if (!tool)
        return kEngFailed;
    if (!tool->IsMillTool())
        return turningTipAndRadius(*tool, tip, radius, noseDirection);
    if (tool->kind <= kFirstMillKind)
        return kEngFailed;
    if (!tool->millShape && toolRebuildShape(tool) < 0)
        return kEngFailed;
    const tagToolShape* shape = tool->millShape;
    if (!shape || shape->toolring < 0 || shape->toolring >= shape->ringcount)
        return kEngFailed;
    if (tip)
        *tip = {0.0, 0.0, -(holderLength(*tool) + shape->ringz[shape->toolring])};
    if (radius)
        *radius = txlGetToolRadius(shape, kToolRadiusOfEdge);
    if (noseDirection)
        *noseDirection = 0;
    return 0;
}
