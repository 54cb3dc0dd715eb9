// The slant mode of turning centres with a B axis: programs written in a system tilted about
// Y by the B angle and shifted by a programmed vector. The plain form keeps tilt and shift as
// two matrices that every programmed point passes through; the "multus" form installs the
// tilt as a spatial rotation of the motion executor.
#include <cmath>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr int32_t kControlPointMachineZero = 1;
constexpr size_t kParamBDirection = 4; // multi-axis parameter 5: the direction of the B axis
constexpr wchar_t kLinearLetters[3] = {L'X', L'Y', L'Z'};

bool multus(const KeywordDefinition* def) { return ncDefOptionIs(def, 0, L"multus") || ncDefOptionIs(def, 1, L"multus"); }
bool shiftForm(const KeywordDefinition* def) { return ncDefOptionIs(def, 0, L"shift") || ncDefOptionIs(def, 1, L"shift"); }

tagSLm4x4s identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// The turn about Y by degrees: (x cos a - z sin a, y, x sin a + z cos a).
tagSLm4x4s turnAboutY(double degrees)
{
    tagSLm4x4s m;
    slM4x4pRotY(&m, degrees * kDegToRad);
    return m;
}

txpos wordsXYZ(const BlockWords& words)
{
    txpos v{0, 0, 0};
    double* out[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* w = words.word(kLinearLetters[i]); w->present)
            *out[i] = w->value;
    return v;
}

// The coordinate setting with p as its X, Y and Z words, laid over the block's own.
void setCoordinateTo(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, const txpos& p)
{
    const double values[3] = {p.x, p.y, p.z};
    WordOverlay point = ncOverlayOf(words);
    for (int i = 0; i < 3; ++i) {
        BlockWord& w = point.lay(kLinearLetters[i], words.table().at(kLinearLetters[i]));
        w.present = 1;
        w.hasPoint = 1;
        w.value = values[i];
    }
    kwSetCoordinate(BlockWords(words.table(), &point), address, def);
    for (wchar_t letter : kLinearLetters) // the setting took them
        ncSpendWord(letter);
}

// The plain form's points pass through shift·rotation while the mode is on.
void takeSlantFrame()
{
    const CoordTransformState& s = ncCoordTransforms();
    tagSLm4x4s both;
    slM4x4pConcate(&both, &s.slantRotation, &s.slantShift);
    kinCurrentRecord().slantFrame = s.slantTransformOn ? kinFromSL(both) : kKinIdentity;
    ncTakeProgramFrame();
}

long multusOn(const BlockWords& words, double b)
{
    CoordTransformState& s = ncCoordTransforms();
    if (s.spatialRotationActive == 1) {
        ncReportBlockMessage(kMsgRotationAlreadyActive, kLocationRotation);
        return 0;
    }
    const txpos centre = slMultiM4x4({0, 0, 0}, &s.slantShift);
    s.ncTransformFlags |= kTransformRotation | kTransformRotateOn;
    RotationRecord r{};
    r[0] = 112;
    r[1] = centre.x, r[2] = centre.y, r[3] = centre.z;
    r[5] = -b;
    r[7] = 15;
    r[8] = kRotationSlant;
    ncPutRotationRecord(r);
    const ModalState& m = ncModal();
    if (mchDef().rates.controlPoint == kControlPointMachineZero && m.lengthCompMode == kLengthCompAxis) {
        const tagSLm4x4s turn = turnAboutY(b);
        ncApplyLengthVector(slMultiM4x4(m.toolLengthCompValue, &turn));
    }
    rotApplyToPosition();
    ncBlockConsumed() = 1;
    s.slantRotation = words.present(L'B') ? turnAboutY(-b) : identity();
    s.spatialRotationActive = 1;
    return 0;
}

} // namespace

long kwLSlantShiftOsp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    CoordTransformState& s = ncCoordTransforms();
    const txpos shift = wordsXYZ(words);
    if (shiftForm(def)) {
        const txpos turned = slMultiM4x4(shift, &s.slantRotation);
        const txpos& p = ncModal().programPos;
        setCoordinateTo(words, address, def, {p.x - turned.x, p.y - turned.y, p.z - turned.z});
        return 0;
    }
    for (wchar_t letter : kLinearLetters)
        ncSpendWord(letter);
    slM4x4pTransn(&s.slantShift, shift.x, shift.y, shift.z);
    takeSlantFrame();
    return 0;
}

long kwLSlantShiftCancelOsp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    if (shiftForm(def)) {
        const txpos& p = ncModal().programPos;
        const txpos& shift = ncCoordinateShift().coordinateShiftXYZ;
        setCoordinateTo(words, address, def, {p.x + shift.x, p.y + shift.y, p.z + shift.z});
        return 0;
    }
    ncCoordTransforms().slantShift = identity();
    takeSlantFrame();
    return 0;
}

long kwLSlantModeOnOsp(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    const bool hasB = words.present(L'B');
    const double b = hasB ? words.word(L'B')->value : 0.0;
    if (multus(def)) {
        if (ncInPreScan())
            return 1;
        multusOn(words, b);
    } else if (!ncInPreScan()) {
        CoordTransformState& s = ncCoordTransforms();
        s.slantTransformOn = 1;
        s.slantRotation = hasB ? turnAboutY(-(kinParams()[kParamBDirection] * b)) : identity();
        takeSlantFrame();
    }
    ncSpendWord(L'B');
    return 0;
}

long kwLSlantModeOffOsp(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    CoordTransformState& s = ncCoordTransforms();
    if (!multus(def)) {
        if (!ncInPreScan()) {
            // The rotation stays a rotation (the identity), never a matrix of zeros that a
            // reader of it in any mode would collapse points with.
            s.slantTransformOn = 0;
            s.slantRotation = identity();
            takeSlantFrame();
        }
        return 0;
    }
    if (ncInPreScan() || !(s.ncTransformFlags & kTransformRotation))
        return 1;
    s.ncTransformFlags &= ~(kTransformRotation | kTransformRotateOn);
    s.spatialRotationActive = 0;
    s.planeRotationAngle = 0.0;
    ncPutRotationRecord(RotationRecord{});
    rotApplyToPosition();
    ncBlockConsumed() = 1;
    s.slantRotation = identity();
    return 0;
}
