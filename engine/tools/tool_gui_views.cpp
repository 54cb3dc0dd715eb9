// Tool views: the flat list of a channel's tools, holders, attachments and offsets that the
// tool pane reads in place, built from the magazine, refreshed row by row after commits,
// sorted by group and number, filtered by group, and the deletion of marked entries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_attach.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_gui_views.h"
#include "txl_attach.h"
#include "txl_checks.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

// Keeps one heap-allocated linked list of rows per channel, made from the channel's magazine and
// attachment list, and hands the list itself to callers rather than a copy. A full build frees the
// old view, collects rows, links and sorts them; after a single commit refreshRow rewrites the
// matching row or inserts a new one by the same group order. Rows hold copies of values, so
// deletion looks the magazine entry up again by letter and number, or by name for number -2.
// Deletion takes two calls: rows are marked first, then the marked entries are removed. The gui
// functions take the engine lock, the toolView functions take none themselves.
std::array<tagToolView*, kToolChannels> g_views{};

bool validChannel(long channel) { return channel >= 0 && channel < kToolChannels; }

// Sort key of a row's group, lowest first. The tests run in order and one common bit is enough, so
// the first group that matches decides; a row of no known group sorts last with 6.
int groupRank(uint32_t flags)
{
    if (flags & kViewTools) return 0;
    if (flags & kViewHolder) return 1;
    if (flags & kViewAttachments) return 2;
    if (flags & kViewD) return 3;
    if (flags & kViewH) return 4;
    if (flags & kViewP) return 5;
    return 6;
}

// Must give the same rank as groupRank gives for the row's flags, because refreshRow compares the
// two: a D entry is 3 here and its kViewD row is 3 there.
int letterRank(wchar_t letter)
{
    switch (letter) {
    case L'D': return 3;
    case L'H': return 4;
    case L'P': return 5;
    default: return 0;
    }
}

uint32_t letterGroup(wchar_t letter)
{
    switch (letter) {
    case L'D': return kViewD;
    case L'H': return kViewH;
    case L'P': return kViewP;
    default: return kViewTools;
    }
}

// The sign does not matter, but angles are not reduced to one turn: -90 gives 3 like 90, while 450
// matches nothing and gives 0. The tolerance absorbs rounding in the stored angle.
int angleClass(double angle)
{
    auto near = [angle](double a) { return std::fabs(angle - a) <= 1e-10; };
    if (near(180.0) || near(-180.0)) return 2;
    if (near(90.0) || near(-90.0)) return 3;
    if (near(270.0) || near(-270.0)) return 1;
    return 0;
}

// Letters other than D and H take the P branch, so tools have to be kept out by the caller, as
// fillToolRow and toolViewBuild do.
void fillOffsetRow(tagToolViewItem& row, const tagToolList& r)
{
    row.flags = kViewShown | letterGroup(r.letter);
    row.number = r.number;
    if (r.letter == L'D') {
        row.kindCode = 36;
        row.offsetValue = r.radiusOffset;
    } else if (r.letter == L'H') {
        row.kindCode = 37;
        row.offsetValue = r.lengthOffset;
    } else {
        row.kindCode = 38;
        // Slot 0 carries the P number and the offsets follow from slot 1. They are copied as raw
        // bytes, so both arrays must keep the same element type.
        row.pValues[0] = r.pOffsetNo;
        std::memcpy(row.pValues + 1, r.pOffsets, sizeof r.pOffsets);
    }
}

// Expects a zeroed row: only the fields that suit the entry are written and the rest stay 0.
// Offset entries are passed on to fillOffsetRow, which lets toolViewRefreshEntry hand in an entry
// of either sort.
void fillToolRow(tagToolViewItem& row, long channel, const tagToolList& r)
{
    if (r.letter != L'T') {
        fillOffsetRow(row, r);
        return;
    }
    const bool mill = txlIsMillTool(&r) != 0;
    row.number = r.number;
    row.kindCode = toolViewKindCode(r);
    row.flags = kViewShown | (mill ? kViewMill : kViewInsert) | (r.kind == kToolFaceMill ? kViewFaceMill : 0);
    toolViewCopyText(row.text, 64, r.comment);
    toolViewCopyText(row.name, 128, r.name);
    row.colour = r.cutColor - kCutColourFirstEntry;
    if (mill) {
        tagToolMagazine* magazine = toolGuiMagazine(channel);
        // Without a holder both the holder number and the total length stay 0. With one, a tool of
        // length 80 in a holder of length 50 shows 130.
        if (tagHolderList* holder = magazine ? txlGetHolderList(magazine, r.holderNo) : nullptr) {
            row.holderNumber = r.holderNo;
            row.totalLength = r.length + holder->length;
        }
        row.size1 = r.GetMaxEdgeDia(false);
        row.size2 = r.length;
        row.size3 = r.edgeLength;
        if (r.kind == kToolFaceMill) {
            row.tipType = r.tipType;
            row.faceMillCheck = r.CheckFacemillParams() ? 1 : 0;
        }
        // The range test relies on the kinds from face mill to back-bore being consecutive values;
        // a kind inserted between them would be reported as unsupported too.
        row.unsupported = r.kind >= kToolFaceMill && r.kind <= kToolBackBore && toolGuiGridOrTurningMode() ? 1 : 0;
    } else {
        row.angleClass = angleClass(r.setAngle);
        row.hand = r.hand;
        row.letterClass = toolViewLetterClass(r.biteSideLetter);
    }
}

