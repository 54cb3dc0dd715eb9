// Cylindrical interpolation: the switching keyword, the word conversion of the moves into the
// developed frame and the output of developed points and arcs as C angles.
#include "handlers/cylinder_coords.h"

#include <algorithm>
#include <cmath>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "kinematics/kin_path_record.h"
#include "motion/mof_records.h"
#include "ncdata/word_spending.h"
#include "sl_angle.h"
#include "tx_math.h"

namespace {


double arcOfAngle(double degrees) { return ncCylinderState().radius * degrees / kRadToDeg; }

// The block and the option the definition gives that the mode does not know.
void reportOption(const wchar_t* option)
{
    ncReportBlockMessage(kMsgCylinderOption, kLocationCylinder, 0, std::wstring(L" : option \"") + option + L"\"");
}

void switchOff()
{
    ModalState& m = ncModal();
    CylinderState& c = ncCylinderState();
    const txpos before = m.programPos;
    m.programPos = {c.savedX, c.savedY, before.x};
    if (c.radius != 0.0)
        m.programRotary.z = before.y / c.radius * kRadToDeg;
    m.planeCode = c.savedPlane;
    m.axisConvMode = kAxisConvNone;
}

void switchOn(double radius, const KeywordDefinition* def)
{
    ModalState& m = ncModal();
    CylinderState& c = ncCylinderState();
    c.savedPlane = m.planeCode;
    c.radius = radius;
    c.savedX = m.programPos.x;
    c.savedY = m.programPos.y;
    const double arc = arcOfAngle(m.programRotary.z);
    if (m.planeCode == kPlaneZX || m.planeCode == kPlaneYZ) {
        m.axisConvMode = m.planeCode == kPlaneZX ? kAxisConvCylinderFirst + 1 : kAxisConvCylinderLast;
        c.lastRadial = m.planeCode == kPlaneZX ? m.programPos.y : m.programPos.x;
        c.lastAxial = m.programPos.z;
        m.programPos = {c.lastAxial, arc, c.lastRadial};
        c.lastArc = arc;
    } else {
        // In the XY plane the positions stay; the developed point starts from them.
        m.axisConvMode = kAxisConvCylinderFirst;
        c.lastAxial = m.programPos.x;
        c.lastArc = arc;
        c.lastRadial = m.programPos.z;
    }
    m.planeCode = kPlaneXY;
    const wchar_t* side = ncDefOption(def, 0);
    c.outerSide = ncDefOptionIs(def, 0, L"outer") || side[0] == 0 ? 1 : 0;
    if (!ncDefOptionIs(def, 0, L"inner") && c.outerSide == 0)
        reportOption(side);
    const wchar_t* sense = ncDefOption(def, 1);
    if (sense[0] != 0 && !ncDefOptionIs(def, 1, L"plus") && !ncDefOptionIs(def, 1, L"minus"))
        reportOption(sense);
}

// The arc pieces from the last point.
void putArc(const BlockWords& words, bool clockwise, int16_t motionType, int32_t lineKind, bool incremental, double ex, double ey,
            double er, double cx, double cy, double step, const CylinderExtraB&)
{
    const CylinderState& c = ncCylinderState();
    ncSplitPlaneArc({c.lastAxial, c.lastArc, c.lastRadial}, {ex, ey, er}, cx, cy, clockwise, step, [&](const txpos& p) {
        cylPutPoint(words, motionType, lineKind, incremental, p.x, p.y, p.z, CylinderExtraA{}, CylinderExtraB{});
    });
}

} // namespace

CylinderState& ncCylinderState()
{
    static CylinderState state;
    return state;
}

long ncCylinderCoordSet(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    if (const BlockWord* c = words.word(L'C'); !c->present)
        ncReportBlockMessage(kMsgCylinderWithoutC, kLocationCylinder);
    else if (ncIsZero(c->value))
        switchOff();
    else
        switchOn(c->value, def);
    ncBlockConsumed() = 1;
    return 0;
}

void wordCopyContent(BlockWord& destination, const BlockWord& source)
{
    destination.present = source.present;
    destination.hasPoint = source.hasPoint;
    destination.order = source.order;
    destination.value = source.value;
    destination.written = source.written;
    std::copy(std::begin(source.text), std::end(source.text), std::begin(destination.text));
    destination.negative = source.negative;
}

int16_t cylConvertWords(int32_t mode, const BlockWord& x, const BlockWord& y, const BlockWord& z, const BlockWord& c)
{
    if (!x.present && !y.present && !z.present && !c.present)
        return 0;
    const bool first = mode == kAxisConvCylinderFirst;
    const BlockWord& trigger = first ? x : mode == kAxisConvCylinderLast ? y : z;
    BlockWord converted = c;
    converted.present = trigger.present || c.present ? 1 : 0;
    converted.hasPoint = 1;
    if (converted.present)
        converted.value = arcOfAngle(c.present ? c.value : ncModal().programRotary.z);
    // the converted words are the block's as the move reads them; the table keeps them as written
    ncSetBlockWord(L'X', first ? x : z);
    ncSetBlockWord(L'Y', converted);
    ncSetBlockWord(L'Z', first ? z : mode == kAxisConvCylinderLast ? x : y);
    ncSetBlockWord(kCylinderSpareC, converted);
    ncSetBlockWord(kCylinderSpareY, y);
    // C is now the arc length on the surface, in Y: the move reads the block without it
    ncSpendWord(L'C');
    return ncCylinderState().outerSide;
}

void cylPutPoint(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double axial, double arc,
                 double radial, const CylinderExtraA& extraA, const CylinderExtraB& extraB)
{
    CylinderState& c = ncCylinderState();
    ModalState& m = ncModal();
    double angle = c.radius != 0.0 ? arc / c.radius * kRadToDeg : 0.0;
    txpos rotary{0, 0, angle};
    kinCallHandler(rotary, KIN_CMD_AXIS_VALUES, nullptr, nullptr, &angle, nullptr);
    const txpos offsets = ncCoordinateOffsetXYZ();
    int axis = 0;
    MultiAxisRecordValues v{};
    v[0] = c.savedX, v[1] = c.savedY, v[2] = axial;
    v[5] = rotary.z;
    v[6] = kMotionTagCutting;
    std::copy(extraA.begin(), extraA.end(), v.begin() + 7);
    std::copy(extraB.begin(), extraB.end(), v.begin() + 10);
    v[16] = offsets.x, v[17] = offsets.y, v[18] = offsets.z;
    v[20] = ncFindRotaryAxis(words, &axis, 0) ? ncAxisValues().current[static_cast<size_t>(axis)] : 0.0;
    mofPutMultiAxisMove(v, motionType, lineKind, incremental);
    c.lastAxial = axial, c.lastArc = arc, c.lastRadial = radial;
    m.workRotary.z = m.programRotary.z = angle;
}

void cylPutArcCw(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double endAxial,
                 double endArc, double endRadial, double centreAxial, double centreArc, double step,
                 const CylinderExtraB& extraB)
{
    putArc(words, true, motionType, lineKind, incremental, endAxial, endArc, endRadial, centreAxial, centreArc, step, extraB);
}

void cylPutArcCcw(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double endAxial,
                  double endArc, double endRadial, double centreAxial, double centreArc, double step,
                  const CylinderExtraB& extraB)
{
    putArc(words, false, motionType, lineKind, incremental, endAxial, endArc, endRadial, centreAxial, centreArc, step, extraB);
}
