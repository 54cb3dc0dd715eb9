// The milling cut of one linear move into the tile stock: the clearance checks around it
// and the sweep-and-subtract tasks. Each task takes its serial ticket here, on the calling
// thread and in move order, so the pool applies the volumes in that order however the
// workers finish building them: the stock comes out the same with any number of workers.
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "sl_bass_analysis.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "stockcut/clearance_checks.h"
#include "stockcut/sweep/standard_tool_sweep.h"
#include "txl_stock.h"
#include "txl_sweep.h"

namespace {

constexpr double kZero = 1e-10;

struct ResultDeleter {
    void operator()(BassSubtractResult* r) const { slBassSubtractDestroyResult(r); }
};
using ResultPtr = std::unique_ptr<BassSubtractResult, ResultDeleter>;

using ShapeCopy = std::shared_ptr<const tagToolShape>;

// The plunge override the cut hands the volume builder. Given for a move along the tool axis,
// it leaves out the tool where it stood at the start, as the clearance checks want (they look
// only at where the tool goes); but a rapid removes nothing, so the tool may start in uncut
// material. Without it the builder classes such a move itself and sweeps the whole cutting
// part, both ends included.
long* CutOverride(long& code)
{
    return code == 0 ? &code : nullptr;
}

// Everything one sweep-and-subtract task needs, carried by value.
struct SweepTask {
    long direction;
    ShapeCopy solid; // a copy the tool's later changes cannot reach
    double edgeLength;
    long flags;
    txpos from, to;
    tagSLm4x4s posture, toolFrame;
    long colour;
    SLbass* bass;
    BassTicket ticket;
    BassSubtractResult* result;

