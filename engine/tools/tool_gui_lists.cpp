// The tool-list side of the tool dialogs: loading and saving a channel's tool file, the
// engine-wide cursor on one tool-list entry, finding, adding and walking entries, and the
// small queries the dialogs ask. Every export takes the engine lock and checks its channel.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tx_format.h"
#include "txl_attach.h"
#include "txl_checks.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

constexpr long kToolGuiFunction = 396;
constexpr long kMsgToolFileLoad = -1988;
constexpr long kMsgToolFileSave = -1989;
constexpr long kMsgToolCheck = -1149;
constexpr long kMsgFaceMillParams = -1158;
constexpr long kMsgFaceMillMode = -1159;
constexpr long kMsgNoMemoryTool = -1146;
constexpr long kMsgNoMemoryOffset = -1147;
constexpr long kMsgInvalidArgument = -2;
constexpr long kEngineOperationFailed = -9998;
constexpr long kFirstFaceMillKind = 90015, kLastFaceMillKind = 90017;
constexpr int kCheckTextChars = 512;

// The channel of the last tool file load or save.
long g_lastToolChannel = 0;
// The sorted walk: entries of one letter by ascending number, ended by a null.
std::vector<tagToolList*> g_sortedWalk;

bool channelInUse(long channel) { return channel >= 0 && channel < kToolChannels && channel < toolGetMagazineCount(); }

tagToolMagazine* magazineOf(long channel)
{
    return channel >= 0 && channel < kToolChannels ? toolChannelRecord(channel).magazine : nullptr;
}

wchar_t letterOfType(long type)
{
    switch (type) {
    case 4: return L'D';
    case 5: return L'H';
    case 6: return L'P';
    default: return L'T';
    }
}

bool matches(const tagToolList& r, wchar_t letter, long number, const wchar_t* name)
{
    if (r.letter != letter)
        return false;
    if (name && name[0])
        return r.number == -2 && std::wcscmp(r.name, name) == 0;
    return r.number == number;
}

tagToolList* findEntry(long channel, wchar_t letter, long number, const wchar_t* name)
{
    tagToolMagazine* magazine = magazineOf(channel);
    for (tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
        if (matches(*r, letter, number, name))
            return r;
    return nullptr;
}

void report(long code, long cause, long site, const std::wstring& text)
{
    ncSetErrorText(text.c_str());
    msgReport(code, cause, msgLocation(kToolGuiFunction, site), kMsgNoBlockPosition);
}

std::wstring entryText(const tagToolList& r)
{
    return r.number == -2 ? std::wstring(r.name) : TxFormatString(L"T%ld", static_cast<long>(r.number));
}

bool gridOrTurningMode() { return (engState().modeFlags & (kModeMaskGridStock | kModeTurning)) != 0; }

// The checks after a load: the library's own error check, then the face mills' shapes
// and whether the stock mode can cut them. -1 when any of them found something.
long checkLoadedTools(long channel, long result)
{
    tagToolMagazine* magazine = magazineOf(channel);
    wchar_t text[kCheckTextChars] = {};
    if (CheckErrorTool(magazine, text, kCheckTextChars) != 0) {
        report(kMsgToolCheck, -1, 3, text);
        result = -1;
    }
    for (tagToolList* r = magazine->toolList; r; r = r->next) {
        if (r->kind >= kFirstFaceMillKind && r->kind <= kLastFaceMillKind && gridOrTurningMode()) {
            report(kMsgFaceMillMode, result, 4, entryText(*r));
            result = -1;
        }
        if (r->CheckFacemillParams()) {
            report(kMsgFaceMillParams, result, 5, entryText(*r));
            result = -1;
        }
    }
    return result;
}

void sortLists(long channel)
{
    ChannelToolRecord& record = toolChannelRecord(channel);
    if (tagToolMagazine* magazine = record.magazine) {
        magazine->toolList = txlSortToolList(magazine->toolList);
        if (magazine->holderList)
            txlSortHolderList(&magazine->holderList);
    }
    if (record.attachList)
        txlSortAttachList(&record.attachList);
}

// Reads the file into a new magazine; the channel's magazine and registered path stay as
// they were when the read fails.
long loadKeepingOldMagazine(long channel, const wchar_t* path, uint8_t add)
{
    ChannelToolRecord& record = toolChannelRecord(channel);
    wchar_t registered[kRegistryPathChars] = {};
    pathGetName(kPathToolFile, static_cast<int32_t>(channel), registered);
    tagToolMagazine* old = add ? nullptr : record.magazine;
    if (!add) {
        toolClearCurrentStation(channel, 1);
        record.magazine = nullptr;
    }
    const long status = toolLoadTolFile(channel, path, add);
    if (status == kToolOk || status == kToolErrMissingHolder || add) {
        txlDestroyToolMagazine(old);
        return status;
    }
    txlDestroyToolMagazine(record.magazine);
    record.magazine = old;
    pathSetName(kPathToolFile, static_cast<int32_t>(channel), registered, registered[0] ? kPathSetPath : kPathEmptyPath);
    return status;
}

} // namespace

