// The holder side of the tool dialogs: the engine-wide cursor on one holder of a channel,
// finding and adding holders, the exchange of a holder's values through the parameter block,
// the commit (combined holders verified again, the mounted tool's solid rebuilt), the sorted
// walk and the default holder 0.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <set>
#include <vector>

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/holder_combine.h"
#include "tools/tool_files.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_gui_views.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "core/engine_status.h"

namespace {

// Function number in the message locations of this part; report() adds a site to tell the places
// apart.
constexpr long kToolGuiHolderFunction = 397;
constexpr long kMsgNoHolder = -1144;
constexpr int kUserHolderPoints = 40;
constexpr double kZero = 1e-10;

// Holders still to be visited by guiSetSortHolderList, ending in a null. They are plain pointers
// into the magazine's list, so after holders are added or removed the walk has to be started again
// with mode 0.
std::vector<tagHolderList*> g_holderWalk;

// The dimension values of a holder kind, in stored order, from these slots.
std::vector<int> holderSlots(int32_t kind)
{
    switch (kind) {
    case kHolderStd: return {0, 1};
    case kHolderTaper: return {0, 1, 3};
    case kHolderStep: return {0, 2, 3, 1};
    case kHolderTStep: return {0, 2, 4, 3, 1};
    default: return {};
    }
}

// Truncates to chars - 1 characters and terminates the text; `chars` must not be 0.
void copyText(wchar_t* to, size_t chars, const wchar_t* from)
{
    const size_t n = std::min(chars - 1, std::wcslen(from));
    std::wmemcpy(to, from, n);
    to[n] = 0;
}

// Clears all values, stores those of the given kind and then has the length and diameters worked
// out from them. A kind without slots, such as a combined holder, ends with zeroed values and an
// unchanged valueCount.
void setHolderDimensions(tagHolderList& h, int32_t kind, const tagGUIPackParams& p, const double* points)
{
    std::fill(std::begin(h.values), std::end(h.values), 0.0);
    std::fill(std::begin(h.radii), std::end(h.radii), 0.0);
    if (kind == kHolderUser) {
        int n = 0;
        for (; points && n < kUserHolderPoints; ++n) {
            const double* q = points + 3 * n;
            // The first zero point ends the outline, even in first place. Three points before it
            // give a valueCount of 6, as radii are kept apart and not counted.
            if (std::fabs(q[0]) <= kZero && std::fabs(q[1]) <= kZero)
                break;
            h.values[2 * n] = static_cast<float>(q[0]);
            h.values[2 * n + 1] = static_cast<float>(q[1]);
            h.radii[n] = static_cast<float>(q[2]);
        }
        h.valueCount = 2 * n;
    } else if (const std::vector<int> slots = holderSlots(kind); !slots.empty()) {
        h.valueCount = static_cast<int32_t>(slots.size());
        for (size_t i = 0; i < slots.size(); ++i)
            h.values[i] = p.dbls[slots[i]];
    }
    txlReturnHolderLength(&h);
    txlReturnHolderDia(&h);
}

// Reads by the kind the caller names, within the holder's own valueCount. No end mark is written
// behind the last point, so the buffer's later triples stay as the caller left them.
void getHolderDimensions(const tagHolderList& h, int32_t kind, tagGUIPackParams& p, double* points)
{
    if (kind == kHolderUser) {
        for (int n = 0; points && n < kUserHolderPoints && 2 * n + 1 < h.valueCount; ++n) {
            points[3 * n] = h.values[2 * n];
            points[3 * n + 1] = h.values[2 * n + 1];
            points[3 * n + 2] = h.radii[n];
        }
        return;
    }
    const std::vector<int> slots = holderSlots(kind);
    for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(h.valueCount); ++i)
        p.dbls[slots[i]] = h.values[i];
}

