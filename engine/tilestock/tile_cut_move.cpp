// The tile stock's cut slot and its milling branch. A milling move is handed to the cutting
// library with the flags the settings ask for; the library queues the subtraction on the
// worker pool, so an ordinary move returns at once. Only a warning that depends on whether
// material was removed asks for the cut result, which waits for that move's subtraction.
#include "tilestock/tile_cut_move.h"

#include "analysis/cutting_conditions.h"
#include "analysis/load_analysis.h"

#include <algorithm>
#include <cmath>

#include "core/axis_table.h"
#include "core/cut_colors.h"
#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "tools/tool_contact_report.h"
#include "gui_tools.h"
#include "kinematics/kin_work_frame.h"
#include "motion/motion_state.h"
#include "sl_bass.h"
#include "sl_geom_status.h"
#include "sl_rvl.h"
#include "txl_magazine.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_turning.h"
#include "sl_bass_analysis.h"
#include "sl_matrix.h"
#include "stockengine/stock_engine.h"
#include "stockengine/tool_frame.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "drawing/cut_colours.h"
#include "txl_attach.h"
#include "tilestock/tile_feature_pick.h"
#include "tilestock/tile_mill_turn.h"
#include "tilestock/tile_cut_volume.h"
#include "tools/cut_warnings.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "tx_allocation_watch.h"
#include "tx_math.h"

namespace {

constexpr int16_t kMotionRapid = 5;
constexpr double kCheckTolerance = 0.01;
constexpr int32_t kCutSlotLocation = 0x31;
constexpr int kFlagHalfTileTolerance = 64;

// On the tile stock the tool-length output (T) measures how far the tool must stand out of
// its holder, so it is the holder optimisation of the tile cut; the grid's holder choice is
// the H output.
bool holderOptimisationOn() { return (runOptions().optOutputs & kOptT) != 0; }

tagSLm4x4s transposed(const tagSLm4x4s& m)
{
    tagSLm4x4s t{};
    wrkM4x4Transpose(&m, &t);
    return t;
}

// The current path's two tool-orientation matrices (row vectors): the first turns a stock
// vector into the tool frame, the second a tool-frame vector into the stock.
struct ToolOrientation {
    tagSLm4x4s first, second;
};

ToolOrientation pathToolOrientation()
{
    const tagSLm4x4s toStock = stkToolToMachine();
    return {transposed(toStock), toStock};
}

// The clearance of the checks: fixed, or half a tile when the start-up option asks to
// measure against the stock's own resolution.
double checkTolerance(const TileCutRequest& r)
{
    if (engStartup().flag(kFlagHalfTileTolerance) && r.stock) {
        const double tile = slGetBassTileSize(r.stock->bass);
        if (tile > 0.0)
            return tile * 0.5;
    }
    return kCheckTolerance;
}

// The tool's cut colour, or the colour the cut-colour-by-feed table gives the move's feed.
long colourIndex(const tagToolList* tool)
{
    if (!tool || !tool->millShape)
        return 0;
    long index = static_cast<long>(batchCutColour(tool->number, tool->cutColor));
    GetCutColor_F(motPathMotion().feedRate, &index);
    return index;
}

// The block's modal motion says what kind of move this is (the record kind does not).
bool measuringMove() { return ncModal().motionCode == kMotionKindMeasuring; }

bool isHoleTool(int32_t kind) { return kind == kToolTap || kind == kToolBore || kind == kToolDrill; }

// Tool-kind misuse of a cutting move; true when the warning needs to know whether the move
// removed material.
bool checkToolKind(const TileCutRequest& r, long axisClass, uint8_t oblique, const tagSLm4x4s& toolToStock)
{
    if (r.motionType != kMotionTypeCutting || !r.tool)
        return false;
    CutWarningStates& s = toolCutWarnings();
    if (isHoleTool(r.tool->kind) && axisClass == 0) {
        toolRaiseWarning(s.sidewaysDrill);
        return true;
    }
    if (r.tool->kind == kToolChamfer && oblique == 1) {
        toolRaiseWarning(s.obliqueChamfer);
        return true;
    }
    const txpos move{r.end.x - r.start.x, r.end.y - r.start.y, r.end.z - r.start.z};
    if (r.tool->kind == kToolFaceMill && r.tool->CheckRampingAngle1(move, toolToStock) == -1) {
        toolRaiseWarning(s.steepFaceMillRamp);
        return true;
    }
    return false;
}

// Turns the check bits of a move into warning states; 1 when something must be reported.
long evaluateCollisions(TileCutRequest& r, long flags, long bits)
{
    constexpr long kAnyBit = kTxlHitEdge | kTxlHitShank | kTxlHitHolder | kTxlNearEdgeOrShank | kTxlNearHolder;
    if (!(bits & kAnyBit))
        return 0;
    long result = 0;
    if ((bits & kTxlHitHolder) && toolRaiseWorkWarning(kWarnHolder, r.work)) {
        r.reportBits |= 2;
        result = 1;
    } else if (bits & kTxlNearHolder) {
        toolRaiseWorkWarning(kWarnHolderNear, r.work);
    }
    bool collided = false;
    if (r.motionType == kMotionTypeCutting) {
        collided = (bits & kTxlHitShank) && toolRaiseWorkWarning(kWarnFeedShank, r.work);
    } else if ((bits & (kTxlHitEdge | kTxlHitShank)) && !measuringMove()) {
        collided = toolRaiseWorkWarning(kWarnRapidCollision, r.work);
    }
    if (!collided) {
        if (bits & kTxlNearEdgeOrShank)
            toolRaiseWorkWarning(kWarnEdgeNear, r.work);
        return result;
    }
    r.reportBits |= 1;
    if (flags & kCutFlagProtrusion)
        toolRaiseWarning(toolCutWarnings().holderOptCollision);
    return 1;
}

// Holder optimisation after a move: the tool's optimised length is its length value (the
// tool's length offset, or its own length) less the part of the tool the holder may cover,
// and the block that last raised the protrusion is remembered.
void updateOptimisedLength(tagToolList& tool, double protrusionBefore)
{
    const double margin = tool.length - tool.requiredProtrusion;
    double lengthValue = tool.length;
    if (!guiGetLengthOffsetValue(tool.number, &lengthValue))
        lengthValue = tool.length;
    tool.toolAllowance = std::max(lengthValue - margin, 0.0);
    if (tool.requiredProtrusion > protrusionBefore)
        tool.protrusionBlock = prgCurrentBlockOffset();
}

} // namespace

