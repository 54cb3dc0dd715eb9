// The hole comparison: the holes the run drilled, grouped by direction, against the circle
// centres of DXF overlay layers as the overlay places them.
#include <algorithm>
#include <cmath>

#include "analysis/hole_list.h"
#include "analysis/hole_state.h"
#include "core/engine_lock.h"
#include "core/program_text.h"
#include "dxf/dxf_overlay.h"
#include "gui_hole.h"
#include "core/engine_status.h"
#include "sl_vec.h"

namespace {

constexpr double kLeastTolerance = 1e-10;
constexpr double kSameDirection = 1e-6; // unit vectors this close are one direction
constexpr int kListedDirections = 32;
constexpr int32_t kNone = -1;
constexpr long kStateMarked = 1, kStateHighlighted = 3;

// Distance of two points across the axis (the axis a unit vector).
double across(const txpos& a, const txpos& b, const txpos& axis)
{
    const txpos d = slvec::Sub(a, b);
    const double along = slvec::Dot(d, axis);
    return std::sqrt(std::max(0.0, slvec::Dot(d, d) - along * along));
}

struct Candidate {
    double distance;
    size_t hole, position; // indices into the direction's holes and the positions
};

} // namespace

long CTxHoleCompare::Exec(const std::vector<long>& layers)
{
    CEngineLockGuard lock;
    results_.clear();
    currentResult_ = -1;
    if (currentDirection_ < 0 || static_cast<size_t>(currentDirection_) >= directions_.size())
        return kEngFailed;
    const Direction& direction = directions_[currentDirection_];
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    const DxfOverlay& overlay = dxfOverlay();
    std::vector<txpos> positions;
    for (const long layer : layers) {
        const DxfLayer* l = dxfEntryLayer(layer);
        if (!l || static_cast<size_t>(layer) >= overlay.entryMatrices.size())
            continue;
        for (const DxfCircle& c : l->circles)
            positions.push_back(dxfApply(overlay.entryMatrices[layer], c.centre));
    }
    std::vector<txpos> entrances;
    for (const size_t h : direction.holes)
        entrances.push_back(h < holes.size() ? HoleList::Entrance(holes[h]) : txpos{0, 0, 0});

    std::vector<Candidate> candidates;
    for (size_t h = 0; h < entrances.size(); ++h)
        for (size_t p = 0; p < positions.size(); ++p)
            if (const double d = across(entrances[h], positions[p], direction.axis); d <= tolerance_)
                candidates.push_back({d, h, p});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<int32_t> holeMatch(entrances.size(), kNone), positionMatch(positions.size(), kNone);
    for (const Candidate& c : candidates)
        if (holeMatch[c.hole] == kNone && positionMatch[c.position] == kNone) {
            holeMatch[c.hole] = static_cast<int32_t>(c.position);
            positionMatch[c.position] = static_cast<int32_t>(c.hole);
        }

    long mismatches = 0;
    for (size_t h = 0; h < entrances.size(); ++h) {
        const txpos& at = entrances[h];
        const bool matched = holeMatch[h] != kNone;
        results_.push_back({static_cast<int32_t>(direction.holes[h]), holeMatch[h], static_cast<int16_t>(matched ? 1 : 0),
                            at.x, at.y, at.z});
        mismatches += matched ? 0 : 1;
    }
    for (size_t p = 0; p < positions.size(); ++p)
        if (positionMatch[p] == kNone) {
            results_.push_back({kNone, static_cast<int32_t>(p), 0, positions[p].x, positions[p].y, positions[p].z});
            ++mismatches;
        }
    m_nErrorCount = mismatches;
    return static_cast<long>(results_.size());
}

bool CTxHoleCompare::GetCurrentProcessParam(std::vector<long>& values)
{
    CEngineLockGuard lock;
    values.clear();
    if (currentResult_ < 0 || static_cast<size_t>(currentResult_) >= results_.size())
        return false;
    const int32_t hole = results_[currentResult_].hole;
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    if (hole < 0 || static_cast<size_t>(hole) >= holes.size())
        return false;
    for (const HoleProcess& p : holes[hole].processes)
        values.push_back(p.toolNumber);
    return true;
}

