// The tool file reader: fills a magazine from a code-page text file of tool lines
// (milling tools and inserts), D, H and P offsets, holder lines and attribute lines.
// A bad line is recorded in the magazine's error list and never stops the read.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "plat_files.h"
#include "sl_matrix.h"
#include "sl_text_items.h"
#include "tooldata/keyword_tables.h"
#include "tooldata/reader_support.h"
#include "tx_file.h"
#include "txl_checks.h"
#include "txl_formulas.h"
#include "win_string.h"
#include "tx_math.h"

namespace txl {

namespace {

// The buffer length counts the closing null, so both callers keep at most 2559 characters of a
// line.
constexpr int kLineChars = 2560;
constexpr int kToolFileCodePage = 932;
constexpr int kCommentChars = 256;
// No cutter is ten metres across or long; larger sizes are typing errors that the stock
// could not be cut with.
constexpr double kToolSizeMax = 10000.0;

// What one read works on: the magazine and the record an attribute line applies to.
struct ReadState {
    tagToolMagazine* magazine;
    // AddRecord sets this after linking a record, and both line readers clear it first. Attribute
    // lines after a refused or duplicate line therefore find no record and are dropped instead of
    // changing the previous tool.
    tagToolList* current;
    bool append;
};

// The letter picks the code because numbers are unique per letter: T5 and D5 can stand together, a
// second T5 cannot.
long DuplicateCode(wchar_t letter)
{
    switch (letter) {
    case L'T': return kTxlErrDuplicateT;
    case L'D': return kTxlErrDuplicateD;
    case L'H': return kTxlErrDuplicateH;
    default: return kTxlErrDuplicateP;
    }
}

// Appends a copy of the checked stack record; a duplicate keeps the first record.
long AddRecord(ReadState& state, const tagToolList& record, long lineResult)
{
    tagToolMagazine* magazine = state.magazine;
    tagToolList* last = nullptr;
    // The walk looks for a duplicate and also leaves last at the tail, so records keep the order
    // of the file.
    for (tagToolList* r = magazine->toolList; r; r = r->next) {
        last = r;
        // Number -1 marks a record without a number, so it never counts as a duplicate.
        if (r->letter != record.letter || r->number != record.number || record.number == -1)
            continue;
        // Records numbered -2 are told apart by name. Two of them clash when lstrcmpW finds the
        // names equal, and that case returns the duplicate code without an entry in the error
        // list.
        if (record.number != -2) {
            RecordError(magazine, record.number, DuplicateCode(record.letter));
            return kTxlErrDuplicate;
        }
        if (lstrcmpW(r->name, record.name) == 0)
            return kTxlErrDuplicate;
    }
    tagToolList* copy = txlMallocNewToolList();
    if (!copy)
        return kTxlErrNoRecordMemory;
    copy->Copy(record);
    (last ? last->next : magazine->toolList) = copy;
    state.current = copy;
    // The caller's result is passed through after the record is linked, so a code other than
    // kTxlOk does not mean that the tool is missing.
    return lineResult;
}

// Records the error and hands the same code back, so a caller can leave with one return. Running
// out of memory while recording takes precedence over the line's own code.
long LineError(ReadState& state, long number, long code, wchar_t letter = 0)
{
    const long status = RecordError(state.magazine, number, code, letter);
    return status == kTxlErrNoMemory ? kTxlErrNoMemory : code;
}

// Items from position 2 on that carry a flag or a lettered value rather than a value.
bool IsToolAttributeItem(const wchar_t* item)
{
    // B and H count as attributes when they stand alone, F when a digit follows, and C, V, W and
    // the slash whatever follows. So "B" is a flag and "B1" is not, and "F2" is an attribute while
    // "FX" is not.
    const wchar_t c = item[0];
    const bool alone = item[1] == L'\0';
    const bool digitFollows = item[1] >= L'0' && item[1] <= L'9';
    return ((c == L'B' || c == L'b' || c == L'H' || c == L'h') && alone) || c == L'C' || c == L'c' || c == L'V' ||
           c == L'v' || c == L'W' || c == L'w' || c == L'/' || ((c == L'F' || c == L'f') && digitFollows);
}

// Applies the attribute items of a tool line; a holder number out of range makes the
// line's result kTxlErrHolderLine while the tool stays with holder 0.
void ReadToolAttributes(tagToolList& r, const LineItems& line, long* lineResult)
{
    // Items 0 and 1 are the head and the kind keyword, so they are never tested. If an attribute
    // is repeated, the later one wins.
    for (int i = 2; i < line.n; ++i) {
        const wchar_t* item = line.Item(i);
        if (!IsToolAttributeItem(item))
            continue;
        switch (item[0]) {
        case L'B': case L'b': r.flagB = 1; break;
        case L'H': case L'h': r.flagH = 1; break;
        case L'C': case L'c': r.cValue = ItemReal(item + 1); break;
        // C keeps its sign, whereas V, W and F are raised to zero when negative: "V-3" gives 0,
        // "C-3" gives -3.
        case L'V': case L'v': r.vValue = std::fmax(ItemReal(item + 1), 0.0); break;
        case L'W': case L'w': r.wValue = std::fmax(ItemReal(item + 1), 0.0); break;
        case L'F': case L'f': r.fValue = std::fmax(ItemReal(item + 1), 0.0); break;
        // The slash is the one letter left here, because IsToolAttributeItem has let nothing else
        // through. "/-3" gives holder 0 and the holder error, "/12" gives holder 12.
        default: {
            const long holder = ItemWhole(item + 1);
            const bool valid = holder >= 0 && holder <= 100000000;
            r.holderNo = valid ? static_cast<int32_t>(holder) : 0;
            if (!valid)
                *lineResult = kTxlErrHolderLine;
        }
        }
    }
}

// The value items of a tool line (item 0, the keyword, then every non-attribute item).
struct ValueItems {
    // These point into the line's items and own nothing, so the object must not outlive the line
    // being read.
    std::vector<const wchar_t*> items;
    int Count() const { return static_cast<int>(items.size()); }
    // The index is not checked here; callers compare it with Count() first.
    double Real(int k) const { return ItemReal(items[k]); }
    long Whole(int k) const { return ItemWhole(items[k]); }
};

// Leaving the attributes out makes value positions independent of where they stand: in "T5 TAPERED
// 10 C2 100" value 2 is 10 and value 3 is 100. The line must have at least two items, which
// ReadMillingLine checks. Item 1 is kept untested, so a keyword beginning with C is not lost.
ValueItems CollectValueItems(const LineItems& line)
{
    ValueItems values;
    values.items = {line.Item(0), line.Item(1)};
    for (int i = 2; i < line.n; ++i)
        if (!IsToolAttributeItem(line.Item(i)))
            values.items.push_back(line.Item(i));
    return values;
}

// Kind-specific values and checks; false when the line's values are inconsistent.
bool ReadKindValues(tagToolList& r, const ValueItems& v, long* colour)
{
    // The caller has already stored diameter, length and edge length, and has taken value 5 as the
    // colour. Kinds that use position 5 for something else must overwrite the colour from their
    // own position, or with 0 when it is absent.
    const int n = v.Count();
    switch (r.kind) {
    case kToolBullnose:
        if (n > 5)
            r.param3 = v.Real(5);
        *colour = n > 6 ? v.Whole(6) : 0;
        // Equality is allowed: with dia 10 a param3 of 5 passes and 5.1 fails.
        return 2.0 * std::fabs(r.param3) <= r.dia;
    case kToolTapered: {
        if (n > 5) r.param3 = v.Real(5);
        if (n > 6) r.param1 = v.Real(6);
        if (n > 7) r.param2 = v.Real(7);
        *colour = n > 8 ? v.Whole(8) : 0;
        // The angle test is written as a negated range so that a value that is not a number fails
        // too.
        if (!(r.param1 > -90.0 && r.param1 < 90.0) || r.param2 < 0.0 || r.param2 > r.length)
            return false;
        const double cosA = std::cos(r.param1 * kDegToRad);
        // A negative param3 skips the diameter adjustment below and must fit into param2 instead:
        // param1 60 and param3 -4 need a param2 of at least 2.
        if (r.param3 < 0.0)
            return cosA * std::fabs(r.param3) <= r.param2;
        // With param1 30 and param3 5, h is 5 * tan(30 degrees) = 2.887 and q is 2.5. Then param2
        // must be at least 2.5, and a smaller dia is raised to 5.774.
        const double h = r.param3 * std::tan((45.0 - r.param1 / 2.0) * kDegToRad);
        const double q = h * cosA;
        // With a negative angle the diameter shrinks along param2, and something must remain of
        // it. For param1 -10 and param2 20 the loss per side is 3.527, so dia must exceed 7.053.
        if (r.param1 < 0.0 && !(r.edgeLength < r.param2 && std::tan(-r.param1 * kDegToRad) * r.param2 < r.dia / 2.0))
            return false;
        if (r.param1 != 0.0 && q > r.param2)
            return false;
        // This is what lets the diameter be given as 0: the writer does so for a ball taper and
        // relies on it being worked out again here.
        if (2.0 * h > r.dia)
            r.dia = 2.0 * h;
        return true;
    }
    case kToolStepTaper: {
        // Head, keyword and seven numbers are all required; this kind has no defaults except for
        // the colour.
        if (n < 9)
            return false;
        r.param1 = v.Real(5);
        r.param2 = v.Real(6);
        r.param3 = v.Real(7);
        r.param4 = v.Real(8);
        *colour = n > 9 ? v.Whole(9) : 0;
        // Both angles are given in degrees and must lie from 0 to just under 90; both lengths must
        // lie from 0 to the tool length.
        const double right = kPi / 2.0;
        return r.param1 >= 0.0 && r.param1 * kDegToRad < right && r.param2 >= 0.0 && r.param2 <= r.length &&
               r.param3 >= 0.0 && r.param3 * kDegToRad < right && r.param4 >= 0.0 && r.param4 <= r.length;
    }
    case kToolTSlot:
    case kToolBackBore:
    case kToolTSlot2: {
        if (n < 6)
            return false;
        r.param3 = std::fabs(v.Real(5));
        // A missing param4 means the full diameter for kToolTSlot2 and zero for the other two
        // kinds, which keeps the checks below meaningful without it.
        r.param4 = n > 6 ? std::fabs(v.Real(6)) : (r.kind == kToolTSlot2 ? r.dia : 0.0);
        *colour = n > 7 ? v.Whole(7) : 0;
        if (r.kind == kToolTSlot2)
            return r.param3 <= r.dia && r.param3 <= r.param4;
        // Param4 counts twice, against the edge length and against the difference of the two
        // diameters. With dia 20, param3 10 and edge length 6 it may be at most 3.
        return r.param3 <= r.dia && 2.0 * r.param4 <= r.edgeLength && 2.0 * r.param4 <= r.dia - r.param3;
    }
    case kToolChamfer:
        // Here value 4 is param1, not an edge length, which is why ReadMillToolLine leaves value 4
        // alone for this kind.
        r.param1 = n > 4 ? v.Real(4) : 0.0;
        if (n > 5)
            r.param4 = static_cast<double>(v.Whole(5));
        *colour = n > 6 ? v.Whole(6) : 0;
        // The edge length is derived, never read: param1 45 gives a full angle of 2 * (90 - 45) =
        // 90 degrees, worked over dia less param4.
        r.edgeLength = txlGetDrillEdgeLen(2.0 * (90.0 - r.param1), r.dia - r.param4, r.length);
        return true;
    default:
        return true;
    }
}

// One item of a user outline: a letter and its value, or a plain number (letter 0); false
// for a value beyond the single-precision range the packed outline keeps, and for a letter
// whose written form ("F0.0000") would read back as a tool attribute.
bool ProfileItem(const wchar_t* text, udefps* item)
{
    // Capital letters alone mark a lettered item; text starting with anything else is read whole
    // as a number.
    const bool lettered = text[0] >= L'A' && text[0] <= L'Z';
    // The letter is tested with a digit behind it, as it would be written. C, F, V and W are
    // refused, while B and H pass because they are flags only when alone.
    const wchar_t written[] = {text[0], L'0', L'\0'};
    if (lettered && IsToolAttributeItem(written))
        return false;
    const double value = ItemReal(lettered ? text + 1 : text);
    // The negated comparison also refuses a value that is not a number.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return false;
    *item = udefps{lettered ? text[0] : 0, static_cast<float>(value)};
    return true;
}

// Items 4 on of a USERDEFTOOL line become its packed profile; false when too many or one
// cannot be kept.
bool ReadUserProfile(tagToolList& r, const ValueItems& v)
{
    const int n = v.Count();
    // One slot must stay free, so that an entry with letter -1 always closes the list.
    if (n - 4 >= kTxlProfileItems)
        return false;
    udefps items[kTxlProfileItems];
    // Letter -1 marks an unused slot. It cannot be 0, since 0 stands for a plain number.
    for (auto& item : items)
        item = udefps{-1, 0.0f};
    int count = 0;
    bool pointSeen = false;
    int pendingX = -1; // index of an x item waiting for its z
    for (int k = 4; k < n; ++k) {
        const wchar_t* text = v.items[k];
        if (!ProfileItem(text, &items[count]))
            return false;
        // Lettered items stay where they are and take no part in pairing the plain numbers into x
        // and z.
        if (items[count++].letter != 0)
            continue;
        if (pendingX < 0) {
            pendingX = count - 1;
            continue;
        }
        // Take the values 0 0 5 0 5 20 0 20. The pair (0,0) is dropped, (5,0) and (5,20) stay, and
        // (0,20) ends the profile, leaving a count of 4. Setting count back to pendingX also
        // removes a lettered item that stood between the x and its z.
        const double x = items[pendingX].value, z = items[count - 1].value;
        if (!pointSeen && std::fabs(x) < 1e-10 && std::fabs(z) < 1e-10) {
            count = pendingX; // a leading zero point is dropped
        } else if (pointSeen && std::fabs(x) < 1e-10) {
            count = pendingX; // a point on the axis ends the profile
            break;
        } else {
            pointSeen = true;
        }
        pendingX = -1;
    }
    // Setting count back leaves dropped items in the array, so the tail must be marked unused
    // again before packing.
    for (int k = count; k < kTxlProfileItems; ++k)
        items[k] = udefps{-1, 0.0f};
    txlPackUdefPrm(&r, items, count);
    return true;
}

// Magnitudes are tested because the signs are still present at this point. Values that are
// infinite or not a number fail the negated comparison.
bool SizesAreSound(const tagToolList& r)
{
    for (double size : {r.dia, r.length, r.edgeLength})
        if (!(std::fabs(size) <= kToolSizeMax))
            return false;
    return true;
}

// Runs after all checks, since those must still see the signs as they were read.
void FinishMillRecord(tagToolList& r, long colour)
{
    r.dia = std::fabs(r.dia);
    r.length = std::fabs(r.length);
    r.edgeLength = std::fabs(r.edgeLength);
    // The colour is folded into 136 to 255: both 5 and 125 become 141.
    r.cutColor = static_cast<int32_t>(std::labs(colour) % 120 + 136);
}

// Reads the head, then the attributes, then the values by position, and links the record after
// every check has passed. The record lives on the stack until AddRecord copies it, so a refused
// line leaves nothing behind but its error.
long ReadMillToolLine(ReadState& state, const LineItems& line)
{
    const wchar_t* first = line.Item(0);
    // A head without number or name makes no record but counts as read, so neither the insert
    // reader nor readProc is given the line.
    if (first[1] == L'\0')
        return kTxlOk; // "T" alone
    tagToolList r;
    r.letter = L'T';
    // This length stays when the line gives none, and for user outlines, whose line has no length
    // item.
    r.length = 170.0;
    r.edgeLength = 10.0;
    if (first[1] == L'$') {
        r.number = -2;
        // The name keeps its leading T, as in "T$name"; WriteHead looks at that letter before
        // adding one.
        CopyText(r.name, kTxlNameChars, first);
    } else {
        // A minus sign is dropped, so "T-7" is tool 7. The insert reader refuses such a number
        // instead.
        r.number = static_cast<int32_t>(std::labs(ItemWhole(first + 1)));
    }
    long lineResult = kTxlOk;
    ReadToolAttributes(r, line, &lineResult);
    TakeComment(r.comment, line.comment);
    const ValueItems v = CollectValueItems(line);
    if (v.Count() < 3)
        return LineError(state, r.number, kTxlErrMillLine);
    r.kind = static_cast<int32_t>(FindKeywordCode(txl_tooldeflang, line.Item(1)));
    if (!NumbersAreKept(line, 2))
        return LineError(state, r.number, r.kind == kToolUserDef ? kTxlErrArgument : kTxlErrMillLine);
    long colour = 0;
    if (r.kind == kToolUserDef) {
        // A user outline has its own layout: edge length, colour, then the profile from value 4
        // on.
        r.edgeLength = slRoundNum(v.Real(2), -5);
        colour = v.Count() > 3 ? v.Whole(3) : 0;
        if (!ReadUserProfile(r, v))
            return LineError(state, r.number, kTxlErrArgument);
    } else if (r.kind == kToolFaceMill) {
        // The tip keyword is taken from the line itself: "CIRCLE" would pass for a C value.
        if (FindKeywordCode(txl_facemilltip_deflang, line.Item(2)) != kFaceMillTipCircle)
            return kTxlErrArgument;
        // ReadToolAttributes has already taken "CIRCLE" for a C item and stored a value, which
        // must be undone.
        r.cValue = 0.0;
        r.tipType = kFaceMillTipCircle;
        // The number is taken from the line and not from v, because v lacks the tip keyword and
        // its positions are shifted by one.
        r.tipParams = {line.n > 3 ? ItemReal(line.Item(3)) : 0.0};
        CopyText(r.comment, kTxlCommentChars, line.comment);
        return AddRecord(state, r, lineResult);
    } else {
        const int n = v.Count();
        r.dia = v.Real(2);
        // A diameter that is not a positive number is a broken line, not a 10 mm tool.
        if (r.dia <= 0.0 && r.kind != kToolTapered)
            return LineError(state, r.number, kTxlErrMillLine);
        if (n > 3) {
            r.length = v.Real(3);
            // A length of zero or less falls back to the diameter, so "10 0" gives a tool 10 long.
            if (r.length <= 0.0)
                r.length = r.dia;
        }
        r.edgeLength = r.length;
        if (n > 4 && r.kind != kToolChamfer) {
            r.edgeLength = v.Real(4);
            // An edge length of zero or less becomes a tenth of the length: 8 for a tool 80 long.
            if (r.edgeLength <= 0.0)
                r.edgeLength = 0.1 * r.length;
        }
        if (n > 5)
            colour = v.Whole(5);
        // The order matters. ReadKindValues can raise the diameter and derive the edge length, so
        // the size limit is tested after it.
        if (r.edgeLength > r.length || !ReadKindValues(r, v, &colour) || !SizesAreSound(r))
            return LineError(state, r.number, kTxlErrMillLine);
    }
    // Must follow ReadKindValues, which settles the diameter and the parameters used here.
    r.shankDia = txlGetShankDia(r.kind, r.dia, r.param2, r.param1, r.param4, r.param3, r.param3);
    if (txlChkMillParams(&r) != kTxlOk)
        return LineError(state, r.number, kTxlErrMillLine);
    FinishMillRecord(r, colour);
    return AddRecord(state, r, lineResult);
}

long ReadOffsetLine(ReadState& state, const LineItems& line)
{
    const wchar_t* first = line.Item(0);
    if (first[1] == L'\0')
        return kTxlOk; // the letter alone
    // A wrong item count is not entered in the error list; the line falls through to readProc.
    if (line.n != 2)
        return kTxlErrMillLine;
    tagToolList r;
    r.letter = first[0];
    r.number = static_cast<int32_t>(ItemWhole(first + 1));
    if (!NumbersAreKept(line, 1))
        return LineError(state, r.number, kTxlErrArgument, r.letter);
    (r.letter == L'D' ? r.radiusOffset : r.lengthOffset) = ItemReal(line.Item(1));
    return AddRecord(state, r, kTxlOk);
}

long ReadMillingLine(ReadState& state, const LineItems& line)
{
    // Cleared before anything is looked at, so an attribute line after an offset or holder line
    // applies to no tool.
    state.current = nullptr;
    const wchar_t c = line.Item(0)[0];
    if (c == L'T') {
        // A T line whose second item is no milling keyword is refused without an error entry,
        // because it may still be an insert line.
        if (line.n < 2 || FindKeywordCode(txl_tooldeflang, line.Item(1)) < 0)
            return kTxlErrArgument;
        return ReadMillToolLine(state, line);
    }
    if (c == L'D' || c == L'H')
        return ReadOffsetLine(state, line);
    if (c == L'/')
        return line.n < 2 ? kTxlOk : ReadHolderLine(state.magazine, line, state.append);
    return kTxlErrArgument;
}

// The reals of an insert's value group from position first; returns where they stop.
int ReadRealGroup(const LineItems& line, int first, tagBiteSlot* slots, int32_t* count)
{
    // The lambda sets just the value of a slot and leaves its other members as they were;
    // kTxlBiteSlots keeps the index within the array.
    return ReadRealGroup(line, first, kTxlBiteSlots, count, [slots](int k, double v) { slots[k].value = v; });
}

bool ReadStandardInsert(tagToolList& r, const LineItems& line)
{
    const long hand = FindKeywordCode(txl_lrcdeflang, line.Item(3));
    // An unknown word, such as the "0" that the writer puts for no hand, leaves the record's
    // initial hand.
    if (hand >= 0)
        r.hand = static_cast<int32_t>(hand);
    const bool drill = r.biteKind == kBiteLDrill || r.biteKind == kBiteInnerDrill;
    if (drill)
        r.hand = kHandNone;
    const long sub = line.n > 5 ? ItemWhole(line.Item(5)) : 0;
    // A sub number outside 0 to 9 becomes 0 and does not spoil the line.
    r.biteSub = sub >= 0 && sub <= 9 ? static_cast<int32_t>(sub) : 0;
    const int stop = ReadRealGroup(line, 6, r.biteParams, &r.biteParamCount);
    if (drill) {
        // The reach of the insert is the larger of its first and its cut-off value.
        const int cutOff = r.biteKind == kBiteLDrill ? 4 : 3;
        // For kBiteLDrill with value 0 at 20 and value 4 at 35, value 0 becomes 35 and values 4 to
        // 6 are cleared. A second read of the written line then finds nothing left to move.
        if (r.biteParams[cutOff].value > r.biteParams[0].value)
            r.biteParams[0].value = r.biteParams[cutOff].value;
        for (int k = cutOff; k < cutOff + 3; ++k)
            r.biteParams[k].value = 0.0;
    }
    // The first group may run to the end of the line, so stop is tested before it is used as an
    // index.
    const wchar_t side = stop < line.n ? line.Item(stop)[0] : L'\0';
    const bool sideLetter = side == L'S' || side == L'T' || side == L'Q' || side == L'L' || side == L'R' || side == L'U';
    if (!sideLetter) {
        r.biteSideLetter = 0;
        // Without a side letter the line is valid for the drill kinds alone; every other insert
        // needs one, with its second group behind it.
        return drill || r.biteKind == kBiteLCDrill;
    }
    r.biteSideLetter = side;
    ReadRealGroup(line, stop + 1, r.biteParams2, &r.biteParam2Count);
    return true;
}

bool ReadUserInsert(tagToolList& r, const LineItems& line)
{
    r.biteSideLetter = 0;
    r.hand = kHandNone;
    // Items 0 to 4 are head, angle, colour, hand and keyword; the outline starts at 5 and must
    // leave one slot free.
    if (line.n - 5 >= kTxlProfileItems)
        return false;
    udefps items[kTxlProfileItems];
    for (auto& item : items)
        item = udefps{-1, 0.0f};
    int count = 0;
    for (int i = 5; i < line.n; ++i) {
        if (!ProfileItem(line.Item(i), &items[count++]))
            return false;
    }
    // An L item in third place moves behind the two items after it: 5 0 L12 8 3 is stored as 5 0 8
    // 3 L12.
    if (count > 4 && items[2].letter == 'L') {
        const udefps lengthItem = items[2];
        items[2] = items[3];
        items[3] = items[4];
        items[4] = lengthItem;
    }
    txlPackUdefPrm(&r, items, count);
    return true;
}

long ReadInsertToolLine(ReadState& state, const LineItems& line)
{
    tagToolList r;
    r.letter = L'T';
    TakeComment(r.comment, line.comment);
    const wchar_t* first = line.Item(0);
    if (first[1] == L'$') {
        r.number = -2;
        CopyText(r.name, kTxlNameChars, first);
    } else {
        const long number = ItemWhole(first + 1);
        if (number < 0)
            return LineError(state, number, kTxlErrArgument);
        r.number = static_cast<int32_t>(number);
    }
    if (!NumbersAreKept(line, 1))
        return LineError(state, r.number, kTxlErrArgument);
    r.setAngle = ItemReal(line.Item(1));
    const long colour = ItemWhole(line.Item(2));
    // Both members get the same code. The writer tries kind in the milling table first and
    // biteKind in the insert table after that.
    r.kind = r.biteKind = static_cast<int32_t>(FindKeywordCode(txl_bitedeflang, line.Item(4)));
    const bool ok = r.biteKind == kBiteUserDef ? ReadUserInsert(r, line) : ReadStandardInsert(r, line);
    if (!ok || txlChkBiteParams(&r) != kTxlOk)
        return LineError(state, r.number, kTxlErrArgument);
    r.cutColor = static_cast<int32_t>(std::labs(colour) % 120 + 136);
    return AddRecord(state, r, kTxlOk);
}

long ReadPLine(ReadState& state, const LineItems& line)
{
    const wchar_t* first = line.Item(0);
    // The count is exact: head, offset number and eight values.
    if (line.n != 10 || first[1] == L'\0')
        return kTxlErrArgument;
    tagToolList r;
    r.letter = L'P';
    TakeComment(r.comment, line.comment);
    if (first[1] == L'$') {
        r.number = -2;
        // Unlike a tool name, this one is stored from the dollar sign on, without its letter.
        CopyText(r.name, kTxlNameChars, first + 1);
    } else {
        const long number = ItemWhole(first + 1);
        if (number < 0)
            return kTxlErrArgument;
        r.number = static_cast<int32_t>(number);
    }
    if (!NumbersAreKept(line, 1))
        return LineError(state, r.number, kTxlErrArgument, L'P');
    r.pOffsetNo = static_cast<int32_t>(ItemWhole(line.Item(1)));
    for (int i = 0; i < 8; ++i)
        r.pOffsets[i] = static_cast<float>(ItemReal(line.Item(2 + i)));
    return AddRecord(state, r, kTxlOk);
}

long ReadInsertLine(ReadState& state, const LineItems& line)
{
    state.current = nullptr;
    const wchar_t c = line.Item(0)[0];
    if (c == L'T') {
        if (line.n < 5 || FindKeywordCode(txl_bitedeflang, line.Item(4)) < 0)
            return kTxlErrArgument;
        return ReadInsertToolLine(state, line);
    }
    if (c == L'L' || c == L'P') {
        // An L line is stored as a P record, so L3 and P3 clash as duplicates. The letter is
        // changed in the shared item buffer, so readProc sees P if the line is refused.
        line.items[0].text[0] = L'P';
        return ReadPLine(state, line);
    }
    return kTxlErrArgument;
}

// The default holder 0 that every tool without a holder of its own falls back to.
void AddDefaultHolder(tagToolMagazine* magazine, double holderDia, double holderLength)
{
    tagHolderList* standard = txlMallocNewHolderList();
    // Without memory the magazine is left without this holder and no error is reported.
    if (!standard)
        return;
    standard->kind = kHolderStd;
    standard->values[0] = holderDia;
    standard->values[1] = holderLength;
    standard->valueCount = 2;
    standard->length = holderLength;
    standard->next = magazine->holderList;
    magazine->holderList = standard;
    txlSortHolderList(&magazine->holderList);
}

void PrepareMagazine(tagToolMagazine* magazine, double holderDia, double holderLength, bool append)
{
    // Stations hold plain pointers to tools and holders, so they go before the lists are freed.
    // They go when appending too, because BuildStations makes them anew for the whole tool list.
    txlAllDeleteToolStation(magazine);
    if (append)
        return;
    magazine->errorList = txlFreeErrorTool(magazine->errorList);
    magazine->toolList = txlFreeToolList(magazine->toolList);
    magazine->holderList = txlFreeHolderList(magazine->holderList);
    // Named holders too: one read must not hand its holders to the next file read.
    magazine->masterHolderList = txlFreeHolderList(magazine->masterHolderList);
    AddDefaultHolder(magazine, holderDia, holderLength);
}

// A station of the tool's number that holds the tool in its holder.
long AddStation(tagToolMagazine* magazine, tagToolList* tool)
{
    tagToolStation* station = new (std::nothrow) tagToolStation{};
    if (!station)
        return kTxlErrNoRecordMemory;
    station->number = tool->number;
    station->tool = tool;
    // The holder is looked up once and kept as a pointer, so the holder list must be complete
    // before stations are built.
    station->holder = txlGetHolder(magazine->holderList, tool->holderNo);
    station->next = magazine->stationList;
    magazine->stationList = station;
    return kTxlOk;
}

long BuildStations(tagToolMagazine* magazine)
{
    for (tagToolList* r = magazine->toolList; r; r = r->next)
        if (r->letter == L'T' && AddStation(magazine, r) != kTxlOk)
            return kTxlErrNoRecordMemory;
    return kTxlOk;
}

void ReadLine(ReadState& state, wchar_t* text, tagSLitem* items, wchar_t* comment)
{
    const int n = slGetItem2(text, items, L'#', comment);
    if (n <= 0)
        return;
    const LineItems line{items, n, comment};
    if (items[0].text[0] == L'<') {
        // Attribute lines before the first record, or after a refused one, are skipped without an
        // error.
        if (!state.current)
            return;
        if (AttributeNumbersAreKept(line))
            ApplyAttributeLine(state.current, line);
        else
            LineError(state, state.current->number, kTxlErrArgument, state.current->letter);
        return;
    }
    // The milling reader goes first, then the insert reader, and a line that neither accepts is
    // offered to readProc. That includes lines already entered in the error list.
    if (ReadMillingLine(state, line) == kTxlOk)
        return;
    if (ReadInsertLine(state, line) == kTxlOk)
        return;
    if (state.magazine->readProc)
        state.magazine->readProc(n, items, comment);
}

} // namespace

} // namespace txl

