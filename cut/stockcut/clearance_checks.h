// Clearance checks of one milling move: which tool parts are checked (cutting edge in a
// move that must not cut, shank, holder), the move's class, and the asynchronous collision
// jobs of those parts against the tile stock, resolved after the cut into one bit set.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "sl_types.h"

struct SLbass;
struct BassCollision;
struct tagfacets;
class tagToolList;
class tagToolShape;

// One linear move in the stock frame with the two matrices that travel with it.
struct MillMove {
    txpos from, to;
    const tagSLm4x4s* posture;   // tool frame -> stock frame
    const tagSLm4x4s* toolFrame; // stock-frame vector -> tool frame
    long direction;              // 1 plunge, -1 retract, 0 other
};

// An axis-aligned box grown point by point.
struct Box {
    txpos min{1e300, 1e300, 1e300}, max{-1e300, -1e300, -1e300};
    void Add(const txpos& p)
    {
        min = txpos{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = txpos{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    bool Meets(const txpos& lo, const txpos& hi, double grow) const
    {
        return min.x - grow <= hi.x && max.x + grow >= lo.x && min.y - grow <= hi.y && max.y + grow >= lo.y &&
               min.z - grow <= hi.z && max.z + grow >= lo.z;
    }
};
// Whether the grid of the stock (its whole tile area, every height) meets the box.
bool StockMeets(SLbass* bass, const Box& box, double grow);

// Classes of a move by its direction in the tool frame.
enum class MoveClass { DescendingRamp = 0, AscendingRamp = 1, Plunge = 2, Retract = 3, Level = 4 };
MoveClass ClassifyMillMove(const MillMove& move);
// A stock-frame vector in the tool frame (rotation only).
txpos ToToolFrame(const txpos& v, const tagSLm4x4s& toolFrame);

class ClearanceChecks {
public:
    enum Part : long { kEdge = 1, kShank = 2, kHolder = 4 };

    explicit ClearanceChecks(double tolerance) : tolerance_(tolerance) {}
    ClearanceChecks(const ClearanceChecks&) = delete;
    ClearanceChecks& operator=(const ClearanceChecks&) = delete;
    // Waits for and destroys every job still held.
    ~ClearanceChecks();

    // Works out the check set and the move class from the tool, the move and the flags.
    void Setup(const tagToolList& tool, const MillMove& move, long flags);
    bool Has(long part) const { return (checkSet_ & part) != 0; }
    long checkSet() const { return checkSet_; }
    MoveClass moveClass() const { return moveClass_; }

    // Each pushes its jobs; 0, or a negative status.
    long CheckEdge(SLbass* bass, const tagToolList& tool, const MillMove& move);
    // The shank's pieces: all, the first only, or all but the first (a solid without a
    // piece list has one piece, its shank sections).
    enum class ShankPieces { All, First, Rest };
    long CheckShank(SLbass* bass, const tagToolList& tool, const MillMove& move,
                    ShankPieces pieces = ShankPieces::All);
    // In the protrusion search the holder pushes no jobs: the tool's required protrusion is
    // raised until the holder, placed that far from the tip, clears the stock.
    long CheckHolder(SLbass* bass, tagToolList& tool, const MillMove& move);

    // Waits for every job once and returns the bit set (kTxlHit*, kTxlNear*) or a negative
    // status; later calls return the same value.
    long Resolve(SLbass* bass);

private:
    long SweepAndPush(SLbass* bass, long kind, const tagToolShape& part, double edgeLength, txpos start,
                      const MillMove& move);
    // Sweeps a copy of the piece lengthened by extension (or the piece itself).
    long SweepLengthened(SLbass* bass, long kind, const tagToolShape& piece, double extension, const MillMove& move);
    // Raises the tool's required protrusion by the escape distance of the swept part;
    // false when a query failed (the search stops there).
    bool RaiseProtrusion(SLbass* bass, tagToolList& tool, const tagToolShape& part, double extension,
                         const MillMove& move);
    long CheckSectionEdge(SLbass* bass, const tagToolList& tool, const MillMove& move);
    // Hands the volume to a collision job when its box comes within the tolerance of the
    // stock; otherwise destroys it.
    void PushVolume(SLbass* bass, long kind, tagfacets* volume, const tagSLm4x4s& placement);
    bool RimsMeetStock(SLbass* bass, const tagToolShape& shape, int first, int last, const MillMove& move,
                       txpos start, double lower = 0) const;

    double tolerance_;
    long checkSet_ = 0;
    bool protrusionSearch_ = false;
    double holderLengthAdd_ = 0; // shank pieces reach up over the holder in the search
    MoveClass moveClass_ = MoveClass::Level;
    txpos edgeStart_{};
    long status_ = 0;
    bool resolved_ = false;
    std::vector<std::pair<long, BassCollision*>> jobs_;
};
