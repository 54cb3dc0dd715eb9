// Clearance checks of a milling move. Each check sweeps a part of the tool solid along the
// move and hands the volume to a collision job of the tile stock; parts whose reach misses
// the stock's grid push nothing. In the protrusion search the holder is measured instead:
// placed at the tool's required protrusion from the tip, it is moved back along the tool
// axis until clear, and the protrusion grows by that distance.
#include "stockcut/clearance_checks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "sl_aabb.h"
#include "sl_angle.h"
#include "sl_bass.h"
#include "sl_bass_collision.h"
#include "sl_bass_subtract.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "txl_stock.h"
#include "txl_sweep.h"

namespace {

// Lengths below this count as zero when a move's components in the tool frame are classed.
constexpr double kZero = 1e-10;
// Steepness from which a slanted move counts as axial: 1000 along the axis with 1 sideways gives
// 89.94 degrees and passes, 100 with 1 gives 89.43 and stays a ramp.
constexpr double kAxialDegrees = 89.9;
// Height difference up to which PartialSolid takes two neighbouring sections for a flat step.
constexpr double kSameHeight = 1e-4;
constexpr double kRetractEdgeAdvance = 0.9; // times the tolerance
constexpr long kCheckColour = 6;

bool SectionBased(const tagToolList& tool)
{
    return tool.IsUserDefToolEx();
}

// Shapes made by txlCreateToolShape go back through DestroyToolShape; with this deleter the early
// returns below need no cleanup of their own.
struct ShapeDeleter {
    void operator()(tagToolShape* s) const { DestroyToolShape(s); }
};
using ShapePtr = std::unique_ptr<tagToolShape, ShapeDeleter>;

// Copies rim, both sets of normals, height and mark together, so that a section stays consistent.
// Both solids may be the same object, as in AddSectionAbove, provided k and j differ. The caller
// updates ringcount.
void CopySection(tagToolShape& to, int k, const tagToolShape& from, int j)
{
    std::copy_n(from.ringpos[j], kRingSlots, to.ringpos[k]);
    std::copy_n(from.upnrm[j], kRingSlots, to.upnrm[k]);
    std::copy_n(from.downnrm[j], kRingSlots, to.downnrm[k]);
    to.ringz[k] = from.ringz[j];
    to.upnrmz[k] = from.upnrmz[j];
    to.downnrmz[k] = from.downnrmz[j];
    to.ringmark[k] = from.ringmark[j];
}

// Lengthens a solid by a copy of its last section placed abs(extension) higher; the ring
// indices that named the old top name the new one.
void AddSectionAbove(tagToolShape& s, double extension)
{
    const int top = s.ringcount - 1;
    // With no extension, no sections or a full section table the solid stays as it is, so the
    // added height is not guaranteed.
    if (extension == 0 || top < 0 || s.ringcount >= kRingCapacity)
        return;
    CopySection(s, s.ringcount, s, top);
    s.ringz[s.ringcount] = s.ringz[top] + std::fabs(extension);
    // With 5 sections, top is 4 and the copy becomes section 5; a toolring of 4 moves to 5, while
    // an edgering of 2 stays. This must run before ringcount grows, as the new index is read from
    // it.
    for (int32_t* ring : {&s.edgering, &s.tipring, &s.toolring})
        if (*ring == top)
            *ring = s.ringcount;
    ++s.ringcount;
}

// The solid of sections a..b of a tool solid, closed on the axis at the height of a and
// lengthened by extension.
ShapePtr PartialSolid(const tagToolShape& s, int a, int b, double extension)
{
    ShapePtr part(txlCreateToolShape());
    if (!part)
        return part;
    part->Copy(s);
    // Section 0 shrinks to a point on the axis with its normals facing down, which closes the
    // bottom. From here on heights and sections are read from s, because those in part are being
    // overwritten.
    std::fill_n(part->ringpos[0], kRingSlots, 0.0);
    std::fill_n(part->upnrm[0], kRingSlots, 0.0);
    std::fill_n(part->downnrm[0], kRingSlots, 0.0);
    part->upnrmz[0] = part->downnrmz[0] = -1.0;
    part->ringmark[0] = kRingPlain;
    part->ringz[0] = s.ringz[a];
    // When a flat step starts at a, its inner rim is skipped: the closing section already lies at
    // that height and can run straight out to the outer rim at a + 1.
    const int first = a + 1 <= b && std::fabs(s.ringz[a + 1] - s.ringz[a]) <= kSameHeight ? a + 1 : a;
    int k = 1;
    for (int j = first; j <= b && k < kRingCapacity; ++j, ++k)
        CopySection(*part, k, s, j);
    part->ringcount = k;
    // For a = 3, b = 6 without a step, sections 3 to 6 land in 1 to 4, ringcount is 5 and all
    // three indices name section 4. AddSectionAbove then carries them along to the lengthened top.
    part->edgering = part->tipring = part->toolring = k - 1;
    AddSectionAbove(*part, extension);
    return part;
}

ShapePtr LengthenedCopy(const tagToolShape& piece, double extension)
{
    ShapePtr copy(txlCreateToolShape());
    if (!copy)
        return copy;
    copy->Copy(piece);
    AddSectionAbove(*copy, extension);
    return copy;
}

// The search's offsets: the holder is lowered by d (the tool sticks out only its required
// protrusion) and its volume moved by s along the tool axis.
struct ProtrusionOffsets {
    // With length 100 and required protrusion 80, d is 20 and s is -20. With length 80 and
    // protrusion 100, d is held at 0 while s is +20, so only s can raise the holder.
    double d, s;
};
ProtrusionOffsets OffsetsFor(const tagToolList& tool)
{
    return {std::max(tool.length - tool.requiredProtrusion, 0.0), tool.requiredProtrusion - tool.length};
}

// The volume's box through its placement; false for an empty or unmeasurable volume.
bool VolumeBox(const tagfacets* volume, const tagSLm4x4s& placement, Box& box)
{
    txpos lo, hi;
    if (slGetFacetsCount(volume) <= 0 || slGetMinMaxFacets(&lo, &hi, volume) != 0)
        return false;
    // The bits of c pick low or high for x, y and z, giving the eight corners. Boxing the placed
    // corners encloses the whole placed volume even when the placement turns it, at the price of a
    // somewhat larger box.
    for (int c = 0; c < 8; ++c)
        box.Add(slMultiM4x4(txpos{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z}, &placement));
    return true;
}

} // namespace