long wrkCutFlags(const TileCutRequest& r, bool /*turning*/)
{
    const bool rapid = r.motionType == kMotionRapid;
    long flags = rapid ? kCutFlagCheckOnly : kCutFlagRemove;
    if (holderOptimisationOn())
        flags |= rapid ? 0x5800 : 0x5000;
    else if (r.checkCollisions)
        flags |= rapid ? 0x1800 : 0x1000;
    if (tileFeaturePickMode())
        flags |= kCutFlagFeature;
    if (measuringMove()) {
        flags &= ~kCutFlagRapidEdge;
        flags &= ~1L;
    }
    return flags;
}

long wrkTileMillMove(TileCutRequest& r)
{
    const ToolOrientation orientation = pathToolOrientation();
    const tagSLm4x4s matrixA = transposed(orientation.first);  // tool frame to stock
    const tagSLm4x4s matrixB = transposed(orientation.second); // stock to tool frame
    const long flags = wrkCutFlags(r, false);
    const bool removes = (flags & kCutFlagRemove) == kCutFlagRemove;
    if (!(flags & kCutFlagAnyCheck) && !removes)
        return 0;
    if (!r.stock || !r.stock->bass || !r.tool)
        return 0; // nothing to cut with or into
    const double protrusionBefore = r.tool->requiredProtrusion;
    uint8_t oblique = 0;
    long axisClass = wrkClassifyMoveAxis(r.start, r.end, orientation.second, &oblique);
    anlCheckCuttingMove(r.tool, r.motionType, axisClass);
    grdPrepareToolAxis(*r.tool, r.motionType == kMotionTypeCutting, static_cast<int16_t>(axisClass));
    // a plunge the tool must not make is reported only when it removed material
    const bool kindWarned = checkToolKind(r, axisClass, oblique, matrixA);
    const bool wantCut = removes && (kindWarned || r.tool->contactReport);
    long cutResult = 0, bits = 0;
    const int64_t failedAllocations = txFailedAllocations();
    const long status = txlLinMillStock(r.stock, r.tool, flags, r.start, r.end, &matrixA, &matrixB, &axisClass,
                                        colourIndex(r.tool), checkTolerance(r), wantCut ? &cutResult : nullptr,
                                        &bits);
    long result = 0;
    if (status < 0) {
        // a board left half-built by a failed allocation fails for what it looks like, not for memory
        const bool noMemory = cutResult == kSlErrNoMemory || status == kSlErrNoMemory || status == kTxlErrNoMemory ||
                              txFailedAllocations() > failedAllocations;
        msgReport(noMemory ? kMsgDefaultNotBuilt : kMsgSubtractFailed, 0, kCutSlotLocation, 0);
        result = 1;
    }
    if (wantCut && cutResult != 0) {
        toolCutWarnings().cutHappened = 1;
        result = 1;
    }
    if (bits < 0)
        result = 1;
    if (holderOptimisationOn() && (flags & kCutFlagProtrusion))
        updateOptimisedLength(*r.tool, protrusionBefore);
    if (r.checkCollisions || holderOptimisationOn())
        result |= evaluateCollisions(r, flags, bits);
    if (result == 1)
        toolReportAskedContact(*r.tool, kCutSlotLocation);
    return result;
}

