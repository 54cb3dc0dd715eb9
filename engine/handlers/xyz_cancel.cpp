// The "xyzcancel" command: mirror image, scaling and coordinate rotation go in one step; the
// tool-orientation part puts the rotary-transform record, marks the rotation as set and
// records the path's rotation as it then stands.
#include "handlers/xyz_cancel.h"

#include "handlers/coordinate_transforms.h"
#include "handlers/nc_handlers.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {

constexpr double kXyzCancelCode = 69.0;
constexpr double kRotaryTransformMarker = 112.0;
constexpr int kTransformByAxesCode = 6512;
constexpr int kTransformCode = 6408;

KeywordDefinition cancelDefinition()
{
    KeywordDefinition def;
    def.value = kXyzCancelCode;
    def.kind = kDefKindCode;
    const wchar_t* option = L"XYZCANCEL";
    for (size_t i = 0; option[i]; ++i)
        def.options[0][i] = option[i];
    return def;
}

long putTransform(int code, uint16_t command, const double d[3], const int32_t* letters, int letterCount)
{
    const txpos offsets = ncRotaryOffsetSums();
    double values[12] = {d[0], d[1], d[2], static_cast<double>(command), kRotaryTransformMarker,
                         offsets.x, offsets.y, offsets.z};
    for (int i = 0; i < letterCount; ++i)
        values[8 + i] = letters[i];
    mofPutMotion(code, values, kMotionTypePosition, kLineKindNone);
    ncCoordTransforms().ncTransformFlags |= kTransformRotateOn | kTransformRotation;
    return rotPutRotationMotion();
}

} // namespace

long ncXyzCancel(const BlockWords& words)
{
    AddressDefinition address;
    address.letter = L'G';
    KeywordDefinition def = cancelDefinition();
    kwMirrorCancel(words, &address, &def);
    kwScaleCancel(words, &address, &def); // puts nothing in the look-ahead pass
    return kwRotateCancel(words, &address, &def);
}

long ncXyzCancelMotion(uint16_t code, int32_t a1, int32_t a2, int32_t a3, int32_t a4, double d1, double d2, double d3)
{
    const double d[3] = {d1, d2, d3};
    const int32_t letters[4] = {a1, a2, a3, a4};
    return putTransform(kTransformByAxesCode, code, d, letters, 4);
}

long ncXyzCancelMotionB(uint16_t code, double d1, double d2, double d3)
{
    const double d[3] = {d1, d2, d3};
    return putTransform(kTransformCode, code, d, nullptr, 0);
}
