// Mirror image and scaling keywords: each keeps the on/off state of its axes, tells the
// motion executor what to install through a mirror or scaling record and re-expresses the
// program position in the new system.
#include <cwchar>

#include "core/modal_state.h"
#include "handlers/axis_paths.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

// Each handler returns 0 at once in the pre-scan and otherwise marks the block consumed, so its
// words are taken here as centres or switches, not as a move. The switching goes through mirrorOn,
// mirrorOff and the scaling bit of ncTransformFlags, and the record is put before the program
// position is taken again. kwMirrorOnoff shares the work of kwMirrorCancel by calling it for a
// zero word. Scaling also alters the modal compensation radius, which its cancel restores.
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr int32_t kMirrorBits[3] = {kTransformMirrorX, kTransformMirrorY, kTransformMirrorZ};
constexpr double kMirrorAxisCodes[3] = {kAxisCodeX, kAxisCodeY, kAxisCodeZ};
constexpr long kLocationScale = 139;

// The sign of the first value tells on from off: mirrorOff(1) puts the negated Y code with centre
// 0, mirrorOn(1, 20.0) the plain Y code with centre 20. The plane code in force goes along in both
// cases.
void putMirror(int axis, bool on, double centre)
{
    const double values[3] = {on ? kMirrorAxisCodes[axis] : -kMirrorAxisCodes[axis], on ? centre : 0.0,
                              static_cast<double>(ncModal().planeCode)};
    mofPutRecord(MotionRecordKind::AxisMirror, values, kMotionTypePosition, kLineKindNone);
}

void mirrorOn(int axis, double centre)
{
    ncCoordTransforms().ncTransformFlags |= kMirrorBits[axis];
    putMirror(axis, true, centre);
}

void mirrorOff(int axis)
{
    // The mask is (~bit) & 0xff, so the axis bit goes and the other low eight bits stay; nothing
    // above them survives.
    ncCoordTransforms().ncTransformFlags &= ~kMirrorBits[axis] & 0xff;
    putMirror(axis, false, 0.0);
}

// A mirror toggled on has its centre at 0, since the option text carries no coordinate.
void toggleMirror(int axis)
{
    if (ncCoordTransforms().ncTransformFlags & kMirrorBits[axis])
        mirrorOff(axis);
    else
        mirrorOn(axis, 0.0);
}

// The whole option must match, "X0" for axis 0 and so on; a longer text such as "X0Y0Z0" gives
// kNoIndex and is left to the caller.
int axisOfToggleOption(const wchar_t* option)
{
    for (int i = 0; i < 3; ++i) {
        const wchar_t text[3] = {kAxisLetters[i], L'0', 0};
        if (std::wcscmp(option, text) == 0)
            return i;
    }
    return kNoIndex;
}

// A word's value as a coordinate: absolute, or added to the program position.
double coordinateOf(const BlockWords& words, int axis)
{
    const ModalState& m = ncModal();
    // The word is read without a look at its presence, so callers test words.present for the
    // letter first. With incremental mode on, a word of 5 at program position 20 gives 25.
    const double v = ncScaledValue(*words.word(kAxisLetters[axis]));
    return m.incrementalMode == 1 ? v + posAt(m.programPos, axis) : v;
}

bool isOne(const BlockWord& w)
{
    // The second test accepts a 1 that has already been multiplied by the DIMENSION factor: with a
    // factor of 0.001, a value of 0.001 counts as one too.
    return ncIsZero(w.value - 1.0) || ncIsZero(w.value - mchDef().machine.dimension[0]);
}

// The factor a P or E word gives: with a decimal point the value itself, else the value
// times the first option's number (0.001 when it is negative) or the DIMENSION factor.
double scaleFactorOf(const BlockWord& w, const KeywordDefinition* def)
{
    if (w.hasPoint)
        return w.value;
    double unit = mchDef().machine.dimension[0];
    if (*ncDefOption(def, 0)) {
        // With an option of 0.001, a P word of 2000 without a point gives 2.0. An option that is
        // not a number reads as 0 and gives a factor of 0, which kwScaleOn refuses.
        unit = std::wcstod(ncDefOption(def, 0), nullptr);
        if (unit < 0)
            unit = 0.001;
    }
    return w.value * unit;
}

} // namespace

