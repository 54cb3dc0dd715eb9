// Attribute lines ("< KEYWORD values") that add data to the tool of the line before:
// cutting and hole conditions, index head, bush, cutter point and the face-mill lines.
#include <cmath>
#include <cstdlib>

#include "tooldata/keyword_tables.h"
#include "tooldata/reader_support.h"
#include "tooldata/writer_support.h"
#include "txl_paths.h"

namespace txl {

namespace {

// Carries tool attributes between "<" lines and the tool record, in both directions.
// ApplyAttributeLine looks the keyword up in the general table and passes unknown ones to the
// face-mill reader only when the record is a face mill. AttributeLinesText and
// FaceMillAttributeLinesText write the same lines back from the record. Values are found by
// position alone, starting at item 2 after the mark and the keyword, so each reader and its writer
// must keep the same order. The record's kind decides how several lines are read, so it must be
// set before attributes are applied.
enum AttributeCode {
    kCutCondition = 0, kHoleCondition, kOptParameter, kWithIndexNo, kBush, kCutterXyz, kShankStl,
    kSetAngle, kCutVolume, kCutDepthQ, kInitToolOri, kSameHole,
};

// Codes of the second keyword table, txl_tfaexattr_deflang. They overlap the codes above, so a
// code means something only together with its table. Code 0 has no name here, but
// FaceMillAttributeLinesText uses it for a shank given as profile items.
enum FaceMillAttributeCode {
    kCutColor = 2, kHolder = 3, kComment = 4, kShankPosZ = 8, kTipPosX = 9, kRampingAngle = 12,
    kShankType1 = 13, kShankType2 = 14,
};

// An item past the end reads as 0, which lets callers accept short lines without testing each
// position. Only the upper end is tested, so i must not be negative.
double Real(const LineItems& line, int i)
{
    return i < line.n ? ItemReal(line.Item(i)) : 0.0;
}

long Whole(const LineItems& line, int i)
{
    return i < line.n ? ItemWhole(line.Item(i)) : 0;
}

// Items 5 to 7 are not stored themselves; each is the default for a pair of the seven values from
// item 13 on. With 5 6 7 there and no item 13, the values become 5 5 6 6 7 7 0; a single item 13
// of 9 gives 9 5 6 6 7 7 0.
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

// The item count must match exactly: five values for a tap, one for a bore. Any other kind or
// count leaves the record as it was. The tap's values come in the order 3, 4, 5, 1, 2, which
// WriteHoleCondition repeats.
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

// The file counts indexes from 0 and the record from 1, so that 0 in the record can mean no index:
// a 0 in the file is stored as 1. Type and values are cleared first, so a second, shorter line
// keeps nothing of the one before.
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
    // Every face-mill line needs a value, and this test is what makes item 2 present for the cases
    // below, including the comment text.
    if (code < 0 || line.n < 3)
        return;
    switch (code) {
    // Folds any number into 136 to 255: 5, -5 and 125 all give 141. A colour that has been read is
    // therefore never 0, and 0 can mean that none was given.
    case kCutColor: r->cutColor = static_cast<int32_t>(std::labs(Whole(line, 2)) % 120 + 136); break;
    case kHolder: {
        // A number out of range keeps the former holder; 0 is accepted and means that no holder
        // line is written.
        const long holder = Whole(line, 2);
        if (holder >= 0 && holder <= 100000000)
            r->holderNo = static_cast<int32_t>(holder);
        break;
    }
    case kComment: CopyText(r->comment, kTxlCommentChars, line.Item(2)); break;
    // The shank outline depends on both its height and its form, so each of these lines rebuilds
    // it and they may come in either order.
    case kShankPosZ:
        r->shankPosZ = Real(line, 2);
        r->FacemillShankTypeToLine();
        break;
    case kTipPosX:
        r->tipPosX = Real(line, 2);
        r->FacemillTipTypeToLine();
        break;
    // The flag records that the line was present, so an angle of 0 is also written back.
    case kRampingAngle:
        r->rampingAngle = Real(line, 2);
        r->checkRamping = 1;
        break;
    case kShankType1:
        if (line.n >= 4) {
            r->shankType = 5;
            r->shankParams = {Real(line, 2), Real(line, 3)};
            r->FacemillShankTypeToLine();
        }
        break;
    case kShankType2:
        if (line.n >= 6) {
            r->shankType = 6;
            r->shankParams = {Real(line, 2), Real(line, 3), Real(line, 4), Real(line, 5)};
            r->FacemillShankTypeToLine();
        }
        break;
    default: break;
    }
}

// A profile value with four decimals, or with all the digits a single-precision value
// needs when four decimals would read back as another value (a tiny radius as 0).
std::wstring ProfileValueText(float value)
{
    std::wstring text = TxFormatString(L"%.4lf", double(value));
    // Nine significant digits are enough to restore any single-precision value. 0.00004 would
    // print as 0.0000 and read back as 0, so it takes this path.
    if (static_cast<float>(ItemReal(text.c_str())) != value)
        text = TxFormatString(L"%.9g", double(value));
    return text;
}

// Tests the magnitude, not the sign: -5 passes, while rounding noise such as 1e-12 does not.
bool Above(double value)
{
    return std::fabs(value) > 1e-10;
}

// "<    KEYWORD " of an attribute line.
void Head(std::wstring& out, const tagToolDefLang* table, long code)
{
    Append(out, L"%c    %s ", L'<', FindKeyword(table, code));
}

void WriteCutCondition(std::wstring& out, const tagToolList& r)
{
    bool wanted = r.cutConditionNos[0] > 0 || r.cutConditionFlag1 != 0 || r.cutConditionFlag2 != 0;
    for (double value : r.cutCondition)
        wanted = wanted || Above(value);
    for (double value : r.cutConditionValues)
        wanted = wanted || Above(value);
    if (!wanted)
        return;
    Head(out, txl_tfadeflang, kCutCondition);
    // The three fixed zeros fill items 5 to 7, the pair defaults of ReadCutCondition, so that the
    // numbers start at item 8.
    Append(out, L"%.4lf %.4lf %.4lf 0.0 0.0 0.0 ", r.cutCondition[0], r.cutCondition[1], r.cutCondition[2]);
    for (int32_t number : r.cutConditionNos) {
        if (number < 0)
            break;
        Append(out, L" %ld", static_cast<long>(number));
    }
    Append(out, L" %ld %ld", static_cast<long>(r.cutConditionFlag1), static_cast<long>(r.cutConditionFlag2));
    for (double value : r.cutConditionValues)
        Append(out, L" %.4lf", value);
    out += L"\n";
}

void WriteHoleCondition(std::wstring& out, const tagToolList& r)
{
    if (r.kind == kToolTap && (r.param3 != 0.0 || r.param4 != 0.0)) {
        Head(out, txl_tfadeflang, kHoleCondition);
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf\n", r.param3, r.param4, r.param5, r.param1, r.param2);
    } else if (r.kind == kToolBore && r.param3 != 0.0) {
        Head(out, txl_tfadeflang, kHoleCondition);
        Append(out, L"%.4lf \n", r.param3);
    }
}

// Turns the record's index back into the file's count from 0, and writes nothing for an index of 0
// or less.
void WriteIndexNo(std::wstring& out, const tagToolList& r)
{
    if (r.indexNo <= 0)
        return;
    Head(out, txl_tfadeflang, kWithIndexNo);
    Append(out, L"%ld", static_cast<long>(r.indexNo - 1));
    const double* v = r.indexValues;
    // With type 0 only the fourth value is kept. Zeros are written for the type and the first
    // three values, because the reader would otherwise take it for an earlier one.
    if (r.indexType != 0)
        Append(out, L" %ld %.4lf %.4lf %.4lf %.4lf", static_cast<long>(r.indexType), v[0], v[1], v[2], v[3]);
    else if (v[3] != 0.0)
        Append(out, L" %ld %.4lf %.4lf %.4lf %.4lf", 0L, 0.0, 0.0, 0.0, v[3]);
    out += L"\n";
}

void WriteCutVolume(std::wstring& out, const tagToolList& r)
{
    bool wanted = r.cutVolumeNos[0] != 0 || r.cutVolumeNos[1] != 0 || r.cutVolumeFlag == 1;
    for (double value : r.cutVolume)
        wanted = wanted || value > 0.0;
    if (!wanted)
        return;
    // Zeros are written too, since ApplyAttributeLine ignores a volume line of fewer than 14
    // items.
    Head(out, txl_tfadeflang, kCutVolume);
    for (double value : r.cutVolume)
        Append(out, L"%.4lf ", value);
    Append(out, L"%ld %ld %ld\n", static_cast<long>(r.cutVolumeNos[0]), static_cast<long>(r.cutVolumeNos[1]),
           static_cast<long>(r.cutVolumeFlag));
}

// Form 5 has two values and form 6 four. Other forms, or too few values, write nothing, so the
// caller may pass whatever the record holds.
void WriteShankForm(std::wstring& out, long form, const std::vector<double>& values)
{
    const size_t needed = form == 5 ? 2 : 4;
    if ((form != 5 && form != 6) || values.size() < needed)
        return;
    Append(out, L"%c    %s ", L'<', FindKeyword(txl_tfaexattr_deflang, form == 5 ? kShankType1 : kShankType2));
    for (size_t i = 0; i < needed; ++i)
        Append(out, L" %.4lf", values[i]);
    out += L"\n";
}

} // namespace