bool StockMeets(SLbass* bass, const Box& box, double grow)
{
    // A null stock or a failed size query answers false, so the callers then push no job.
    txpos low, high;
    return bass && slGetBassTileSizeInBody(bass, low, high) == 0 && box.Meets(low, high, grow);
}

txpos ToToolFrame(const txpos& v, const tagSLm4x4s& toolFrame)
{
    return slMultiM3x3(v, &toolFrame);
}

MoveClass ClassifyMillMove(const MillMove& move)
{
    const txpos d = slvec::Sub(move.to, move.from);
    const txpos t = ToToolFrame(d, *move.toolFrame);
    // The order of the tests matters: a move with no length at all passes the first one and comes
    // out as Plunge, so Level and Retract imply a real displacement.
    const bool levelXY = std::fabs(t.x) < kZero && std::fabs(t.y) < kZero;
    if (!levelXY && std::fabs(t.z) < kZero)
        return MoveClass::Level;
    if (levelXY && std::fabs(t.z) < kZero)
        return MoveClass::Plunge;
    const double angle = std::atan2(std::fabs(t.z), std::hypot(t.x, t.y)) * 180.0 / kPi;
    if (angle > kAxialDegrees)
        return t.z < 0 ? MoveClass::Plunge : MoveClass::Retract;
    return t.z > 0 ? MoveClass::AscendingRamp : MoveClass::DescendingRamp;
}

ClearanceChecks::~ClearanceChecks()
{
    for (auto& [kind, job] : jobs_) {
        // Jobs that Resolve has not collected are waited for first, so none is destroyed while it
        // may still be running. Resolve keeps its jobs in the list, and they are destroyed here as
        // well.
        if (!resolved_) {
            bool refit = false;
            slBassCollisionGet(job, refit);
        }
        slBassCollisionDestroy(job);
    }
}