long kwMirrorOn(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const wchar_t* option = ncDefOption(def, 0);
    if (const int axis = axisOfToggleOption(option); axis >= 0) {
        toggleMirror(axis);
    } else if (std::wcscmp(option, L"X0Y0Z0") == 0) {
        // Each axis flips by its own bit: with X on and Y and Z off, the block leaves X off and Y
        // and Z on.
        for (int i = 0; i < 3; ++i)
            toggleMirror(i);
    } else {
        for (int i = 0; i < 3; ++i)
            if (words.present(kAxisLetters[i]))
                mirrorOn(i, coordinateOf(words, i));
        ncMirrorAdditionalAxis(words, true);
    }
    ncTakeProgramTransform();
    ncBlockConsumed() = 1;
    return 0;
}

long kwMirrorCancel(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const wchar_t* option = ncDefOption(def, 0);
    CoordTransformState& s = ncCoordTransforms();
    // XYZCANCEL puts an off record for all three axes whatever their state, while XCANCEL puts one
    // only if X is mirrored. The last form goes by which letters are present and ignores their
    // values.
    if (std::wcscmp(option, L"XYZCANCEL") == 0) {
        for (int i = 0; i < 3; ++i)
            mirrorOff(i);
    } else if (std::wcscmp(option, L"XCANCEL") == 0) {
        if (s.ncTransformFlags & kTransformMirrorX)
            mirrorOff(0);
    } else {
        for (int i = 0; i < 3; ++i)
            if (words.present(kAxisLetters[i]))
                mirrorOff(i);
        ncMirrorAdditionalAxis(words, false);
    }
    rotApplyToPosition();
    ncBlockConsumed() = 1;
    return 0;
}

long kwMirrorOnoff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ncBlockConsumed() = 1;
    bool origin = false;
    for (int i = 0; i < 8; ++i)
        origin = origin || ncDefOptionIs(def, i, L"ORIGIN");
    // A first option is accepted only when ORIGIN stands among the eight; otherwise the block ends
    // here, consumed and without effect.
    if (*ncDefOption(def, 0) && !origin)
        return 0;
    // The zero words are looked for before any axis is switched on, so one of them hands the whole
    // block to the cancel handler.
    for (int i = 0; i < 3; ++i) {
        const BlockWord& w = *words.word(kAxisLetters[i]);
        if (w.present && ncIsZero(w.value)) {
            kwMirrorCancel(words, address, def);
            return 0;
        }
    }
    const ModalState& m = ncModal();
    for (int i = 0; i < 3; ++i)
        if (const BlockWord& w = *words.word(kAxisLetters[i]); w.present && isOne(w))
            mirrorOn(i, origin ? 0.0 : posAt(m.programPos, i));
    ncTakeProgramFrame();
    return 0;
}

long kwScaleOn(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ncBlockConsumed() = 1;
    ModalState& m = ncModal();
    double factor = 1.0;
    const BlockWord* p = words.word(L'P');
    const BlockWord* e = words.word(L'E');
    // P wins when both words are present; with neither, the factor stays 1.
    if (const BlockWord* w = p->present ? p : e->present ? e : nullptr) {
        factor = scaleFactorOf(*w, def);
        // A factor of zero would collapse the program onto the centre and divide the
        // compensation radius by zero: the block is refused.
        if (ncIsZero(factor)) {
            ncReportBlockMessage(kMsgBadWordValue, kLocationScale);
            return 0;
        }
    }
    ncCoordTransforms().ncTransformFlags |= kTransformScaling;
    // An axis without a word is scaled about the current program position.
    txpos centre = m.programPos;
    for (int i = 0; i < 3; ++i)
        if (words.present(kAxisLetters[i]))
            posAt(centre, i) = coordinateOf(words, i);
    // The radius is divided so that scaling the path brings the offset back to its full size: a
    // radius of 5 at factor 2 is kept as 2.5.
    m.radiusCompRadius = ncRadiusComp().radiusOffsetValue / factor;
    const double values[6] = {factor, factor, factor, centre.x, centre.y, centre.z};
    mofPutRecord(MotionRecordKind::Scaling, values, kMotionTypePosition, kLineKindNone);
    ncTakeProgramTransform();
    return 0;
}

long kwScaleCancel(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ncBlockConsumed() = 1;
    ncCoordTransforms().ncTransformFlags &= ~kTransformScaling & 0xff;
    ncModal().radiusCompRadius = ncRadiusComp().radiusOffsetValue;
    // The -1 in the factor's place marks the cancel; the remaining values are zero.
    const double values[6] = {-1.0, 0, 0, 0, 0, 0};
    mofPutRecord(MotionRecordKind::Scaling, values, kMotionTypePosition, kLineKindNone);
    ncTakeProgramFrame();
    return 0;
}
