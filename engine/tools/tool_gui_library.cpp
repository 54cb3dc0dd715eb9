// The three libraries of the tool dialogs (tools, holders, attachments): each held in memory
// with the set of identifiers in use and a view in the tool pane's row layout; entries move
// between the library and the parameter block, tool files and attachment lists are
// imported, and a channel's named tools are exported into the tool library.
#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_tools.h"
#include "sl_containers.h"
#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_gui_views.h"
#include "txl_attach.h"
#include "txl_formulas.h"
#include "txl_holder.h"
#include "txl_library.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "core/engine_status.h"
#include "win_string.h"

namespace {

constexpr long kToolGuiLibraryFunction = 399;
constexpr long kMsgNoFreeIdentifier = -1173;
// Indexed by indexOf(), like kPathKinds and in the same order as g_slots: tools, holders,
// attachments. Reordering one of them means reordering all three.
constexpr long kLibraryReadErrors[3] = {-1170, -1171, -1172};
constexpr int32_t kPathKinds[3] = {kPathToolLibrary, kPathHolderLibrary, kPathAttachmentLibrary};
// Size of the identifier bitmap. Identifier 0 is never given out, so the usable range is 1 to
// 9999.
constexpr int kIdentifiers = 10000;
// The array sizes follow the highest P index in the pair tables: 10 for a drill gives 11 tool
// values, 4 gives 5 holder values. The 120 user holder values are 40 points of three numbers each.
constexpr int kToolParams = 11, kHolderParams = 5, kUserHolderPoints = 40, kUserHolderValues = 120;
constexpr int kUserBitePoints = 45;
constexpr double kImportHolderDia = 40.0, kImportHolderLength = 100.0;

// One library with its bookkeeping; the slot owns all three objects. Each entry's number must have
// its bit set in ids, or freeIdentifier() would hand the number out a second time. The view is a
// separate copy of display data and stays null until one is built.
struct LibrarySlot {
    tagLibrary* library = nullptr;
    tagToolView* view = nullptr;
    tagBitmem* ids = nullptr;
};
std::array<LibrarySlot, 3> g_slots;

// Any kind other than 1 and 2 lands on the attachment slot, so the index cannot leave the array. A
// function that must refuse unknown kinds has to test the range itself.
LibrarySlot& slotOf(long kind) { return g_slots[kind == 1 ? 0 : kind == 2 ? 1 : 2]; }
int indexOf(long kind) { return kind == 1 ? 0 : kind == 2 ? 1 : 2; }
long libraryKind(long kind) { return kind == 1 || kind == 2 ? kind : 3; }

void report(long code, long cause, long site)
{
    msgReport(code, cause, msgLocation(kToolGuiLibraryFunction, site), kMsgNoBlockPosition);
}

// Pointers handed out earlier by guiToolLib_CreateView() or guiToolLib_GetView() refer to this
// same object and are dangling afterwards.
void freeView(LibrarySlot& s)
{
    if (!s.view)
        return;
    toolViewFreeRows(s.view->first);
    delete s.view;
    s.view = nullptr;
}

// The results of both destroy calls go back into the slot, because create() decides by these
// pointers what has to be built again.
void destroy(LibrarySlot& s)
{
    freeView(s);
    s.library = txlDestroyLibrary(s.library);
    s.ids = slDestroyBitMem(s.ids);
}

// Builds just the parts that are missing, so calling it on a filled slot keeps the entries and the
// identifiers. If one part fails, the other stays and the next call tries the missing one again.
bool create(LibrarySlot& s, long kind)
{
    if (!s.library)
        s.library = txlCreateLibrary(libraryKind(kind));
    if (!s.ids) {
        s.ids = slCreateBitmem();
        if (s.ids)
            slBuildBitmem(s.ids, kIdentifiers);
    }
    return s.library && s.ids;
}

void mark(LibrarySlot& s, long id)
{
    if (s.ids)
        slSetBitmem(s.ids, static_cast<int>(id));
}

// Searches upward from 1 for the lowest clear bit, so numbers of deleted entries are used again.
// Nothing is reserved here: the caller must add the entry and call mark() before asking again, or
// it gets the same number. A full bitmap and a missing library both give kEngFailed.
long freeIdentifier(LibrarySlot& s)
{
    for (int id = 1; s.library && s.ids && id < kIdentifiers; ++id)
        if (!slGetBitmem(s.ids, id))
            return id;
    return kEngFailed;
}

// A milling tool's parameter array by slot: pairs {P index, slot}, both ways.
struct ParamPair {
    // param indexes the value array kept in the library, slot indexes dbls in the parameter block.
    int param, slot;
};
// One table serves both directions: setToolParams() copies slot to P, guiGetToolLibList() copies P
// to slot. For a bullnose tool the pair {4, 6} stores dbls[6] as P4 and brings it back to dbls[6].
// P values without a pair stay 0, and a kind without a row gets no parameters at all.
std::vector<ParamPair> toolParamPairs(int32_t kind)
{
    switch (kind) {
    case kToolFlat: case kToolBall: case kToolTap: case kToolBore: return {{0, 0}, {1, 1}, {2, 2}};
    case kToolBullnose: return {{0, 0}, {1, 1}, {2, 2}, {4, 6}};
    case kToolTapered: return {{0, 0}, {1, 1}, {2, 2}, {4, 6}, {6, 3}, {7, 4}};
    case kToolStepTaper: return {{0, 0}, {1, 1}, {2, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}};
    case kToolTSlot: case kToolBackBore: return {{0, 0}, {1, 1}, {2, 2}, {4, 6}, {5, 3}};
    case kToolTSlot2: return {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 3}};
    // P2 is left out because setToolParams() calculates the edge length from the angle. The angle
    // itself is kept in P10 and travels through slot 2.
    case kToolDrill: return {{0, 0}, {1, 1}, {10, 2}};
    // P0 has no pair: setToolParams() derives the ball diameter from slots 3 and 6, and reading
    // the entry back leaves slot 0 alone.
    case kToolBallTaper: return {{1, 1}, {2, 2}, {4, 6}, {6, 3}, {7, 4}};
    case kToolFlatTaper: return {{0, 0}, {1, 1}, {2, 2}, {6, 3}, {7, 4}};
    default: return {};
    }
}

