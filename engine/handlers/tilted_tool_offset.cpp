// The tilted-tool offset: the mounted tool's tip vector (and a turning insert's nose
// direction) turned by the tilt angle fills offset row 99 for as long as the row is applied;
// the row itself keeps what the user entered.
#include "handlers/tilted_tool_offset.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/radius_comp.h"
#include "handlers/tool_offset_change.h"
#include "handlers/tool_tip_offset.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_matrix.h"
#include "mchdef/mch_definition.h"
#include "ncdata/nc_status_items.h"
#include "tools/offset_memory.h"
#include "txl_tool.h"

namespace {

constexpr int kTiltedOffsetRow = 99;
constexpr int kTiltedStatusNumber = 98;
constexpr int32_t kControlPointMachineZero = 1;
constexpr TurningColumn kRowColumns[] = {TurningColumn::X, TurningColumn::Z, TurningColumn::NoseRadius, TurningColumn::Y,
                                         TurningColumn::NoseDirection};

// Right-handed turn about Y by degrees: +X goes towards -Z.
txpos turnedAboutY(const txpos& v, double degrees)
{
    const double a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The nose direction of an insert tilted by b: a quarter of the eight directions' ring one
// way for the angles about the tool's own axis, the other way about its reverse.
int tiltedNoseDirection(int direction, double b)
{
    if (direction < 1 || direction > 8)
        return direction;
    const int base = direction <= 4 ? 1 : 5, k = direction - base;
    if (b >= -30.0 && b <= 45.0)
        return base + (k + 3) % 4; // 1 to 4, 2 to 1, ..., 5 to 8, 6 to 5
    if (b >= 135.0 && b <= 240.0)
        return base + (k + 1) % 4; // 1 to 2, ..., 4 to 1
    return direction;
}

void useRowRadius(bool milling)
{
    if (!milling)
        return;
    double geometry = 0.0, wear = 0.0;
    toolGetOffset(OffsetTable::Radius, kTiltedOffsetRow, false, &geometry);
    toolGetOffset(OffsetTable::Radius, kTiltedOffsetRow, true, &wear);
    RadiusCompState& r = ncRadiusComp();
    r.radiusOffsetNumber = kTiltedOffsetRow;
    if (const double radius = geometry + wear; radius != 0.0)
        r.radiusOffsetValue = ncModal().radiusCompRadius = radius;
}

} // namespace

void ncApplyTiltedToolOffset(const BlockWords& words, tagToolList* tool, double angleB, bool undoRotation)
{
    if (mchDef().rates.controlPoint != kControlPointMachineZero)
        return;
    txpos tip{0, 0, 0};
    double radius = 0.0;
    int direction = 0;
    if (toolTipOffsetAndRadius(tool, &tip, &radius, &direction) != 0)
        return;
    const bool milling = tool->IsMillTool();
    if (milling) {
        tip = turnedAboutY(tip, undoRotation ? angleB : -angleB);
    } else {
        tip = turnedAboutY(turnedAboutY(tip, 90.0), -angleB);
        direction = tiltedNoseDirection(direction, angleB);
    }
    std::array<double, std::size(kRowColumns)> kept{};
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i] = ToolOffsetTable::get(kTiltedOffsetRow, kRowColumns[i]);
    ncSetLatheEntryFromTip(words, kTiltedOffsetRow, kTiltedOffsetRow, tip, milling ? kept[2] : radius, direction);
    ncApplyToolOffsetNumber(words, nullptr, false, 1.0, kTiltedOffsetRow, -1);
    useRowRadius(milling);
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"P%04d", kTiltedStatusNumber);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
    for (size_t i = 0; i < kept.size(); ++i)
        ToolOffsetTable::set(kTiltedOffsetRow, kRowColumns[i], kept[i]);
}