    void operator()(int32_t) const
    {
        long code = direction;
        tagSLm4x4s placement;
        tagfacets* volume = nullptr;
        long failure = 0;
        try {
            volume = txlMakeLineMvFacets(solid.get(), edgeLength, flags, from, to, &posture, &toolFrame, 1, colour, 1,
                                         CutOverride(code), &placement);
        } catch (const std::bad_alloc&) {
            failure = kSlErrNoMemory;
        } catch (...) {
            failure = kSlErrGeneral;
        }
        // Either way the ticket is closed in turn; a volume that could not be made is reported.
        if (failure < 0)
            slBassSubtractFail(bass, ticket, failure, result);
        else
            slBassSubtractPush(bass, ticket, volume, &placement, result, slvec::Sub(to, from));
    }
};

// A section-based tool's volumes are built here, on the calling thread (the solid keeps the
// move it was last given, so it serves one move at a time), and handed on in move order:
// pushed for the pool to subtract, or, in feature mode, tested against the picked points.
class SectionVolumes {
public:
    SectionVolumes(SLbass* bass, const MillMove& move, bool feature, BassSubtractResult* result)
        : bass_(bass), move_(move), feature_(feature), result_(result)
    {
    }
    SectionVolumes(const SectionVolumes&) = delete;
    SectionVolumes& operator=(const SectionVolumes&) = delete;
    ~SectionVolumes()
    {
        for (size_t k = next_; k < volumes_.size(); ++k)
            slDestroyFacets(volumes_[k]);
    }
    // False when a move of some length gave no volume.
    bool Build(tagToolList& tool, long colour)
    {
        tool.BuildEdgeVolumeEx(volumes_, move_.from, move_.to, *move_.posture, colour);
        return !volumes_.empty() || !(slvec::Length(slvec::Sub(move_.to, move_.from)) > kZero);
    }
    // Hands on the next count volumes (all that are left for a negative count).
    void Pass(long count = -1)
    {
        tagSLm4x4s placement;
        slM4x4pReset(&placement);
        for (; next_ < volumes_.size() && count != 0; ++next_, --count) {
            tagfacets* volume = volumes_[next_];
            if (!feature_) {
                slBassSubtractPush(bass_, slBassThreadPoolPushSerialTarget(), volume, &placement, result_,
                                   slvec::Sub(move_.to, move_.from));
                continue;
            }
            const long hits = slFeatureBass(bass_, volume, move_.from, move_.to, move_.posture, nullptr);
            slDestroyFacets(volume);
            if (hits < 0 || (hits > 0 && hits_ >= 0))
                hits_ = hits < 0 ? hits : hits_ + hits;
        }
    }
    long hits() const { return hits_; }

private:
    SLbass* bass_;
    const MillMove& move_;
    bool feature_;
    BassSubtractResult* result_;
    std::vector<tagfacets*> volumes_;
    size_t next_ = 0;
    long hits_ = 0;
};

// The cut of a section-based tool with its shank check, in the order the move's class
// gives, so that each check sees the stock as the part of the move before it left it.
long CutSectionsAndShank(SLbass* bass, const tagToolList& tool, ClearanceChecks& checks, const MillMove& move,
                         SectionVolumes& volumes)
{
    using Pieces = ClearanceChecks::ShankPieces;
    const auto shank = [&](Pieces pieces) { return checks.CheckShank(bass, tool, move, pieces); };
    long status = 0;
    switch (checks.moveClass()) {
    case MoveClass::DescendingRamp:
        volumes.Pass(1);
        if ((status = shank(Pieces::First)) < 0)
            return status;
        volumes.Pass(1);
        return shank(Pieces::Rest);
    case MoveClass::AscendingRamp:
    case MoveClass::Retract:
        if ((status = shank(Pieces::Rest)) < 0)
            return status;
        volumes.Pass();
        return 0;
    case MoveClass::Level:
        volumes.Pass();
        return shank(Pieces::Rest);
    case MoveClass::Plunge:
        if ((status = shank(Pieces::First)) < 0)
            return status;
        volumes.Pass();
        return shank(Pieces::Rest);
    }
    return 0;
}

// The copy of a tool piece the queued moves sweep (slot 0 the whole solid, k + 1 its edge
// piece k). A piece that is byte for byte the one copied last is shared instead of copied
// again: a copy is over 150 kB, and a tool keeps its shape over many moves. The copies are
// the calling thread's; the moves in flight hold their own references.
ShapeCopy CopyOfPiece(const tagToolShape& piece, size_t slot)
{
    thread_local std::vector<ShapeCopy> last;
    if (slot < last.size() && last[slot] &&
        std::memcmp(static_cast<const tagToolShapeRings*>(last[slot].get()),
                    static_cast<const tagToolShapeRings*>(&piece), sizeof(tagToolShapeRings)) == 0)
        return last[slot];
    if (last.size() <= slot)
        last.resize(slot + 1);
    // The copy carries the rings only, as a sweep needs; never the piece's derived data.
    last[slot] = std::make_shared<const tagToolShape>(piece);
    return last[slot];
}

// A standard tool's move is handed on at once, its volume worked out by the stock per board;
// any other tool queues one mesh task per piece (or one for the whole solid on a level move
// or without pieces).
long PushSweepTasks(SLbass* bass, const tagToolList& tool, const MillMove& move, long flags, long colour,
                    BassSubtractResult* result)
{
    const tagToolShape* solid = tool.millShape;
    tagBassSweepTool standard;
    if (slBassSubtractTakesSweeps(bass) && txl::ToolStandsUpright(*move.posture, *move.toolFrame) &&
        txl::StandardToolSweep(*solid, tool.edgeLength, colour, standard)) {
        slBassSubtractPushSweep(bass, slBassThreadPoolPushSerialTarget(), standard, move.from, move.to, result);
        return kTxlStockOk;
    }
    const txpos d = slvec::Sub(move.to, move.from);
    const bool whole = !solid->edgepieces || std::abs(ToToolFrame(d, *move.toolFrame).z) < kZero;
    size_t slot = whole ? 0 : 1;
    for (const tagToolShape* part = whole ? solid : solid->edgepieces; part; part = whole ? nullptr : part->nextpiece) {
        ShapeCopy copy;
        try {
            copy = CopyOfPiece(*part, slot++);
        } catch (const std::bad_alloc&) {
            return kTxlErrNoMemory;
        }
        const BassTicket ticket = slBassThreadPoolPushSerialTarget();
        // Queued straight on the pool: the ticket form closes the ticket even for a stock
        // that has no subtraction engine, so later moves are never held up.
        try {
            slBassThreadPoolPush(BassTask(SweepTask{move.direction, std::move(copy), tool.edgeLength, flags, move.from, move.to,
                                                    *move.posture, *move.toolFrame, colour, bass, ticket, result}));
        } catch (const std::bad_alloc&) {
            slBassSubtractFail(bass, ticket, kSlErrNoMemory, result);
            return kTxlErrNoMemory;
        }
    }
    return kTxlStockOk;
}

// The feature search of one move: the swept volumes are built here and tested against the
// picked points once the moves queued before have landed; the stock is not changed.
long SearchFeature(SLbass* bass, const tagToolList& tool, const MillMove& move, long flags, long colour)
{
    slBassThreadPoolWait();
    const tagToolShape* solid = tool.millShape;
    const txpos d = slvec::Sub(move.to, move.from);
    const bool whole = !solid->edgepieces || std::abs(ToToolFrame(d, *move.toolFrame).z) < kZero;
    long sum = 0;
    for (const tagToolShape* part = whole ? solid : solid->edgepieces; part; part = whole ? nullptr : part->nextpiece) {
        long code = move.direction;
        tagSLm4x4s placement;
        tagfacets* volume = txlMakeLineMvFacets(part, tool.edgeLength, flags, move.from,
                                                move.to, move.posture, move.toolFrame, 1, colour, 1,
                                                CutOverride(code), &placement);
        if (!volume)
            continue;
        const long status = slFeatureBass(bass, volume, move.from, move.to, move.posture, &placement);
        slDestroyFacets(volume);
        if (status < 0)
            return status;
        sum += status;
    }
    return sum;
}

bool ShankBeforeCut(MoveClass c)
{
    return c == MoveClass::Retract || c == MoveClass::AscendingRamp;
}

long LinMillStock(TXLstock* stock, tagToolList* tool, long flags, txpos from, txpos to, const tagSLm4x4s* posture,
                  const tagSLm4x4s* toolFrame, long* direction, long colour, double tolerance, long* cutResult,
                  long* checkResult)
{
    if (!tool || !tool->millShape || !posture || !toolFrame || !direction)
        return kTxlErrRefused;
    if (!stock)
        return kTxlErrArgument;
    const txpos& p = stock->settingPos;
    const MillMove move{slvec::Sub(from, p), slvec::Sub(to, p), posture, toolFrame, *direction};
    SLbass* bass = stock->bass;
    const bool feature = (flags & kTxlCutFeature) != 0;
    const bool cutting = (flags & kTxlCutRemove) == kTxlCutRemove && !feature && bass;
    ResultPtr result(cutting && cutResult ? slBassSubtractCreateResult() : nullptr);
    ClearanceChecks checks(tolerance);
    if (flags & kTxlCutAnyCheck)
        checks.Setup(*tool, move, flags);

    long status = checks.CheckEdge(bass, *tool, move);
    if (status < 0)
        return status;
    // A stock whose subtraction engine could not be made (no memory) cannot be cut: the
    // move is refused rather than left uncut without a word.
    if (cutting && !slBassSubtractReady(bass))
        return kTxlErrNoMemory;
    const bool searching = feature && bass && slNeedSearchFeatureBass(bass, colour);
    long featureHits = 0;
    if (tool->IsUserDefToolEx() && tool->edgeShapeEx) {
        if (searching)
            slBassThreadPoolWait();
        SectionVolumes volumes(bass, move, feature, result.get());
        if ((cutting || searching) && !volumes.Build(*tool, colour))
            return kTxlErrArgument;
        if (checks.Has(ClearanceChecks::kShank)) {
            if ((status = CutSectionsAndShank(bass, *tool, checks, move, volumes)) < 0)
                return status;
        } else {
            volumes.Pass();
        }
        if ((featureHits = volumes.hits()) < 0)
            return featureHits;
    } else {
        const bool shankFirst = checks.Has(ClearanceChecks::kShank) && ShankBeforeCut(checks.moveClass());
        if (shankFirst && (status = checks.CheckShank(bass, *tool, move)) < 0)
            return status;
        if (cutting && (status = PushSweepTasks(bass, *tool, move, flags, colour, result.get())) < 0)
            return status;
        if (searching && (featureHits = SearchFeature(bass, *tool, move, flags, colour)) < 0)
            return featureHits;
        if (!shankFirst && (status = checks.CheckShank(bass, *tool, move)) < 0)
            return status;
    }
    if ((status = checks.CheckHolder(bass, *tool, move)) < 0)
        return status;
    if (!feature && bass && (status = slBassSubtractGetLastError(bass)) < 0)
        return status;
    // A pool task that failed outside the subtraction's own guards ends the run as well.
    if ((status = slBassThreadPoolTakeFailure()) < 0)
        return status;
    if (cutResult)
        *cutResult = result ? slBassSubtractGetResult(*result) : featureHits;
    if (checkResult) {
        const long bits = checks.Resolve(bass);
        *checkResult = bits < 0 ? 0 : bits;
        if (bits < 0)
            return bits;
    }
    return kTxlStockOk;
}

} // namespace

TXL_API long txlLinMillStock(TXLstock* stock, tagToolList* tool, long flags, txpos from, txpos to,
                             const tagSLm4x4s* posture, const tagSLm4x4s* toolFrame, long* direction, long colour,
                             double tolerance, long* cutResult, long* checkResult)
{
    try {
        return LinMillStock(stock, tool, flags, from, to, posture, toolFrame, direction, colour, tolerance, cutResult,
                            checkResult);
    } catch (const std::bad_alloc&) {
        return kTxlErrNoMemory;
    }
}