// Used like the tool table, in both directions. The step kinds change the order: P1 is slot 2, P2
// is slot 3 and P3 is slot 1.
std::vector<ParamPair> holderParamPairs(int32_t kind)
{
    switch (kind) {
    case kHolderStd: return {{0, 0}, {1, 1}};
    case kHolderTaper: return {{0, 0}, {1, 1}, {4, 3}};
    case kHolderStep: return {{0, 0}, {1, 2}, {2, 3}, {3, 1}};
    case kHolderTStep: return {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 4}};
    default: return {};
    }
}

// Cuts text that is too long and always terminates the result. chars must be at least 1, since 0
// would wrap around in the subtraction, and from must be a terminated string.
void copyText(wchar_t* to, size_t chars, const wchar_t* from)
{
    const size_t n = std::min(chars - 1, std::wcslen(from));
    std::wmemcpy(to, from, n);
    to[n] = 0;
}

bool userBite(int32_t kind) { return kind == kBiteUserDef || kind == kBiteUserDef2; }

// The tool data's parameter array from the dimension slots of the block.
void setToolParams(tagToolData& d, int32_t kind, const tagGUIPackParams& p, const double* points, long count)
{
    // A user-defined tool takes the caller's values unchanged instead of going through the slots.
    // Without points the tool data keeps what it had.
    if (kind == kToolUserDef) {
        if (points && count > 0)
            txlSetToolParam(&d, kind, points, count);
        return;
    }
    const std::vector<ParamPair> pairs = toolParamPairs(kind);
    if (pairs.empty())
        return;
    double params[kToolParams] = {};
    for (const ParamPair& pp : pairs)
        params[pp.param] = p.dbls[pp.slot];
    // Has to follow the pair loop, which left P2 at 0. The edge length comes from the angle in
    // slot 2 together with slots 0 and 1.
    if (kind == kToolDrill)
        params[2] = txlGetDrillEdgeLen(p.dbls[2], p.dbls[0], p.dbls[1]);
    if (kind == kToolBallTaper)
        params[0] = txlGetTaperBallDia(p.dbls[3], p.dbls[6]);
    txlSetToolParam(&d, kind, params, kToolParams);
}

void setInsertValues(tagToolData& d, int32_t kind, const tagGUIPackParams& p)
{
    // The order of this slot list is the order of the stored values. guiGetToolLibList() asks for
    // the same list to put them back, so position i must mean the same slot on both sides.
    std::vector<int> slots = toolInsertSlots(kind);
    if (kind == kBiteLDrill || kind == kBiteInnerDrill)
        slots.resize(kind == kBiteLDrill ? 4 : 3); // the library keeps only the drill's own values
    // Reading back stops at this count, so the slots cut off above for the two drill kinds are not
    // written then.
    d.biteParamCount = static_cast<int32_t>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i)
        d.biteParams[i] = p.dbls[slots[i]];
    // The side letter in ints[13] selects a second group of values. When it has none, biteParams2
    // and its count are not touched.
    const std::vector<int> extra = toolInsertExtraSlots(p.ints[13]);
    if (!extra.empty()) {
        d.biteParam2Count = static_cast<int32_t>(extra.size());
        for (size_t i = 0; i < extra.size(); ++i)
            d.biteParams2[i] = p.dbls[extra[i]];
    }
}