// Returns null when memory runs out instead of throwing, and callers then leave that row out. The
// zeroing matters because the fill functions set only some of the fields.
tagToolViewItem* newRow()
{
    auto* row = new (std::nothrow) tagToolViewItem;
    if (row)
        std::memset(row, 0, sizeof *row);
    return row;
}

std::vector<tagToolViewItem*> rowsOf(const tagToolView& view)
{
    std::vector<tagToolViewItem*> rows;
    for (tagToolViewItem* r = view.first; r; r = r->next)
        rows.push_back(r);
    return rows;
}

// Takes the slot by reference so that it is null afterwards. Pointers to this view or its rows
// that were handed out earlier are invalid from here on.
void freeView(tagToolView*& view)
{
    if (!view)
        return;
    toolViewFreeRows(view->first);
    delete view;
    view = nullptr;
}

// Rebuilds the first row that matches in place, else inserts a new row where its group and
// number put it.
template <class Matches, class Fill>
void refreshRow(long channel, int rank, int32_t number, Matches matches, Fill fill)
{
    // A refresh does not create a view: until toolViewBuild has run for the channel there is
    // nothing to update.
    tagToolView* view = validChannel(channel) ? g_views[channel] : nullptr;
    if (!view)
        return;
    for (tagToolViewItem* r = view->first; r; r = r->next)
        if (matches(*r)) {
            // The link is saved because the memset wipes it along with the old values; without it
            // the rest of the list would be lost. The wipe also drops a deletion mark.
            tagToolViewItem* next = r->next;
            std::memset(r, 0, sizeof *r);
            fill(*r);
            r->next = next;
            return;
        }
    tagToolViewItem* row = newRow();
    if (!row)
        return;
    fill(*row);
    // Walks the address of the link rather than the row, so inserting before the first row needs
    // no special case.
    tagToolViewItem** at = &view->first;
    while (*at) {
        const int other = groupRank((*at)->flags);
        // Stops at the first row that belongs behind the new one: with tools 1, 3 and 7 in the
        // list, a new 5 goes before 7. A row of equal group and number stays ahead of the new one.
        if (other > rank || (other == rank && (*at)->number > number))
            break;
        at = &(*at)->next;
    }
    row->next = *at;
    *at = row;
    // The fill functions set kViewShown, so a new row counts as shown as well.
    ++view->rowCount;
    ++view->shownCount;
}

// Clears the mounted station when it holds what is being deleted.
void clearStationIf(long channel, bool holds)
{
    if (holds)
        toolClearCurrentStation(channel, 1);
}

// The mounted station and the station links are cleared while the holder still exists, so that
// none of them is left pointing at it. The list function returns the head to keep, since the
// holder may have been the first entry.
void deleteHolder(long channel, tagToolMagazine& magazine, int32_t number)
{
    tagHolderList* holder = txlGetHolderList(&magazine, number);
    if (!holder)
        return;
    toolCurrentHolder() = holder;
    clearStationIf(channel, toolChannelRecord(channel).station.holder == holder);
    for (tagToolStation* s = magazine.stationList; s; s = s->next)
        if (s->holder == holder)
            s->holder = nullptr;
    magazine.holderList = txlDeleteHolderList(magazine.holderList, holder);
    toolCurrentHolder() = nullptr;
    txlVerifyCombineHolder(&magazine, -1, true);
}

