// Turning subtraction: the stock's profile minus the tool's, as a boundary walk
// over the two closed outlines in the (z, x) plane. The walk follows the stock
// until the (reversed) tool crosses it heading to the right, follows the tool
// until it meets the stock again, and so on until it is back at the end of the
// stock list; every piece walked becomes an element carrying the data of the
// element it came from. Points are snapped to the stock's grid so that ends
// that should meet do. The working state lives per call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

using rvl::Cross;
using rvl::Length2;
using rvl::P2;
using rvl::SegmentCross;

// Angle from the +z axis towards +x, in [-π, π]: a step along +z gives 0, one along +x gives π/2.
// With z drawn to the right and x upwards, a falling angle is a turn to the right.
double AngleOf(P2 d)
{
    return std::atan2(d.x, d.z);
}

// Compares each axis on its own, so the region is a square of half-width g with its border
// included, not a circle.
bool Within(P2 a, P2 b, double g)
{
    return std::fabs(a.z - b.z) <= g && std::fabs(a.x - b.x) <= g;
}

struct Box {
    double zmin = 0, xmin = 0, zmax = 0, xmax = 0;
    // Boxes that only touch count as overlapping, so a point can be tested as a box of zero size.
    bool Overlaps(const Box& o) const { return zmin <= o.zmax && o.zmin <= zmax && xmin <= o.xmax && o.xmin <= xmax; }
};

Box BoxOf(P2 a, P2 b, double widen)
{
    return {std::fmin(a.z, b.z) - widen, std::fmin(a.x, b.x) - widen, std::fmax(a.z, b.z) + widen,
            std::fmax(a.x, b.x) + widen};
}

struct WorkSeg {
    // end stays the element's far end, while movableEnd is where the piece will be cut. Dir() uses
    // end, so cutting a piece short doesn't alter the direction used in turn decisions.
    P2 start, end, movableEnd;
    Box box;
    const tagRvlForms* source; // the element; alive until the result is installed
    P2 Dir() const { return end - start; }
};