// Turns the block's profile into lettered items. Sizes come from the larger of count and the
// number of items collected; the rest is filled with 'N', the mark at which the readers stop. With
// count 8 and 5 items, the last three entries are 'N'. If both are 0, the old profile stays.
void setUserBitePoints(tagToolData& d, const tagGUIPackParams& p, const double* points, long count)
{
    std::vector<udefps> items;
    // The overflow state is shared and set anew by each call: 1 when the profile could not be
    // collected completely, otherwise 0.
    toolProfileOverflow() = toolCollectBiteProfile(p, points, items) ? 0 : 1;
    const long n = std::max<long>(count, static_cast<long>(items.size()));
    if (n <= 0 || txlCreateToolUdefPoints(&d, n) != kTxlOk)
        return;
    for (long i = 0; i < n; ++i)
        d.points[i] = i < static_cast<long>(items.size()) ? tagToolPoint{static_cast<int16_t>(items[i].letter), items[i].value}
                                                          : tagToolPoint{'N', 0.0};
}

// The user insert's profile into point triples and the edge slots; stops at 'N'.
void getUserBitePoints(const tagToolData& d, tagGUIPackParams& p, double* points)
{
    int point = 0;
    for (long i = 0; i < d.pointCount && i < kTxlProfileItems && point < kUserBitePoints;) {
        const tagToolPoint& e = d.points[i];
        if (e.letter == 'N')
            break;
        // Two neighbouring items with letter 0 are the coordinates of one point, and an 'R'
        // directly after them is its third value. Letters 0, 0, R, 0, 0 with values 1, 2, 0.5, 3,
        // 4 give the triples (1, 2, 0.5) and (3, 4, 0).
        if (e.letter == 0 && i + 1 < d.pointCount && d.points[i + 1].letter == 0) {
            if (points) {
                points[3 * point] = e.value;
                points[3 * point + 1] = d.points[i + 1].value;
                points[3 * point + 2] = 0.0;
            }
            i += 2;
            if (i < d.pointCount && d.points[i].letter == 'R') {
                if (points)
                    points[3 * point + 2] = d.points[i].value;
                ++i;
            }
            ++point;
            continue;
        }
        if (e.letter == 'H' || e.letter == 'L') {
            // An edge item belongs to the point read just before it, hence point - 1. After three
            // points the index is 2; before the first point it is -1.
            p.ints[5] = point - 1;
            p.ints[6] = e.letter == 'L' ? 1 : 0;
            p.dbls[8] = e.value;
        } else if (e.letter == 'D') {
            p.dbls[7] = e.value;
        } else if (e.letter == 'A') {
            p.dbls[0] = e.value;
        }
        // Steps over unknown letters and over a single 0 item without a partner, so the loop moves
        // on with any content.
        ++i;
    }
}

bool hasLEdge(const tagToolData& d)
{
    for (long i = 0; i < d.pointCount && d.points[i].letter != 'N'; ++i)
        if (d.points[i].letter == 'L')
            return true;
    return false;
}

// Gives the small code shown in the view. User inserts have no code of their own in the data: an
// 'L' item in the profile makes 29, otherwise 28. guiToolLib_SearchView() subtracts the same 90001
// and 79983 from the kind it looks for, so both places must change together.
int32_t toolDataKindCode(const tagToolData& d)
{
    if (userBite(d.kind))
        return hasLEdge(d) ? 29 : 28;
    if (d.kind >= kFirstMillKind)
        return d.kind - 90001;
    return d.kind == kBiteLCDrill ? 27 : d.kind - 79983;
}

// The row of a library entry; false when the entry is not admitted by the filter.
bool fillRow(tagToolViewItem& row, const tagLibList& e, long filter)
{
    // This clears next as well, so a row that is already linked needs its link saved around the
    // call, as refreshRow() does.
    std::memset(&row, 0, sizeof row);
    row.number = e.number;
    if (tagToolData* d = e.toolData) {
        const bool mill = d->kind >= kFirstMillKind;
        // Filter bit 1 admits milling entries and bit 2 turning entries. Attachments are tested
        // the same way below, while holders pass with any filter.
        if (!(filter & (mill ? 1 : 2)))
            return false;
        row.flags = kViewShown | (mill ? kViewMill : kViewInsert);
        row.kindCode = toolDataKindCode(*d);
        toolViewCopyText(row.text, 64, d->comment);
        if (mill) {
            // The update call comes before the sizes are read from values, so it must not move
            // below them.
            if (d->kind == kToolUserDef)
                txlUpdateToolData(d);
            row.size1 = d->valueCount > 0 ? d->values[0] : 0.0;
            row.size2 = d->valueCount > 1 ? d->values[1] : 0.0;
            row.size3 = d->valueCount > 2 ? d->values[2] : 0.0;
        } else {
            row.hand = d->hand;
            row.letterClass = toolViewLetterClass(d->biteSideLetter);
        }
        return true;
    }
    if (tagHolderData* h = e.holderData) {
        // As with user-defined tools, the holder is updated first, because the row takes its
        // diameter and length from the data afterwards.
        txlUpdateHolderData(h);
        row.flags = kViewShown | kViewHolder;
        row.kindCode = h->kind - 99971;
        toolViewCopyText(row.text, 64, h->comment);
        row.size1 = h->maxDia;
        row.size2 = h->length;
        return true;
    }
    if (tagAttachParam* a = e.attachParam) {
        const bool turning = (a->kind & kAttachPlainBit) != 0;
        if (!(filter & (turning ? 2 : 1)))
            return false;
        row.flags = kViewShown | (turning ? kViewTurnAttachment : kViewAttachment);
        row.kindCode = toolViewAttachKindCode(a->kind);
        toolViewCopyText(row.text, 64, a->name);
        return true;
    }
    return false;
}