// Stops at count or at the first item with letter -1, whichever comes first. An item with letter 0
// is a bare number. L 10 followed by a bare 5 gives " L10.0000 5.0000" with blankFirst, and
// "L10.0000 5.0000 " without it.
std::wstring ProfileItemsText(const udefps* items, size_t count, bool blankFirst)
{
    std::wstring text;
    for (size_t i = 0; i < count && items[i].letter != -1; ++i) {
        if (blankFirst)
            text += L' ';
        if (items[i].letter != 0)
            text += static_cast<wchar_t>(items[i].letter);
        text += ProfileValueText(items[i].value);
        if (!blankFirst)
            text += L' ';
    }
    return text;
}

std::wstring AttributeLinesText(const tagToolList& r)
{
    std::wstring out;
    const bool mill = r.kind >= kFirstMillKind;
    WriteCutCondition(out, r);
    if (r.kind == kToolDrill && Above(r.cutDepthQ)) {
        Head(out, txl_tfadeflang, kCutDepthQ);
        Append(out, L" %.4lf\n", r.cutDepthQ);
    }
    WriteHoleCondition(out, r);
    const bool optKind = r.kind == kToolFlat || r.kind == kToolBall || r.kind == kToolBullnose;
    if (optKind && (r.vValue != 0.0 || r.wValue != 0.0)) {
        // This order must mirror kSlots in ApplyAttributeLine. Parameters 1 2 3 4 5 6 are written
        // as 1 6 4 2 5 3, and the reader puts each back in its slot.
        const float* p = r.optParams;
        Head(out, txl_tfadeflang, kOptParameter);
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf\n", double(p[0]), double(p[5]), double(p[3]),
               double(p[1]), double(p[4]), double(p[2]));
    }
    WriteCutVolume(out, r);
    WriteIndexNo(out, r);
    if (r.hasBush) {
        Head(out, txl_tfadeflang, kBush);
        Append(out, L"%.4lf %.4lf\n", r.bushValues[0], r.bushValues[1]);
    }
    if (r.hasCutterXyz == 1) {
        Head(out, txl_tfadeflang, kCutterXyz);
        Append(out, L"%.4lf %.4lf %.4lf\n", r.cutterXyz[0], r.cutterXyz[1], r.cutterXyz[2]);
    }
    if (mill && r.setAngle != 0.0) {
        Head(out, txl_tfadeflang, kSetAngle);
        Append(out, L"%.4lf\n", r.setAngle);
    }
    // Written even when the value is 0. The reader also takes this line only while the lathe
    // switch is on.
    if (!mill && txlGetMcLatheOnOff()) {
        Head(out, txl_tfadeflang, kInitToolOri);
        Append(out, L"%.4lf\n", r.initToolOri);
    }
    if (r.sameHole) {
        Head(out, txl_tfadeflang, kSameHole);
        out += L"\n";
    }
    return out;
}