// Must run before the Check calls, which read the check set, the edge start and the holder length
// worked out here.
void ClearanceChecks::Setup(const tagToolList& tool, const MillMove& move, long flags)
{
    const long all = kEdge | kShank | kHolder;
    const bool undercut = tool.millShape && tool.millShape->undercut == 1;
    // The first rule that matches decides, so the tool kinds listed early win over the general
    // undercut and plunge rules. A move that matches none keeps the holder alone.
    long set = kHolder;
    if (tool.kind == kToolFaceMill)
        set = all;
    else if (tool.kind == kToolChamfer && SectionBased(tool))
        set = move.direction == 0 || move.direction == 1 ? all : kHolder;
    else if (undercut && tool.kind == kToolBackBore && (flags & kTxlCutBackBoreMode))
        set = move.direction == 0 ? all : kShank | kHolder;
    else if (undercut)
        set = all;
    else if (move.direction == kTxlMovePlunge)
        set = tool.kind == kToolUserDef ? all : kEdge | kHolder;
    else if (move.direction == kTxlMoveOther)
        set = all;
    if (!(flags & kTxlCutCheckEdge))
        set &= ~kEdge;
    // The shank flag governs the holder too: with all parts chosen (7) and only the edge flag
    // given, 7 & ~6 leaves 1, the edge.
    if (!(flags & kTxlCutCheckShank))
        set &= ~(kShank | kHolder);
    checkSet_ = set;
    protrusionSearch_ = (flags & kTxlCutProtrusion) != 0;
    const tagToolShape* shape = tool.millShape;
    // Height of the solid above the top of the shank: with toolring at 60 and the last section at
    // 110 the shank pieces are lengthened by 50. Has() reads the check set, which therefore has to
    // be stored first.
    holderLengthAdd_ = Has(kShank) && protrusionSearch_ && shape && shape->ringcount > 0
                           ? shape->ringz[shape->ringcount - 1] - shape->ringz[shape->toolring]
                           : 0.0;
    moveClass_ = ClassifyMillMove(move);
    edgeStart_ = move.from;
    const bool advanced = SectionBased(tool) || tool.kind == kToolFaceMill || undercut;
    // On a retract the edge starts in contact with the surface it has just cut. Starting the sweep
    // a little along the move, 0.009 for a tolerance of 0.01, keeps that contact out of the check.
    // The length is not zero here, since a move without length is classed as Plunge.
    if (Has(kEdge) && advanced && moveClass_ == MoveClass::Retract) {
        const txpos d = slvec::Sub(move.to, move.from);
        const double step = kRetractEdgeAdvance * tolerance_ / slvec::Length(d);
        edgeStart_ = slvec::Add(move.from, slvec::Scale(d, step));
    }
}

// Whether the rim points of sections first..last, turned by the posture and placed at
// both ends of the move, come within the tolerance of the stock's grid.
bool ClearanceChecks::RimsMeetStock(SLbass* bass, const tagToolShape& shape, int first, int last,
                                   const MillMove& move, txpos start, double lower) const
{
    Box box;
    // The move is straight, so the rims at its two ends bound everything swept between them. The
    // range includes last and is cut to the existing sections; an empty range leaves the box
    // inverted and answers false.
    for (int k = std::max(first, 0); k <= last && k < shape.ringcount; ++k)
        for (int j = 0; j < kRingPoints; ++j) {
            const txpos r = slMultiM3x3(
                txpos{shape.ringpos[k][j], shape.ringpos[k][kRingPoints + j], shape.ringz[k] - lower}, move.posture);
            box.Add(slvec::Add(r, start));
            box.Add(slvec::Add(r, move.to));
        }
    return box.min.x <= box.max.x && StockMeets(bass, box, tolerance_);
}

long ClearanceChecks::CheckEdge(SLbass* bass, const tagToolList& tool, const MillMove& move)
{
    const tagToolShape* shape = tool.millShape;
    // The part is tested before the shape: a tool without a solid is refused only when its edge is
    // to be checked.
    if (!Has(kEdge))
        return 0;
    if (!shape)
        return kTxlErrRefused;
    if (SectionBased(tool) && tool.edgeShapeEx)
        return CheckSectionEdge(bass, tool, move);
    if (!RimsMeetStock(bass, *shape, 0, shape->edgering, move, edgeStart_))
        return 0;
    if (!shape->edgepieces)
        return SweepAndPush(bass, kEdge, *shape, tool.edgeLength, edgeStart_, move);
    // The results can be dropped because a failed sweep is recorded in status_ and comes out of
    // Resolve.
    for (const tagToolShape* piece = shape->edgepieces; piece; piece = piece->nextpiece)
        SweepAndPush(bass, kEdge, *piece, tool.edgeLength, edgeStart_, move);
    return 0;
}

