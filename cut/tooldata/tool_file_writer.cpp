// The tool file writer: a magazine back as a tool file that the reader takes again,
// records in list order, then numbered and named holders, then the caller's own text.
#include <cmath>
#include <cwchar>
#include <vector>

#include "tooldata/keyword_tables.h"
#include "tooldata/writer_support.h"
#include "txl_formulas.h"
#include "txl_magazine.h"

namespace txl {

namespace {

constexpr int kWriteProcChars = 1024;

// Takes the colour from GetCutColorSave and not from cutColor, which the reader has already folded
// into 136 to 255.
long Colour(const tagToolList& r)
{
    return r.GetCutColorSave();
}

// A ball or flat taper is stored as the TAPERED line it is read back from.
void NormaliseTaper(tagToolList& r)
{
    // Changes the record in the magazine and not a copy, so after a write the tool is kToolTapered
    // in memory too. A ball taper gets its diameter from param1 and param3; a flat one gets param3
    // zero.
    if (r.kind == kToolBallTaper) {
        r.kind = kToolTapered;
        r.dia = txlGetTaperBallDia(r.param1, r.param3);
    } else if (r.kind == kToolFlatTaper) {
        r.kind = kToolTapered;
        r.param3 = 0.0;
    }
}

// "T12  " or "T$name  "; false when the record writes nothing after its head.
bool WriteHead(std::wstring& out, const tagToolList& r)
{
    if (r.number == -1) {
        Append(out, L"%c\n", r.letter);
        return false;
    }
    if (r.number == -2) {
        // Tool names read from a file already start with T; one stored without it gets the letter
        // here, since the reader needs it to know the line.
        Append(out, r.name[0] == L'T' ? L"%s  " : L"T%s  ", r.name);
        return true;
    }
    if (r.number < 0)
        return false;
    Append(out, L"%c%ld  ", r.letter, static_cast<long>(r.number));
    return true;
}

// The profile cut or extended to height length: the first point reaching it is moved
// onto it along its segment and the rest dropped; a profile below it gets a last point.
std::vector<udefps> ProfileAtLength(const udefps* items, size_t count, double length)
{
    std::vector<udefps> out;
    double previousX = 0.0, previousZ = 0.0, lastX = 0.0;
    int pendingX = -1;
    for (size_t i = 0; i < count && items[i].letter != -1; ++i) {
        out.push_back(items[i]);
        // Lettered items are copied as they stand and do not count as coordinates.
        if (items[i].letter != 0)
            continue;
        if (pendingX < 0) {
            pendingX = static_cast<int>(out.size()) - 1;
            continue;
        }
        const double x = out[pendingX].value, z = out.back().value;
        // With the last point at (5,0), the next at (9,20) and length 10, x becomes 5 + 4 * 10 /
        // 20 = 7 and the profile ends at (7,10).
        if (z >= length - 1e-10) {
            out.back().value = static_cast<float>(length);
            // Interpolation is skipped when x does not change, as there is nothing to move, and
            // when z does not change, as it would divide by zero.
            if (std::fabs(x - previousX) > 1e-10 && std::fabs(z - previousZ) > 1e-10)
                out[pendingX].value = static_cast<float>(previousX + (x - previousX) * (length - previousZ) / (z - previousZ));
            return out;
        }
        previousX = lastX = x;
        previousZ = z;
        pendingX = -1;
    }
    // The added point keeps the last x, so the outline goes straight up to the new length. If
    // there is no room for two more items, the profile is returned without it.
    if (out.size() + 2 <= size_t(kTxlProfileItems)) {
        out.push_back(udefps{0, static_cast<float>(lastX)});
        out.push_back(udefps{0, static_cast<float>(length)});
    }
    return out;
}

std::wstring UserProfileText(tagToolList& r, const double* changedLength)
{
    udefps items[kTxlProfileItems + 1];
    const long taken = txlUnPackUdefPrm(&r, items);
    size_t count = 0;
    // Counting stops at the number unpacked, at the capacity or at the first unused slot,
    // whichever comes first.
    while (count < size_t(taken) && count < size_t(kTxlProfileItems) && items[count].letter != -1)
        ++count;
    // Kinds below kFirstMillKind keep their outline as stored, whatever length is asked for.
    if (!changedLength || r.kind < kFirstMillKind)
        return ProfileItemsText(items, count, false);
    const std::vector<udefps> cut = ProfileAtLength(items, count, *changedLength);
    return ProfileItemsText(cut.data(), cut.size(), false);
}

// The order of values in each case must match the positions that ReadMillToolLine and
// ReadKindValues take them from; changing one side alone makes files read back wrongly.
void WriteMillValues(std::wstring& out, tagToolList& r, const double* changedLength)
{
    const double length = changedLength ? *changedLength : r.length;
    switch (r.kind) {
    case kToolTapered: {
        // A ball taper is written with diameter 0, and the reader works the diameter out from
        // param3 and param1. With a changed length the stored diameter is written instead.
        const bool ball = !changedLength && txlGetTaperMillType(&r) == kToolBallTaper;
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", ball ? 0.0 : r.dia, length, r.edgeLength, r.param3,
               r.param1, r.param2, Colour(r));
        break;
    }
    case kToolBullnose:
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %ld", r.dia, length, r.edgeLength, r.param3, Colour(r));
        break;
    case kToolTSlot:
    case kToolTSlot2:
    case kToolBackBore:
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %ld", r.dia, length, r.edgeLength, r.param3, r.param4, Colour(r));
        break;
    case kToolStepTaper:
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", r.dia, length, r.edgeLength, r.param1, r.param2,
               r.param3, r.param4, Colour(r));
        break;
    case kToolDrill:
        Append(out, L"%.4lf %.4lf %lf %ld", r.dia, length, r.edgeLength, Colour(r));
        break;
    case kToolChamfer:
        // The edge length is left out because the reader derives it for this kind.
        Append(out, L"%.4lf %.4lf %.4lf %.4lf %ld", r.dia, length, r.param1, r.param4, Colour(r));
        break;
    case kToolUserDef:
        // No length is written for a user outline; a changed length shows up in the profile
        // itself.
        Append(out, L"%.4lf %ld ", r.edgeLength, Colour(r));
        out += UserProfileText(r, changedLength);
        break;
    case kToolFaceMill:
        if (const wchar_t* tip = FindKeyword(txl_facemilltip_deflang, r.tipType))
            Append(out, L"%s %.4lf", tip, r.tipParams.empty() ? 0.0 : r.tipParams[0]);
        break;
    default:
        Append(out, L"%.4lf %.4lf %.4lf %ld", r.dia, length, r.edgeLength, Colour(r));
    }
}