bool chosen(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

tagHolderList* findHolder(long channel, long number)
{
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    return magazine ? txlGetHolder(magazine->holderList, number) : nullptr;
}

void report(long code, long cause, long site)
{
    msgReport(code, cause, msgLocation(kToolGuiHolderFunction, site), kMsgNoBlockPosition);
}

// Finishes an edit: sizes first, then the holder's row, then whatever depends on the holder. It
// returns kEngFailed if the mounted tool's solid cannot be built, and 0 when nothing needs
// building.
int commitHolder(long channel, tagHolderList& holder)
{
    txlReturnHolderLength(&holder);
    txlReturnHolderDia(&holder);
    toolViewRefreshHolder(channel, holder);
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!magazine)
        return 0;
    // A combined holder is made of other holders, so a change to a plain one can alter it. The
    // combined ones are verified before their rows are refreshed, so the rows show the new state.
    if (holder.kind != kHolderCombine) {
        txlVerifyCombineHolder(magazine, -1, true);
        for (const tagHolderList* h = magazine->holderList; h; h = h->next)
            if (h->kind == kHolderCombine)
                toolViewRefreshHolder(channel, *h);
    }
    tagToolList* tool = toolChannelRecord(channel).station.tool;
    // A solid that exists is kept. To have it rebuilt with the new holder, guiInitHolderShape must
    // drop it before the commit.
    if (!tool || tool->IsMillShapeBuilt() || !txlIsMillTool(tool))
        return 0;
    tagHolderList* toolHolder = txlGetHolderList(magazine, tool->holderNo);
    // The tool is affected if it sits in this holder directly or in a combined holder that
    // contains it.
    if (toolHolder != &holder && !txlIsIncludedHolderID(&holder, toolHolder))
        return 0;
    tool->millShape = txlCreateToolShape();
    if (!tool->millShape || toolBuildShape(channel, tool) != kToolOk) {
        tool->DeleteShape();
        return kEngFailed;
    }
    return 0;
}

} // namespace

// Stores the chosen groups without refreshing anything. The type is set before the dimensions, so
// that these are written last. The type comes from ints[2] but the dimension layout from ints[3],
// so a caller that sends both bits fills both slots.
void toolHolderSetGroups(tagHolderList& h, long channel, uint32_t mask, const tagGUIPackParams& p, const double* points)
{
    if (chosen(mask, 0))
        h.id = p.ints[1];
    if (chosen(mask, 1))
        txlSetTypeHolderList(&h, toolGuiMagazine(channel), p.ints[2]);
    if (chosen(mask, 3))
        copyText(h.comment, 64, p.texts[0]);
    if (chosen(mask, 2))
        setHolderDimensions(h, p.ints[3], p, points);
}

// Moves the shared cursor: 1 to the first holder, 2 to the next, 3 to the one with that number;
// other types just test it. Past the end or without a match the cursor becomes null and kEngFailed
// is returned, after which type 2 keeps failing until the cursor is set anew.
int guiSetNextHolderItem(long channel, long type, long number)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    tagHolderList*& current = toolCurrentHolder();
    switch (type) {
    case 1:
        current = magazine ? magazine->holderList : nullptr;
        return current ? 0 : kEngFailed;
    case 2:
        if (!current)
            return kEngFailed;
        current = current->next;
        return current ? 0 : kEngFailed;
    case 3:
        current = findHolder(channel, number);
        return current ? 0 : kEngFailed;
    default:
        return current ? 0 : kEngFailed;
    }
}

// Answers whether the number is free: kEngFailed means it is taken, 0 that no such holder or no
// magazine exists.
int guiExistHolderlist(long channel, long number)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    return magazine && txlExistHolder(magazine, number) ? kEngFailed : 0;
}

// Puts the cursor on the holder with that number and creates it if needed, so a number is not
// added twice. A new holder goes to the head of the list with nothing but its number filled in
// here; type, values and view row follow through guiSetCurHolderlistData. On failure the cursor is
// null.
int guiAddHolderlist(long channel, long number)
{
    CEngineLockGuard guard;
    tagHolderList*& current = toolCurrentHolder();
    current = nullptr;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!magazine)
        return kEngFailed;
    if (tagHolderList* existing = txlGetHolder(magazine->holderList, number)) {
        current = existing;
        return 0;
    }
    tagHolderList* holder = txlMallocNewHolderList();
    if (!holder) {
        report(kMsgNoHolder, 0, 1);
        return kEngFailed;
    }
    holder->id = static_cast<int32_t>(number);
    holder->next = magazine->holderList;
    magazine->holderList = holder;
    current = holder;
    return 0;
}

int guiCheckDefaultHolderlist(long channel)
{
    CEngineLockGuard guard;
    return findHolder(channel, 0) ? 0 : kEngFailed;
}

// Makes sure holder 0 exists with usable sizes. It calls other functions that take the engine lock
// while holding it, so the lock has to allow re-entry by the same thread.
long guiCheckDefaultHolder(long channel)
{
    CEngineLockGuard guard;
    if (tagHolderList* standard = findHolder(channel, 0)) {
        // the holder 0 a tool file reader adds has its values but no diameters yet: the list
        // and the combined holders on it show the sizes the saved file will give
        if (standard->kind != kHolderCombine && !(standard->maxDia > 0))
            return commitHolder(channel, *standard);
        return 0;
    }
    // Leaves the cursor on the new holder, which the two calls below rely on.
    if (const int added = guiAddHolderlist(channel, 0); added != 0)
        return added;
    tagGUIPackParams block{};
    block.ints[0] = static_cast<int32_t>(channel);
    block.ints[2] = block.ints[3] = kHolderStd;
    block.dbls[0] = 40.0;
    block.dbls[1] = 100.0;
    // Mask 0x6 is bits 1 and 2, type and dimensions. For kHolderStd they put 40 and 100 into the
    // first two values; the mask 0 call then commits.
    guiSetCurHolderlistData(channel, 0x6, &block, nullptr);
    guiSetCurHolderlistData(channel, 0, &block, nullptr);
    return 0;
}

