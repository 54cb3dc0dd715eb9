// Library tool and holder lines: the definition blocks of a tool or holder library, read
// from and written to one line each, and the derived values of a tool definition.
#include "tooldata/library_lines.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "sl_text_items.h"
#include "tooldata/keyword_tables.h"
#include "tooldata/reader_support.h"
#include "tooldata/writer_support.h"
#include "txl_formulas.h"
#include "win_string.h"
#include "tx_math.h"

namespace txl {

namespace {

// Converts one library line into a tool or holder definition and back. Both directions take the
// order of the numbers from MillSlots and HolderSlots, so a change there alters reading and
// writing together. A line is split into items: the tag is item 0, the keyword or hand is item 1,
// and the rest follows. A tool line is tried as a milling tool first and, if that fails, as an
// insert. Milling values are defaulted, range-checked and completed by txlUpdateToolData; values
// out of range only set the bad mark, and the line is still kept.
constexpr int kStandardValues = 11;
constexpr int kHolderShapeValues = 5;

// Where the numbers of a milling line go, by kind (indexes into the values).
std::vector<int> MillSlots(long kind)
{
    // The position in the list is the order on the line, the number is the index stored to. A
    // T-slot line with 20 50 5 8 0.5 gives p[0]=20, p[1]=50, p[2]=5, p[5]=8 and p[4]=0.5.
    switch (kind) {
    case kToolBullnose: return {0, 1, 2, 4, 5};
    case kToolTapered: return {0, 1, 2, 4, 6, 7};
    case kToolStepTaper: return {0, 1, 2, 6, 7, 8, 9};
    case kToolTSlot:
    case kToolBackBore: return {0, 1, 2, 5, 4};
    case kToolTSlot2: return {0, 1, 2, 5, 3};
    case kToolFlatTaper: return {0, 1, 2, 6, 7};
    case kToolDrill: return {0, 1, 10};
    // p[0] is missing here because txlUpdateToolData derives it from p[4] and p[6].
    case kToolBallTaper: return {1, 2, 4, 6, 7};
    default: return {0, 1, 2};
    }
}

std::vector<int> HolderSlots(long kind)
{
    switch (kind) {
    case kHolderStd: return {0, 1};
    case kHolderTaper: return {0, 1, 4};
    case kHolderStep: return {0, 1, 2, 3};
    case kHolderTStep: return {0, 1, 4, 2, 3};
    default: return {};
    }
}

double Item(const LineItems& line, int i)
{
    // Numbers left off the end of a line read as zero, which the defaults in ReadMillLine rely on.
    return i < line.n ? ItemReal(line.Item(i)) : 0.0;
}

double HolderMaxDia(long kind, const double* h)
{
    switch (kind) {
    case kHolderTaper: return std::max(h[0], h[4]);
    case kHolderStep: return std::max(h[0], h[2]);
    case kHolderTStep: return std::max({h[0], h[4], h[2]});
    default: return h[0];
    }
}

bool OutOfAngle(double angle)
{
    return angle <= -90.0 || angle >= 90.0;
}

bool TaperBad(double* p)
{
    if (OutOfAngle(p[6]) || p[7] > p[1] || p[7] < 0.0)
        return true;
    // A negative corner has its own rule and returns before p[0] can change: p[4]=-2 at 60 degrees
    // needs p[7] of at least 1.
    if (p[4] < 0.0)
        return p[7] < 0.0 || p[7] < std::cos(p[6] * kDegToRad) * std::fabs(p[4]);
    const double s = std::tan((45.0 - p[6] / 2.0) * kDegToRad) * p[4];
    bool bad = false;
    // With a negative angle the taper eats into the radius, and some of it must be left: at -10
    // degrees over p[7]=20 the loss is 3.53, so p[0] must exceed about 7.05.
    if (p[6] < 0.0)
        bad = p[2] >= p[7] || p[0] / 2.0 <= std::tan(-p[6] * kDegToRad) * p[7];
    if (p[6] != 0.0 && std::cos(p[6] * kDegToRad) * s > p[7])
        bad = true;
    if (p[0] < 2.0 * s)
        p[0] = 2.0 * s;
    return bad;
}

bool StepTaperBad(const double* p, int items)
{
    if (items < 9)
        return true;
    const bool angle1 = p[6] < 0.0 || p[6] >= 90.0, angle2 = p[8] < 0.0 || p[8] >= 90.0;
    return angle1 || p[7] > p[1] || p[7] < 0.0 || angle2 || p[9] > p[1] || p[9] < 0.0;
}

// Range checks of the kinds that have them; they only mark the definition.
bool KindValuesBad(long kind, double* p, int items)
{
    switch (kind) {
    case kToolBullnose: return 2.0 * std::fabs(p[4]) > p[0];
    case kToolTapered: return TaperBad(p);
    case kToolStepTaper: return StepTaperBad(p, items);
    case kToolTSlot:
    case kToolBackBore:
        // The sign is dropped in the stored value too, not just for the test. Two corners must
        // then fit into the edge p[2] and into the step beside the neck p[5]: with p[0]=20,
        // p[5]=18 and p[4]=1.5, 3 exceeds 2 and the definition is marked.
        p[4] = std::fabs(p[4]);
        return p[5] > p[0] || p[2] < 2.0 * p[4] || 2.0 * p[4] > p[0] - p[5];
    case kToolTSlot2:
        p[3] = std::fabs(p[3]);
        return p[5] > p[0] || p[5] > p[3];
    case kToolFlatTaper: return OutOfAngle(p[6]) || p[7] > p[1] || p[7] < 0.0;
    default: return false;
    }
}

// "X<x>Z<z>" items as points of three values (x, z, radius) from values[first]; an "R"
// item sets the radius of the point before it.
void ReadProfilePoints(const LineItems& line, int firstItem, double* values, long count, long first)
{
    long next = first;
    for (int i = firstItem; i < line.n; ++i) {
        const wchar_t* item = line.Item(i);
        if (item[0] == L'X') {
            const wchar_t* z = std::wcschr(item, L'Z');
            // Each point needs three slots; points past the end of the array are dropped, as are X
            // items without a Z.
            if (!z || next + 2 >= count)
                continue;
            values[next] = ItemReal(item + 1);
            values[next + 1] = ItemReal(z + 1);
            values[next + 2] = 0.0;
            next += 3;
        } else if (item[0] == L'R' && next > first) {
            // next already stands past the point, so next - 1 is its radius: from first=4, "X5Z0"
            // fills 4 to 6 and "R2" goes to 6. Without the test against first, an R ahead of the
            // first point would write in front of the profile.
            values[next - 1] = ItemReal(item + 1);
        }
    }
}

void WriteProfilePoints(std::wstring& out, const double* values, long count, long first)
{
    for (long k = first; k + 2 < count; k += 3) {
        // ReadMillLine allocates more values than the points can fill, and the zero-filled rest
        // ends the profile here.
        if (std::fabs(values[k]) < 1e-10 && std::fabs(values[k + 1]) < 1e-10)
            break;
        Append(out, L" X%.4lfZ%.4lf", values[k], values[k + 1]);
        if (std::fabs(values[k + 2]) > 1e-10)
            Append(out, L" R%.4lf", values[k + 2]);
    }
}

bool HasItem(const LineItems& line, const wchar_t* text)
{
    for (int i = 2; i < line.n; ++i)
        if (lstrcmpW(line.Item(i), text) == 0)
            return true;
    return false;
}

long ReadMillLine(const LineItems& line, tagToolData* d)
{
    long kind = line.n > 1 ? FindKeywordCode(txl_tooldeflang, line.Item(1)) : -1;
    // Nothing has been stored from the items yet, so the caller can offer the same line to
    // ReadInsertLine.
    if (kind < 0)
        return kTxlErrArgument;
    if (kind == kToolMill)
        kind = kToolFlat;
    d->kind = static_cast<int32_t>(kind);
    // The mark is written after the numbers; it comes back with them.
    d->flagB = HasItem(line, L"B") ? 1 : 0;
    if (kind == kToolUserDef) {
        // Four leading values plus three for each item, which is more than the points can fill. A
        // line of 5 items, with its number and two points, gets 19 values and uses 4 to 9 for the
        // points.
        if (txlCreateToolParams(d, 3L * line.n + 4) != kTxlOk)
            return kTxlErrArgument;
        d->values[2] = Item(line, 2);
        ReadProfilePoints(line, 3, d->values, d->valueCount, 4);
        return txlUpdateToolData(d);
    }
    if (txlCreateToolParams(d, kStandardValues) != kTxlOk)
        return kTxlErrArgument;
    double* p = d->values;
    const std::vector<int> slots = MillSlots(kind);
    for (size_t k = 0; k < slots.size(); ++k)
        p[slots[k]] = Item(line, 2 + static_cast<int>(k));
    // A diameter of zero or less becomes 10, except for tapered tools, where TaperBad may raise it
    // to fit the corner; a missing length becomes the diameter.
    if (kind != kToolBallTaper) {
        if (p[0] <= 0.0 && kind != kToolTapered)
            p[0] = 10.0;
        if (p[1] <= 0.0)
            p[1] = p[0];
    }
    if (kind != kToolDrill && kind != kToolBallTaper) {
        // With no third number the edge covers the full length: "10 50" gives p[2]=50, while "10
        // 50 0" gives a tenth of the length, 5.
        if (line.n <= 4)
            p[2] = p[1];
        if (p[2] <= 0.0)
            p[2] = p[1] * 0.1;
    }
    if (KindValuesBad(kind, p, line.n))
        d->bad = 1;
    return txlUpdateToolData(d);
}

int ReadGroup(const LineItems& line, int first, double* values, int32_t* count)
{
    return ReadRealGroup(line, first, kTxlBiteSlots, count, [values](int k, double v) { values[k] = v; });
}

long ReadUserInsert(const LineItems& line, tagToolData* d)
{
    d->hand = kHandNone;
    d->biteSideLetter = 0;
    // Two slots for each item from item 3 on, enough if all of them are X-Z pairs; other letters
    // take one.
    const long count = 2L * line.n - 6;
    if (count <= 0 || txlCreateToolUdefPoints(d, count) != kTxlOk)
        return kTxlOk;
    // The letter 'N' marks unused slots, and InsertLine stops at the first one. The items "X5Z1
    // R2" become {0,5}, {0,1}, {'R',2} and leave one 'N' slot.
    std::fill_n(d->points, count, tagToolPoint{'N', 0.0});
    long next = 0;
    for (int i = 3; i < line.n && next < count; ++i) {
        const wchar_t* item = line.Item(i);
        const wchar_t* z = item[0] == L'X' ? std::wcschr(item, L'Z') : nullptr;
        if (z && next + 1 < count) {
            d->points[next++] = {0, ItemReal(item + 1)};
            d->points[next++] = {0, ItemReal(z + 1)};
        } else if (item[0] >= L'A' && item[0] <= L'Z') {
            d->points[next++] = {static_cast<int16_t>(item[0]), ItemReal(item + 1)};
        }
    }
    return kTxlOk;
}

long ReadInsertLine(const LineItems& line, tagToolData* d)
{
    const long kind = line.n > 2 ? FindKeywordCode(txl_bitedeflang, line.Item(2)) : -1;
    if (kind < 0)
        return kTxlErrArgument;
    d->kind = static_cast<int32_t>(kind);
    if (kind == kBiteUserDef)
        return ReadUserInsert(line, d);
    if (kind > kBiteLCDrill)
        return kTxlOk;
    const long hand = FindKeywordCode(txl_lrcdeflang, line.Item(1));
    if (hand >= 0)
        d->hand = static_cast<int32_t>(hand);
    const bool drill = kind == kBiteLDrill || kind == kBiteInnerDrill;
    if (drill)
        d->hand = kHandNone;
    d->biteSub = static_cast<int32_t>(line.n > 3 ? ItemWhole(line.Item(3)) : 0);
    const int stop = ReadGroup(line, 4, d->biteParams, &d->biteParamCount);
    // The first parameter may not be smaller than the one at this index: a kBiteLDrill line with
    // 10 first and 12 at index 4 ends up with 12 in both.
    const int reach = kind == kBiteLDrill ? 4 : 3;
    if (drill && d->biteParams[reach] > d->biteParams[0])
        d->biteParams[0] = d->biteParams[reach];
    const wchar_t side = stop < line.n ? line.Item(stop)[0] : L'\0';
    // stop is the item that ended the first group. One of these letters there opens the second
    // group; without it the insert is marked bad unless its kind is one of the three drill kinds.
    if (side == L'L' || (side >= L'Q' && side <= L'U')) {
        d->biteSideLetter = side;
        ReadGroup(line, stop + 1, d->biteParams2, &d->biteParam2Count);
    } else {
        d->biteSideLetter = 0;
        if (!drill && kind != kBiteLCDrill)
            d->bad = 1;
    }
    return kTxlOk;
}

void WriteComment(std::wstring& out, const wchar_t* comment, const wchar_t* lead)
{
    if (!comment[0])
        return;
    out += lead;
    // The reader finds a comment by its '#', so a missing one is supplied.
    if (comment[0] != L'#')
        out += L'#';
    out += comment;
}

long MillLine(const tagToolData& d, std::wstring* line)
{
    const wchar_t* keyword = FindKeyword(txl_tooldeflang, d.kind);
    if (!keyword || !d.values)
        return kTxlErrArgument;
    std::wstring out = TxFormatString(L"%c%c %s  ", L'/', L'T', keyword);
    if (d.kind == kToolUserDef) {
        Append(out, L"%.4lf", d.valueCount > 2 ? d.values[2] : 0.0);
        WriteProfilePoints(out, d.values, d.valueCount, 4);
    } else {
        const std::vector<int> slots = MillSlots(d.kind);
        for (size_t k = 0; k < slots.size(); ++k) {
            // txlSetToolParam accepts arrays of any positive length, so slots past the end are
            // written as zero to keep later numbers in place.
            const double value = slots[k] < d.valueCount ? d.values[slots[k]] : 0.0;
            Append(out, d.kind == kToolDrill && slots[k] == 10 ? L"%s%lf" : L"%s%.4lf", k ? L" " : L"", value);
        }
    }
    // Has to precede the comment, since text behind '#' would not come back as an item.
    if (d.flagB == 1)
        out += L" B";
    WriteComment(out, d.comment, L" ");
    *line = out;
    return kTxlOk;
}

long InsertLine(const tagToolData& d, std::wstring* line)
{
    const wchar_t* keyword = FindKeyword(txl_bitedeflang, d.kind);
    if (!keyword)
        return kTxlErrArgument;
    std::wstring out = TxFormatString(L"%c%c ", L'/', L'T');
    if (d.kind == kBiteUserDef) {
        // The -1 fills the place of the hand, because ReadInsertLine looks for the keyword at item
        // 2.
        Append(out, L"-1 %s ", keyword);
        // Slots with letter 0 come in pairs, x then z, and are written as one item; a single one
        // left at the end is dropped.
        for (long i = 0; i < d.pointCount && d.points[i].letter != 'N'; ++i) {
            if (d.points[i].letter != 0)
                Append(out, L" %c%.4lf", static_cast<wchar_t>(d.points[i].letter), d.points[i].value);
            else if (i + 1 < d.pointCount) {
                Append(out, L" X%.4lfZ%.4lf", d.points[i].value, d.points[i + 1].value);
                ++i;
            }
        }
    } else {
        const wchar_t* hand = d.hand == kHandNone ? nullptr : FindKeyword(txl_lrcdeflang, d.hand);
        Append(out, L"%s %s %ld ", hand ? hand : L"0", keyword, static_cast<long>(d.biteSub));
        for (int i = 0; i < d.biteParamCount && i < kTxlBiteSlots; ++i)
            Append(out, L"%.4lf ", d.biteParams[i]);
        const bool drill = d.kind == kBiteLDrill || d.kind == kBiteInnerDrill;
        if (!drill && d.biteSideLetter != 0) {
            Append(out, L"%c ", static_cast<wchar_t>(d.biteSideLetter));
            for (int i = 0; i < d.biteParam2Count && i < kTxlBiteSlots; ++i)
                Append(out, L"%.4lf ", d.biteParams2[i]);
        }
    }
    WriteComment(out, d.comment, L"");
    *line = out;
    return kTxlOk;
}

// One library line split into items; its comment goes to the definition's comment field.
struct SplitLine {
    SplitLine(wchar_t* text, wchar_t* field, size_t fieldChars) : items(new (std::nothrow) tagSLitem[kSlItemsPerLine])
    {
        if (!items)
            return;
        n = slGetItem2(text, items.get(), L'#', comment);
        TakeComment(field, fieldChars, comment);
    }
    // The result points into this object, which therefore has to outlive it.
    LineItems Line() { return LineItems{items.get(), n, comment}; }

