// SEICOS compensation-mode keywords: each records the mode or the requested side; the
// compensation itself happens in the moves. Nothing happens without the tool-compensation
// simulation option.
#include "handlers/seicos_compensation_modes.h"

#include <cmath>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/radius_comp.h"
#include "handlers/turret_formats.h"
#include "sl_g2.h"
#include "core/engine_status.h"

namespace {

// Keeps the SEICOS mode and side in one shared state that the keyword handlers write, and works
// out the side and the nose-radius offset from a move's direction. The handlers depend on the
// pass: the look-ahead pass takes side requests and part of a cancel, while modes change only
// outside it. The side rule and the offset builder both reduce the move to one of eight direction
// classes first.
constexpr long kLocationSeicosModes = 14;

bool compensationSimulated() { return ncLengthComp().simOptToolComp != 0; }

void informInDisplayingRun(long message)
{
    if (ncInDisplayingRun())
        msgReport(message, 0, msgLocation(kLocationSeicosModes, 0), 0);
}

// Replaces mode, side and flag together and drops the side found by the look-ahead pass, so no
// request made under the former mode carries over.
void enterMode(int32_t mode, int32_t side, int32_t seicosAutoFlag, long message)
{
    if (!compensationSimulated() || ncInPreScan())
        return;
    SeicosCompState& s = ncSeicosComp();
    s.seicosCompMode = mode;
    s.seicosCompSide = side;
    s.seicosAutoFlag = seicosAutoFlag;
    s.seicosLookAheadSide = 0;
    informInDisplayingRun(message);
}

// The two passes write different fields, so a side read ahead does not disturb the side in force:
// a left request stores kRadiusCompStartLeft in the look-ahead pass and kSeicosSideLeftRequested
// otherwise.
void requestSide(int32_t seicosLookAheadSide, int32_t side)
{
    if (!compensationSimulated())
        return;
    SeicosCompState& s = ncSeicosComp();
    if (ncInPreScan())
        s.seicosLookAheadSide = seicosLookAheadSide;
    else
        s.seicosCompSide = side;
}

} // namespace

SeicosCompState& ncSeicosComp()
{
    static SeicosCompState state;
    return state;
}

// The mode survives from run to run while the definition serial is unchanged; the side is cleared
// on every call.
void ncResetSeicosComp()
{
    SeicosCompState& s = ncSeicosComp();
    s.seicosCompSide = kSeicosCompNone;
    if (s.definitionSerial != ncDefinitionSerial()) {
        s.definitionSerial = ncDefinitionSerial();
        s.seicosCompMode = kSeicosCompNone;
    }
}

long kwAutoRcompMode(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    enterMode(kSeicosCompAuto, kSeicosAutoFirstMovePending, 1, kMsgSeicosAutoComp);
    return 0;
}

long kwDiaCompMode(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    enterMode(kSeicosCompDiameter, kSeicosCompNone, 0, kMsgSeicosDiameterComp);
    return 0;
}

long kwCompModeCancelSeicos(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!compensationSimulated())
        return 0;
    SeicosCompState& s = ncSeicosComp();
    ModalState& m = ncModal();
    s.seicosCompSide = kRadiusCompCancelled;
    // The look-ahead pass stops here, leaving the mode, the flag and the radius compensation in
    // force for the run to cancel when it reaches the block.
    if (ncInPreScan()) {
        m.lookAheadRadiusCompMode = kRadiusCompCancelled;
        return 0;
    }
    s.seicosCompMode = kRadiusCompCancelled;
    s.seicosAutoFlag = 0;
    s.seicosLookAheadSide = 0;
    // a compensated path ends with the next move; without one nothing is pending
    if (m.radiusCompMode != kRadiusCompCancelled)
        m.radiusCompMode = kRadiusCompCancelPending;
    informInDisplayingRun(kMsgSeicosCompCancelled);
    return 0;
}

long kwNoseRCompLeftSeicos(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    requestSide(kRadiusCompStartLeft, kSeicosSideLeftRequested);
    return 0;
}

long kwNoseRCompRightSeicos(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    requestSide(kRadiusCompStartRight, kSeicosSideRightRequested);
    return 0;
}

// Components under 1e-10 count as zero, so rounding noise does not make an axis-parallel move
// diagonal: (-2, 1e-12) is class 5, not 4.
int ncMoveDirectionClass(double a, double b)
{
    const auto zero = [](double v) { return std::fabs(v) < 1e-10; };
    if (zero(a) && zero(b))
        return kNoIndex;
    if (zero(a))
        return b > 0 ? 3 : 7;
    if (a > 0)
        return zero(b) ? 1 : (b > 0 ? 2 : 8);
    return zero(b) ? 5 : (b > 0 ? 4 : 6);
}

int ncAutoNoseRCompSide(double a, double b)
{
    if (!compensationSimulated() || ncInPreScan())
        return 0;
    const int direction = ncMoveDirectionClass(a, b);
    if (direction < 0)
        return direction;
    // Asking for a side also switches the mode to automatic, even when the tip then turns out to
    // have no entry.
    ncSeicosComp().seicosCompMode = kSeicosCompAuto;
    // per tip 1..8, the side for direction classes 1..8 (L left, R right, K keep)
    static const char* const kSides[8] = {"RKLLLKRR", "RRRKLLLK", "LKRRRKLL", "LLLKRRRK",
                                          "KLLLKRRR", "RRKLLLKR", "KRRRKLLL", "LLKRRRKL"};
    const double tipValue = ToolOffsetTable::get(ncRadiusComp().radiusOffsetNumber, TurningColumn::NoseDirection);
    // Converting NaN or infinity to int is undefined, so such a value becomes -1 and ends as
    // kNoIndex below; a fraction is cut off.
    const int tip = std::isfinite(tipValue) ? static_cast<int>(tipValue) : -1;
    if (tip == 0 || tip == 9)
        return kSeicosSideNoSide;
    if (tip < 1 || tip > 8)
        return kNoIndex;
    // Both numbers count from 1, the table from 0. Tip 3 moving (1, 0) has class 1, reads the
    // first letter of LKRRRKLL and answers left.
    switch (kSides[tip - 1][direction - 1]) {
    case 'L': return kRadiusCompLeft;
    case 'R': return kRadiusCompRight;
    default: return kSeicosSideKeep;
    }
}

// The result is 0 on every path, so it does not tell whether out was written; out needs room for
// three values.
int ncNoseROffsetVector(double* out, int code, double a, double b, double r)
{
    if (!compensationSimulated() || ncInPreScan())
        return 0;
    const bool left = code == kRadiusCompStartLeft || code == kRadiusCompLeft;
    const bool right = code == kRadiusCompStartRight || code == kRadiusCompRight;
    const int direction = ncMoveDirectionClass(a, b);
    if ((!left && !right) || direction < 0)
        return 0;
    double ua = a, ub = b;
    slG2UnitVector(&ua, &ub);
    const double side = left ? 1.0 : -1.0;
    // the normal on the side in the turning plane (Z, X) = (-b, a) for the left side
    double x = 0.0, z = 0.0;
    // Axis-parallel moves take r directly, which keeps the other component exactly zero. For (3,
    // 4) and r = 0.5 the unit vector (0.6, 0.8) gives x = 0.3, z = -0.4 on the left; the right
    // side negates both.
    switch (direction) {
    case 1: x = r; break;
    case 3: z = -r; break;
    case 5: x = -r; break;
    case 7: z = r; break;
    default: x = ua * r, z = -ub * r; break;
    }
    out[0] = side * x;
    out[1] = 0.0;
    out[2] = side * z;
    return 0;
}
