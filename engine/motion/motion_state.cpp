// Storage of the engine-wide motion records.
#include "motion/motion_state.h"

// Holds the engine-wide motion state and turns a step list's pending arc span into points only
// when its steps are read.
constinit CurrentMove g_currentMove;

FiveAxisMove& motFiveAxisMove()
{
    static FiveAxisMove block{};
    return block;
}

constinit std::array<PathMotion, kMaxPaths> g_allPathMotion;

RunTotals& motRunTotals()
{
    static RunTotals totals;
    return totals;
}

constinit NeverDestroyed<StepState> g_stepState;

void StepList::pushArcSpan(const ArcStepping& a, int32_t from, int32_t count, uint8_t typeByte, uint8_t colour)
{
    if (count <= 0)
        return;
    // Only one span can wait: an earlier one and its tail go into head_ first, keeping step order.
    makeSpan();
    span_ = {a, from, count, typeByte, colour};
}

void StepList::makeSpan() const
{
    if (span_.count == 0)
        return;
    for (int32_t i = 0; i < span_.count; ++i)
        head_.push_back({motArcStepPoint(span_.stepping, span_.from + i), span_.typeByte, span_.colour});
    head_.insert(head_.end(), tail_.begin(), tail_.end());
    tail_.clear();
    // With the count at zero, push_back appends to head_ again.
    span_.count = 0;
}

StepEntry& StepList::back()
{
    // Merges the tail so head_ ends with the newest step; the list must not be empty.
    makeSpan();
    return head_.back();
}

const std::vector<StepEntry>& StepList::entries() const
{
    makeSpan();
    return head_;
}