// A section-based tool's edge is its own solid: its box over the move first, then one job
// per swept volume of the solid (already in the stock frame).
long ClearanceChecks::CheckSectionEdge(SLbass* bass, const tagToolList& tool, const MillMove& move)
{
    const tagMinMax3 edge = tool.GetEdgeMinMax();
    Box box;
    // The tool-frame box is turned as eight corners and placed at both ends of the move, so
    // building the volumes is skipped when the edge cannot reach the stock.
    for (int c = 0; c < 8; ++c) {
        const txpos corner{c & 1 ? edge.maxx : edge.minx, c & 2 ? edge.maxy : edge.miny,
                           c & 4 ? edge.maxz : edge.minz};
        const txpos r = slMultiM3x3(corner, move.posture);
        box.Add(slvec::Add(r, edgeStart_));
        box.Add(slvec::Add(r, move.to));
    }
    if (!StockMeets(bass, box, tolerance_))
        return 0;
    std::vector<tagfacets*> volumes;
    // the solid keeps the move it was last given; the volumes handed out are copies
    const_cast<tagToolList&>(tool).BuildEdgeVolumeEx(volumes, edgeStart_, move.to, *move.posture, kCheckColour);
    tagSLm4x4s placement;
    slM4x4pReset(&placement);
    // PushVolume takes over each volume, so none is freed here.
    for (tagfacets* volume : volumes)
        PushVolume(bass, kEdge, volume, placement);
    return 0;
}

long ClearanceChecks::CheckShank(SLbass* bass, const tagToolList& tool, const MillMove& move, ShankPieces pieces)
{
    const tagToolShape* shape = tool.millShape;
    if (!Has(kShank))
        return 0;
    if (!shape)
        return kTxlErrRefused;
    if (!RimsMeetStock(bass, *shape, shape->edgering, shape->toolring, move, move.from))
        return 0;
    if (shape->shankpieces) {
        // A plunge takes its own list of pieces. First and Rest split whichever list applies after
        // its head, so one call with each covers every piece once.
        const tagToolShape* list = move.direction == kTxlMovePlunge ? shape->wideshankpieces : shape->shankpieces;
        if (list && pieces == ShankPieces::Rest)
            list = list->nextpiece;
        for (const tagToolShape* piece = list; piece; piece = piece->nextpiece) {
            SweepLengthened(bass, kShank, *piece, holderLengthAdd_, move);
            if (pieces == ShankPieces::First)
                break;
        }
        return 0;
    }
    // Without a list the single solid belongs to All and First, and Rest has nothing left. A shank
    // without height is skipped too.
    if (pieces == ShankPieces::Rest || shape->ringz[shape->edgering] >= shape->ringz[shape->toolring])
        return 0;
    ShapePtr part = PartialSolid(*shape, shape->edgering, shape->toolring, holderLengthAdd_);
    if (!part)
        return kTxlErrNoMemory;
    return SweepAndPush(bass, kShank, *part, 0, move.from, move);
}

long ClearanceChecks::CheckHolder(SLbass* bass, tagToolList& tool, const MillMove& move)
{
    const tagToolShape* shape = tool.millShape;
    if (!Has(kHolder))
        return 0;
    if (!shape)
        return kTxlErrRefused;
    const int last = shape->ringcount - 1;
    // Outside the search d is 0 and the rims are tested where they stand; in the search they are
    // tested lowered by d.
    const double d = protrusionSearch_ ? OffsetsFor(tool).d : 0.0;
    if (shape->toolring >= last || !RimsMeetStock(bass, *shape, shape->toolring, last, move, move.from, d))
        return 0;
    if (shape->holderpieces) {
        for (const tagToolShape* piece = shape->holderpieces; piece; piece = piece->nextpiece) {
            // The offset is worked out anew for each piece, because the piece before it may have
            // raised the required protrusion.
            if (!protrusionSearch_)
                SweepAndPush(bass, kHolder, *piece, 0, move.from, move);
            else if (!RaiseProtrusion(bass, tool, *piece, OffsetsFor(tool).d, move))
                break;
        }
        return 0;
    }
    // The lengthening by d is done here already, so RaiseProtrusion below gets an extension of 0.
    ShapePtr part = PartialSolid(*shape, shape->toolring, last, d);
    if (!part)
        return kTxlErrNoMemory;
    if (protrusionSearch_) {
        RaiseProtrusion(bass, tool, *part, 0, move);
        return 0;
    }
    return SweepAndPush(bass, kHolder, *part, 0, move.from, move);
}