const wchar_t* guiGetHoleCompareObj(int32_t* channel)
{
    CTxHoleCompare* compare = guiGetHoleCompareInstance();
    return prgObjectAt(compare ? compare->GetCurrentProcessPosition() : 0, channel);
}

int64_t CTxHoleCompare::GetCurrentProcessPosition()
{
    CEngineLockGuard lock;
    if (currentResult_ < 0 || static_cast<size_t>(currentResult_) >= results_.size())
        return 0;
    const int32_t hole = results_[currentResult_].hole;
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    if (hole < 0 || static_cast<size_t>(hole) >= holes.size() || m_nCurrentProcess < 0 ||
        static_cast<size_t>(m_nCurrentProcess) >= holes[hole].processes.size())
        return 0;
    return holes[hole].processes[static_cast<size_t>(m_nCurrentProcess)].blockPosition;
}

long CTxHoleCompare::GetHoleDirParam(tagGUIPackParams* block)
{
    CEngineLockGuard lock;
    const long count = static_cast<long>(directions_.size());
    if (!block)
        return count;
    const long listed = std::min<long>(count, kListedDirections);
    block->leadInts[6] = block->leadInts[0] = static_cast<int32_t>(listed);
    for (long i = 0; i < listed; ++i) {
        const Direction& d = directions_[i];
        block->trailDbls[3 * i] = d.axis.x;
        block->trailDbls[3 * i + 1] = d.axis.y;
        block->trailDbls[3 * i + 2] = d.axis.z;
        block->ints[i] = static_cast<int32_t>(d.holes.size());
    }
    return count;
}

bool CTxHoleCompare::GetResult(std::vector<txHoleCompResult>& results)
{
    CEngineLockGuard lock;
    results = results_;
    return !results_.empty() && currentDirection_ >= 0;
}

void CTxHoleCompare::Init(int build)
{
    CEngineLockGuard lock;
    results_.clear();
    currentResult_ = -1;
    m_nErrorCount = -1;
    if (build != 1)
        return;
    directions_.clear();
    currentDirection_ = -1;
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    for (size_t h = 0; h < holes.size(); ++h) {
        const txpos& axis = holes[h].direction;
        auto same = std::find_if(directions_.begin(), directions_.end(), [&](const Direction& d) {
            const txpos diff = slvec::Sub(d.axis, axis);
            return slvec::Dot(diff, diff) < kSameDirection * kSameDirection;
        });
        if (same == directions_.end()) {
            directions_.push_back({axis, {}});
            same = directions_.end() - 1;
        }
        same->holes.push_back(h);
    }
}

long CTxHoleCompare::SetCurrentHoleDir(long direction, long highlighted)
{
    CEngineLockGuard lock;
    if (direction < 0 || static_cast<size_t>(direction) >= directions_.size())
        return kEngFailed;
    currentDirection_ = direction;
    std::vector<long>& states = holeDisplayStates();
    std::fill(states.begin(), states.end(), 0L);
    for (const size_t h : directions_[direction].holes)
        if (h < states.size())
            states[h] = static_cast<long>(h) == highlighted ? kStateHighlighted : kStateMarked;
    return 0;
}

void CTxHoleCompare::SetCurrentResult(long index)
{
    CEngineLockGuard lock;
    const bool known = index >= 0 && static_cast<size_t>(index) < results_.size();
    currentResult_ = known ? index : -1;
    if (currentDirection_ >= 0)
        SetCurrentHoleDir(currentDirection_, known ? results_[index].hole : -1);
}

double CTxHoleCompare::SetTolerance(double tolerance)
{
    CEngineLockGuard lock;
    if (std::isfinite(tolerance) && tolerance > kLeastTolerance)
        tolerance_ = tolerance;
    return tolerance_;
}

CTxHoleCompare* guiGetHoleCompareInstance()
{
    static CTxHoleCompare instance;
    return &instance;
}
