// Charges every move to the run's totals: rapids by the machine's rapid rates (with the
// acceleration model when it is on), cutting moves by the modal feed, and each tool's cut
// length against its tool life.
#include "motion/move_accounting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "tx_math.h"

namespace {

struct ToolCut {
    double cutLength = 0.0;
    double lifeLength = 0.0;
};

std::map<int, ToolCut>& toolCuts()
{
    static std::map<int, ToolCut> tools;
    return tools;
}

bool isRapid(int motionType, int pathClass)
{
    return motionType == kMotionTypeRapid && (pathClass == kLineKindRapid || pathClass == kLineKindCycle1);
}

bool isCutting(int motionType, int pathClass)
{
    return motionType == kMotionTypeCutting && (pathClass == kLineKindCutting || pathClass == kLineKindCycle1);
}

// Travel time of distance d at speed v with acceleration time tau over distance s.
double accelTime(double d, double v, double tau, double s)
{
    if (v <= 0.0)
        return 0.0;
    if (d > s)
        return (d - s) / v + 2.0 * tau;
    return tau > 0.0 ? 2.0 * std::sqrt(std::fabs(d / (v / tau))) : d / v;
}

double rapidTime(double dx, double dy, double dz, double length)
{
    const MchRates& r = mchDef().rates;
    if (r.accSwitch == 1)
        return motRapidTimeAccel(dx, dy, dz, length);
    if (std::fabs(r.rapidXY - r.rapidZ) > 1e-10)
        return std::max(std::hypot(dx, dy) / r.rapidXY, std::fabs(dz) / r.rapidZ);
    return length / r.rapidXY;
}

// The per-minute feed of the move: per revolution times the spindle speed in that mode.
double effectiveFeed()
{
    const ModalState& m = ncModal();
    if (m.feedPerRevMode & 1)
        return m.feedPerRev * m.spindleSpeedModal;
    return m.feedModal;
}

// Under constant surface speed the move between the two X values turns at the speed that
// holds the surface speed there, which becomes the modal speed: true then.
bool takeSurfaceSpeed(bool report, double x1, double x2)
{
    const MotSurfaceSpeedSource source = motSurfaceSpeedSource();
    const double speed = source ? source(report, std::fabs(x1), std::fabs(x2)) : kSurfaceSpeedOff;
    if (speed < 0.0)
        return false;
    ncModal().spindleSpeedModal = speed;
    return true;
}

void chargeTool(double length)
{
    const int tool = ncToolState().currentToolNumber;
    if (tool <= 0 || engRunState().runKind == kRunPreScan) // the reset's pre-scan sets up no tool life
        return;
    ToolCut& t = toolCuts()[tool];
    t.cutLength += length;
    RunTotals& totals = motRunTotals();
    if (totals.toolLifeWarned || std::fabs(t.lifeLength) <= 1e-10 || t.cutLength <= t.lifeLength)
        return;
    totals.toolLifeWarned = true;
    if (!prgIsEmpty())
        ncSetErrorBlockText(prgBlockTextAt(prgCurrentBlockText(), 512).c_str());
    wchar_t detail[64];
    std::swprintf(detail, 64, L"T%d", tool);
    ncSetErrorText(detail);
    msgReport(kMsgToolLifeExceeded, 0, kLocationToolLife, 0);
}

// The plane coordinates (first, second) of a point for an arc kind.
void planeOf(MotionRecordKind kind, const txpos& p, double& first, double& second)
{
    const ArcKindAxes axes = motArcKindAxes(kind);
    const double coords[3] = {p.x, p.y, p.z};
    first = coords[axes.first];
    second = coords[axes.second];
}

double angleAbout(double d1, double d2)
{
    if (std::fabs(d1) < 1e-7)
        return d2 < 0.0 ? -kPi / 2 : kPi / 2;
    return std::atan2(d2, d1);
}

// The feed an armed radius feed rule times the cut at, disarming it; the feed as it is when
// no rule applies.
double feedByArcRule(double feed)
{
    MotArcFeedRule& rule = motArcFeedRule();
    const bool applies = rule.armed && ncModal().radiusCompMode != kRadiusCompCancelled && rule.contourRadius >= 1e-10;
    rule.armed = false;
    if (!applies)
        return feed;
    const double R = rule.contourRadius, r = rule.offsetSelected ? rule.toolRadius : 0.0;
    const double scaled = r > 0.0 ? feed * R / (R + r) : r < 0.0 ? feed * (R + 2.0 * r) / (R + r) : feed;
    return scaled > 0.0 ? std::max(scaled, feed * rule.leastPercent * 0.01) : feed;
}

// The slow-down of a cut at its corner with the move before: the corner factor (minutes, the
// definition's RAPIDRATE time) weighted by how sharply the path turns, then charged as an
// acceleration to the feed over the factor's share of the move.
double cornerCutTime(double length, double feed, const txpos& direction, const txpos& previous)
{
    const double factor = mchDef().rates.rapidDelay;
    if (factor <= 0.0 || length <= 0.0 || feed <= 0.0)
        return length / feed;
    const double c = std::clamp(direction.x * previous.x + direction.y * previous.y + direction.z * previous.z, -1.0, 1.0);
    const double k = factor * (c < -0.5 ? 1.0 : c <= 0.8 ? 0.85 : 0.0);
    if (k <= 0.0)
        return length / feed;
    if (length <= k * feed)
        return 2.0 * std::sqrt(std::fabs(length / (feed / k)));
    return (length - k * feed) / feed + 2.0 * k;
}

} // namespace