// Number -2 is shared by tools that are told apart by name, so for those the name decides and no
// station is deleted by number. The letter is compared as well, because T, D, H and P entries
// share one list and may carry the same number.
void deleteEntry(long channel, tagToolMagazine& magazine, const tagToolViewItem& row, wchar_t letter)
{
    if (letter == L'T' && row.number != -2)
        txlDeleteToolStation(&magazine, row.number);
    std::wstring name = toolViewText(row.name);
    tagToolList* entry = nullptr;
    for (tagToolList* r = magazine.toolList; r && !entry; r = r->next)
        if (r->letter == letter && (row.number == -2 ? r->number == -2 && name == r->name : r->number == row.number))
            entry = r;
    if (!entry)
        return;
    const ChannelToolRecord& record = toolChannelRecord(channel);
    clearStationIf(channel, record.station.tool && record.station.tool->number == entry->number);
    // Offsets are zeroed before the tables are refreshed, and the entry leaves the list only after
    // that.
    if (letter != L'T') {
        entry->radiusOffset = entry->lengthOffset = 0.0;
        entry->pOffsetNo = 0;
        std::fill(entry->pOffsets, entry->pOffsets + 8, 0.0f);
        toolRefreshOffsetTables();
    }
    magazine.toolList = txlDeleteToolList(magazine.toolList, entry);
    // The current entry could be the one just deleted, so it is reset.
    toolCurrentEntry() = nullptr;
}

// Attachments are listed in the channel record, not in the magazine, yet the magazine's stations
// link to them. Those links are cleared before the attachment goes.
void deleteAttachment(long channel, tagToolMagazine& magazine, int32_t number)
{
    ChannelToolRecord& record = toolChannelRecord(channel);
    tagAttachList* attachment = txlGetAttachList(&record.attachList, number);
    if (!attachment)
        return;
    clearStationIf(channel, record.station.attachment == attachment);
    for (tagToolStation* s = magazine.stationList; s; s = s->next)
        if (s->attachment == attachment)
            s->attachment = nullptr;
    guiDeleteAttachlist(channel, number);
}

} // namespace

int toolViewLetterClass(int32_t letter)
{
    switch (letter) {
    case 'S': return 0;
    case 'T': return 1;
    case 'Q': return 2;
    case 'L': return 3;
    case 'R': return 4;
    default: return 5;
    }
}

// Rewrites the link of each row given, so the vector must hold all rows of the view; one left out
// would no longer be reachable or freed. The counts are left to the caller.
void toolViewRelink(tagToolView& view, const std::vector<tagToolViewItem*>& rows)
{
    view.first = rows.empty() ? nullptr : rows.front();
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
}

// Copies at most chars - 1 characters and then ends the text, so a size of 64 keeps 63. A null
// source gives an empty text; chars must be at least 1.
void toolViewCopyText(char16_t* to, size_t chars, const wchar_t* from)
{
    size_t i = 0;
    for (; from && from[i] && i + 1 < chars; ++i)
        to[i] = static_cast<char16_t>(from[i]);
    to[i] = 0;
}

std::wstring toolViewText(const char16_t* text)
{
    std::wstring out;
    for (size_t i = 0; text[i]; ++i)
        out.push_back(static_cast<wchar_t>(text[i]));
    return out;
}

// The next link is read before the row is deleted.
void toolViewFreeRows(tagToolViewItem* row)
{
    while (row) {
        tagToolViewItem* next = row->next;
        delete row;
        row = next;
    }
}

int32_t toolViewKindCode(const tagToolList& r)
{
    if (r.kind >= kFirstMillKind) {
        // A nonzero taper type replaces the kind before the subtraction, so it has to be on the
        // same scale as the mill kinds. Kind 90001 gives code 0.
        const long taper = r.kind == kToolTapered ? txlGetTaperMillType(&r) : 0;
        return static_cast<int32_t>((taper != 0 ? taper : r.kind) - 90001);
    }
    if (r.kind == kBiteUserDef || r.kind == kBiteUserDef2)
        return static_cast<int32_t>(28 + (txlIsUserDefBite(&r) != 0 ? 1 : 0));
    return r.kind == kBiteLCDrill ? 27 : r.kind - 79983;
}

// File forms of the same attachment type share a code. Kind 0, used for an attachment without
// parameters, falls to 39.
int32_t toolViewAttachKindCode(int32_t kind)
{
    switch (kind) {
    case kAttachStdType2: return 40;
    case kAttachIdxStl: case kAttachIdxStep: return 41;
    case kAttachUniversal: case kAttachUniversalStep: return 42;
    case kAttachUnivPdif: case kAttachUnivPdifStep: return 43;
    case kAttachStdStl: case kAttachStdStep: return 44;
    case kAttachStdBox: return 45;
    case kAttachStdCyl: return 46;
    case kAttachUnivEx: case kAttachUnivExStep: return 47;
    default: return 39;
    }
}