bool ClearanceChecks::RaiseProtrusion(SLbass* bass, tagToolList& tool, const tagToolShape& part, double extension,
                                      const MillMove& move)
{
    ShapePtr lengthened = LengthenedCopy(part, extension);
    if (!lengthened)
        return false;
    long direction = move.direction;
    tagSLm4x4s placement;
    tagfacets* volume = txlMakeLineMvFacets(lengthened.get(), 0, 0, move.from, move.to, move.posture, move.toolFrame,
                                            1, kCheckColour, 1, &direction, &placement);
    if (!volume)
        return false;
    const txpos axis = slMultiM3x3(txpos{0, 0, 1}, move.posture);
    const double s = OffsetsFor(tool).s;
    tagSLm4x4s shift;
    // The axis is turned into the stock frame first, as the placement ends there. For length 100
    // and protrusion 80 the part was lengthened by 20 and now moves by -20: its bottom sinks by 20
    // and its top returns to the old height.
    slM4x4pTransn(&shift, axis.x * s, axis.y * s, axis.z * s);
    placement = slM4x4Concate(placement, shift);
    Box box;
    bool ok = VolumeBox(volume, placement, box);
    // A part out of reach of the stock leaves the protrusion unchanged and still returns true, so
    // the search goes on with the next piece. The tree has to exist before the distance query.
    if (ok && StockMeets(bass, box, tolerance_) && slBuildAABBTreeModelFacets(volume) >= 0) {
        const txpos down = slMultiM3x3(txpos{0, 0, -1}, move.posture);
        txpos escape{};
        ok = slColDistBassXFacets(bass, volume, nullptr, &placement, &down, &escape) == 0;
        if (ok)
            tool.requiredProtrusion += slvec::Length(escape);
    }
    // No job takes this volume, so it is freed here whatever the query gave.
    slDestroyFacets(volume);
    return ok;
}

long ClearanceChecks::Resolve(SLbass* bass)
{
    if (resolved_)
        return status_;
    // Set before the jobs are collected, so they are collected once. All Check calls must come
    // before this one: jobs pushed later would not enter the status.
    resolved_ = true;
    bool anyRefit = false;
    for (auto& [kind, job] : jobs_) {
        bool refit = false;
        const long r = slBassCollisionGet(job, refit);
        anyRefit = anyRefit || refit;
        // A negative result replaces the bits gathered so far, and the tests for status_ >= 0 keep
        // later hits from being mixed into an error code. A failed sweep may have made the status
        // negative beforehand.
        if (r < 0) {
            status_ = r;
        } else if (status_ >= 0 && r == kBassColCut) {
            status_ |= kind == kEdge ? kTxlHitEdge : kind == kShank ? kTxlHitShank : kTxlHitHolder;
        } else if (status_ >= 0 && r == kBassColNear) {
            status_ |= kind == kHolder ? kTxlNearHolder : kTxlNearEdgeOrShank;
        }
    }
    if (anyRefit) {
        // A job may answer before the moves queued ahead of it are done; the tree is
        // refitted only once the stock is between moves.
        slBassSubtractGetResult(bass);
        const long refitStatus = slRefitAABBTreeModelBass(bass);
        if (refitStatus < 0)
            status_ = refitStatus;
    }
    return status_;
}

long ClearanceChecks::SweepLengthened(SLbass* bass, long kind, const tagToolShape& piece, double extension,
                                      const MillMove& move)
{
    // Without an extension the piece itself is swept, which saves a copy.
    if (extension == 0)
        return SweepAndPush(bass, kind, piece, 0, move.from, move);
    ShapePtr copy = LengthenedCopy(piece, extension);
    if (!copy)
        return kTxlErrNoMemory;
    return SweepAndPush(bass, kind, *copy, 0, move.from, move);
}

long ClearanceChecks::SweepAndPush(SLbass* bass, long kind, const tagToolShape& part, double edgeLength,
                                   txpos start, const MillMove& move)
{
    long direction = move.direction;
    tagSLm4x4s placement;
    tagfacets* volume = txlMakeLineMvFacets(&part, edgeLength, 0, start, move.to, move.posture, move.toolFrame, 1,
                                            kCheckColour, 1, &direction, &placement);
    // Returns 0 even on failure; the error waits in status_ until Resolve, and the caller goes on
    // with its other pieces.
    if (!volume) {
        status_ = kTxlErrNoMemory;
        return 0;
    }
    PushVolume(bass, kind, volume, placement);
    return 0;
}

void ClearanceChecks::PushVolume(SLbass* bass, long kind, tagfacets* volume, const tagSLm4x4s& placement)
{
    Box box;
    if (!VolumeBox(volume, placement, box) || !StockMeets(bass, box, tolerance_)) {
        slDestroyFacets(volume);
        return;
    }
    // The part is stored beside its job so that Resolve can turn the answer into that part's bit.
    jobs_.emplace_back(kind, slBassCollisionPush(bass, &volume, &placement, tolerance_));
}
