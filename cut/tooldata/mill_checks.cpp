// Checks of milling-tool records before the reader keeps them or a dialog applies them.
// Comparisons use the tolerance 1e-10: "below" means smaller by more than it.
#include <cmath>

#include "tooldata/tolerance.h"
#include "txl_checks.h"
#include "txl_formulas.h"
#include "tx_math.h"

namespace {

// Checks one milling-tool record in stages and returns the code of the first rule it breaks.
// txlChkMillParams tests shank, diameter and length, then sends user-defined tools to their
// profile check; other kinds go on to the edge length and the rules of their kind. The order
// decides which code is returned when several rules are broken. A tapered record that passes may
// come back with a larger diameter, so the record is not read-only.
constexpr double kHalfPi = kPi / 2;

// A user-defined profile must have points whose heights never fall by more than 1e-5
// and must reach the cutting edge.
long CheckUserProfile(tagToolList* record)
{
    udefps items[kTxlProfileItems];
    // Letter -1 matches neither a coordinate (0) nor 'R', so slots the unpacking leaves alone
    // cannot pass for points.
    for (auto& item : items)
        item = udefps{-1, 0.0f};
    const long count = txlUnPackUdefPrm(record, items);
    const long kept = record->biteParamCount + record->biteParam2Count;
    // A profile of a single point needs both x and z above zero.
    if (record->biteParamCount <= 2 && (items[0].value < 1e-10 || items[1].value < 1e-10))
        return kTxlChkUserDefined;
    double previousZ = -1.0;
    bool anyPoint = false;
    for (long i = 0; i < kept && i < count;) {
        if (i + 1 < kept && items[i].letter == 0 && items[i + 1].letter == 0) {
            const double z = items[i + 1].value;
            if (z < previousZ - 1e-5)
                return kTxlChkUserDefined;
            previousZ = z;
            anyPoint = true;
            i += 2;
            if (i < kept && items[i].letter == 'R')
                ++i;
        } else {
            ++i;
        }
    }
    if (!anyPoint)
        return kTxlChkUserDefined;
    // Heights do not fall, so the last one stands for the top: with 30 there, an edge length of
    // 30.00002 is refused.
    return record->edgeLength > previousZ + 1e-5 ? kTxlChkUserDefined : kTxlOk;
}

long CheckTapered(tagToolList* record)
{
    const double a = record->param1, h = record->param2, g = record->param3;
    // Written as a negated range so that a NaN angle fails too.
    if (!(a > -90.0 + 1e-10 && a < 90.0 - 1e-10))
        return kTxlChkAngle;
    if (txl::Below(h, 0.0))
        return kTxlChkTaperLengthNegative;
    if (txl::Below(record->length, h))
        return kTxlChkTaperLengthLong;
    const double cosA = std::cos(a * kDegToRad);
    // A negative corner is settled here, so the diameter is not adjusted for it.
    if (g < -1e-10)
        return txl::Below(h, cosA * std::fabs(g)) ? kTxlChkTaperTooShort : kTxlOk;
    const double t = g * std::tan((45.0 - a / 2.0) * kDegToRad);
    if (txl::Below(a, 0.0)) {
        if (!txl::Above(h, record->edgeLength))
            return kTxlChkTaperBelowEdge;
        // At -10 degrees and h=20 the taper takes 3.53 off the radius, so dia has to exceed about
        // 7.05.
        if (!txl::Below(std::tan(-a * kDegToRad) * h, record->dia / 2.0))
            return kTxlChkTaperTooWide;
    }
    if (std::fabs(a) > 1e-10 && txl::Below(h, cosA * t))
        return kTxlChkTaperTooShort;
    // Raises a diameter too small for the corner: param3=2 at 0 degrees gives t=2, so a zero
    // diameter becomes 4.
    if (txl::Below(record->dia, 2.0 * t))
        record->dia = 2.0 * t;
    return kTxlOk;
}

bool IsStepAngleBad(double degrees)
{
    const double radians = degrees * kDegToRad;
    // Zero degrees passes, 90 degrees fails.
    return txl::Below(radians, 0.0) || radians >= kHalfPi - 1e-10;
}

long CheckStepTaper(const tagToolList* record)
{
    if (IsStepAngleBad(record->param1))
        return kTxlChkStep1Angle;
    if (txl::Below(record->param2, 0.0))
        return kTxlChkStep1LengthNegative;
    if (txl::Below(record->length, record->param2))
        return kTxlChkStep1LengthLong;
    if (IsStepAngleBad(record->param3))
        return kTxlChkStep2Angle;
    if (txl::Below(record->param4, 0.0))
        return kTxlChkStep2LengthNegative;
    if (txl::Below(record->length, record->param4))
        return kTxlChkStep2LengthLong;
    return kTxlOk;
}

long CheckSlot(const tagToolList* record)
{
    if (record->param4 < -1e-10)
        return kTxlChkCornerNegative;
    if (txl::Below(record->dia, record->param3))
        return kTxlChkNeckWide;
    if (txl::Below(record->edgeLength, 2.0 * record->param4))
        return kTxlChkCornerEdge;
    // The corner needs room twice in the step between diameter and neck: dia 20, param3 18 and
    // param4 1.5 fail, as 2 is below 3.
    if (txl::Below(record->dia - record->param3, 2.0 * record->param4))
        return kTxlChkCornerNeck;
    return kTxlOk;
}

long CheckChamfer(const tagToolList* record)
{
    if (txl::Below(record->param4, 0.0) || record->dia - record->param4 < 1e-10)
        return kTxlChkDiameter;
    if (record->param1 < 1e-10 || !(90.0 - record->param1 > 1e-10))
        return kTxlChkAngle;
    // Height of the cone between the two diameters: 20 and 4 at 45 degrees give 8, and a length of
    // exactly 8 is refused.
    const double height = std::tan(record->param1 * kDegToRad) * (record->dia - record->param4) / 2.0;
    return record->length <= height ? kTxlChkLengthBelowEdge : kTxlOk;
}

long CheckByKind(tagToolList* record)
{
    switch (record->kind) {
    case kToolBullnose:
        return txl::Below(record->dia, 2.0 * std::fabs(record->param3)) ? kTxlChkBullnoseCorner : kTxlOk;
    case kToolTapered:
        return CheckTapered(record);
    case kToolStepTaper:
        return CheckStepTaper(record);
    case kToolTSlot:
    case kToolBackBore:
        return CheckSlot(record);
    case kToolTSlot2:
        if (txl::Below(record->dia, record->param3))
            return kTxlChkNeckWide;
        return txl::Below(record->param4, record->param3) ? kTxlChkSecondDia : kTxlOk;
    case kToolChamfer:
        return CheckChamfer(record);
    default:
        return kTxlOk;
    }
}

} // namespace

long txlChkMillParams(tagToolList* record)
{
    if (!record)
        return kTxlErrArgument;
    if (record->shankDia < 1e-10)
        return kTxlChkDiameter;
    // A tapered tool may have diameter zero, since CheckTapered raises it to fit the corner.
    if (record->dia < (record->kind == kToolTapered ? -1e-10 : 1e-10))
        return kTxlChkDiameter;
    if (record->length < 1e-10)
        return kTxlChkLength;
    // Branches off before the edge-length tests, so a user-defined tool may have an edge length of
    // zero.
    if (record->kind == kToolUserDef)
        return CheckUserProfile(record);
    if (record->edgeLength < 1e-10)
        return kTxlChkEdgeLength;
    if (txl::Below(record->length, record->edgeLength))
        return kTxlChkLengthBelowEdge;
    return CheckByKind(record);
}