    std::unique_ptr<tagSLitem[]> items;
    wchar_t comment[256] = {};
    int n = 0;
};

} // namespace

long LibraryToolLine(const tagToolData& data, std::wstring* line)
{
    if (data.kind >= kFirstMillKind)
        return MillLine(data, line);
    if (data.kind >= kFirstBiteKind && data.kind <= kLastBiteKind)
        return InsertLine(data, line);
    return kTxlErrArgument;
}

long LibraryHolderLine(const tagHolderData& data, std::wstring* line)
{
    const wchar_t* keyword = FindKeyword(txl_holderdeflang, data.kind);
    if (!keyword || !data.values)
        return kTxlErrArgument;
    std::wstring out = TxFormatString(L"%c%c %s  ", L'/', L'H', keyword);
    if (data.kind == kHolderUser) {
        WriteProfilePoints(out, data.values, data.valueCount, 0);
    } else {
        const std::vector<int> slots = HolderSlots(data.kind);
        for (size_t k = 0; k < slots.size(); ++k)
            Append(out, L"%s%.4lf", k ? L" " : L"", slots[k] < data.valueCount ? data.values[slots[k]] : 0.0);
    }
    if (data.comment[0])
        Append(out, L" #%s", data.comment);
    out += L"\n";
    *line = out;
    return kTxlOk;
}

} // namespace txl