// With changedLength the shank is written as it would be at that tool length, and the record
// itself stays unchanged; null writes the stored shank.
std::wstring FaceMillAttributeLinesText(const tagToolList& r, const double* changedLength)
{
    std::wstring out;
    if (r.cutColor != 0) {
        Head(out, txl_tfaexattr_deflang, kCutColor);
        Append(out, L"%ld\n", r.GetCutColorSave());
    }
    if (r.holderNo > 0) {
        Head(out, txl_tfaexattr_deflang, kHolder);
        Append(out, L"%ld\n", static_cast<long>(r.holderNo));
    }
    if (r.comment[0]) {
        Head(out, txl_tfaexattr_deflang, kComment);
        Append(out, L"\"%s\"\n", r.comment);
    }
    if (r.shankType == 4) {
        const std::wstring shank = ProfileItemsText(r.shankLine.data(), r.shankLine.size(), true);
        if (!shank.empty()) {
            Head(out, txl_tfaexattr_deflang, 0);
            Append(out, L"%s\n", shank.c_str());
        }
    }
    std::vector<double> resized;
    // The resized form can differ from the stored one: a stepped shank of form 6 comes back as
    // form 5 when the new length no longer reaches its upper step. Form and values must therefore
    // be taken together.
    const long form = changedLength ? r.GetResizeShankParam(resized, *changedLength) : -1;
    if (form > 0)
        WriteShankForm(out, form, resized);
    else
        WriteShankForm(out, r.shankType, r.shankParams);
    if (Above(r.shankPosZ)) {
        Head(out, txl_tfaexattr_deflang, kShankPosZ);
        Append(out, L"%.4lf\n", r.shankPosZ);
    }
    if (Above(r.tipPosX)) {
        Head(out, txl_tfaexattr_deflang, kTipPosX);
        Append(out, L"%.4lf\n", r.tipPosX);
    }
    if (r.checkRamping) {
        Head(out, txl_tfaexattr_deflang, kRampingAngle);
        Append(out, L"%.4lf\n", r.rampingAngle);
    }
    return out;
}

