// Crossings of the stroke limits and the split positions of a move. A crossing value c is
// the fraction of the move from the crossing back to the end: the crossing point is
// end - c * delta, so 0 is the end itself.
#include "handlers/axis_limit_move.h"

#include <algorithm>
#include <cmath>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "handlers/handler_support.h"
#include "handlers/position_transforms.h"
#include "ncdata/block_words.h"

namespace {

// Shared tolerance for positions and for crossing fractions alike.
constexpr double kEps = 1e-10;

bool sameRecord(const AxisPositionRecord& a, const AxisPositionRecord& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > kEps)
            return false;
    return true;
}

// Axes that meet their limits at the same fraction share one entry, so the move is not split twice
// at one point.
bool listHas(const std::vector<double>& list, double value)
{
    return std::any_of(list.begin(), list.end(), [value](double v) { return std::fabs(v - value) <= kEps; });
}

// An axis for which no limits are returned keeps its value.
void clampAxis(double& v, int axis)
{
    double lower, upper;
    if (vmGetAxisLimits(axis, &lower, &upper))
        v = std::clamp(v, lower, upper);
}

// Only the first three slots are filled; the rest stay zero, so they add no delta in
// CheckMachineMove.
AxisPositionRecord machineForm(const txpos& program)
{
    const txpos m = motProgramToMachinePoint(program.x, program.y, program.z).machine;
    AxisPositionRecord r{};
    r[0] = m.x;
    r[1] = m.y;
    r[2] = m.z;
    return r;
}

} // namespace

// The axis indexes are looked up once, at construction; AddCrossing skips an index outside the
// machine's range.
CAxisLimitMove::CAxisLimitMove()
    : xAxis_(axisIndexOfReference(56)), yAxis_(axisIndexOfReference(57)), zAxis_(axisIndexOfReference(58))
{
}

long CAxisLimitMove::CheckMoveTo(const MoveWord (&linear)[3], bool incremental, int remainderFlag)
{
    const ModalState& m = ncModal();
    // The move is measured from where the program believes it is: with programPos 100 and a
    // remainder of 20, an incremental -30 aims at 90. An axis without a word keeps the shifted
    // position and so has no delta.
    txpos current = m.programPos;
    if (remainder_) {
        current.x += (*remainder_)[0];
        current.y += (*remainder_)[1];
        current.z += (*remainder_)[2];
    }
    txpos target = current;
    double* coords[3] = {&target.x, &target.y, &target.z};
    for (int i = 0; i < 3; ++i)
        if (linear[i].present)
            *coords[i] = incremental ? *coords[i] + linear[i].value : linear[i].value;
    return CheckMachineMove(machineForm(current), machineForm(target), remainderFlag);
}

long CAxisLimitMove::CheckMachineMove(const AxisPositionRecord& start, const AxisPositionRecord& end,
                                      int remainderFlag)
{
    // Saved before CheckKind, since Finish overwrites programEnd_ and still needs the old value
    // for the remainder.
    previousProgram_ = programEnd_;
    start_ = start;
    end_ = end;
    origins_.fill(0.0);
    for (size_t i = 0; i < delta_.size(); ++i)
        delta_[i] = end_[i] - start_[i];
    endsInside_ = true;
    crossings_.clear();
    AddCrossing(0, xAxis_);
    AddCrossing(1, yAxis_);
    AddCrossing(2, zAxis_);
    if (!listHas(crossings_, 0.0))
        crossings_.push_back(0.0);
    // The largest fraction lies nearest the start, so descending order gives the splits in travel
    // order, with the end last.
    std::sort(crossings_.begin(), crossings_.end(), std::greater<double>());
    splits_.clear();
    return CheckKind(remainderFlag);
}

// Adds at most one crossing per axis. From 0 to 120 with an upper limit of 100, the fraction is
// (120 - 100) / 120 = 1/6, and 120 - 120/6 = 100. An end on or beyond a limit clears endsInside_;
// if the start is beyond the same limit, there is no crossing.
void CAxisLimitMove::AddCrossing(int slot, int axis)
{
    double lower, upper;
    const double d = delta_[slot];
    if (axis < 0 || axis >= kMachineAxes || std::fabs(d) <= kEps || !vmGetAxisLimits(axis, &lower, &upper))
        return;
    const double e = end_[slot], s = e - d;
    double crossing = -1.0;
    if (e - lower < kEps) {
        endsInside_ = false;
        if (s - lower > kEps)
            crossing = (e - lower) / d;
    } else if (upper - e < kEps) {
        endsInside_ = false;
        if (upper - s > kEps)
            crossing = (e - upper) / d;
    } else if (lower - s > kEps) {
        crossing = (e - lower) / d;
    } else if (s - upper > kEps) {
        crossing = (e - upper) / d;
    }
    if (crossing >= 0.0 && !listHas(crossings_, crossing))
        crossings_.push_back(crossing);
}

AxisPositionRecord CAxisLimitMove::ProgramForm(const AxisPositionRecord& machine) const
{
    AxisPositionRecord r = machine;
    const txpos p = motMachineToProgramPoint(machine[0], machine[1], machine[2]).machine;
    r[0] = p.x;
    r[1] = p.y;
    r[2] = p.z;
    for (int i = 0; i < kMachineAxes; ++i)
        r[3 + i] -= origins_[i];
    return r;
}