long txlCreateToolParams(tagToolData* data, long count)
{
    if (!data || count <= 0)
        return kTxlErrArgument;
    // An array of the right size is cleared and reused; any other size frees it, so pointers taken
    // earlier are no longer valid. Old values are lost either way.
    if (count == data->valueCount && data->values) {
        std::fill_n(data->values, count, 0.0);
        return kTxlOk;
    }
    delete[] data->values;
    data->values = new (std::nothrow) double[count]();
    data->valueCount = data->values ? static_cast<int32_t>(count) : 0;
    return data->values ? kTxlOk : kTxlErrNoMemory;
}

long txlCreateToolUdefPoints(tagToolData* data, long count)
{
    if (!data || count <= 0)
        return kTxlErrArgument;
    delete[] data->points;
    data->pointCount = 0;
    data->points = new (std::nothrow) tagToolPoint[count]();
    if (!data->points)
        return kTxlErrArgument;
    data->pointCount = static_cast<int32_t>(count);
    return kTxlOk;
}

long txlUpdateToolData(tagToolData* data)
{
    if (!data)
        return kTxlErrArgument;
    double* p = data->values;
    const long n = data->valueCount;
    switch (data->kind) {
    case kToolDrill:
        if (n > 10)
            p[2] = txlGetDrillEdgeLen(p[10], p[0], p[1]);
        return kTxlOk;
    case kToolUserDef: {
        double maxZ = 0.0, maxX = 0.0, maxEdgeX = 0.0, previousZ = -1.0;
        for (long k = 4; k + 1 < n; k += 3) {
            const double x = p[k], z = p[k + 1];
            maxZ = std::fmax(maxZ, z);
            maxX = std::fmax(maxX, x);
            // A point at the edge height p[2] counts only when the profile rises to it, which
            // keeps a flat shoulder out. With p[2]=20 and points (5,0), (5,20), (8,20), (8,50) the
            // edge diameter p[3] is 10, p[0] is 16 and p[1] is 50.
            if (z < p[2] || (std::fabs(z - p[2]) <= 1e-5 && z - previousZ > 1e-5))
                maxEdgeX = std::fmax(maxEdgeX, x);
            previousZ = z;
        }
        p[1] = maxZ;
        p[0] = 2.0 * maxX;
        p[3] = 2.0 * maxEdgeX;
        return kTxlOk;
    }
    case kToolBallTaper:
        if (n > 6)
            p[0] = 2.0 * std::tan((45.0 - p[6] / 2.0) * kDegToRad) * p[4];
        return kTxlOk;
    case kToolFlat: case kToolBall: case kToolBullnose: case kToolTapered: case kToolStepTaper: case kToolTSlot:
    case kToolTSlot2: case kToolTap: case kToolBore: case kToolFlatTaper: case kToolBackBore:
    // Face mills and chamfers derive nothing from their line; their definition is kept.
    case kToolFaceMill: case kToolChamfer:
        return kTxlOk;
    default: return kTxlErrArgument;
    }
}