// Brings one row in line with its entry after a change, without rebuilding the view. A known
// number is overwritten in place and keeps its position, even in a sorted view; a new one is
// linked in before the first row with a larger number. Without a view there is nothing to do.
void refreshRow(LibrarySlot& s, const tagLibList& e)
{
    if (!s.view)
        return;
    for (tagToolViewItem* r = s.view->first; r; r = r->next)
        if (r->number == e.number) {
            tagToolViewItem* next = r->next;
            // Filter 3 has both bits set, so milling and turning entries are both admitted.
            fillRow(*r, e, 3);
            r->next = next;
            return;
        }
    auto* row = new (std::nothrow) tagToolViewItem;
    if (!row)
        return;
    fillRow(*row, e, 3);
    tagToolViewItem** at = &s.view->first;
    while (*at && (*at)->number <= e.number)
        at = &(*at)->next;
    row->next = *at;
    *at = row;
    ++s.view->rowCount;
    ++s.view->shownCount;
}

// Replaces the view with one row for each admitted entry, in library order and all shown, so both
// counters start equal. A row that cannot be allocated is left out; if the view itself cannot be,
// the slot stays without one.
void buildView(LibrarySlot& s, long filter)
{
    freeView(s);
    s.view = new (std::nothrow) tagToolView{0, 0, nullptr};
    if (!s.view)
        return;
    // tail points at the link to be filled next, first in the view and then in the last row, so
    // appending needs no search and no special case for the first row.
    tagToolViewItem** tail = &s.view->first;
    for (const tagLibList* e = s.library ? s.library->head : nullptr; e; e = e->next) {
        auto* row = new (std::nothrow) tagToolViewItem;
        if (!row)
            continue;
        if (!fillRow(*row, *e, filter)) {
            delete row;
            continue;
        }
        row->next = nullptr;
        *tail = row;
        tail = &row->next;
        ++s.view->rowCount;
        ++s.view->shownCount;
    }
}

// A tool of a magazine as library tool data, its dimensions sent as the exchange sends them.
void toolToData(tagToolList& tool, tagToolData& d)
{
    // toolParamPairs() has no row for kToolMill, so the tool is stored as a flat one; otherwise
    // its dimensions would be dropped. guiAddToolLibList() makes the same change.
    d.kind = tool.kind == kToolMill ? kToolFlat : tool.kind;
    copyText(d.comment, 64, tool.comment);
    d.flagB = tool.flagB;
    d.hand = tool.hand;
    d.biteSideLetter = tool.biteSideLetter;
    d.biteSub = tool.biteSub;
    if (userBite(tool.kind)) {
        tagGUIPackParams block{};
        block.ints[4] = tool.kind;
        std::vector<double> points(3 * kUserBitePoints, 0.0);
        toolExchangeGetDimensions(tool, block, points.data());
        // Count 0 asks for no padding, so the stored profile is exactly as long as the items
        // collected.
        setUserBitePoints(d, block, points.data(), 0);
    } else if (tool.kind < kFirstMillKind) {
        // The cap keeps the copy inside the fixed biteParams array, whatever count the tool
        // brings.
        d.biteParamCount = std::min(tool.biteParamCount, kTxlBiteSlots);
        for (int i = 0; i < d.biteParamCount; ++i)
            d.biteParams[i] = tool.biteParams[i].value;
    }
    if (tool.kind < kFirstMillKind && !userBite(tool.kind)) {
        d.biteParam2Count = std::min(tool.biteParam2Count, kTxlBiteSlots);
        for (int i = 0; i < d.biteParam2Count; ++i)
            d.biteParams2[i] = tool.biteParams2[i].value;
    }
    if (tool.kind < kFirstMillKind)
        return;
    tagGUIPackParams block{};
    block.ints[4] = tool.kind;
    if (tool.kind == kToolUserDef) {
        // Three leading values, then room for 43 point triples. Index 2 holds the edge length,
        // which guiGetToolLibList() reads from the same place.
        std::vector<double> values(3 + 3 * 43, 0.0);
        toolExchangeGetDimensions(tool, block, values.data() + 3);
        values[2] = tool.edgeLength;
        size_t n = 3;
        // Finds the end of the used triples: the first one whose first two values are both 0. The
        // first triple always counts, since a profile may begin at the origin. For (0,0,0),
        // (5,0,0), (5,10,0) followed by zeros, n goes 3, 6, 9, 12 and stops: three leading values
        // and three points.
        while (n + 2 < values.size() && (values[n] != 0.0 || values[n + 1] != 0.0 || n == 3))
            n += 3;
        txlSetToolParam(&d, kToolUserDef, values.data(), static_cast<long>(n));
        return;
    }
    toolExchangeGetDimensions(tool, block, nullptr);
    // setToolParams() expects the drill angle in slot 2, so it is calculated from the tool's edge
    // length and diameter before the call.
    if (tool.kind == kToolDrill)
        block.dbls[2] = txlGetDrillAngle(tool.edgeLength, tool.dia);
    setToolParams(d, d.kind, block, nullptr, 0);
}