// Lines with no keyword pass, as they hold nothing to test.
bool AttributeNumbersAreKept(const LineItems& line)
{
    if (line.n < 2)
        return true;
    // A comment or a shank file name is text, whatever it begins with.
    const bool text = FindKeywordCode(txl_tfadeflang, line.Item(1)) == kShankStl ||
                      FindKeywordCode(txl_tfaexattr_deflang, line.Item(1)) == kComment;
    return text || NumbersAreKept(line, 2);
}

void ApplyAttributeLine(tagToolList* r, const LineItems& line)
{
    if (!r || line.n < 2)
        return;
    // The general table comes first, so a keyword found there never reaches the face-mill reader.
    // Unknown keywords on other kinds are skipped silently.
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
        // Exactly six values are required; a partial set would leave old and new parameters mixed.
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
        // The flag is set only together with both values, so a short line cannot mark a bush
        // without its sizes.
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
        // Nine volume values, two numbers and the flag after the two leading items make 14.
        // Anything shorter leaves the whole group unchanged.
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
        // No count is tested here: a line without a value stores 0.
        if (txlGetMcLatheOnOff())
            r->initToolOri = Real(line, 2);
        break;
    case kSameHole: r->sameHole = 1; break;
    default: break; // SHANK_STL is ignored
    }
}

} // namespace txl