// Adds the "#" when the stored text lacks it, since the reader splits the comment off at that
// sign. The blank differs by caller: insert values already end with a space.
void WriteComment(std::wstring& out, const wchar_t* comment, const wchar_t* blank)
{
    if (!comment[0])
        return;
    out += blank;
    if (comment[0] != L'#')
        out += L'#';
    out += comment;
}

void WriteMillLine(std::wstring& out, tagToolList& r, const double* changedLength)
{
    if (!WriteHead(out, r))
        return;
    Append(out, L"%s  ", FindKeyword(txl_tooldeflang, r.kind));
    WriteMillValues(out, r, changedLength);
    // Attributes are written when they are set or not zero. Their order is free, as the reader
    // knows them by their letter and not by position.
    if (r.flagB) out += L" B";
    if (r.flagH) out += L" H";
    if (r.cValue != 0.0) Append(out, L" C%.4lf", r.cValue);
    if (r.vValue != 0.0) Append(out, L" V%.4lf", r.vValue);
    if (r.wValue != 0.0) Append(out, L" W%.4lf", r.wValue);
    if (r.fValue != 0.0) Append(out, L" F%.0lf", r.fValue);
    if (r.holderNo != 0) Append(out, L" /%ld", static_cast<long>(r.holderNo));
    WriteComment(out, r.comment, L" ");
    out += L"\n";
    if (r.kind == kToolFaceMill)
        out += FaceMillAttributeLinesText(r, changedLength);
    out += AttributeLinesText(r);
}