// Adds the magazine's tool as a library entry of the next free identifier: its entry, or
// null when no identifier is free.
tagLibList* addToolEntry(LibrarySlot& s, tagToolList& tool, long id)
{
    tagLibList* e = txlAddLibraryList(s.library, id);
    if (!e || !e->toolData)
        return nullptr;
    // Marked as soon as the entry exists, so that the next search for a free identifier moves past
    // it.
    mark(s, id);
    toolToData(tool, *e->toolData);
    return e;
}

} // namespace

// Starts with three empty libraries. A second call throws away all entries and views held until
// then.
void guiInitToolLib()
{
    // The lock is held for the whole call. The helpers above take no lock themselves, so they may
    // be used only while a function like this one holds it.
    CEngineLockGuard guard;
    for (long kind : {1L, 2L, 3L}) {
        destroy(slotOf(kind));
        create(slotOf(kind), kind);
    }
}

void guiTermToolLib()
{
    CEngineLockGuard guard;
    for (LibrarySlot& s : g_slots)
        destroy(s);
}

long guiLoadToolLib(long kind, const wchar_t* path, long viewFilter)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    // Creates whatever the slot lacks, so loading also works when guiInitToolLib() has not run. A
    // null path returns 0 with nothing read.
    if (!create(s, kind) || !path)
        return 0;
    const long result = txlLoadLibrary(s.library, path);
    const int k = indexOf(kind);
    if (result == kTxlOk) {
        pathSetName(kPathKinds[k], 0, path, kPathSetPath | kPathSetFolder);
        // With filter 0 no view is built, and one that already exists is left as it is.
        if (viewFilter)
            buildView(s, viewFilter);
    } else {
        // The second message, that no identifier is free, is added only when the file holds too
        // many entries; other read errors are reported without a cause.
        report(kLibraryReadErrors[k], result == kTxlErrTooManyEntries ? kMsgNoFreeIdentifier : 0, 1);
        // After a failed read the tool library gets kPathEmptyPath in place of kPathSetPath, while
        // the other two still register the path that was tried.
        pathSetName(kPathKinds[k], 0, path, k == 0 ? (kPathEmptyPath | kPathSetFolder) : (kPathSetPath | kPathSetFolder));
    }
    // every entry's identifier is in use, also those a failed load kept: otherwise a new
    // entry would be given an identifier that already names one
    for (const tagLibList* e = s.library->head; e; e = e->next)
        mark(s, e->number);
    return result;
}

long guiSaveToolLib(long kind, const wchar_t* path)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    return s.library && path ? txlSaveLibrary(s.library, path) : 0;
}

long guiGetToolLibListEmptyID(long kind)
{
    CEngineLockGuard guard;
    // This is a look, not a reservation: repeated calls return the same number until
    // guiAddToolLibList() uses it.
    const long id = freeIdentifier(slotOf(kind));
    if (id < 0)
        report(kMsgNoFreeIdentifier, 0, 2);
    return id;
}