MotArcFeedRule& motArcFeedRule()
{
    static MotArcFeedRule rule;
    return rule;
}

MotSurfaceSpeedSource& motSurfaceSpeedSource()
{
    static MotSurfaceSpeedSource source = nullptr;
    return source;
}

void motAccountMove(int motionType, int pathClass, double dx, double dy, double dz, double da, double db, double dc)
{
    if (motionType < 2 || motionType > 15)
        return;
    RunTotals& t = motRunTotals();
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz + da * da + db * db + dc * dc);
    const txpos direction = length > 0.0 ? txpos{dx / length, dy / length, dz / length} : txpos{0, 0, 0};
    RunState& run = engRunState();
    if (run.runKind == kRunContinuous || run.runKind == kRunSingleBlock || run.runKind == kRunPreScan)
        run.progressCount += length; // the pre-scan's count is the run's progress total
    if (isRapid(motionType, pathClass)) {
        t.rapidLength += length;
        t.rapidTime += rapidTime(dx, dy, dz, length);
    } else if (isCutting(motionType, pathClass) && !ncToolState().toolWithoutRecord) {
        t.cutLength += length;
        t.cutLength2 += length;
        chargeTool(length);
        const CurrentMove& move = motionExecState();
        if (takeSurfaceSpeed(true, move.start.x, move.end.x)) {
            const double feed = effectiveFeed();
            if (feed > 0.0)
                t.cutTime += length / feed;
        } else {
            const double feed = feedByArcRule(effectiveFeed());
            if (feed > 0.0)
                t.cutTime += cornerCutTime(length, feed, direction, t.previousDirection);
        }
    }
    if (length > 0.0)
        t.previousDirection = direction;
}

double motRapidTimeAccel(double dx, double dy, double dz, double length)
{
    const MchRates& r = mchDef().rates;
    double result = 0.0;
    if (std::fabs(dx) > 1e-10 || std::fabs(dy) > 1e-10)
        result = std::max(0.0, accelTime(length, r.rapidXY, r.accTimeXY, r.accDistXY));
    if (std::fabs(dz) > 1e-10)
        result = std::max(result, accelTime(length, r.rapidZ, r.accTimeZ, r.accDistZ));
    return result;
}

double motMoveLength(const txpos& start, const txpos& end)
{
    if (effectiveFeed() < 1e-10)
        return kMotNoLength;
    const CurrentMove& m = motionExecState();
    if (!motIsArcKind(m.kind))
        return std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                         (end.z - start.z) * (end.z - start.z));
    double s1, s2, e1, e2, c1, c2;
    planeOf(m.kind, start, s1, s2);
    planeOf(m.kind, end, e1, e2);
    planeOf(m.kind, m.centre, c1, c2);
    const double a0 = angleAbout(s1 - c1, s2 - c2);
    double a1 = angleAbout(e1 - c1, e2 - c2);
    if (a1 < a0)
        a1 += 2.0 * kPi;
    double sweep = a1 - a0;
    if (sweep < 1e-10)
        sweep = 2.0 * kPi;
    else if (motIsClockwiseArc(m.kind))
        sweep = 2.0 * kPi - sweep;
    return std::fabs(sweep * m.radius);
}

double motMoveCutTime(const txpos& start, const txpos& end, double* length)
{
    const double l = motMoveLength(start, end);
    if (length)
        *length = l;
    takeSurfaceSpeed(false, start.x, end.x);
    const double feed = effectiveFeed();
    return feed > 0.0 ? l / feed : 0.0;
}

double motCuttingFeed() { return effectiveFeed(); }

double motToolCutLength(int toolNumber)
{
    const auto it = toolCuts().find(toolNumber);
    return it == toolCuts().end() ? 0.0 : it->second.cutLength;
}

void motSetToolLifeLength(int toolNumber, double length) { toolCuts()[toolNumber].lifeLength = length; }

void motClearToolCutLengths()
{
    for (auto& [number, tool] : toolCuts())
        tool.cutLength = 0.0;
}

MotAccounting motSaveAccounting()
{
    MotAccounting saved{motRunTotals(), {}};
    for (const auto& [number, tool] : toolCuts())
        saved.toolCutLengths[number] = tool.cutLength;
    return saved;
}

void motRestoreAccounting(const MotAccounting& saved)
{
    motRunTotals() = saved.totals;
    for (auto& [number, tool] : toolCuts()) {
        const auto it = saved.toolCutLengths.find(number);
        tool.cutLength = it == saved.toolCutLengths.end() ? 0.0 : it->second;
    }
}
