// The hole pick: the record file replayed down a picked hole, each pass of a tool along the
// hole's axis kept with its tool, feed, spindle speed and the block that began it.
#include "view/hole_pick.h"

#include <cmath>

#include "motion/mof_file.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "sl_gf3.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "stockengine/tool_frame.h"

namespace {

constexpr double kSameDirection = 1e-10;

struct HolePickRecord {
    bool set = false;
    gF3entity axis{};
    txpos direction{}, toolAxis{};
    std::vector<PickHoleHit> hits;
};

HolePickRecord& record()
{
    static HolePickRecord r;
    return r;
}

txpos unit(const txpos& from, const txpos& to)
{
    double x = to.x - from.x, y = to.y - from.y, z = to.z - from.z;
    gF3unit_vec(&x, &y, &z);
    return {x, y, z};
}

bool same(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) <= kSameDirection && std::fabs(a.y - b.y) <= kSameDirection &&
           std::fabs(a.z - b.z) <= kSameDirection;
}

// Where the path's tool points: (0, 0, -1) turned by the tool's posture.
txpos currentToolAxis()
{
    const tagSLm4x4s m = stkToolToMachine();
    return {-m.m[8], -m.m[9], -m.m[10]};
}

void recordStep(const txpos& a, const txpos& b) { holePickRecordStep(a.x, a.y, a.z, b.x, b.y, b.z); }

} // namespace

void holePickRecordStep(double x0, double y0, double z0, double x1, double y1, double z1)
{
    HolePickRecord& r = record();
    const MofHolePickReplay& replay = mofHolePickReplay();
    if (!r.set || !replay.inHole)
        return;
    if (!gF3_check_v_on_line(x0, y0, z0, r.axis) || !gF3_check_v_on_line(x1, y1, z1, r.axis))
        return;
    if (!same(unit({x0, y0, z0}, {x1, y1, z1}), r.direction) || !same(currentToolAxis(), r.toolAxis))
        return;
    // the steps of one pass (a peck cycle's feeds included) count once
    if (!r.hits.empty() && r.hits.back().block == replay.holeBlock && r.hits.back().toolNumber == replay.toolNumber)
        return;
    const PathMotion& path = motPathMotion();
    const tagToolList* tool = toolCurrentTool();
    r.hits.push_back({replay.toolNumber, path.feedRate, path.spindleSpeed, replay.holeBlock, tool ? tool->name : L""});
}

bool holePickReplay(const HoleRecord& hole, std::vector<PickHoleHit>* hits)
{
    if (hole.processes.empty())
        return false;
    const HoleProcess& first = hole.processes.front();
    HolePickRecord& r = record();
    r = HolePickRecord{};
    r.set = true;
    r.axis = gF3line_p1p2(first.start.x, first.start.y, first.start.z, first.end.x, first.end.y, first.end.z);
    r.direction = unit(first.start, first.end);
    r.toolAxis = {-hole.direction.x, -hole.direction.y, -hole.direction.z};
    MotionSinks& sinks = motSinks();
    const auto step = sinks.holePickStep;
    sinks.holePickStep = recordStep;
    const bool read = mofReplayPath(4, 0, nullptr) > 0;
    sinks.holePickStep = step;
    *hits = std::move(r.hits);
    r = HolePickRecord{};
    return read;
}