// At one axis's crossing another may still be outside, hence the clamp. From (0, 0) to (120, 220)
// with both upper limits 100, fraction 0.545 gives (54.5, 100), 1/6 gives (100, 100), and 0 clamps
// to (100, 100) again and is dropped as a repeat.
void CAxisLimitMove::AddSplitPosition(double crossing)
{
    AxisPositionRecord p = end_;
    for (int i = 0; i < 3; ++i)
        p[i] = end_[i] - crossing * delta_[i];
    clampAxis(p[0], xAxis_);
    clampAxis(p[1], yAxis_);
    clampAxis(p[2], zAxis_);
    if (!splits_.empty() && sameRecord(p, splits_.back().second))
        return;
    splits_.emplace_back(ProgramForm(p), p);
}

void CAxisLimitMove::AddSplitPositions()
{
    for (double c : crossings_)
        AddSplitPosition(c);
}

// Keeps what the move could not travel: stopped at 100 on the way to 120, it leaves 20 for the
// next CheckMoveTo. Reaching the end drops the remainder; falling short with a zero remainderFlag
// leaves an earlier one unchanged.
void CAxisLimitMove::Finish(int remainderFlag)
{
    auto difference = [](const AxisPositionRecord& a, const AxisPositionRecord& b) {
        auto r = std::make_unique<AxisPositionRecord>();
        for (size_t i = 0; i < a.size(); ++i)
            (*r)[i] = a[i] - b[i];
        return r;
    };
    if (splits_.empty()) {
        programEnd_ = ProgramForm(end_);
        if (remainderFlag)
            remainder_ = difference(programEnd_, previousProgram_);
    } else if (sameRecord(end_, splits_.back().second)) {
        remainder_.reset();
    } else {
        programEnd_ = ProgramForm(end_);
        if (remainderFlag)
            remainder_ = difference(programEnd_, splits_.back().first);
    }
}

// Reads the unclamped end_, so it has to follow a check and precede Clear, which zeroes it.
void CAxisLimitMove::ReportTargetsBeyondStroke() const
{
    const int32_t run = engRunState().runKind;
    if (run != kRunContinuous && run != kRunSingleBlock)
        return; // the reset's pre-scan runs the same blocks
    const int axes[3] = {xAxis_, yAxis_, zAxis_};
    for (int slot = 0; slot < 3; ++slot)
        if (axisBeyondStroke(axes[slot], end_[slot]))
            axisReportBeyondStroke(axes[slot], end_[slot]); // the move stops inside: name the target
}

bool CAxisLimitMove::GetSplitPositions(std::vector<AxisPositionRecord>& out) const
{
    out.clear();
    for (const auto& split : splits_)
        out.push_back(split.first);
    return !out.empty();
}

// start_, previousProgram_ and endsInside_ need no reset, as each check sets them anew.
void CAxisLimitMove::Clear()
{
    origins_.fill(0.0);
    delta_ = programEnd_ = end_ = AxisPositionRecord{};
    crossings_.clear();
    splits_.clear();
    remainder_.reset();
}

void CAxisLimitVirtual::KeepCrossing()
{
    if (remainder_ && crossings_.size() >= 2)
        crossings_ = {crossings_.back()};
}

long CAxisLimitVirtual::CheckKind(int remainderFlag)
{
    AddSplitPositions();
    Finish(remainderFlag);
    return 0;
}

void CAxisLimitFirst::KeepCrossing()
{
    if (crossings_.size() < 2)
        return;
    // Without a remainder the move stops at its first crossing. With one, a move back inside goes
    // straight to its end: from 120 to 50 with limit 100 the fractions are 0.714 and 0, and 0 is
    // kept.
    const double kept = (remainder_ && crossings_.front() < 1.0) ? crossings_.back() : crossings_.front();
    crossings_ = {kept};
}

long CAxisLimitFirst::CheckKind(int remainderFlag)
{
    if (!remainder_ || endsInside_)
        KeepCrossing();
    if (crossings_.empty())
        crossings_.push_back(0.0);
    if (crossings_.front() < 1.0)
        AddSplitPosition(crossings_.front());
    Finish(remainderFlag);
    return 0;
}

// Finish is not called, so remainder_ and programEnd_ stay as they were and the splits are the
// whole result.
long CAxisLimitActual::CheckKind(int)
{
    if (crossings_.empty() || crossings_.back() >= 1e-10)
        crossings_.push_back(0.0);
    AddSplitPositions();
    return 0;
}

std::unique_ptr<CAxisLimitMove>& axisLimitChecker()
{
    static std::unique_ptr<CAxisLimitMove> checker;
    return checker;
}

// Replacing the checker also discards its remainder. Any other limitType leaves the pointer null,
// so users must test it.
void axisLimitCreateChecker(int limitType)
{
    std::unique_ptr<CAxisLimitMove>& checker = axisLimitChecker();
    checker.reset();
    switch (limitType) {
    case 1: checker = std::make_unique<CAxisLimitVirtual>(); break;
    case 2: checker = std::make_unique<CAxisLimitFirst>(); break;
    case 3: checker = std::make_unique<CAxisLimitActual>(); break;
    default: break;
    }
}