long guiGetTUDCnt()
{
    CEngineLockGuard guard;
    return toolGetMagazineCount();
}

int guiLoadTolFile(long channel, const wchar_t* path, long, long add)
{
    CEngineLockGuard guard;
    if (!channelInUse(channel))
        return 0;
    g_lastToolChannel = channel;
    if (!path) {
        const long reset = toolCreateMagazine(channel);
        if (reset != kToolOk)
            report(-100, 0, 1, L"");
        return static_cast<int>(reset);
    }
    long result = loadKeepingOldMagazine(channel, path, add != 0 ? 1 : 0);
    if (result != kToolOk && result != kToolErrMissingHolder) {
        report(kMsgToolFileLoad, result, 2, path);
        return static_cast<int>(result);
    }
    sortLists(channel);
    return static_cast<int>(checkLoadedTools(channel, result));
}

int guiSaveTolFile(long channel, const wchar_t* path)
{
    CEngineLockGuard guard;
    if (!path) {
        msgReport(kMsgInvalidArgument, 0, msgLocation(kToolGuiFunction, 6), kMsgNoBlockPosition);
        return kMsgInvalidArgument;
    }
    tagToolMagazine* magazine = magazineOf(channel);
    if (!magazine)
        return -1;
    g_lastToolChannel = channel;
    const long status = txlRestoreToolMagazine(magazine, path, 0, 0.0);
    if (status >= 0)
        return static_cast<int>(status);
    report(kMsgToolFileSave, kEngineOperationFailed, 7,
           std::wstring(path) + L" " + TxFormatString(L"API Err : %ld", status));
    return static_cast<int>(kEngineOperationFailed);
}

int guiSetNextToolItem(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = magazineOf(channel);
    tagToolList*& current = toolCurrentEntry();
    if (!magazine || !magazine->toolList)
        return -1;
    switch (type) {
    case 1:
        current = magazine->toolList;
        return 0;
    case 2:
        if (!current)
            return -1;
        current = current->next;
        return current ? 0 : -1;
    case 3: case 4: case 5: case 6:
        current = findEntry(channel, letterOfType(type), number, name);
        return current ? 0 : -1;
    default:
        return current ? 0 : -1;
    }
}

int guiExistToollist(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    return findEntry(channel, letterOfType(type), number, name) ? -1 : 0;
}

int guiAddToollist(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = magazineOf(channel);
    tagToolList*& current = toolCurrentEntry();
    current = nullptr;
    if (!magazine)
        return -1;
    const wchar_t letter = letterOfType(type);
    if (tagToolList* existing = findEntry(channel, letter, number, name)) {
        tagToolList* next = existing->next;
        std::vector<wchar_t> keptName(existing->name, existing->name + kTxlNameChars);
        existing->DeleteShape();
        *existing = tagToolList();
        existing->next = next;
        existing->number = static_cast<int32_t>(number);
        existing->letter = letter;
        std::copy(keptName.begin(), keptName.end(), existing->name);
        current = existing;
        return 0;
    }
    tagToolList* entry = txlMallocNewToolList();
    if (!entry) {
        report(letter == L'T' ? kMsgNoMemoryTool : kMsgNoMemoryOffset, 0, 8, L"");
        return -1;
    }
    entry->number = static_cast<int32_t>(number);
    entry->letter = letter;
    if (name)
        std::wcsncpy(entry->name, name, kTxlNameChars - 1); // longer names are cut to the field
    entry->next = magazine->toolList;
    magazine->toolList = entry;
    current = entry;
    return 0;
}

void guiSortToollist(long channel)
{
    CEngineLockGuard guard;
    if (channel >= 0 && channel < kToolChannels)
        sortLists(channel);
}

int guiSetSortToolList(long channel, long mode, wchar_t letter)
{
    CEngineLockGuard guard;
    tagToolList*& current = toolCurrentEntry();
    if (mode == 0) {
        g_sortedWalk.clear();
        tagToolMagazine* magazine = magazineOf(channel);
        for (tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
            if (r->letter == letter)
                g_sortedWalk.push_back(r);
        std::stable_sort(g_sortedWalk.begin(), g_sortedWalk.end(),
                         [](const tagToolList* a, const tagToolList* b) { return a->number < b->number; });
        if (g_sortedWalk.empty())
            return 0;
        g_sortedWalk.push_back(nullptr);
        current = g_sortedWalk.front();
        return 1;
    }
    if (mode == 1 && current && g_sortedWalk.size() > 1) {
        g_sortedWalk.erase(g_sortedWalk.begin());
        current = g_sortedWalk.front();
        if (current)
            return current->letter == letter ? 1 : 0;
    } else if (mode != 1 && current) {
        return 1;
    }
    g_sortedWalk.clear();
    return 0;
}

unsigned long guiGetMaxOffset() { return 10000; }

bool guiGetLengthOffsetValue(long number, double* value)
{
    CEngineLockGuard guard;
    const tagToolList* entry = findEntry(0, L'H', number, nullptr);
    if (!entry || !value)
        return false;
    *value = entry->lengthOffset;
    return true;
}
