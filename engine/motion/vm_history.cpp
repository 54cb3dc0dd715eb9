// The machine model's collision history: the checked axis states of the last blocks, kept
// so that a collision can be replayed in small steps while the memory stays bounded.
#include "motion/vm_history.h"

#include <algorithm>
#include <cmath>
#include "core/engine_status.h"

namespace {

// Compared per value, not summed, so a state counts as new once a single axis moves by more than
// this.
constexpr double kSameState = 1e-10;
// Replay positions lie at most this far apart, summed over all values.
constexpr double kReplayPitch = 5.0;

// The result is a copy of a, so a sum or difference carries a's divide count and b's is dropped.
template <class Op>
CVmMotion combine(const CVmMotion& a, const CVmMotion& b, Op op)
{
    CVmMotion out = a;
    for (int i = 0; i < CVmMotion::kValues; ++i)
        out.values[static_cast<size_t>(i)] = op(a.values[static_cast<size_t>(i)], b.values[static_cast<size_t>(i)]);
    return out;
}

} // namespace

CVmMotion CVmMotion::operator+(const CVmMotion& other) const
{
    return combine(*this, other, [](double x, double y) { return x + y; });
}

CVmMotion CVmMotion::operator-(const CVmMotion& other) const
{
    return combine(*this, other, [](double x, double y) { return x - y; });
}

// A zero count gives all-zero values instead of infinities.
CVmMotion CVmMotion::operator/(unsigned count) const
{
    return *this * (count == 0 ? 0.0 : 1.0 / static_cast<double>(count));
}

CVmMotion CVmMotion::operator*(double factor) const
{
    CVmMotion out = *this;
    for (double& v : out.values)
        v *= factor;
    return out;
}

bool CVmMotion::Differs(const CVmMotion& other) const
{
    for (int i = 0; i < kValues; ++i)
        if (std::fabs(values[static_cast<size_t>(i)] - other.values[static_cast<size_t>(i)]) > kSameState)
            return true;
    return false;
}

// Looks in the open segment first, then back through the closed ones. The pointer goes into the
// stored entries, so it holds only until the history changes.
const CVmMotion* CVmMotionHistory::Last() const
{
    if (!open_.entries.empty())
        return &open_.entries.back();
    for (auto s = closed_.rbegin(); s != closed_.rend(); ++s)
        if (!s->entries.empty())
            return &s->entries.back();
    return nullptr;
}

// A repeated state is dropped along with its divide count. Otherwise a count of 0 after an entry
// with 4 stores 4, and in an empty history 1.
void CVmMotionHistory::Add(const CVmMotion& state, long divideCount)
{
    const CVmMotion* last = Last();
    if (last && !last->Differs(state))
        return;
    CVmMotion entry = state;
    entry.divideCount = divideCount >= 1 ? static_cast<uint32_t>(divideCount) : last ? last->divideCount : 1;
    open_.entries.push_back(entry);
}

void CVmMotionHistory::Clear()
{
    closed_.clear();
    open_ = Segment{};
}

void CVmMotionHistory::CloseSegment(long keep, int32_t tool)
{
    // The new segment starts where the closed one ended, so that a replay of the kept
    // blocks moves from one block into the next.
    const CVmMotion* last = Last();
    // Copied by value, because the move and the trimming below can take away the entry that last
    // points to.
    const CVmMotion carried = last ? *last : CVmMotion{};
    const bool hadEntry = last != nullptr;
    // A block that added no state leaves no closed segment, so it does not use up one of the kept
    // places.
    if (!open_.entries.empty())
        closed_.push_back(std::move(open_));
    while (static_cast<long>(closed_.size()) > std::max(keep, 0L))
        closed_.pop_front();
    open_ = Segment{};
    open_.tool = tool;
    // With nothing kept, the last state would be lost and Add would have nothing to compare with.
    // With closed segments kept, Last and Expand still reach it there.
    if (hadEntry && keep <= 0)
        open_.entries.push_back(carried);
}

size_t CVmMotionHistory::EntryCount() const
{
    size_t n = open_.entries.size();
    for (const Segment& s : closed_)
        n += s.entries.size();
    return n;
}

// For one axis going from 0 to 12 with divide count 1, the sum is 12, pieces is 2.4 and n is 3,
// giving 0, 4 and 8. The end state appears only as the start of the next step, so a single entry
// yields no positions.
long CVmMotionHistory::Expand(std::vector<CVmMotion>* out, std::vector<long>* segmentEnds) const
{
    if (!out)
        return kEngFailed;
    out->clear();
    const CVmMotion* previous = nullptr;
    const auto step = [&](const CVmMotion& b) {
        if (previous) {
            const CVmMotion d = b - *previous;
            double sum = 0.0;
            for (double v : d.values)
                sum += std::fabs(v);
            const double pieces = sum / kReplayPitch;
            // a lying or huge history must not ask for billions of positions
            const unsigned byLength = pieces < 1e6 ? static_cast<unsigned>(pieces) + 1 : 1000001u;
            const unsigned n = std::max(byLength, std::max(b.divideCount, 1u));
            for (unsigned k = 0; k < n; ++k)
                out->push_back(*previous + d * (static_cast<double>(k) / static_cast<double>(n)));
        }
        // Kept across segments, so the first entry of a block is joined to the last entry of the
        // block before.
        previous = &b;
    };
    const auto segment = [&](const Segment& s) {
        for (const CVmMotion& e : s.entries)
            step(e);
        // A first segment with a single entry has produced no position yet and gets no end index.
        if (segmentEnds && !s.entries.empty() && !out->empty())
            segmentEnds->push_back(static_cast<long>(out->size()) - 1);
    };
    for (const Segment& s : closed_)
        segment(s);
    segment(open_);
    return static_cast<long>(out->size());
}

VmReplaySettings& vmReplaySettings()
{
    static VmReplaySettings settings;
    return settings;
}

CVmMotionHistory& vmHistory()
{
    static CVmMotionHistory history;
    return history;
}

// Machine axes come first, further values after them, the same layout vmResetForRun uses for the
// start state.
CVmMotion vmTargetState()
{
    const AxisValueStore& s = axisValues();
    CVmMotion state;
    std::copy(s.target.begin(), s.target.end(), state.values.begin());
    std::copy(s.furtherTarget.begin(), s.furtherTarget.end(), state.values.begin() + kMachineAxes);
    return state;
}

// Records the targets, not the current values, since the targets are what the collision check was
// given.
void vmHistoryAdd(long divideCount) { vmHistory().Add(vmTargetState(), divideCount); }

void vmHistoryClear() { vmHistory().Clear(); }

long vmHistoryExpand(std::vector<CVmMotion>* out) { return vmHistory().Expand(out); }
