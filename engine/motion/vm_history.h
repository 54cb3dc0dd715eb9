// The machine model's collision history: every axis state a run checks, grouped by block,
// so that a collision can be replayed in small steps. Only the last blocks the replay count
// asks for are kept (none while the replay is off), so a long run holds a bounded history.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "motion/axis_values.h"

// One axis state: the 15 machine axes, the 16 further values and the divide count the
// collision check used for the step that reached it.
class CVmMotion {
public:
    static constexpr int kValues = kMachineAxes + kFurtherValues;
    std::array<double, kValues> values{};
    uint32_t divideCount = 1;

    virtual ~CVmMotion() = default;
    CVmMotion operator+(const CVmMotion& other) const;
    CVmMotion operator-(const CVmMotion& other) const;
    CVmMotion operator/(unsigned count) const;
    CVmMotion operator*(double factor) const;
    // True when any value differs from the other's by more than 1e-10.
    bool Differs(const CVmMotion& other) const;
};

class CVmMotionHistory {
public:
    struct Segment {
        int32_t tool = 0;
        std::vector<CVmMotion> entries;
    };

    virtual ~CVmMotionHistory() = default;
    // Appends the state when it differs from the last entry (or the history is empty); a
    // divide count below 1 takes the last entry's.
    void Add(const CVmMotion& state, long divideCount);
    void Clear();
    // Closes the open block's segment, keeps at most `keep` closed segments (the oldest
    // go first) and opens a new one for the tool.
    void CloseSegment(long keep, int32_t tool);
    // The replay positions: between consecutive entries a and b, n = max(sum |b - a| / 5 + 1,
    // b's divide count) positions a + k (b - a) / n, k = 0 .. n - 1. Their number; with
    // segmentEnds, the index of the last position after each segment is appended to it.
    long Expand(std::vector<CVmMotion>* out, std::vector<long>* segmentEnds = nullptr) const;
    size_t EntryCount() const;
    const CVmMotion* Last() const;

private:
    std::deque<Segment> closed_;
    Segment open_;
};

// The engine's collision-replay switch and replay count (at most 50 blocks).
struct VmReplaySettings {
    static constexpr long kMaxReplayCount = 50;
    int16_t replay = 0;
    long replayCount = 0;
};
VmReplaySettings& vmReplaySettings();

CVmMotionHistory& vmHistory();
// The axis value store's targets as a history state.
CVmMotion vmTargetState();
void vmHistoryAdd(long divideCount);
void vmHistoryClear();
long vmHistoryExpand(std::vector<CVmMotion>* out);
