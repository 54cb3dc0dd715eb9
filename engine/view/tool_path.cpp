// The tool-path chain, kept as a list of entries, each a run of steps that share their arc
// and look: either steps whose points are kept in order, or consecutive steps of one arc move
// made again from the arc's stepping. A step joins an arc run only when the stepping made
// that very point, so the walked chain is the one the run made, to the bit.
#include "view/tool_path.h"

#include "view/view_playback.h"
#include "drawing/paged_list.h"
#include "view/tool_circles.h"
#include "core/made_at_first_use.h"
#include "core/modal_state.h"

#include <algorithm>
#include <cstring>

namespace {


// What a step carries besides its point; few differ in a run, so entries share them.
struct StepLook {
    int16_t stepType;
    int32_t tool, workCoord;
    int8_t plane;
    uint16_t motionBits;
    double feed;
    bool operator==(const StepLook&) const = default;
};

struct PathEntry {
    int32_t arc;       // the steps' arc, -1 for none
    uint32_t look;     // index into the looks
    int32_t firstStep; // an arc run's first step number in its arc; 0: the points are kept
    uint32_t count;    // steps in the run
};

// An arc as the path keeps it: its stepping without the serial (only the newest arc's is
// ever asked for) and without what the stepping tells already, the plane (from the normal
// axis) and the centre (the stepping's centre at the start's height). An arc whose centre
// or plane differ from those is kept whole beside.
struct PackedArc {
    double centre1, centre2, startAngle, stepAngle, startRadius, growPerRadian, startNormal, risePerRadian;
    txpos end;
    int32_t stepCount;
    uint8_t axes; // first, second and normal axis in two bits each, then clockwise
    bool helical;
};

// The planes by their normal axis: XY turns about Z, ZX about Y, YZ about X.
int32_t planeOfNormal(int normal) { return 2 - normal; }

double& component(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

ArcStepping unpackStepping(const PackedArc& a)
{
    return {.first = static_cast<int8_t>(a.axes & 3),
            .second = static_cast<int8_t>((a.axes >> 2) & 3),
            .normal = static_cast<int8_t>((a.axes >> 4) & 3),
            .direction = static_cast<int8_t>((a.axes & 0x40) ? -1 : 1),
            .helical = a.helical,
            .stepCount = a.stepCount,
            .serial = 0,
            .centre1 = a.centre1,
            .centre2 = a.centre2,
            .startAngle = a.startAngle,
            .stepAngle = a.stepAngle,
            .startRadius = a.startRadius,
            .growPerRadian = a.growPerRadian,
            .startNormal = a.startNormal,
            .risePerRadian = a.risePerRadian,
            .end = a.end};
}

ToolPathArc unpackArc(const PackedArc& a)
{
    ToolPathArc arc{{0, 0, 0}, unpackStepping(a), 0};
    component(arc.centre, arc.stepping.first) = a.centre1;
    component(arc.centre, arc.stepping.second) = a.centre2;
    component(arc.centre, arc.stepping.normal) = a.startNormal;
    arc.plane = planeOfNormal(arc.stepping.normal);
    return arc;
}

PackedArc packArc(const ToolPathArc& arc)
{
    const ArcStepping& s = arc.stepping;
    return {s.centre1, s.centre2, s.startAngle, s.stepAngle, s.startRadius, s.growPerRadian, s.startNormal,
            s.risePerRadian, s.end, s.stepCount,
            static_cast<uint8_t>((s.first & 3) | (s.second & 3) << 2 | (s.normal & 3) << 4 | (s.direction < 0 ? 0x40 : 0)),
            s.helical};
}

template <class T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether the packed form gives the arc back as it came (serial aside), to the bit. It keeps
// the stepping's numbers as they are; what it does not keep is made again from the axes (in
// two bits each), the sense (one bit), the plane (from the normal axis) and the centre (the
// stepping's at the start's height), so only those can come back otherwise.
bool packsWhole(const ToolPathArc& arc)
{
    const ArcStepping& s = arc.stepping;
    const auto fitsTwoBits = [](int8_t axis) { return axis >= 0 && axis <= 3; };
    if (!fitsTwoBits(s.first) || !fitsTwoBits(s.second) || !fitsTwoBits(s.normal) ||
        (s.direction != 1 && s.direction != -1) || arc.plane != planeOfNormal(s.normal))
        return false;
    txpos centre{0, 0, 0};
    component(centre, s.first) = s.centre1;
    component(centre, s.second) = s.centre2;
    component(centre, s.normal) = s.startNormal;
    return sameBits(centre, arc.centre);
}

// Paged lists: a long run's path grows in chunks, and beyond a few megabytes in a file.
struct ToolPath {
    PagedList<PathEntry> entries;
    PagedList<txpos> points; // the kept points, entry after entry
    std::vector<StepLook> looks;
    // the measured loads by step number, only once a step carried one (-1: none)
    std::vector<float> loads;
    PagedList<PackedArc> arcs;
    std::vector<std::pair<size_t, ToolPathArc>> wholeArcs; // by index, rising
    uint32_t newestArcSerial = 0;
    size_t steps = 0;
    uint32_t lookBefore = UINT32_MAX; // the look of the entry before the last
};

// every step asks
struct ToolPathTag;
ToolPath& path() { return MadeAtFirstUse<ToolPath, ToolPathTag>::get(); }

StepLook lookOf(const ToolPathPoint& s) { return {s.stepType, s.tool, s.workCoord, s.plane, s.motionBits, s.feed}; }

// The look's index among the looks, added when it is new; lastUsed and usedBefore are the
// looks the path's last two entries use.
uint32_t lookIndex(std::vector<StepLook>& looks, const StepLook& look, uint32_t lastUsed, uint32_t usedBefore)
{
    if (lastUsed < looks.size() && looks[lastUsed] == look)
        return lastUsed;
    // lines and arcs take turns
    if (usedBefore < looks.size() && looks[usedBefore] == look)
        return usedBefore;
    // runs alternate between a few looks (rapid, feed, arc): a short look back finds them
    constexpr size_t kLookBack = 16;
    const size_t from = looks.size() > kLookBack ? looks.size() - kLookBack : 0;
    for (size_t i = looks.size(); i > from; --i)
        if (looks[i - 1] == look)
            return static_cast<uint32_t>(i - 1);
    looks.push_back(look);
    return static_cast<uint32_t>(looks.size() - 1);
}

bool samePoint(const txpos& a, const txpos& b) { return sameBits(a, b); }

// Whether the arc's stepping made the step, so that walking the path can make it again.
bool madeByArc(const ToolPath& p, const ToolPathPoint& step, int32_t arc, const ArcStepMade* made)
{
    return made && arc >= 0 && made->step > 0 && p.newestArcSerial == made->serial && samePoint(made->point, step.point);
}

// The entry the step extends: same arc and look, and for an arc run the next step number.
bool extends(const PathEntry& e, int32_t arc, uint32_t look, int32_t arcStep)
{
    if (e.arc != arc || e.look != look)
        return false;
    return arcStep > 0 ? e.firstStep > 0 && e.firstStep + static_cast<int32_t>(e.count) == arcStep : e.firstStep == 0;
}

} // namespace

size_t viewToolPathArcCount() { return path().arcs.size(); }

ToolPathArc viewToolPathArc(size_t index)
{
    const ToolPath& p = path();
    const auto whole = std::lower_bound(p.wholeArcs.begin(), p.wholeArcs.end(), index,
                                        [](const auto& kept, size_t i) { return kept.first < i; });
    if (whole != p.wholeArcs.end() && whole->first == index) {
        ToolPathArc arc = whole->second;
        arc.stepping.serial = 0;
        return arc;
    }
    return unpackArc(p.arcs[index]);
}

void viewResetToolPath()
{
    viewForgetPlayedSteps(); // a new run's first step is shown where it ends
    ToolPath& p = path();
    p.entries.clear();
    p.points.clear();
    p.looks.clear();
    p.loads.clear();
    p.arcs.clear();
    p.wholeArcs.clear();
    p.newestArcSerial = 0;
    p.steps = 0;
    p.lookBefore = UINT32_MAX;
    viewResetToolCircles();
}

void viewAddToolPathPoint(const ToolPathPoint& step, const ToolPathArc* arc, bool startsArc, const ArcStepMade* made)
{
    if (step.stepType != kMotionTypeCutting && step.stepType != kMotionTypeRapid)
        return;
    ToolPath& p = path();
    if (arc && startsArc) {
        const PackedArc packed = packArc(*arc);
        p.arcs.push_back(packed);
        if (!packsWhole(*arc))
            p.wholeArcs.emplace_back(p.arcs.size() - 1, *arc);
        p.newestArcSerial = arc->stepping.serial;
    }
    const int32_t arcIndex = arc && !p.arcs.empty() ? static_cast<int32_t>(p.arcs.size() - 1) : -1;
    const uint32_t lastLook = p.entries.empty() ? 0 : p.entries.back().look;
    const uint32_t look = lookIndex(p.looks, lookOf(step), lastLook, p.lookBefore);
    const int32_t arcStep = madeByArc(p, step, arcIndex, made) ? made->step : 0;
    if (step.load >= 0 || !p.loads.empty()) {
        p.loads.resize(p.steps + 1, -1.0f);
        p.loads[p.steps] = step.load;
    }
    ++p.steps;
    if (arcStep == 0)
        p.points.push_back(step.point);
    if (!p.entries.empty() && extends(p.entries.back(), arcIndex, look, arcStep)) {
        ++p.entries.back().count;
        return;
    }
    if (!p.entries.empty())
        p.lookBefore = p.entries.back().look;
    p.entries.push_back({arcIndex, look, arcStep, 1});
}

bool viewExtendToolPathArc(int32_t from, int32_t count)
{
    ToolPath& p = path();
    if (p.entries.empty() || p.arcs.empty())
        return false;
    PathEntry& e = p.entries.back();
    const ArcStepMade& made = motLastArcStep();
    const bool arcRun = e.firstStep > 0 && e.arc == static_cast<int32_t>(p.arcs.size() - 1) &&
                        p.newestArcSerial == made.serial && e.firstStep + static_cast<int32_t>(e.count) == from;
    if (!arcRun || count <= 0)
        return false;
    e.count += static_cast<uint32_t>(count);
    p.steps += static_cast<size_t>(count);
    return true;
}

void viewForEachToolPathBlock(const std::function<void(const ToolPathBlock&)>& visit)
{
    const ToolPath& p = path();
    ToolPathBlock block;
    block.points.reserve(std::min(p.steps, kToolPathBlockPoints));
    if (p.steps > 0)
        block.number = 0;
    size_t left = p.steps;
    PagedList<txpos>::Cursor kept(p.points);
    PagedList<PathEntry>::Cursor entries(p.entries);
    for (size_t entry = 0; entry < p.entries.size(); ++entry) {
        const PathEntry e = entries.next();
        const StepLook& l = p.looks[e.look];
        const ArcStepping stepping =
            e.firstStep > 0 ? viewToolPathArc(static_cast<size_t>(e.arc)).stepping : ArcStepping{};
        for (uint32_t i = 0; i < e.count; ++i, --left) {
            const txpos at = e.firstStep > 0 ? motArcStepPoint(stepping, e.firstStep + static_cast<int32_t>(i)) : kept.next();
            const size_t number = p.steps - left;
            const float load = number < p.loads.size() ? p.loads[number] : -1.0f;
            block.points.push_back({at, l.stepType, e.arc, l.tool, l.workCoord, l.plane, l.motionBits, l.feed, load});
            if (block.points.size() == kToolPathBlockPoints && left > 1) {
                visit(block);
                const ToolPathPoint joint = block.points.back();
                block.points.assign(1, joint);
                ++block.number;
            }
        }
    }
    visit(block);
}

std::vector<ToolPathBlock> viewPathDisplayChain()
{
    std::vector<ToolPathBlock> chain;
    viewForEachToolPathBlock([&chain](const ToolPathBlock& block) { chain.push_back(block); });
    return chain;
}