// Clockwise angle from the reversed incoming direction to d, in [0, 2π).
double TurnAngle(P2 incoming, P2 d)
{
    // Arriving along +z, the way back points to -z. From there a left turn (+x) measures π/2,
    // straight on π, and a right turn (-x) 3π/2, so the larger angle lies further to the right.
    double a = AngleOf(P2{-incoming.z, -incoming.x}) - AngleOf(d);
    a = std::fmod(a, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

enum class Order { kEqual, kUndecided, kFirstRight, kSecondRight };

Order CompareTurn(P2 incoming, P2 a, P2 b, double tolerance)
{
    const double alpha = TurnAngle(incoming, a);
    const double beta = TurnAngle(incoming, b);
    // This test comes first, so a call with tolerance 1e-10 can't return kUndecided: what isn't
    // equal gets a side.
    if (std::fabs(alpha - beta) < 1e-10)
        return Order::kEqual;
    if (std::fabs(alpha - beta) < tolerance)
        return Order::kUndecided;
    return alpha > beta ? Order::kFirstRight : Order::kSecondRight;
}

struct Candidate {
    P2 at;
    // Squared distance from the start of the current segment, enough for ordering without a square
    // root.
    double key;
    long index; // element of the other profile
};

enum Side { kStock, kTool };

bool MarkedForState(const tagRvlForms& f)
{
    return f.auxPtr && *static_cast<const int32_t*>(f.auxPtr) == 0;
}

// Holds one subtraction from start to finish. Prepare turns both lists into snapped segments, Walk
// switches between StockStep and ToolStep, Emit builds the result list, and Install swaps it in at
// the end. Until then the stock's own elements stay unchanged, because the segments point to them.
class Subtraction {
public:
    Subtraction(tagRvls* stock, tagRvls* tool) : stock_(stock), tool_(tool) {}

    // Returns 1 if the walk left the stock at least once, 0 if nothing was cut or an outline is
    // missing or has fewer than three elements, and otherwise an error code.
    long Run()
    {
        g_ = stock_->subGrid;
        epsilon_ = g_ * 0.001;
        if (!stock_->forms || !tool_->forms)
            return 0;
        if (slCountRvlForm(stock_) < 3)
            return 0;
        Prepare(stock_, &segs_[kStock], &box_[kStock]);
        // Reversing the tool makes the walk follow it in the opposite sense. It replaces the
        // tool's elements with new records, so the tool can be prepared only afterwards; earlier
        // source pointers would refer to records already given back.
        if (slReverseRvl(tool_, kRvlSideIn) != kSlOk)
            return kSlErrNoMemory;
        if (slCountRvlForm(tool_) < 3)
            return 0;
        Prepare(tool_, &segs_[kTool], &box_[kTool]);
        if (StartInsideTool())
            return kRvlErrStartInside;
        const long n[2] = {static_cast<long>(segs_[kStock].size()), static_cast<long>(segs_[kTool].size())};
        // Limits how many whole tool segments may be walked: 4 stock and 5 tool elements allow
        // fewer than 20 before the walk is given up as not closed.
        budget_ = n[kStock] * n[kTool];
        current_ = segs_[kStock][0];
        record_ = *current_.source;
        side_ = kStock;
        index_ = 0;
        incoming_ = current_.Dir();
        long status = Walk();
        if (status == kSlOk && budget_ <= 0)
            status = kRvlErrNotClosed;
        if (status == kSlOk && emitStatus_ != kSlOk)
            status = emitStatus_;
        if (status != kSlOk) {
            // The test matters because slFreeRvlForm treats null as a request to free the spare
            // pool.
            if (out_)
                slFreeRvlForm(out_);
            return status;
        }
        // Runs even when nothing was cut: the stock then gets its rebuilt list, and the tool still
        // ends up without elements.
        Install();
        return cut_ ? 1 : 0;
    }

private:
    // Rounds to the nearest multiple of the grid: with a grid of 0.01, 1.237 becomes 1.24. The
    // grid must not be zero.
    double Snap(double v) const { return std::round(v / g_) * g_; }

    // Only start and end enter a segment, so an arc is walked as its chord. The overall box
    // gathers start points alone, which is enough for a closed outline, where each end is also a
    // start.
    void Prepare(const tagRvls* solid, std::vector<WorkSeg>* segs, Box* box)
    {
        segs->reserve(static_cast<size_t>(slCountRvlForm(solid)));
        bool first = true;
        for (const tagRvlForms* f = solid->forms; f; f = f->next) {
            WorkSeg s;
            s.start = {Snap(f->start.z), Snap(f->start.x)};
            s.end = {Snap(f->end.z), Snap(f->end.x)};
            s.movableEnd = s.end;
            s.box = BoxOf(s.start, s.end, 0.0001);
            s.source = f;
            segs->push_back(s);
            if (first) {
                *box = Box{s.start.z, s.start.x, s.start.z, s.start.x};
                first = false;
            }
            box->zmin = std::fmin(box->zmin, s.start.z);
            box->xmin = std::fmin(box->xmin, s.start.x);
            box->zmax = std::fmax(box->zmax, s.start.z);
            box->xmax = std::fmax(box->xmax, s.start.x);
        }
    }

    // Tests the first stock point, since the walk has to begin on a part of the stock that
    // remains. A point on a tool edge counts as inside. Otherwise a ray towards +z counts edges:
    // in a square from 0 to 10 on both axes, the point (5, 5) meets only the edge at z = 10, and
    // an odd count means inside.
    bool StartInsideTool() const
    {
        const P2 s = segs_[kStock][0].start;
        const double t = slG2GetTolerance();
        const auto& tool = segs_[kTool];
        std::vector<double> crossings;
        for (size_t j = 0; j < tool.size(); ++j) {
            const WorkSeg& e = tool[j];
            const P2 d = e.Dir();
            const double length = std::sqrt(Length2(d));
            if (length > 0 && std::fabs(Cross(d, s - e.start)) / length <= t &&
                BoxOf(e.start, e.end, t).Overlaps(Box{s.z, s.x, s.z, s.x}))
                return true;
            if (d.x == 0 || s.x < std::fmin(e.start.x, e.end.x) || s.x > std::fmax(e.start.x, e.end.x))
                continue;
            const double z = e.start.z + (s.x - e.start.x) / d.x * d.z;
            if (z < s.z)
                continue;
            const P2 at{z, s.x};
            // A vertex belongs to two edges, so a hit at an edge's start is left to the edge that
            // ends there. That edge drops it as well if the outline turns back in x, because the
            // ray then only grazes a tip.
            if (Within(at, e.start, g_))
                continue;
            if (Within(at, e.end, g_)) {
                const P2 nd = tool[(j + 1) % tool.size()].Dir();
                if ((d.x >= 0) != (nd.x >= 0))
                    continue;
            }
            crossings.push_back(z);
        }
        std::sort(crossings.begin(), crossings.end());
        size_t distinct = 0;
        for (size_t i = 0; i < crossings.size(); ++i)
            if (i == 0 || crossings[i] - crossings[i - 1] > 1e-10)
                ++distinct;
        const Box& b = box_[kTool];
        const bool inBox = s.z > b.zmin && s.z < b.zmax && s.x > b.xmin && s.x < b.xmax;
        return distinct % 2 == 1 && inBox;
    }

    const WorkSeg& Seg(Side side, long index) const
    {
        const auto& segs = segs_[side];
        // The index wraps, so i + 1 after the last element gives the first, and a stock index
        // equal to the count also reads element 0. Negative indices must not be passed.
        return segs[static_cast<size_t>(index) % segs.size()];
    }

    bool CrossesAtStart(const WorkSeg& a, const WorkSeg& b) const
    {
        P2 at;
        return SegmentCross(a.start, a.end, b.start, b.end, slG2GetTolerance(), &at) && Within(at, b.start, g_);
    }

    // Tells whether stock element i and tool element j also meet at an end: their ends coincide,
    // or the end of one, taken as the start of its successor, lies on the other. The turn
    // decisions use this for nearly parallel pairs.
    bool Touch(long i, long j) const
    {
        const WorkSeg& si = Seg(kStock, i);
        const WorkSeg& tj = Seg(kTool, j);
        return Within(si.end, tj.end, g_) || CrossesAtStart(tj, Seg(kStock, i + 1)) ||
               CrossesAtStart(si, Seg(kTool, j + 1));
    }

    // Crossings of the current segment with the other profile's elements
    // first..last, nearest first; a crossing at an element's end belongs to the
    // next element.
    std::vector<Candidate> Candidates(Side other, long first, long last, long skip)
    {
        const long n = static_cast<long>(segs_[other].size());
        std::vector<Candidate> list;
        const P2 ks = current_.start;
        const Box kBox = BoxOf(current_.start, current_.end, 0.0001);
        const double t = slG2GetTolerance();
        for (long j = first; j <= last; ++j) {
            if (j == skip)
                continue;
            const WorkSeg& e = Seg(other, j);
            // The boxes were widened by 0.0001, so horizontal and vertical segments, whose boxes
            // have no thickness, still overlap what they touch.
            if (!kBox.Overlaps(e.box))
                continue;
            P2 at;
            if (!SegmentCross(current_.start, current_.end, e.start, e.end, t, &at))
                continue;
            long owner = j;
            if (Within(at, e.end, g_)) {
                // Passing the end of a marked tool element hands its state to the piece being
                // walked. It lands in record_, so it lasts until GoOn loads the next element.
                if (other == kTool && MarkedForState(*e.source))
                    record_.state = e.source->state;
                owner = j + 1;
                if (owner == skip)
                    continue;
                // Tool indices wrap round, but a stock index may equal n. That value stands for
                // the end of the stock list, and ToolStep needs it to see that the walk is
                // complete.
                if (other == kTool)
                    owner %= n;
                else if (owner > n)
                    continue;
            }
            const double key = Length2(at - ks);
            // Neighbouring elements can report the same vertex. Of entries with an equal key the
            // first found is kept, so one crossing isn't decided twice.
            const bool same = std::any_of(list.begin(), list.end(), [key](const Candidate& c) { return c.key == key; });
            if (!same)
                list.push_back({at, key, owner});
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
        return list;
    }

    // Whether to turn, at a crossing inside the current segment, onto the element
    // heading dOther.
    bool DecideInside(P2 dOther, bool touch) const
    {
        // The difference is brought into (-π, π], where negative means the other element heads to
        // the right. With the current segment along +z, one along -x gives -π/2 and is taken; one
        // along +x gives π/2 and is not.
        double delta = AngleOf(dOther) - AngleOf(current_.Dir());
        while (delta <= -kPi)
            delta += 2 * kPi;
        while (delta > kPi)
            delta -= 2 * kPi;
        // Elements running in opposite directions give a difference near π or -π, where the sign
        // carries no meaning. They are treated as parallel, and the walk stays where it is.
        if (std::fabs(std::fabs(delta) - kPi) <= epsilon_)
            delta = 0;
        if (std::fabs(delta) < 1e-10)
            return false;
        if (std::fabs(delta) >= 0.0001)
            return delta < 0;
        // At under 0.0001 radians the two nearly coincide. If they also meet at an end there is
        // nothing to gain from switching, so only a pair without such contact turns.
        return !touch && delta < 0;
    }

    // The same at a vertex: the other profile's direction against the own
    // outgoing one.
    bool DecideAtVertex(P2 incoming, P2 dOther, P2 dOwn, bool touch) const
    {
        Order o = CompareTurn(incoming, dOther, dOwn, 0.0001);
        if (o == Order::kUndecided) {
            // The coarse comparison couldn't separate the directions. Contact at an end keeps the
            // walk on its own outline; otherwise the fine comparison decides.
            if (touch)
                return false;
            o = CompareTurn(incoming, dOther, dOwn, 1e-10);
        }
        return o == Order::kFirstRight;
    }

    // One step on the stock: turn onto the tool or emit the segment and go on.
    long StockStep(bool* done)
    {
        const long i = index_;
        const long nStock = static_cast<long>(segs_[kStock].size());
        std::vector<Candidate> list;
        if (!rvl::SubtractionBoxTestOn() || BoxOf(current_.start, current_.end, 0).Overlaps(box_[kTool]))
            list = Candidates(kTool, 0, static_cast<long>(segs_[kTool].size()) - 1, skip_[kTool]);
        for (const Candidate& c : list) {
            const WorkSeg& tool = Seg(kTool, c.index);
            if (c.index >= 0 && Within(c.at, tool.start, g_) && MarkedForState(*tool.source))
                record_.state = tool.source->state;
            bool turn = false;
            bool atEnd = false;
            bool empty = false;
            if (Within(c.at, current_.end, g_)) {
                atEnd = true;
                // At the segment's end the choice is between the tool and the next stock element,
                // so the own direction is that of the successor.
                const P2 own = Seg(kStock, i + 1).end - current_.end;
                turn = DecideAtVertex(current_.Dir(), tool.Dir(), own, Touch(i + 1, c.index));
            } else if (Within(c.at, current_.start, g_)) {
                // The crossing lies where this segment begins, so the arriving direction is that
                // of the last emitted piece. A turn here emits nothing, as the piece would have no
                // length.
                empty = true;
                turn = DecideAtVertex(incoming_, tool.Dir(), current_.Dir(), Touch(i, c.index));
            } else {
                turn = DecideInside(tool.Dir(), Touch(i, c.index));
            }
            if (!turn)
                continue;
            // The next stock element starts at this very point. Without the skip, ToolStep would
            // find it at once as a place to return.
            if (atEnd)
                skip_[kStock] = (i + 1) % nStock;
            current_.movableEnd = c.at;
            if (!empty)
                Emit();
            // ToolStep searches the stock from this element onwards, which keeps the walk moving
            // forward along the stock list.
            exitIndex_ = i;
            cut_ = true;
            GoOn(kTool, c.index, c.at);
            skip_[kTool] = -1;
            return kSlOk;
        }
        Emit();
        // The last stock element was walked without a turn, so the outline has reached the end of
        // the list.
        if (i == nStock - 1) {
            *done = true;
            return kSlOk;
        }
        GoOn(kStock, i + 1, current_.movableEnd);
        return kSlOk;
    }

    // One step on the tool: return to the stock or emit the segment and go on.
    long ToolStep(bool* done)
    {
        const long j = index_;
        const long nStock = static_cast<long>(segs_[kStock].size());
        const long nTool = static_cast<long>(segs_[kTool].size());
        std::vector<Candidate> list;
        if (!rvl::SubtractionBoxTestOn() || BoxOf(current_.start, current_.end, 0).Overlaps(box_[kStock]))
            list = Candidates(kStock, exitIndex_ < 0 ? 0 : exitIndex_, nStock, skip_[kStock]);
        for (const Candidate& c : list) {
            const WorkSeg& stock = Seg(kStock, c.index);
            bool turn = false;
            bool atEnd = Within(c.at, current_.end, g_);
            if (!atEnd && Within(c.at, stock.start, g_) && MarkedForState(*stock.source))
                record_.state = stock.source->state;
            if (atEnd) {
                const P2 own = Seg(kTool, j + 1).end - current_.end;
                turn = DecideAtVertex(current_.Dir(), stock.Dir(), own, Touch(c.index, j + 1));
            } else {
                turn = DecideInside(stock.Dir(), Touch(c.index, j));
            }
            if (!turn)
                continue;
            if (atEnd)
                skip_[kTool] = (j + 1) % nTool;
            if (c.index < exitIndex_)
                return kRvlErrWalkBack;
            if (c.index == exitIndex_) {
                // Coming back to the same stock element from the same tool element a second time
                // means the walk is going in circles.
                if (returnedFrom_ == j)
                    return kRvlErrNotClosed;
                returnedFrom_ = j;
            } else {
                returnedFrom_ = -1;
            }
            current_.movableEnd = c.at;
            Emit();
            // This index marks the end of the stock list. Stopping must come before GoOn, which
            // would wrap it to 0 and start the outline again.
            if (c.index == nStock) {
                *done = true;
                return kSlOk;
            }
            GoOn(kStock, c.index, c.at);
            skip_[kStock] = -1;
            return kSlOk;
        }
        Emit();
        // Only whole tool segments use up the budget. This ends a walk that circles the tool
        // without finding a way back to the stock.
        if (--budget_ <= 0)
            return kRvlErrNotClosed;
        GoOn(kTool, (j + 1) % nTool, current_.movableEnd);
        return kSlOk;
    }

    // Loads a fresh copy of the element and moves its start to the point reached. Reloading
    // record_ also drops any state a mark gave the previous piece.
    void GoOn(Side side, long index, P2 from)
    {
        side_ = side;
        index_ = index % static_cast<long>(segs_[side].size());
        current_ = segs_[side][static_cast<size_t>(index_)];
        record_ = *current_.source;
        current_.start = from;
        current_.movableEnd = current_.end;
    }

    long Walk()
    {
        bool done = false;
        while (!done) {
            const long status = side_ == kStock ? StockStep(&done) : ToolStep(&done);
            if (status != kSlOk)
                return status;
            // Emit returns nothing, so a failed take from the pool is picked up here after each
            // step.
            if (emitStatus_ != kSlOk)
                return emitStatus_;
        }
        return kSlOk;
    }

    void Emit()
    {
        const P2 s = current_.start;
        const P2 e = current_.movableEnd;
        incoming_ = e - s;
        // A piece ending close to the previous end only moves that end: with a grid of 0.01,
        // within 0.1 on both axes. After six such merges in a row the next piece gets its own
        // element, so a run of tiny steps isn't swallowed whole.
        if (last_ && std::fabs(e.z - last_->end.z) <= 10 * g_ && std::fabs(e.x - last_->end.x) <= 10 * g_ &&
            merged_ < 6) {
            last_->end = txpos{e.x, 0, e.z};
            ++merged_;
            return;
        }
        tagRvlForms* f = slGetRvlFormHeap();
        if (!f) {
            emitStatus_ = kSlErrNoMemory;
            return;
        }
        *f = record_;
        // record_ is a copy of a listed element and carries its next, which must not link the
        // result into the old list.
        f->next = nullptr;
        f->start = txpos{s.x, 0, s.z};
        f->end = txpos{e.x, 0, e.z};
        *link_ = f;
        link_ = &f->next;
        last_ = f;
        merged_ = 0;
    }

    // The old elements can go only now, as the segments pointed to them until the walk ended. Cut
    // ends have moved, so each normal is worked out again, facing outwards whatever side the tool
    // was reversed with.
    void Install()
    {
        slFreeRvlForm(stock_->forms);
        slFreeRvlForm(tool_->forms);
        tool_->forms = nullptr;
        for (tagRvlForms* f = out_; f; f = f->next)
            slRefineNrm(f, kRvlSideOut);
        stock_->forms = out_;
    }

    tagRvls* stock_;
    tagRvls* tool_;
    double g_ = kRvlDefaultSubGrid;
    double epsilon_ = 0;
    std::vector<WorkSeg> segs_[2];
    Box box_[2];
    WorkSeg current_{};
    tagRvlForms record_{}; // the current segment's element, with the marks' state
    Side side_ = kStock;
    long index_ = 0;
    P2 incoming_{};
    long exitIndex_ = -1;
    // For each side, the element the next search must ignore, or -1 for none.
    long skip_[2] = {-1, -1};
    long returnedFrom_ = -1;
    long budget_ = 0;
    bool cut_ = false;
    tagRvlForms* out_ = nullptr;
    // Points into this same object until the first element is added, so a member-wise copy of a
    // Subtraction would append to the original's list.
    tagRvlForms** link_ = &out_;
    tagRvlForms* last_ = nullptr;
    long merged_ = 0;
    long emitStatus_ = kSlOk;
};

} // namespace

static long SubtRvlUnguarded(tagRvls* stock, tagRvls* tool)
{
    if (!stock || !tool)
        return 0;
    Subtraction subtraction(stock, tool);
    return subtraction.Run();
}

SL_API long slSubtRvl(tagRvls* stock, tagRvls* tool)
{
    return rvl::NoThrow<long>(kSlErrNoMemory, [&] { return SubtRvlUnguarded(stock, tool); });
}
