// Attribute lines ("< KEYWORD values") that add data to the tool of the line before:
// cutting and hole conditions, index head, bush, cutter point and the face-mill lines.
#include <cmath>
#include <cstdlib>

#include "tooldata/keyword_tables.h"
#include "tooldata/reader_support.h"
#include "txl_paths.h"

namespace txl {

namespace {

enum AttributeCode {
    kCutCondition = 0, kHoleCondition, kOptParameter, kWithIndexNo, kBush, kCutterXyz, kShankStl,
    kSetAngle, kCutVolume, kCutDepthQ, kInitToolOri, kSameHole,
};

enum FaceMillAttributeCode {
    kCutColor = 2, kHolder = 3, kComment = 4, kShankPosZ = 8, kTipPosX = 9, kRampingAngle = 12,
    kShankType1 = 13, kShankType2 = 14,
};

double Real(const LineItems& line, int i)
{
    return i < line.n ? ItemReal(line.Item(i)) : 0.0;
}

long Whole(const LineItems& line, int i)
{
    return i < line.n ? ItemWhole(line.Item(i)) : 0;
}

void ReadCutCondition(tagToolList* r, const LineItems& line)
{
    for (int i = 0; i < 3; ++i)
        r->cutCondition[i] = Real(line, 2 + i);
    const double a = Real(line, 5), b = Real(line, 6), c = Real(line, 7);
    for (int i = 0; i < 3; ++i)
        r->cutConditionNos[i] = static_cast<int32_t>(Whole(line, 8 + i));
    r->cutConditionFlag1 = static_cast<int16_t>(Whole(line, 11));
    r->cutConditionFlag2 = static_cast<int16_t>(Whole(line, 12));
    const double defaults[7] = {a, a, b, b, c, c, 0.0};
    for (int i = 0; i < 7; ++i)
        r->cutConditionValues[i] = 13 + i < line.n ? Real(line, 13 + i) : defaults[i];
}

void ReadHoleCondition(tagToolList* r, const LineItems& line)
{
    if (r->kind == kToolTap && line.n == 7) {
        r->param3 = Real(line, 2);
        r->param4 = Real(line, 3);
        r->param5 = Real(line, 4);
        r->param1 = Real(line, 5);
        r->param2 = Real(line, 6);
    } else if (r->kind == kToolBore && line.n == 3) {
        r->param3 = static_cast<float>(Real(line, 2));
    }
}

void ReadIndexNo(tagToolList* r, const LineItems& line)
{
    r->indexNo = static_cast<int32_t>(Whole(line, 2) + 1);
    r->indexType = 0;
    for (double& value : r->indexValues)
        value = 0.0;
    if (line.n > 3)
        r->indexType = static_cast<int16_t>(Whole(line, 3));
    for (int i = 0; i < 4 && 4 + i < line.n; ++i)
        r->indexValues[i] = Real(line, 4 + i);
}

// The face-mill lines; their shank and tip forms are turned into profile lines elsewhere.
void ApplyFaceMillLine(tagToolList* r, const LineItems& line)
{
    const long code = FindKeywordCode(txl_tfaexattr_deflang, line.Item(1));
    if (code < 0 || line.n < 3)
        return;
    switch (code) {
    case kCutColor: r->cutColor = static_cast<int32_t>(std::labs(Whole(line, 2)) % 120 + 136); break;
    case kHolder: {
        const long holder = Whole(line, 2);
        if (holder >= 0 && holder <= 100000000)
            r->holderNo = static_cast<int32_t>(holder);
        break;
    }
    case kComment: CopyText(r->comment, kTxlCommentChars, line.Item(2)); break;
    case kShankPosZ: r->shankPosZ = Real(line, 2); break;
    case kTipPosX: r->tipPosX = Real(line, 2); break;
    case kRampingAngle:
        r->rampingAngle = Real(line, 2);
        r->checkRamping = 1;
        break;
    case kShankType1:
        if (line.n >= 4) {
            r->shankType = 5;
            r->shankParams = {Real(line, 2), Real(line, 3)};
        }
        break;
    case kShankType2:
        if (line.n >= 6) {
            r->shankType = 6;
            r->shankParams = {Real(line, 2), Real(line, 3), Real(line, 4), Real(line, 5)};
        }
        break;
    default: break;
    }
}

} // namespace

void ApplyAttributeLine(tagToolList* r, const LineItems& line)
{
    if (!r || line.n < 2)
        return;
    const long code = FindKeywordCode(txl_tfadeflang, line.Item(1));
    if (code < 0) {
        if (r->kind == kToolFaceMill)
            ApplyFaceMillLine(r, line);
        return;
    }
    switch (code) {
    case kCutCondition: ReadCutCondition(r, line); break;
    case kHoleCondition: ReadHoleCondition(r, line); break;
    case kOptParameter:
        if (line.n == 8) {
            static const int kSlots[6] = {0, 5, 3, 1, 4, 2}; // file order: 1st, 6th, 4th, 2nd, 5th, 3rd
            for (int i = 0; i < 6; ++i)
                r->optParams[kSlots[i]] = static_cast<float>(Real(line, 2 + i));
        }
        break;
    case kWithIndexNo:
        if (line.n >= 3)
            ReadIndexNo(r, line);
        break;
    case kBush:
        if (line.n >= 4) {
            r->hasBush = 1;
            r->bushValues[0] = Real(line, 2);
            r->bushValues[1] = Real(line, 3);
        }
        break;
    case kCutterXyz:
        if (line.n >= 5) {
            r->hasCutterXyz = 1;
            for (int i = 0; i < 3; ++i)
                r->cutterXyz[i] = Real(line, 2 + i);
        }
        break;
    case kSetAngle:
        if (line.n >= 3 && r->kind >= kFirstMillKind)
            r->setAngle = Real(line, 2);
        break;
    case kCutVolume:
        if (line.n >= 14) {
            for (int i = 0; i < 9; ++i)
                r->cutVolume[i] = Real(line, 2 + i);
            r->cutVolumeNos[0] = static_cast<int32_t>(Whole(line, 11));
            r->cutVolumeNos[1] = static_cast<int32_t>(Whole(line, 12));
            r->cutVolumeFlag = static_cast<int16_t>(Whole(line, 13));
        }
        break;
    case kCutDepthQ:
        if (line.n >= 3)
            r->cutDepthQ = Real(line, 2);
        break;
    case kInitToolOri:
        if (txlGetMcLatheOnOff())
            r->initToolOri = Real(line, 2);
        break;
    case kSameHole: r->sameHole = 1; break;
    default: break; // SHANK_STL is ignored
    }
}

} // namespace txl