// Copies an entry into the block, using the same slots from which guiAddToolLibList() reads. Slots
// that do not apply to the entry's kind keep their old content, so the caller should pass a
// cleared block. points may be null, and then the profile is left out.
long guiGetToolLibList(long kind, long id, tagGUIPackParams* block, double* points)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    const tagLibList* e = s.library && block ? txlGetLibraryList(s.library, id) : nullptr;
    if (!e)
        return kEngFailed;
    tagGUIPackParams& p = *block;
    if (const tagToolData* d = e->toolData) {
        p.ints[1] = e->number;
        p.ints[2] = d->kind;
        copyText(p.texts[1], kGuiTextChars, d->comment);
        p.flags[0] = static_cast<int16_t>(d->flagB);
        p.ints[14] = d->hand;
        p.ints[13] = d->biteSideLetter;
        p.ints[12] = d->biteSub;
        if (userBite(d->kind)) {
            getUserBitePoints(*d, p, points);
        } else if (d->kind < kFirstMillKind) {
            const std::vector<int> slots = toolInsertSlots(d->kind);
            for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(d->biteParamCount); ++i)
                if (slots[i] >= 0)
                    p.dbls[slots[i]] = d->biteParams[i];
        } else if (d->kind == kToolUserDef) {
            // The edge length has its own slot; the triples start at index 3 and move to the front
            // of points, which must have room for valueCount - 3 numbers.
            p.dbls[6] = d->valueCount > 2 ? d->values[2] : 0.0;
            for (long i = 3; points && i < d->valueCount; ++i)
                points[i - 3] = d->values[i];
        } else if (d->valueCount >= kToolParams) {
            // The count test before this matters: the pairs reach up to P10, so a shorter array
            // would be read past its end.
            for (const ParamPair& pp : toolParamPairs(d->kind))
                p.dbls[pp.slot] = d->values[pp.param];
            // The drill's edge length goes to slot 4, because slot 2 already received the angle
            // from P10.
            if (d->kind == kToolDrill)
                p.dbls[4] = d->values[2];
        }
        if (d->kind < kFirstMillKind) {
            const std::vector<int> extra = toolInsertExtraSlots(d->biteSideLetter);
            for (size_t i = 0; i < extra.size() && i < static_cast<size_t>(d->biteParam2Count); ++i)
                p.dbls[extra[i]] = d->biteParams2[i];
        }
    } else if (const tagHolderData* h = e->holderData) {
        p.ints[1] = e->number;
        p.ints[2] = h->kind;
        copyText(p.texts[0], kGuiTextChars, h->comment);
        if (h->kind == kHolderUser) {
            // Stops at 120 numbers, which is 40 points, even if the holder stores more.
            for (long i = 0; points && i < h->valueCount && i < kUserHolderValues; ++i)
                points[i] = h->values[i];
        } else if (h->valueCount >= kHolderParams) {
            for (const ParamPair& pp : holderParamPairs(h->kind))
                p.dbls[pp.slot] = h->values[pp.param];
        }
    } else if (const tagAttachParam* a = e->attachParam) {
        p.ints[0] = e->number;
        p.ints[1] = a->kind;
        copyText(p.texts[0], kGuiTextChars, a->name);
        std::copy(a->params, a->params + kTxlAttachParams, p.dbls);
        copyText(p.paths[0], kGuiPathChars, a->paths[0]);
        copyText(p.paths[1], kGuiPathChars, a->paths[1]);
        p.dbls[11] = a->linTol[0], p.dbls[12] = a->linTol[1], p.dbls[13] = a->angTol[0], p.dbls[14] = a->angTol[1];
    }
    return 0;
}

long guiAddToolLibList(long kind, long id, tagGUIPackParams* block, double* points, long count)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    // The range 1 to 9999 matches the bitmap, so mark() below cannot be given a number outside it.
    tagLibList* e = s.library && block && id > 0 && id < kIdentifiers ? txlAddLibraryList(s.library, id) : nullptr;
    if (!e)
        return kEngFailed;
    mark(s, id);
    const tagGUIPackParams& p = *block;
    if (tagToolData* d = e->toolData) {
        d->kind = p.ints[2] == kToolMill ? kToolFlat : p.ints[2];
        copyText(d->comment, 64, p.texts[1]);
        d->flagB = p.flags[0];
        d->hand = p.ints[14];
        d->biteSideLetter = p.ints[13];
        d->biteSub = p.ints[12];
        if (userBite(d->kind))
            setUserBitePoints(*d, p, points, count);
        else if (d->kind < kFirstMillKind)
            setInsertValues(*d, d->kind, p);
        else
            setToolParams(*d, d->kind, p, points, count);
    } else if (tagHolderData* h = e->holderData) {
        h->kind = p.ints[2];
        copyText(h->comment, 64, p.texts[0]);
        if (h->kind == kHolderUser) {
            // points works in both directions here: after a successful call the stored values are
            // copied back, so the array must have room for valueCount numbers, not just for count.
            if (points && count > 0 && txlSetHolderParam(h, kHolderUser, points, count) == kTxlOk)
                std::copy(h->values, h->values + h->valueCount, points);
        } else {
            double params[kHolderParams] = {};
            for (const ParamPair& pp : holderParamPairs(h->kind))
                params[pp.param] = p.dbls[pp.slot];
            txlSetHolderParam(h, h->kind, params, kHolderParams);
        }
    } else if (tagAttachParam* a = e->attachParam) {
        a->kind = p.ints[1];
        copyText(a->name, 64, p.texts[0]);
        std::copy(p.dbls, p.dbls + kTxlAttachParams, a->params);
        copyText(a->paths[0], 260, p.paths[0]);
        copyText(a->paths[1], 260, p.paths[1]);
        a->linTol[0] = p.dbls[11], a->linTol[1] = p.dbls[12], a->angTol[0] = p.dbls[13], a->angTol[1] = p.dbls[14];
    }
    // Comes last because the row is a copy of the entry's data; called earlier, it would show the
    // values from before the change.
    refreshRow(s, *e);
    return 0;
}

tagToolView* guiToolLib_CreateView(long kind, long filter)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    // The slot keeps ownership of the view. The returned pointer is valid until the view is built
    // again or freed, and the caller must not delete it.
    buildView(s, filter);
    return s.view;
}