// Two-step use as with the tools: masks store, mask 0 commits. The commit takes its channel from
// ints[0] of the block, not from the parameter, so both have to agree.
int guiSetCurHolderlistData(long channel, uint32_t mask, tagGUIPackParams* block, double* points)
{
    CEngineLockGuard guard;
    tagHolderList* holder = toolCurrentHolder();
    if (!holder || !block)
        return kEngFailed;
    if (mask == 0)
        return commitHolder(block->ints[0], *holder);
    toolHolderSetGroups(*holder, channel, mask, *block, points);
    return 0;
}

int guiGetCurHolderlistData(uint32_t mask, tagGUIPackParams* block, double* points)
{
    CEngineLockGuard guard;
    const tagHolderList* h = toolCurrentHolder();
    if (!h || !block)
        return kEngFailed;
    block->leadInts[0] = block->leadInts[3] = 0;
    if (chosen(mask, 0)) {
        block->ints[1] = h->id;
        block->leadInts[0] = 1;
    }
    if (chosen(mask, 1)) {
        block->ints[2] = h->kind;
        ++block->leadInts[0];
    }
    // The layout follows ints[3] as the caller set it, not the holder's own kind; these values are
    // not counted in leadInts.
    if (chosen(mask, 2))
        getHolderDimensions(*h, block->ints[3], *block, points);
    if (chosen(mask, 3)) {
        copyText(block->texts[0], kGuiTextChars, h->comment);
        block->leadInts[3] = 1;
    }
    if (chosen(mask, 4))
        block->dbls[5] = h->dia;
    if (chosen(mask, 5))
        block->dbls[6] = h->length;
    if (chosen(mask, 6))
        block->dbls[7] = h->maxDia;
    return 0;
}

// A non-zero result is both reported, as the cause at site 2, and handed back to the caller.
int guiSetCurCombineHolderlistData()
{
    CEngineLockGuard guard;
    tagHolderList* holder = toolCurrentHolder();
    if (!holder)
        return kEngFailed;
    const long result = CHolderCombine::GetInstance().Entry(holder);
    if (result != 0)
        report(kMsgNoHolder, result, 2);
    return static_cast<int>(result);
}

// Mode 0 starts a walk in order of number, mode 1 steps on. Holders 5, 0 and 2 are visited as 0,
// 2, 5: the start and two steps return 1, the third step returns 0 and empties the list.
int guiSetSortHolderList(long channel, long mode)
{
    CEngineLockGuard guard;
    tagHolderList*& current = toolCurrentHolder();
    if (mode == 0) {
        g_holderWalk.clear();
        tagToolMagazine* magazine = toolGuiMagazine(channel);
        for (tagHolderList* h = magazine ? magazine->holderList : nullptr; h; h = h->next)
            g_holderWalk.push_back(h);
        std::stable_sort(g_holderWalk.begin(), g_holderWalk.end(),
                         [](const tagHolderList* a, const tagHolderList* b) { return a->id < b->id; });
        // The closing null makes front() valid for an empty magazine and turns the cursor to null
        // at the end of the walk.
        g_holderWalk.push_back(nullptr);
        current = g_holderWalk.front();
    } else if (mode == 1 && current && g_holderWalk.size() > 1) {
        g_holderWalk.erase(g_holderWalk.begin());
        current = g_holderWalk.front();
    }
    if (current)
        return 1;
    g_holderWalk.clear();
    return 0;
}

// Drops the solids of the tools that use this holder, directly or through a combined holder that
// lists it as a member. Nothing is rebuilt here; commitHolder later builds the mounted tool's
// solid again.
void guiInitHolderShape(long channel, long number)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!magazine)
        return;
    std::set<long> numbers{number};
    for (const tagHolderList* h = magazine->holderList; h; h = h->next)
        if (h->kind == kHolderCombine && h->combine)
            for (const auto& part : h->combine->members)
                if (part.holderId == number)
                    numbers.insert(h->id);
    for (tagToolList* r = magazine->toolList; r; r = r->next)
        if (numbers.count(r->holderNo) && r->IsMillShapeBuilt())
            r->DeleteShape();
}

// A channel out of range returns 0 without any check being made.
long guiTool_CheckAllExistHolder(long channel)
{
    CEngineLockGuard guard;
    return channel >= 0 && channel < kToolChannels ? toolCheckHolders(channel) : 0;
}