void toolViewFillHolderRow(tagToolViewItem& row, const tagHolderList& h)
{
    row.flags = kViewShown | kViewHolder;
    row.number = h.id;
    row.kindCode = h.kind - 99971;
    toolViewCopyText(row.text, 64, h.comment);
    row.size1 = h.dia;
    row.size2 = h.length;
}

// Parameters may be missing; the row is then still listed, with code 39 and no text.
void toolViewFillAttachmentRow(tagToolViewItem& row, const tagAttachList& a)
{
    const tagAttachParam* param = a.attachment ? a.attachment->param : nullptr;
    const int32_t kind = param ? param->kind : 0;
    row.flags = kViewShown | ((kind & kAttachPlainBit) ? kViewTurnAttachment : kViewAttachment);
    row.number = a.number;
    row.kindCode = toolViewAttachKindCode(kind);
    if (param)
        toolViewCopyText(row.text, 64, param->name);
}

void toolViewBuild(long channel)
{
    if (!validChannel(channel))
        return;
    freeView(g_views[channel]);
    auto* view = new (std::nothrow) tagToolView{0, 0, nullptr};
    if (!view)
        return;
    // Stored before the rows are made, because toolViewSort at the end finds the view through this
    // slot.
    g_views[channel] = view;
    std::vector<tagToolViewItem*> rows;
    // Returns the row so that a caller can test and fill it in one condition; a failed allocation
    // is not added.
    auto add = [&rows](tagToolViewItem* row) {
        if (row)
            rows.push_back(row);
        return row;
    };
    const ChannelToolRecord& record = toolChannelRecord(channel);
    const tagToolMagazine* magazine = record.magazine;
    for (const tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
        if (r->letter == L'T')
            if (tagToolViewItem* row = add(newRow()))
                fillToolRow(*row, channel, *r);
    for (const tagHolderList* h = magazine ? magazine->holderList : nullptr; h; h = h->next)
        if (tagToolViewItem* row = add(newRow()))
            toolViewFillHolderRow(*row, *h);
    for (const tagAttachList* a = record.attachList; a; a = a->next)
        if (tagToolViewItem* row = add(newRow()))
            toolViewFillAttachmentRow(*row, *a);
    for (wchar_t letter : {L'D', L'H', L'P'})
        for (const tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
            if (r->letter == letter)
                if (tagToolViewItem* row = add(newRow()))
                    fillOffsetRow(*row, *r);
    toolViewRelink(*view, rows);
    view->rowCount = view->shownCount = static_cast<int32_t>(rows.size());
    toolViewSort(channel);
}

// Changes only the links, so row pointers held elsewhere stay valid.
void toolViewSort(long channel)
{
    tagToolView* view = validChannel(channel) ? g_views[channel] : nullptr;
    if (!view)
        return;
    std::vector<tagToolViewItem*> rows = rowsOf(*view);
    std::stable_sort(rows.begin(), rows.end(), [](const tagToolViewItem* a, const tagToolViewItem* b) {
        const int ga = groupRank(a->flags), gb = groupRank(b->flags);
        if (ga != gb)
            return ga < gb;
        const bool na = a->number == -2, nb = b->number == -2;
        if (na != nb)
            return nb; // named rows after the numbered ones, in their order
        // Two named rows compare as equal both ways, which lets the stable sort keep their order.
        // Tools numbered 3, -2, 1 come out as 1, 3, -2.
        return !na && a->number < b->number;
    });
    toolViewRelink(*view, rows);
}

void toolViewRefreshEntry(long channel, const tagToolList& entry)
{
    const uint32_t group = letterGroup(entry.letter);
    std::wstring name = entry.name;
    refreshRow(
        channel, letterRank(entry.letter), entry.number,
        [&](const tagToolViewItem& r) {
            // A number identifies the row except for a tool numbered -2, where the name has to
            // agree too.
            return (r.flags & group) && r.number == entry.number &&
                   (entry.letter != L'T' || entry.number != -2 || toolViewText(r.name) == name);
        },
        [&](tagToolViewItem& r) { fillToolRow(r, channel, entry); });
}

void toolViewRefreshHolder(long channel, const tagHolderList& holder)
{
    // The 1 is the rank groupRank gives holder rows and must change with it; attachments below
    // pass 2 for the same reason.
    refreshRow(
        channel, 1, holder.id, [&](const tagToolViewItem& r) { return (r.flags & kViewHolder) && r.number == holder.id; },
        [&](tagToolViewItem& r) { toolViewFillHolderRow(r, holder); });
}

void toolViewPutAttachment(long channel, const tagAttachList& attachment)
{
    refreshRow(
        channel, 2, attachment.number,
        [&](const tagToolViewItem& r) { return (r.flags & kViewAttachments) && r.number == attachment.number; },
        [&](tagToolViewItem& r) { toolViewFillAttachmentRow(r, attachment); });
}

void toolViewFreeAll()
{
    for (tagToolView*& view : g_views)
        freeView(view);
}

// Replaces an existing view, so a caller must drop the pointer it got before. The result is null
// for an invalid channel or when the view could not be allocated.
tagToolView* guiTool_CreateView(long channel)
{
    CEngineLockGuard guard;
    toolViewBuild(channel);
    return validChannel(channel) ? g_views[channel] : nullptr;
}

// Does not build anything: null until a view has been made for the channel. The view stays owned
// here and is not for the caller to delete.
tagToolView* guiTool_GetView(long channel)
{
    CEngineLockGuard guard;
    return validChannel(channel) ? g_views[channel] : nullptr;
}

void guiTool_FreeView()
{
    CEngineLockGuard guard;
    toolViewFreeAll();
}

// Filtering only switches the shown bit and recounts; hidden rows stay in the list and rowCount
// keeps its value. A mask of 0 hides them all.
void guiTool_SetViewShowMode(long channel, uint32_t groups)
{
    CEngineLockGuard guard;
    tagToolView* view = validChannel(channel) ? g_views[channel] : nullptr;
    if (!view)
        return;
    view->shownCount = 0;
    for (tagToolViewItem* r = view->first; r; r = r->next) {
        if (r->flags & groups) {
            r->flags |= kViewShown;
            ++view->shownCount;
        } else {
            r->flags &= ~kViewShown;
        }
    }
}

// Accepts the mark bit alone and ignores other bits. It cannot take a mark away; a rebuild or a
// refresh of the row does that.
void guiTool_SetFlags(tagToolViewItem* row, uint32_t flags)
{
    CEngineLockGuard guard;
    if (row && (flags & kViewMarked))
        row->flags |= kViewMarked;
}

// Needs both the view, which carries the marks, and the magazine. This loop unlinks no rows, so
// deleted entries remain listed until the view is built again.
void guiTool_Delete(long channel)
{
    CEngineLockGuard guard;
    tagToolView* view = validChannel(channel) ? g_views[channel] : nullptr;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!view || !magazine)
        return;
    for (const tagToolViewItem* r = view->first; r; r = r->next) {
        if (!(r->flags & kViewMarked))
            continue;
        if (r->flags & kViewHolder)
            deleteHolder(channel, *magazine, r->number);
        else if (r->flags & kViewAttachments)
            deleteAttachment(channel, *magazine, r->number);
        else if (r->flags & kViewTools)
            deleteEntry(channel, *magazine, *r, L'T');
        else if (r->flags & kViewD)
            deleteEntry(channel, *magazine, *r, L'D');
        else if (r->flags & kViewH)
            deleteEntry(channel, *magazine, *r, L'H');
        else if (r->flags & kViewP)
            deleteEntry(channel, *magazine, *r, L'P');
    }
}

// Renumbers the rows and the magazine's tools by the same mapping, so that later lookups by a
// row's number still find its tool. Offset entries keep their numbers, and the rows keep their
// places until guiSortViewItem is called.
void guiTool_Switch(long channel, long a, long b)
{
    CEngineLockGuard guard;
    // Both directions are decided from the old number in one step: with 1 and 2, 1 becomes 2, 2
    // becomes 1 and 5 stays. Replacing one after the other would turn both into the same number.
    auto swapped = [a, b](int32_t n) { return n == a ? static_cast<int32_t>(b) : n == b ? static_cast<int32_t>(a) : n; };
    if (tagToolView* view = validChannel(channel) ? g_views[channel] : nullptr)
        for (tagToolViewItem* r = view->first; r; r = r->next)
            if (r->flags & kViewTools)
                r->number = swapped(r->number);
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    for (tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
        if (r->letter == L'T')
            r->number = swapped(r->number);
}

void guiSortViewItem(long channel)
{
    CEngineLockGuard guard;
    toolViewSort(channel);
}