long txlSetToolParam(tagToolData* data, long kind, const double* values, long count)
{
    // The kind only decides whether values are allowed; data->kind is not set here, and derived
    // values are not renewed.
    const bool valued = (kind >= kToolFlat && kind <= kToolDrill) || kind == kToolUserDef ||
                        kind == kToolBallTaper || kind == kToolFlatTaper || kind == kToolBackBore;
    if (!data || !values || count < 1 || !valued)
        return kTxlErrArgument;
    const long status = txlCreateToolParams(data, count);
    if (status != kTxlOk)
        return status;
    // values must not point into data->values, which has just been cleared or freed.
    std::copy_n(values, count, data->values);
    return kTxlOk;
}

// Frees the structure as well, so it must come from new; null is accepted.
void txlFreeToolData(tagToolData* data)
{
    if (!data)
        return;
    delete[] data->values;
    delete[] data->points;
    delete data;
}

void txlFreeHolderData(tagHolderData* data)
{
    if (!data)
        return;
    delete[] data->values;
    delete data;
}

long txlReadLibraryToolLine(wchar_t* text, tagToolData* data)
{
    if (!text || !data)
        return kTxlErrArgument;
    txl::SplitLine split(text, data->comment, std::size(data->comment));
    if (!split.items)
        return kTxlErrNoMemory;
    if (split.n <= 0)
        return kTxlOk;
    const txl::LineItems line = split.Line();
    // If item 1 is not a milling keyword the line is read as an insert, and that status is
    // returned.
    if (txl::ReadMillLine(line, data) == kTxlOk)
        return kTxlOk;
    return txl::ReadInsertLine(line, data);
}

