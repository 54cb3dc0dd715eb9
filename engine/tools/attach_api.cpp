// The attachment set-up dialog's calls on the stations' attachment lists.
#include "gui_attach.h"

#include <algorithm>
#include <cwchar>

#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "txl_attach.h"
#include "core/engine_status.h"

namespace {

// Index range that dimension() accepts, 0 to 14, matching dbls slot for slot, so a change to
// kTxlAttachParams or to the tolerances means changing this too.
constexpr int kDimensions = 15;
constexpr int kFiles = 3;

// The entry the walk stands on, shared by all stations and not owned. Whatever frees a list entry
// has to clear it first, or guiGetCurAttachlistData would read freed memory.
tagAttachList* g_cursor = nullptr;

bool stationInRange(long station) { return station >= 0 && station < kToolChannels; }

// The station's list, or null for a station outside the table.
tagAttachList** stationList(long station)
{
    // The range test comes first because toolChannelRecord indexes its table unchecked.
    return stationInRange(station) ? &toolChannelRecord(station).attachList : nullptr;
}

// Only reading and writing parameters ask for a magazine; adding, deleting and walking entries
// work on a channel without one.
bool stationInUse(long station) { return stationInRange(station) && toolChannelRecord(station).magazine; }

// The dimension values of an attachment in their order: the shape values, then the two
// linear and the two angular tolerances.
double* dimension(tagAttachParam& p, int i)
{
    if (i < kTxlAttachParams)
        return &p.params[i];
    i -= kTxlAttachParams;
    // With the shape values taken off, 0 and 1 are linear and 2 and 3 angular: index
    // kTxlAttachParams + 3 ends up at angTol[1].
    return i < 2 ? &p.linTol[i] : &p.angTol[i - 2];
}

// Cuts text that is too long and ends it with a zero: size 4 and "abcdef" give "abc". size counts
// characters including the zero and must be at least 1.
void copyText(wchar_t* to, size_t size, const wchar_t* from)
{
    const size_t n = std::min(std::wcslen(from), size - 1);
    std::wmemcpy(to, from, n);
    to[n] = 0;
}

} // namespace

// An unknown key also returns 0 and leaves params untouched; an entry without a parameter block
// fills only ints[0].
int guiGetAttachParams(long station, long key, tagGUIPackParams* params)
{
    if (!params || !stationInUse(station))
        return kEngFailed;
    tagAttachList* entry = txlGetAttachList(stationList(station), key);
    if (!entry)
        return 0;
    params->ints[0] = entry->number;
    if (!entry->attachment || !entry->attachment->param)
        return 0;
    tagAttachParam& p = *entry->attachment->param;
    params->ints[1] = p.kind;
    copyText(params->texts[0], kGuiTextChars, p.name);
    for (int i = 0; i < kDimensions; ++i)
        params->dbls[i] = *dimension(p, i);
    for (int f = 0; f < kFiles; ++f)
        copyText(params->paths[f], kGuiPathChars, p.paths[f]);
    return 0;
}

// Overwrites the entry's parameters in place. ints[0] is not read, so the entry's number cannot be
// changed here.
int guiSetAttachParams(long station, long key, tagGUIPackParams* params)
{
    if (!params || !stationInUse(station))
        return kEngFailed;
    tagAttachList* entry = txlGetAttachList(stationList(station), key);
    if (!entry || !entry->attachment || !entry->attachment->param)
        return 0;
    tagAttachParam& p = *entry->attachment->param;
    p.kind = params->ints[1];
    copyText(p.name, std::size(p.name), params->texts[0]);
    for (int i = 0; i < kDimensions; ++i)
        *dimension(p, i) = params->dbls[i];
    for (int f = 0; f < kFiles; ++f)
        copyText(p.paths[f], std::size(p.paths[f]), params->paths[f]);
    // Comes after all the copying, so that the call is handed the entry with its new values.
    toolViewPutAttachment(station, *entry);
    return 0;
}

int guiAddAttachlist(long station, long key)
{
    tagAttachList* entry = txlAddAttachList(stationList(station), key);
    if (!entry)
        return kEngFailed;
    // Created before the old attachment is destroyed, so a failure here leaves an entry that
    // already had one as it was.
    tagAttachment* fresh = txlCreateAttachment();
    if (!fresh)
        return kEngFailed;
    if (entry->attachment)
        txlDestroyAttachment(entry->attachment);
    entry->attachment = fresh;
    return 0;
}

int guiDeleteAttachlist(long station, long key)
{
    tagAttachList** list = stationList(station);
    tagAttachList* entry = txlGetAttachList(list, key);
    // Compared while the entry still exists. Afterwards mode 2 of guiSetNextAttachlistItem fails
    // until mode 1 or 3 starts the walk again.
    if (entry && entry == g_cursor)
        g_cursor = nullptr;
    return static_cast<int>(txlDeleteAttachList(list, key));
}

int guiDeleteAllAttachlist(long station)
{
    tagAttachList** list = stationList(station);
    if (!list)
        return static_cast<int>(txlAllDeleteAttachList(nullptr));
    // The mounted station may point at an entry of this list, so it is taken off before the
    // entries go.
    toolClearCurrentStation(station, 1);
    // The cursor may stand in another station's list, so it is dropped only when it is found in
    // this one.
    for (const tagAttachList* e = *list; e; e = e->next)
        if (e == g_cursor)
            g_cursor = nullptr;
    return static_cast<int>(txlAllDeleteAttachList(list));
}

// Here kEngFailed means that the key is in the list and 0 that it is not.
int guiExistAttachlist(long station, long key) { return txlGetAttachList(stationList(station), key) ? kEngFailed : 0; }

// Mode 1 goes to the first entry, 2 to the next and 3 to the one with the key; any other mode only
// tells whether the cursor stands on an entry. Mode 2 ignores station and follows the list the
// walk began in.
int guiSetNextAttachlistItem(long station, long mode, long key)
{
    tagAttachList** list = stationList(station);
    switch (mode) {
    case 1:
        g_cursor = list ? *list : nullptr;
        break;
    case 2:
        if (!g_cursor)
            return kEngFailed;
        // Stepping past the last entry leaves the cursor null, and the kEngFailed returned below
        // ends the caller's loop.
        g_cursor = g_cursor->next;
        break;
    case 3:
        g_cursor = txlGetAttachList(list, key);
        break;
    default:
        break;
    }
    return g_cursor ? 0 : kEngFailed;
}

int guiGetCurAttachlistData(long what, tagGUIPackParams* params)
{
    if (!g_cursor || !params)
        return kEngFailed;
    // leadInts[0] counts the ints filled and leadInts[3] the text groups: what = 0x0F on an entry
    // with parameters gives 2 and 2, on one without them 1 and 0.
    params->leadInts[0] = params->leadInts[3] = 0;
    if (what & 0x01) {
        params->ints[0] = g_cursor->number;
        params->leadInts[0] = 1;
    }
    const tagAttachParam* p = g_cursor->attachment ? g_cursor->attachment->param : nullptr;
    if (!p)
        return 0;
    if (what & 0x02) {
        params->ints[1] = p->kind;
        ++params->leadInts[0];
    }
    if (what & 0x04) {
        copyText(params->texts[0], kGuiTextChars, p->name);
        params->leadInts[3] = 1;
    }
    if (what & 0x08) {
        for (int f = 0; f < kFiles; ++f)
            copyText(params->paths[f], kGuiPathChars, p->paths[f]);
        ++params->leadInts[3];
    }
    return 0;
}
