// The holes a run drilled. Every hole-making pass of a hole cycle is one process; passes
// that machine the same hole (the same direction, axes within 0.05 of each other, depth
// ranges that meet) are merged into one hole that lists its processes in the order they
// were made. Positions are kept in ten-thousandths in a frame whose Z axis is the hole's
// direction, pointing from the bottom out of the hole.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "sl_types.h"
#include "txl_holes.h"

struct HoleProcess {
    std::wstring cycleText;     // the cycle that made it, such as G81
    txpos start{0, 0, 0}, end{0, 0, 0}; // machine points of the tool tip
    int32_t toolNumber = 0;
    std::wstring toolName;
    double toolDiameter = 0.0;
    double rLevel = 0.0, zLevel = 0.0; // program levels of the cycle
    double initialLevel = 0.0;         // program level the cycle started from
    double peckDepth = 0.0;            // depth of each peck; 0 for a cycle that drills in one go
    int16_t backBoring = 0;            // 1: a back bore, cut from the far side towards the entrance
    double backBoringShift = 0.0;      // how far the back bore's tool is shifted off the axis to enter
    double feed = 0.0, spindleSpeed = 0.0;
    int64_t blockPosition = 0; // the run buffer's position of the block that made it, 0 unknown
};

// Seven direction groups: the six axis directions and one for every other direction.
enum HoleGroup : int { kHolePlusZ, kHoleMinusZ, kHolePlusX, kHoleMinusX, kHolePlusY, kHoleMinusY, kHoleFree };

struct HoleRecord {
    int32_t id = 0; // 1, 2, ... in the order the holes were found
    int group = kHolePlusZ;
    txpos direction{0, 0, 1};
    int32_t tilt = 0, azimuth = 0; // ten-thousandths of a degree; they tell free directions apart
    int64_t x = 0, y = 0, zMin = 0, zMax = 0;
    txpos firstPoint{0, 0, 0}; // start of the first process
    txpos workShift{0, 0, 0};  // machine point less work point when the hole was found
    tagSLm4x4s frame{};        // carries the direction onto +Z: x, y, zMin, zMax are in it
    int32_t checkFlags = 0;    // the hole checks' flags of all its processes
    int32_t workCoord = -1;
    double maxToolDiameter = 0.0;
    std::vector<HoleProcess> processes;
};

// The cutting library's hole list finds and checks the holes; this keeps them in the
// order they were found, with the process data the report shows.
class HoleList {
public:
    HoleList();
    // Records one pass from start to end (machine points) made by the tool (null: none
    // known) pointing as the orientation turns the tool axis, and gives its hole, or null
    // when memory ran out. flags receives the pass's check flags.
    const HoleRecord* Add(const HoleProcess& process, const txpos& workShift, int32_t workCoord,
                          const tagToolList* tool, const tagSLm4x4s& orientation, long* flags = nullptr);
    void Reset();
    const std::vector<HoleRecord>& Holes() const { return holes_; }
    // The hole's entrance on its axis: the top of its depth range, as a machine point.
    static txpos Entrance(const HoleRecord& hole);
    // The bottom of its depth range on its axis, as a machine point.
    static txpos Bottom(const HoleRecord& hole);
    // The entrance in the work coordinates the hole was found in.
    static txpos WorkEntrance(const HoleRecord& hole);

    // The hole the report looks at (an index into Holes(); one past the end clears it).
    void SetCurrent(size_t index) { current_ = index < holes_.size() ? index : kNoHole; }
    const HoleRecord* Current() const { return current_ < holes_.size() ? &holes_[current_] : nullptr; }

private:
    static constexpr size_t kNoHole = static_cast<size_t>(-1);
    struct LibraryListDeleter {
        void operator()(tagHoleList* list) const { txlFreeHoleList(list); }
    };
    std::unique_ptr<tagHoleList, LibraryListDeleter> library_;
    std::deque<tagToolList> tools_; // the processes' tools, kept while their holes are
    std::vector<HoleRecord> holes_;
    size_t current_ = kNoHole;
};

// The engine's hole list.
HoleList& holHoleList();
