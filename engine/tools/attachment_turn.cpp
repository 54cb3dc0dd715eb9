// Turning the attachment on the current path's tool station by swivel and spin angles,
// refused when the station has no attachment with a pose.
#include "tools/attachment_turn.h"

#include "core/axis_table.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_attach.h"

bool toolTurnPathAttachment(const double angles[3], int32_t* kind)
{
    const long channel = toolChannelOfPath(ncCurrentPath());
    const StationState& station = toolChannelRecord(channel).station;
    tagAttachment* a = station.attachment ? station.attachment->attachment : nullptr;
    if (!a || !a->pose || !a->param) {
        if (angles)
            toolStationMatrices(channel); // the tool's posture follows the turn all the same
        return false;
    }
    if (angles) {
        const txpos rotation{angles[0], angles[1], angles[2]};
        txlRotateAttachment(a, &rotation);
        toolStationMatrices(channel);
    }
    if (kind)
        *kind = a->param->kind;
    return true;
}