namespace {

// The mounted attachment's parts swept over the move against the stock: a part that meets
// it raises the work's attachment warning, reported once (report bit 4). False when a
// query failed: the slot ends there.
bool attachmentPartsClear(TileCutRequest& r)
{
    if (!r.stock)
        return true;
    const double margin = std::max(runOptions().simDoubles[1], kCheckTolerance);
    for (const AttachmentPartPlacement& part :
         toolAttachmentPartPlacements(toolChannelOfPath(ncCurrentPath()), ncCurrentPath())) {
        const long hit = txlLinColStockXFacets(r.stock, part.facets, r.start, r.end, &part.placement, 0, margin);
        if (hit < 0)
            return false;
        if (hit > 0 && toolRaiseWorkWarning(kWarnAttachment, r.work))
            r.reportBits |= 4;
    }
    return true;
}

} // namespace

int32_t wrkTileCutMove(int32_t work, const StockCutMove& move)
{
    if (work < 0 || work >= kWrkWorkTableSize)
        return kEngFailed;
    TileCutRequest r;
    r.work = work;
    r.motionType = move.motionType;
    r.start = move.start;
    r.end = move.end;
    r.checkCollisions = move.checkCollisions;
    r.tool = move.tool;
    r.thinSteps = !loadAnalysesEveryRevolution(move.motionType);
    TXLstock** entry = wrkStockEntry(work);
    r.stock = entry ? *entry : nullptr;
    const bool feature = tileFeaturePickMode() && r.stock && r.stock->bass;
    // a search repeats only the moves whose tool may have cut a picked face
    if (feature && (!r.tool || !slNeedSearchFeatureBass(r.stock->bass, colourIndex(r.tool))))
        return 0;
    long result = 0;
    if (r.tool && txlIsTurnTool(r.tool)) {
        // turning reads the profile: the milling since the last turn reaches it first
        wrkApplyRevolvedStockCut(work);
        result = wrkTileTurnMove(r);
    } else {
        result = wrkTileMillMove(r);
        if (r.tool && r.stock && !feature && tileRevolvedUpdateOn())
            txlRequestApplyMillCutStockRvl(r.stock);
    }
    if (r.checkCollisions && !attachmentPartsClear(r))
        return static_cast<int32_t>(result);
    if (feature) {
        wrkTileFeaturePick(r.stock, move);
    }
    return static_cast<int32_t>(result);
}