void WriteValueGroup(std::wstring& out, const tagBiteSlot* slots, int32_t count)
{
    for (int32_t i = 0; i < count && i < kTxlBiteSlots; ++i)
        Append(out, L"%.4lf ", slots[i].value);
}

void WriteInsertLine(std::wstring& out, tagToolList& r)
{
    if (!WriteHead(out, r))
        return;
    Append(out, L"%.0lf %ld ", r.setAngle, Colour(r));
    const wchar_t* keyword = FindKeyword(txl_bitedeflang, r.biteKind);
    if (r.biteKind == kBiteUserDef) {
        // The "-1" fills the place of the hand, so that the keyword stays item 4, where the reader
        // looks for it.
        Append(out, L"-1 %s ", keyword);
        out += UserProfileText(r, nullptr);
    } else {
        const wchar_t* hand = r.hand == kHandNone ? nullptr : FindKeyword(txl_lrcdeflang, r.hand);
        // "0" keeps the hand's place when there is none; leaving it out would shift the keyword
        // and every value after it.
        Append(out, L"%s %s %ld ", hand ? hand : L"0", keyword, static_cast<long>(r.biteSub));
        WriteValueGroup(out, r.biteParams, r.biteParamCount);
        const bool drill = r.biteKind == kBiteLDrill || r.biteKind == kBiteInnerDrill;
        // The drill kinds are written without a side group, and the reader accepts them that way.
        if (!drill && r.biteSideLetter != 0) {
            Append(out, L"%c ", static_cast<wchar_t>(r.biteSideLetter));
            WriteValueGroup(out, r.biteParams2, r.biteParam2Count);
        }
    }
    WriteComment(out, r.comment, L"");
    out += L"\n";
    out += AttributeLinesText(r);
}

void WriteOffsetLine(std::wstring& out, const tagToolList& r)
{
    // The bare letter is accepted by the reader but makes no record.
    if (r.number == -1) {
        Append(out, L"%c\n", r.letter);
        return;
    }
    Append(out, L"%c%ld  %.4lf\n", r.letter, static_cast<long>(r.number),
           r.letter == L'D' ? r.radiusOffset : r.lengthOffset);
}

void WritePLine(std::wstring& out, const tagToolList& r)
{
    if (r.number == -1) {
        Append(out, L"%c\n", r.letter);
        return;
    }
    // A named record has number -2, so it falls outside this range and writes nothing.
    if (r.number < 1 || r.number > 512)
        return;
    Append(out, L"%c%ld  %ld ", r.letter, static_cast<long>(r.number), static_cast<long>(r.pOffsetNo));
    for (int i = 0; i < 8; ++i)
        Append(out, i < 7 ? L"%.4lf " : L"%.4lf\n", double(r.pOffsets[i]));
}

void WriteRecord(std::wstring& out, tagToolList& r, bool changeLengths, double baseLength)
{
    // Must come first, because the keyword lookup below depends on the kind it sets.
    NormaliseTaper(r);
    switch (r.letter) {
    case L'T': {
        // The milling table is asked before the insert table, so an insert's code must not occur
        // among the milling kinds. A tool found in neither is left out.
        if (FindKeyword(txl_tooldeflang, r.kind)) {
            // With baseLength 100 and toolAllowance 5 the tool is written 105 long. This applies
            // to tools marked in use; the others keep their own length.
            const double changed = baseLength + r.toolAllowance;
            WriteMillLine(out, r, changeLengths && r.inUse ? &changed : nullptr);
        } else if (FindKeyword(txl_bitedeflang, r.biteKind)) {
            WriteInsertLine(out, r);
        }
        break;
    }
    case L'D':
    case L'H': WriteOffsetLine(out, r); break;
    case L'P': WritePLine(out, r); break;
    default: break;
    }
}