void guiToolLib_FreeView(long kind)
{
    CEngineLockGuard guard;
    // Without this test slotOf() would turn an unknown kind into the attachment library and free
    // its view.
    if (kind >= 1 && kind <= 3)
        freeView(slotOf(kind));
}

tagToolView* guiToolLib_GetView(long kind)
{
    CEngineLockGuard guard;
    return kind >= 1 && kind <= 3 ? slotOf(kind).view : nullptr;
}

void guiToolLib_Delete(long kind)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    if (!s.view)
        return;
    // An identifier becomes free only if its entry was really deleted. The rows stay in the view
    // until it is built again.
    for (const tagToolViewItem* r = s.view->first; r; r = r->next)
        if ((r->flags & kViewMarked) && txlDeleteLibraryList(s.library, r->number) == kTxlOk && s.ids)
            slSetOffBitmem(s.ids, r->number);
}

tagToolView* guiToolLib_SearchView(long kind, const tagToolViewSearch* search)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    if (!s.view || !search)
        return s.view;
    tagToolViewSearch wanted = *search; // the caller's record stays as it was
    // Rows store the small kind codes, so the wanted kind is converted before comparing. For
    // tools, 90004 becomes 3 and 79990 becomes 7.
    if (wanted.flags & 0x1) {
        if (kind == 1)
            wanted.kind = wanted.kind == kBiteUserDef2 ? 29 : wanted.kind < 90000 ? wanted.kind - 79983 : wanted.kind - 90001;
        else if (kind == 2)
            wanted.kind -= 99971;
        else
            wanted.kind = toolViewAttachKindCode(wanted.kind);
    }
    const std::wstring text = wanted.text;
    auto matches = [&](const tagToolViewItem& r) {
        // Each flag bit switches on one condition and all of them must hold; with no flags every
        // row matches. The text test finds a part of the text and respects case.
        const uint32_t f = wanted.flags;
        return (!(f & 0x1) || r.kindCode == wanted.kind) &&
               (!(f & 0x2) || toolViewText(r.text).find(text) != std::wstring::npos) &&
               (!(f & 0x4) || r.size1 >= wanted.min1) && (!(f & 0x8) || r.size1 <= wanted.max1) &&
               (!(f & 0x10) || r.size2 >= wanted.min2) && (!(f & 0x20) || r.size2 <= wanted.max2) &&
               (!(f & 0x10000000) || !(r.flags & (kViewInsert | kViewTurnAttachment))) &&
               (!(f & 0x20000000) || !(r.flags & (kViewMill | kViewAttachment)));
    };
    std::vector<tagToolViewItem*> shown, hidden;
    // Hidden rows are tested again too, so a new search starts from the full view and does not
    // narrow the previous result.
    for (tagToolViewItem* r = s.view->first; r; r = r->next) {
        const bool hit = matches(*r);
        r->flags = hit ? (r->flags | kViewShown) : (r->flags & ~kViewShown);
        (hit ? shown : hidden).push_back(r);
    }
    s.view->shownCount = static_cast<int32_t>(shown.size());
    // Rows that do not match are moved behind the hits, not deleted. The first shownCount rows are
    // therefore the result, and each group keeps its order.
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    toolViewRelink(*s.view, shown);
    return s.view;
}

tagToolView* guiToolLib_SortView(long kind, long key, long ascending)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(kind);
    if (!s.view)
        return nullptr;
    // Only shown rows are sorted; the hidden ones go back behind them, which keeps the layout a
    // search leaves.
    std::vector<tagToolViewItem*> shown, hidden;
    for (tagToolViewItem* r = s.view->first; r; r = r->next)
        ((r->flags & kViewShown) ? shown : hidden).push_back(r);
    auto less = [key](const tagToolViewItem* a, const tagToolViewItem* b) {
        switch (key) {
        case 1: return a->number < b->number;
        case 2: return a->kindCode < b->kindCode;
        case 4: return lstrcmpW(toolViewText(a->text).c_str(), toolViewText(b->text).c_str()) < 0;
        // An unknown key makes all rows equal, and the stable sort then leaves their order
        // unchanged.
        default: return false;
        }
    };
    std::stable_sort(shown.begin(), shown.end(), less);
    if (!ascending) // descending: equal rows come out in reverse order as well
        std::reverse(shown.begin(), shown.end());
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    toolViewRelink(*s.view, shown);
    return s.view;
}

