// The resets of the handlers' state at run start and before every block.
#include "handlers/handler_reset.h"

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/process_comment.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_limit_move.h"
#include "handlers/axis_paths.h"
#include "handlers/comp_path.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/cylinder_coords.h"
#include "handlers/corner_engine.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/index_heads.h"
#include "handlers/machine_functions.h"
#include "handlers/nurbs_moves.h"
#include "handlers/polar_coordinates.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/reference_returns.h"
#include "handlers/report_state.h"
#include "handlers/run_control.h"
#include "handlers/seicos_compensation_modes.h"
#include "handlers/tool_change.h"
#include "handlers/tool_orientation.h"
#include "handlers/turret_formats.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_orientation.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "work/work_units.h"

namespace {

// NC parameters of the reference returns (indexes of the definition's parameter flags).
constexpr size_t kParamRestoreOffsetsAfterReturn = 9; // EVO
constexpr size_t kParamCancelShiftOnReturn = 35;      // TOLOFTCAN

// Settings of the machine definition that the handlers keep in their own records.
void takeDefinitionSettings()
{
    if (ncDefinitionSerial() == 0)
        return;
    const MachineDefinition& def = mchDef();
    ArcSettings& arc = ncArcSettings();
    arc.radiusWordLetter = static_cast<wchar_t>(L' ' + def.words.arcRadiusAddress);
    if (def.machine.dimension[2] >= 0)
        arc.arcRadiusTolerance = def.machine.dimension[2];
    ncModal().rapidFeedThreshold = def.rates.rapidFeedByF > 0 ? def.rates.rapidFeedByF : 0.0;
    ReferenceState& reference = ncReferenceState();
    reference.restoreOffsetsAfterReturn = def.params.flags[kParamRestoreOffsetsAfterReturn];
    reference.toolOffsetCancelOnReturn = def.params.flags[kParamCancelShiftOnReturn];
    reference.additionalReferenceValues = def.rates.referenceRecords;
    for (size_t i = 0; i < reference.homePositions.size(); ++i)
        reference.homePositions[i] = {def.rates.homePositions[i].id, def.rates.homePositions[i].point};
    ncStopTimes() = {ncDefinitionMinutes(def.rates.m00Time), ncDefinitionMinutes(def.rates.m01Time)};
    ncToolState().toolChangeTime = ncDefinitionMinutes(def.rates.toolChangeTime);
    // A digit without a table feed stays a plain feed (F5 is 5, not a made-up table value).
    FeedSettings& feed = ncFeedSettings();
    for (size_t i = 0; i < feed.f1DigitFeeds.size(); ++i)
        feed.f1DigitFeeds[i] = def.rates.fNumberFeeds[i] > 0 ? def.rates.fNumberFeeds[i] : 0.0;
    feed.dwellUnit = def.keywords.dwellTimeFactor;
    feed.dwellTimeFixed = def.keywords.dwellTimeFixed;
    ncTakeFeedAddress();
}

// A run starts with the spindle and coolant off, no surface speed in force, no tool on the
// spindle and no feed: the status line says so until the program gives them again.
void resetMachineFunctions()
{
    ncMachineFunctions() = MachineFunctionState{};
    if (WorkUnit* unit = wrkGetUnit(0))
        unit->rotating = 0;
    NcStatusInputs& status = ncStatusInputs();
    status.spindle1.clear();
    status.spindle2.clear();
    status.spindle3.clear();
    status.coolant.clear();
    status.tool.clear();
    status.feed.clear();
    status.pendingFeed.clear();
    status.incremental = false; // a run starts in absolute programming
}

} // namespace

void engineRunReset()
{
    ncCountFullBlock();
    ncResetModalState(ncTurningMachine());
    takeDefinitionSettings();
    ncResetWorkOffsetState();
    ncPathToolState() = PathToolState{};
    ncResetCoordTransforms();
    ncCylinderState() = CylinderState{};
    resetMachineFunctions();
    ToolState& tool = ncToolState();
    const ToolState settings = tool;
    tool = ToolState{};
    tool.toolChangeTime = settings.toolChangeTime;
    tool.breakOnToolChange = settings.breakOnToolChange;
    tool.checkDiameterAtChange = settings.checkDiameterAtChange;
    LengthCompState& length = ncLengthComp();
    const LengthCompState lengthSettings = length;
    length = LengthCompState{};
    length.tal = lengthSettings.tal;
    length.warnZeroOffset = lengthSettings.warnZeroOffset;
    length.checkAtChange = lengthSettings.checkAtChange;
    length.simOptToolComp = lengthSettings.simOptToolComp;
    ncRadiusComp() = RadiusCompState{};
    ncTurretOffsets() = TurretOffsets{}; // the offsets of the last run's turning tool
    ncResetCompPath();
    ncResetCornerEngines();
    ncReferenceState().referenceIntermediatePos = {0, 0, 0};
    ncReferenceState().referenceReturnActive = 0;
    mofReferenceMoveCode() = 0;
    ncCollisionRegion().axisCollisionRegionOn = 0;
    ncArcSettings().radiusSignFlip = 0;
    ncRunControl().sequenceSeen = 0;
    reportProcessName().clear();
    ncProcessCommentRead().request = 0; // its serial goes on: the report's entries hold to it
    const TravelRange kept = ncTravelRange();
    ncTravelRange() = TravelRange{};
    ncTravelRange().trackingOn = kept.trackingOn;
    ncTravelRange().displayOffsetTracked = kept.displayOffsetTracked;
    ncRewriteWord(L'X')->diameterMode = 0; // radius or diameter X is chosen again by each run
    ncRewriteWord(L'U')->diameterMode = 0;
    ncInvalidateParserSettings();
    ncParserSettings().addressChangeOn = 0;
    ncParserSettings().addressChangeCross = 0;
    ncResetAxisValues();
    ncInitAllPathPositions(ncCurrentBlockWords());
    ncResetAllPathsPosition();
    ncResetSeicosComp();
    ncResetNurbsState();
    ncResetIndexHeadMotion();
    ncToolOrientationAngles() = {};
    kinZeroOrientation(); // a run starts with the tool frame unturned
    ncResetVmActions();
    ncResetPolarConversions();
    axisLimitCreateChecker(mchDef().axes.strokeLimitType); // a fresh checker: nothing pending
}

void ncHandlerBlockReset()
{
    ModalState& m = ncModal();
    m.posCompMode = kPosCompNone;
    m.HeadMovedFlag = 0;
    ncRestoreOneShotWorkOffset(ncCurrentBlockWords());
    ncBlockState().machineCoordMove = 0;
    ncToolState().toolLoadedInBlock = 0;
    ncFeedSettings().feedBeforeBlock = m.feedModal;
    ncFeedSettings().feedPerRevBeforeBlock = m.feedPerRev;
    ncFeedSettings().blockFeed.reset();
    ncMachineFunctions().blockSpeed.reset();
    ncCornerEngines().chamferRequest = ncCornerEngines().filletRequest = 0;
    ncRunControl().sequenceSeen = 0; // a stop names its process only by its own block's number
}