// The members of a combined holder that name holders the file defines: a member without
// a definition would not read back.
std::vector<long> WrittenMembers(const tagHolderList& h, tagHolderList* holders)
{
    std::vector<long> members;
    for (const CTxlHolderCombine::Member& member : h.combine->members) {
        const tagHolderList* target = txlGetHolder(holders, member.holderId);
        // A holder with no values is never written itself, so it counts as undefined here.
        if (target && target->valueCount != 0)
            members.push_back(member.holderId);
    }
    return members;
}

void WriteHolder(std::wstring& out, const tagHolderList& h, bool named, tagHolderList* holders)
{
    if (h.valueCount == 0)
        return;
    // A named holder is always written by its values, even if its kind is kHolderCombine.
    const bool combined = h.kind == kHolderCombine && h.combine && !named;
    const std::vector<long> members = combined ? WrittenMembers(h, holders) : std::vector<long>{};
    // With no member left there is nothing to combine, so the line is dropped.
    if (combined && members.empty())
        return;
    if (named)
        Append(out, L"%s", h.name);
    else
        Append(out, L"/%d", static_cast<int>(h.id));
    const wchar_t* keyword = FindKeyword(txl_holderdeflang, h.kind);
    Append(out, L" %s", keyword ? keyword : L"UNKNOWNHOLDER");
    if (combined) {
        for (long member : members)
            Append(out, L" %ld", member);
    } else {
        for (int i = 0; i < h.valueCount && i < kTxlHolderValues; ++i) {
            Append(out, L" %.4lf", h.values[i]);
            // A radius follows each pair of values when it is not zero: values 50 and 80 with
            // radii[0] = 2 give "50.0000 80.0000 R2.0000".
            if (i % 2 == 1 && i / 2 < kTxlHolderRadii && std::fabs(h.radii[i / 2]) > 1e-10)
                Append(out, L" R%.4lf", h.radii[i / 2]);
        }
    }
    if (h.comment[0])
        Append(out, L" #%s", h.comment);
    out += L"\n";
}

// The callback runs at least once, first with state 0 and then with whatever it last returned. A
// negative return ends the loop, but the text from that call is still written.
void WriteUserText(CTxFile& file, TxlWriteProc proc)
{
    long state = 0;
    std::vector<wchar_t> buffer(kWriteProcChars);
    do {
        std::fill(buffer.begin(), buffer.end(), L'\0');
        state = proc(buffer.data(), kWriteProcChars, state);
        // Puts a null in the last place even if the callback filled the whole buffer.
        buffer.back() = L'\0';
        file.WriteText(buffer.data());
    } while (state >= 0);
}

} // namespace

// Not a pure query: it sorts the magazine's holder list, and writing the records can change taper
// kinds.
std::wstring ToolFileText(tagToolMagazine* magazine, bool changeLengths, double baseLength)
{
    std::wstring out;
    for (tagToolList* r = magazine->toolList; r; r = r->next)
        WriteRecord(out, *r, changeLengths, baseLength);
    txlSortHolderList(&magazine->holderList);
    for (const tagHolderList* h = magazine->holderList; h; h = h->next)
        WriteHolder(out, *h, false, magazine->holderList);
    for (const tagHolderList* h = magazine->masterHolderList; h; h = h->next)
        WriteHolder(out, *h, true, magazine->holderList);
    return out;
}

} // namespace txl

long txlRestoreToolMagazine(tagToolMagazine* magazine, const wchar_t* path, wchar_t changeLengths, double baseLength)
{
    if (!magazine)
        return kTxlErrArgument;
    CTxFile file(txl::kToolDataCodePage);
    const long opened = txl::OpenToolDataWriter(file, path);
    if (opened != kTxlOk)
        return opened;
    // The whole text is built before any of it is written, and the caller's text must come after
    // it.
    file.WriteTextStr(txl::ToolFileText(magazine, changeLengths != 0, baseLength));
    if (magazine->writeProc)
        txl::WriteUserText(file, magazine->writeProc);
    // The result of closing is the result of the save, so a caller must not ignore it.
    return txl::CloseToolDataWriter(file);
}
