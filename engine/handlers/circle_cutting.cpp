// Circle cutting: one block cuts a full circle about the current point, led in from the
// centre on a half circle and led back out to it.
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/radius_comp.h"
#include "handlers/tosnuc_circles.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

constexpr long kLocationCircleWithoutRadius = 126;
constexpr double kNoOffset = 1e-10;
// The programmed circle beside the offset one rides as a tool-data record of the
// compensated line kind: drawn, not cut.
constexpr int16_t kProgrammedPathType = kMotionTypeToolData;

// The radius offset of the modal D number when the simulation applies tool compensation.
double circleOffset()
{
    const int number = static_cast<int>(ncRadiusComp().dCodeModal);
    double offset = 0.0;
    if (number > 0 && ncLengthComp().simOptToolComp)
        toolGetOffset(OffsetTable::Radius, number, false, &offset);
    return offset;
}

// One arc of the circle in XY, ending at (u, v) about (cu, cv) at the block's height.
void putCircleArc(MotionRecordKind kind, double u, double v, double cu, double cv, int16_t motionType, int lineKind)
{
    ArcRecord arc{};
    arc[kArcEndU] = u;
    arc[kArcEndV] = v;
    arc[kArcCentreU] = cu;
    arc[kArcCentreV] = cv;
    arc[kArcEndW] = ncModal().programPos.z;
    arc[kArcTurns] = 1.0;
    ncArcEndToCentreVector(arc);
    mofPutArc(kind, arc, motionType, lineKind);
}

// Out to the circle on a half circle of half the radius, round it in two halves, and back
// to the centre on the other half of the lead-in circle.
void putCircle(MotionRecordKind kind, double radius, int16_t motionType, int lineKind)
{
    const txpos& p = ncModal().programPos;
    putCircleArc(kind, p.x + radius, p.y, p.x + radius / 2, p.y, motionType, lineKind);
    putCircleArc(kind, p.x - radius, p.y, p.x, p.y, motionType, lineKind);
    putCircleArc(kind, p.x + radius, p.y, p.x, p.y, motionType, lineKind);
    putCircleArc(kind, p.x, p.y, p.x + radius / 2, p.y, motionType, lineKind);
}

void finishCircle(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, int32_t motionCode)
{
    ncShowMotionWord(words, address, def, motionCode == kMoveClw ? 12 : 13, true);
    ncBlockConsumed() = 1;
}

long cutCircle(const BlockWords& words, int32_t motionCode, const AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan() || ncInInitialModal())
        return 0;
    ncModal().motionCode = motionCode;
    ncRefreshAfterAdditionalAxisWord(words);
    if (defMatchName(def, L"tosnuc")) {
        // a refused block moves nowhere: its R and Z words must not reach the modal move
        const long result = ncTosnucCircleWords(words, motionCode, def);
        finishCircle(words, address, def, motionCode);
        return result;
    }
    const BlockWord* i = words.word(L'I');
    if (!i || !i->present) {
        if (!ncInSearchRun()) // the search pass before a run meets the block again
            ncReportBlockMessage(kMsgCircleWithoutRadius, kLocationCircleWithoutRadius);
        return kEngFailed;
    }
    const double radius = ncScaledValue(*i);
    const double offset = circleOffset();
    ncRadiusComp().radiusOffsetValue = offset;
    const MotionRecordKind kind = motionCode == kMoveClw ? MotionRecordKind::ArcCwXY : MotionRecordKind::ArcCcwXY;
    putCircle(kind, radius - offset, kMotionTypeCutting, kLineKindCutting);
    if (offset > kNoOffset)
        putCircle(kind, radius, kProgrammedPathType, kLineKindCompensated);
    finishCircle(words, address, def, motionCode);
    return 0;
}

} // namespace

long kwClwcirMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return cutCircle(words, kMoveClw, address, def);
}

long kwCcwcirMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return cutCircle(words, kMoveCcw, address, def);
}