long txlReadLibraryHolderLine(wchar_t* text, tagHolderData* data)
{
    if (!text || !data)
        return kTxlErrArgument;
    txl::SplitLine split(text, data->comment, std::size(data->comment));
    if (!split.items)
        return kTxlErrNoMemory;
    const txl::LineItems line = split.Line();
    const int n = line.n;
    const long kind = n > 1 ? txl::FindKeywordCode(txl_holderdeflang, line.Item(1)) : -1;
    if (kind < 0) {
        data->bad = 1;
        return kTxlErrArgument;
    }
    data->kind = static_cast<int32_t>(kind);
    if (kind == kHolderUser) {
        // Three values for each possible point and four to spare: 4 items give 10 values, of which
        // two points use 6.
        if (txlSetHolderParam(data, kind, std::vector<double>(3 * n - 2, 0.0).data(), 3L * n - 2) != kTxlOk)
            return kTxlErrArgument;
        txl::ReadProfilePoints(line, 2, data->values, data->valueCount, 0);
        return kTxlOk;
    }
    const std::vector<int> slots = txl::HolderSlots(kind);
    // With too few numbers only the kind and comment are kept, and the line still counts as read.
    if (slots.empty() || n < static_cast<int>(slots.size()) + 2)
        return kTxlOk;
    std::vector<double> values(txl::kHolderShapeValues, 0.0);
    for (size_t k = 0; k < slots.size(); ++k)
        values[slots[k]] = txl::Item(line, 2 + static_cast<int>(k));
    const long status = txlSetHolderParam(data, kind, values.data(), txl::kHolderShapeValues);
    data->maxDia = txl::HolderMaxDia(kind, values.data());
    // Stepped holders stack two sections: values 40, 30, 63, 20 give a length of 50 and, from
    // HolderMaxDia, a diameter of 63.
    data->length = kind == kHolderStep || kind == kHolderTStep ? values[3] + values[1] : values[1];
    return status;
}