long txlBuildToolMagazine(tagToolMagazine* magazine, const wchar_t* path, double holderDia, double holderLength,
                          bool append)
{
    if (!magazine)
        return kTxlErrArgument;
    // This happens before the path is tested, so unless appending, a failed open leaves an emptied
    // magazine with its default holder.
    txl::PrepareMagazine(magazine, holderDia, holderLength, append);
    if (!path)
        return kTxlErrArgument;
    CTxFile file(txl::kToolFileCodePage);
    if (platIsDirectory(path) || !file.OpenIfExists(path))
        return kTxlErrOpen;
    std::unique_ptr<tagSLitem[]> items(new (std::nothrow) tagSLitem[kSlItemsPerLine]);
    if (!items)
        return kTxlErrNoRecordMemory;
    std::vector<wchar_t> text(txl::kLineChars);
    wchar_t comment[txl::kCommentChars];
    txl::ReadState state{magazine, nullptr, append};
    std::wstring line;
    while (file.ReadLine(line)) {
        // A longer line is cut to the buffer; the rest of it is not read as items.
        const size_t kept = std::min(line.size(), text.size() - 1);
        // The whole buffer is cleared for each line, which closes the text with a null and removes
        // the rest of a longer line before it.
        std::fill(text.begin(), text.end(), L'\0');
        std::copy_n(line.begin(), kept, text.begin());
        txl::ReadLine(state, text.data(), items.get(), comment);
    }
    // When appending, this also resets the tools that were in the magazine before the read.
    for (tagToolList* r = magazine->toolList; r; r = r->next) {
        r->inUse = 0;
        r->DeleteShapeCore();
        r->millShape = nullptr;
        r->biteShape = nullptr;
    }
    txl::CopyText(magazine->path, MAX_PATH, path);
    file.Close();
    // Combined holders can name holders from any line, so they are checked once the whole file has
    // been read.
    txlVerifyCombineHolder(magazine, -1, true);
    // A holder 0 combined of holders the file does not define is gone: the default again.
    if (!append && !txlGetHolderList(magazine, 0))
        txl::AddDefaultHolder(magazine, holderDia, holderLength);
    // Comes last, because the stations keep pointers into the finished tool and holder lists.
    return txl::BuildStations(magazine);
}

