// The resets of the handlers' state at run start and before every block.
#include "arc_geometry.h"
#include "axis_table.h"
#include "block_words.h"
#include "feed_dwell.h"
#include "handler_support.h"
#include "length_comp.h"
#include "modal_state.h"
#include "mof_records.h"
#include "position_transforms.h"
#include "reference_returns.h"
#include "run_control.h"
#include "tool_change.h"
#include "work_offsets.h"

void ncResetHandlerState()
{
    ncResetModalState(ncTurningMachine());
    ncResetWorkOffsetState();
    ncPathToolState() = PathToolState{};
    ToolState& tool = ncToolState();
    const ToolState settings = tool;
    tool = ToolState{};
    tool.toolChangeTime = settings.toolChangeTime;
    tool.breakOnToolChange = settings.breakOnToolChange;
    tool.checkDiameterAtChange = settings.checkDiameterAtChange;
    LengthCompState& length = ncLengthComp();
    const LengthCompState lengthSettings = length;
    length = LengthCompState{};
    length.setlOffset = lengthSettings.setlOffset;
    length.tal = lengthSettings.tal;
    length.warnZeroOffset = lengthSettings.warnZeroOffset;
    length.checkAtChange = lengthSettings.checkAtChange;
    length.simOptToolComp = lengthSettings.simOptToolComp;
    ncReferenceState().intermediatePos = {0, 0, 0};
    ncReferenceState().returnActive = 0;
    mofReferenceMoveCode() = 0;
    ncCollisionRegion().on = 0;
    ncArcSettings().radiusSignFlip = 0;
    ncRunControl().sequenceSeen = 0;
    const TravelRange kept = ncTravelRange();
    ncTravelRange() = TravelRange{};
    ncTravelRange().trackingOn = kept.trackingOn;
    ncTravelRange().displayOffsetTracked = kept.displayOffsetTracked;
}

void ncHandlerBlockReset()
{
    ModalState& m = ncModal();
    m.posCompMode = kPosCompNone;
    m.HeadMovedFlag = 0;
    ncRestoreOneShotWorkOffset();
    ncToolState().toolLoadedInBlock = 0;
}