long guiLibImport(long kind, const wchar_t* path)
{
    CEngineLockGuard guard;
    if (!path)
        return 0;
    LibrarySlot& s = slotOf(kind);
    if (kind == 1 || kind == 2) {
        tagToolMagazine* magazine = txlCreateToolMagazine();
        if (!magazine)
            return kEngFailed;
        // Only a file that cannot be opened ends the import here; with any other result, whatever
        // was read into the magazine is used.
        if (txlBuildToolMagazine(magazine, path, kImportHolderDia, kImportHolderLength, false) == kEngErrCreateOrOpen) {
            txlDestroyToolMagazine(magazine);
            ncSetErrorText(path);
            return kEngFailed;
        }
        long result = 0;
        if (kind == 1 && s.library) {
            // The loop ends at the first tool that cannot be added. Entries added before it stay
            // in the library although the result is -1.
            for (tagToolList* t = magazine->toolList; t && result == 0; t = t->next) {
                if (t->letter != L'T' || t->kind == kToolFaceMill || t->kind == kToolChamfer || t->kind == kToolBackBore)
                    continue;
                const long id = freeIdentifier(s);
                tagLibList* e = id > 0 ? addToolEntry(s, *t, id) : nullptr;
                if (!e)
                    result = -1;
                else
                    refreshRow(s, *e);
            }
        } else if (kind == 2 && s.library) {
            // One row for each holder kind from kHolderStd to kHolderTStep, so these four must
            // stay consecutive. Position i names the holder value for parameter i, counted from 1,
            // and 0 leaves it zero. The second row, {1, 2, 0, 0, 3}, puts the first two values in
            // P0 and P1 and the third in P4.
            static const std::vector<int> kValueOrder[4] = {{1, 2}, {1, 2, 0, 0, 3}, {1, 2, 3, 4, 0}, {1, 2, 4, 5, 3}};
            for (const tagHolderList* h = magazine->holderList; h && result == 0; h = h->next) {
                const long id = freeIdentifier(s);
                tagLibList* e = id > 0 ? txlAddLibraryList(s.library, id) : nullptr;
                if (!e || !e->holderData) {
                    result = -1;
                    break;
                }
                mark(s, id);
                tagHolderData& d = *e->holderData;
                d.kind = h->kind;
                copyText(d.comment, 64, h->comment);
                if (h->kind == kHolderUser) {
                    std::vector<double> triples;
                    // The values are coordinate pairs and the radius comes from a separate array.
                    // Five values give two points; the odd last value is dropped.
                    for (int i = 0; 2 * i + 1 < h->valueCount && i < kUserHolderPoints; ++i)
                        triples.insert(triples.end(), {h->values[2 * i], h->values[2 * i + 1], h->radii[i]});
                    if (!triples.empty())
                        txlSetHolderParam(&d, kHolderUser, triples.data(), static_cast<long>(triples.size()));
                } else if (h->kind >= kHolderStd && h->kind <= kHolderTStep) {
                    double params[kHolderParams] = {};
                    const std::vector<int>& order = kValueOrder[h->kind - kHolderStd];
                    for (size_t i = 0; i < order.size(); ++i)
                        params[i] = order[i] > 0 ? h->values[order[i] - 1] : 0.0;
                    txlSetHolderParam(&d, h->kind, params, kHolderParams);
                }
                refreshRow(s, *e);
            }
        }
        txlDestroyToolMagazine(magazine);
        return result;
    }
    tagAttachList* list = nullptr;
    if (txlLoadAttachList(&list, path) == kEngErrCreateOrOpen) {
        txlAllDeleteAttachList(&list);
        ncSetErrorText(path);
        return kEngFailed;
    }
    long result = 0;
    for (const tagAttachList* a = list; a && result == 0 && s.library; a = a->next) {
        const tagAttachParam* param = a->attachment ? a->attachment->param : nullptr;
        // Skipped before an identifier is looked up, so list items without data use up no number.
        if (!param)
            continue;
        const long id = freeIdentifier(s);
        tagLibList* e = id > 0 ? txlAddLibraryList(s.library, id) : nullptr;
        if (!e || !e->attachParam) {
            result = -1;
            break;
        }
        mark(s, id);
        *e->attachParam = *param;
        refreshRow(s, *e);
    }
    txlAllDeleteAttachList(&list);
    return result;
}

// Returns 0 when at least one tool was added, 2 when there was nothing to export, and kEngFailed
// when the identifiers run out. In that last case the tools already added stay in the library.
long guiLibExportMasterTool(long channel, long updateView)
{
    CEngineLockGuard guard;
    LibrarySlot& s = slotOf(1);
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!s.library || !magazine || !magazine->toolList)
        return 2;
    long exported = 0;
    for (tagToolList* t = magazine->toolList; t; t = t->next) {
        if (t->letter != L'T' || t->number != -2)
            continue;
        const long id = freeIdentifier(s);
        if (id < 0) {
            report(kMsgNoFreeIdentifier, 0, 3);
            return kEngFailed;
        }
        if (t->kind == kToolFaceMill || t->kind == kToolChamfer)
            continue;
        // A tool that cannot be added is passed over and the loop goes on, whereas guiLibImport()
        // stops at the first one.
        if (tagLibList* e = addToolEntry(s, *t, id)) {
            ++exported;
            if (updateView)
                refreshRow(s, *e);
        }
    }
    return exported > 0 ? 0 : 2;
}