// Reads the line into a scratch magazine and takes the tool out of it; the caller owns the result.
// Null comes back for a null line, a refused line and a line that makes another kind of record,
// with the reason in status if one is wanted.
tagToolList* txlReadToolLine(const wchar_t* line, long* status)
{
    long result = kTxlErrArgument;
    tagToolList* tool = nullptr;
    tagToolMagazine* scratch = line ? txlCreateToolMagazine() : nullptr;
    std::unique_ptr<tagSLitem[]> items(scratch ? new (std::nothrow) tagSLitem[kSlItemsPerLine] : nullptr);
    if (scratch && !items)
        result = kTxlErrNoRecordMemory;
    if (items) {
        std::vector<wchar_t> text(txl::kLineChars, L'\0');
        std::copy_n(line, std::min(std::wcslen(line), text.size() - 1), text.begin());
        wchar_t comment[txl::kCommentChars];
        txl::ReadState state{scratch, nullptr, true};
        txl::ReadLine(state, text.data(), items.get(), comment);
        tool = scratch->toolList && scratch->toolList->letter == L'T' ? scratch->toolList : nullptr;
        if (tool) {
            // The tool must be unlinked before the scratch magazine is destroyed, or it would go
            // with it.
            scratch->toolList = tool->next;
            tool->next = nullptr;
            result = kTxlOk;
        } else if (scratch->errorList) {
            result = scratch->errorList->code; // why the line makes no tool
        }
    }
    txlDestroyToolMagazine(scratch);
    if (status)
        *status = result;
    return tool;
}

// Takes over the tool even on failure: with bad arguments it is freed here, and if no station can
// be made it stays in the magazine's list.
long txlPutTool(tagToolMagazine* magazine, tagToolList* tool)
{
    if (!magazine || !tool || tool->letter != L'T') {
        txlFreeToolList(tool);
        return kTxlErrArgument;
    }
    // The station goes before the record it points to.
    txlDeleteToolStation(magazine, tool->number);
    magazine->toolList = txlDeleteToolList(magazine->toolList, txlExistToolList(magazine, tool->number, L'T'));
    tagToolList** end = &magazine->toolList;
    // The new tool goes to the end of the list, even when it replaces one that stood further up.
    // Its next pointer must be null, as txlReadToolLine leaves it.
    while (*end)
        end = &(*end)->next;
    *end = tool;
    return txl::AddStation(magazine, tool);
}
