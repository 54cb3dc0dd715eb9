// The tool-list side of the tool dialogs: loading and saving a channel's tool file, the
// engine-wide cursor on one tool-list entry, finding, adding and walking entries, and the
// small queries the dialogs ask. Every export takes the engine lock and checks its channel.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/status_items.h"
#include "gui_tools.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_user_lines.h"
#include "txl_formulas.h"
#include "tx_format.h"
#include "txl_attach.h"
#include "txl_checks.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "core/engine_status.h"

namespace {

constexpr long kToolGuiFunction = 396;
constexpr long kMsgToolFileLoad = -1988;
constexpr long kMsgToolCheck = -1149;
constexpr long kMsgFaceMillParams = -1158;
constexpr long kMsgFaceMillMode = -1159;
constexpr long kMsgNoMemoryTool = -1146;
constexpr long kMsgNoMemoryOffset = -1147;
constexpr long kFirstFaceMillKind = 90015, kLastFaceMillKind = 90017;
constexpr int kCheckTextChars = 512;

// The sorted walk: entries of one letter by ascending number, ended by a null.
std::vector<tagToolList*> g_sortedWalk;

bool channelInUse(long channel) { return channel >= 0 && channel < kToolChannels && channel < toolGetMagazineCount(); }

tagToolMagazine* magazineOf(long channel) { return toolGuiMagazine(channel); }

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
        if (r->kind >= kFirstFaceMillKind && r->kind <= kLastFaceMillKind && toolGuiGridOrTurningMode()) {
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

// The first reader refusal of the freshly read magazine (a tool line with a value it cannot
// take, a duplicate entry), reported as -1149 with the entries it names; 0 when none.
long reportRefusedLines(const tagToolMagazine* magazine)
{
    if (!magazine || !magazine->errorList)
        return kToolOk;
    wchar_t text[kCheckTextChars] = {};
    if (CheckErrorTool(magazine, text, kCheckTextChars) == 0)
        return kToolOk;
    report(kMsgToolCheck, -1, 3, text);
    const long code = magazine->errorList->code;
    return code < 0 ? code : kMsgToolCheck;
}

// Reads the file into a new magazine; the channel's magazine and registered path stay as
// they were when the read fails or refuses a line: a run then cuts with the tools it had,
// never with a file's remains.
long loadKeepingOldMagazine(long channel, const wchar_t* path, uint8_t add)
{
    // a file that is no text (a binary picked by mistake) would read as a file of no tools
    ChannelToolRecord& record = toolChannelRecord(channel);
    if (prgCheckTextFile(path) == kMsgFileUnreadable) {
        record.toolFileAsked = true;
        return kMsgFileUnreadable;
    }
    wchar_t registered[kRegistryPathChars] = {};
    pathGetName(kPathToolFile, static_cast<int32_t>(channel), registered);
    tagToolMagazine* old = add ? nullptr : record.magazine;
    if (!add) {
        toolClearCurrentStation(channel, 1);
        record.magazine = nullptr;
    }
    long status = toolLoadTolFile(channel, path, add);
    if (!add && (status == kToolOk || status == kToolErrMissingHolder)) {
        if (const long refused = reportRefusedLines(record.magazine); refused != kToolOk)
            status = refused;
    }
    if (status == kToolOk || status == kToolErrMissingHolder || add) {
        txlDestroyToolMagazine(old);
        return status;
    }
    txlDestroyToolMagazine(record.magazine);
    record.magazine = old;
    pathSetName(kPathToolFile, static_cast<int32_t>(channel), registered, registered[0] ? kPathSetPath : kPathEmptyPath);
    // the read put the new file's offsets and attachments in place: the kept tools' again
    toolBuildOffsetTables(ncCurrentPath());
    toolLinkAttachments(channel);
    return status;
}

} // namespace

long guiGetTUDCnt()
{
    CEngineLockGuard guard;
    return toolGetMagazineCount();
}

int guiLoadTolFile(long channel, const wchar_t* path, long buildView, long add)
{
    CEngineLockGuard guard;
    if (!channelInUse(channel))
        return 0;
    toolLastToolChannel() = channel;
    if (!path) {
        const long reset = toolCreateMagazine(channel);
        if (reset != kToolOk)
            report(-100, 0, 1, L"");
        else if (buildView)
            toolViewBuild(channel);
        return static_cast<int>(reset);
    }
    long result = loadKeepingOldMagazine(channel, path, add != 0 ? 1 : 0);
    if (result != kToolOk && result != kToolErrMissingHolder) {
        if (buildView)
            toolViewBuild(channel);
        report(kMsgToolFileLoad, result, 2, path);
        return static_cast<int>(result);
    }
    sortLists(channel);
    // tools loaded while the cut volume is recorded are recorded as those it found
    if (stkCutVolumeSwitch() && toolChannelRecord(channel).magazine)
        toolMarkCutVolume(*toolChannelRecord(channel).magazine, 1);
    if (buildView)
        toolViewBuild(channel);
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
        return kEngFailed;
    toolLastToolChannel() = channel;
    const long status = txlRestoreToolMagazine(magazine, path, 0, 0.0);
    if (status >= 0)
        return static_cast<int>(status);
    report(kMsgSaveToolFileFailed, kEngOperationFailed, 7,
           std::wstring(path) + L" " + TxFormatString(L"API Err : %ld", status));
    return static_cast<int>(kEngOperationFailed);
}

int guiSetNextToolItem(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = magazineOf(channel);
    tagToolList*& current = toolCurrentEntry();
    if (!magazine || !magazine->toolList)
        return kEngFailed;
    switch (type) {
    case 1:
        current = magazine->toolList;
        return 0;
    case 2:
        if (!current)
            return kEngFailed;
        current = current->next;
        return current ? 0 : kEngFailed;
    case 3: case 4: case 5: case 6:
        current = findEntry(channel, letterOfType(type), number, name);
        return current ? 0 : kEngFailed;
    default:
        return current ? 0 : kEngFailed;
    }
}

int guiExistToollist(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    return findEntry(channel, letterOfType(type), number, name) ? kEngFailed : 0;
}

int guiAddToollist(long channel, long type, long number, const wchar_t* name)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = magazineOf(channel);
    tagToolList*& current = toolCurrentEntry();
    current = nullptr;
    if (!magazine)
        return kEngFailed;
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
        return kEngFailed;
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

double guiUpdateDrillParam(long id, double diameter, double angle, double edgeLength, double length)
{
    if (id == 1 || id == 58)
        return txlGetDrillEdgeLen(angle, diameter, length);
    return id == 3 ? txlGetDrillAngle(edgeLength, diameter) : 0.0;
}

void guiGetOptimParams(tagGUIPackParams* block)
{
    if (!block)
        return;
    const float defaults[6] = {5.0f, 10.0f, 220.0f, 100.0f, 50.0f, 3000.0f};
    std::memcpy(block->ints + 35, defaults, sizeof defaults);
    block->dbls[22] = 1000.0;
}

int guiInitCurToollistData()
{
    CEngineLockGuard guard;
    tagToolList* entry = toolCurrentEntry();
    if (!entry)
        return kEngFailed;
    entry->DeleteShape();
    return 0;
}

int guiGetCurToolIsMill(wchar_t* out)
{
    CEngineLockGuard guard;
    const tagToolList* entry = toolCurrentEntry();
    if (!out || !entry)
        return kEngFailed;
    *out = txlIsMillTool(entry) ? 1 : 0;
    return 0;
}

int guiResetToolDefineParams()
{
    CEngineLockGuard guard;
    toolUserParams().fill(UserParamRecord{});
    return 0;
}

int guiGetToolDefineParams(long index, wchar_t* flag, double** values)
{
    CEngineLockGuard guard;
    if (index < 0 || index >= kUserParamRecords)
        return kEngFailed;
    UserParamRecord& r = toolUserParams()[static_cast<size_t>(index)];
    if (flag)
        *flag = static_cast<wchar_t>(r.set);
    if (values)
        *values = r.values.data();
    return 0;
}

int guiSetToolDefineParams(long index, const double* values)
{
    CEngineLockGuard guard;
    if (index < 0 || index >= kUserParamRecords || !values)
        return kEngFailed;
    UserParamRecord& r = toolUserParams()[static_cast<size_t>(index)];
    std::copy(values, values + kUserParamValues, r.values.begin());
    r.set = 1;
    return 0;
}

namespace {

// The parameter ids of the rows of the default table, in the order of their values.
std::vector<int> defaultParamIds(int32_t kind)
{
    switch (kind) {
    case 90001: case 90002: case 90008: case 90009: case 90011: return {1, 2, 3};
    case 90003: return {1, 2, 3, 57};
    case 90004: return {1, 2, 3, 4, 5, 57};
    case 90005: return {1, 2, 3, 4, 5, 6, 7};
    case 90006: case 90017: return {1, 2, 3, 55, 57};
    case 90007: return {1, 2, 3, 55, 56};
    case 90010: return {1, 2, 58, 3};
    case 90013: return {2, 3, 4, 5, 57};
    case 90014: return {1, 2, 3, 4, 5};
    case 80000: return {19, 22, 18, 23, 24, 25, 27, 26, 33};
    case 80001: return {19, 24, 25, 27, 26, 33};
    case 80002: return {21, 20, 22, 24, 25, 26, 33};
    case 80003: return {19, 22, 24, 25, 27, 33};
    case 80004: return {19, 22, 18, 23, 28, 30, 31, 32, 33, 29, 39, 40};
    case 80005: return {18, 19, 22, 23, 28, 24, 30, 31, 32, 33, 29, 39, 40};
    case 80006: return {20, 21, 22, 28, 30, 31, 32, 33, 29, 39, 40};
    case 80007: return {19, 22, 28, 30, 31, 32, 33, 29, 39, 40};
    case 80008: return {34, 36, 35, 37};
    case 80009: return {34, 36, 35};
    default: return {};
    }
}

ToolKindRecord* defaultRow(long kind)
{
    for (ToolKindRecord& r : toolKindParams())
        if (r.kindCode == kind)
            return &r;
    return nullptr;
}

// The value slot of the id in the row, or -1.
int defaultSlot(long kind, long id)
{
    const std::vector<int> ids = defaultParamIds(static_cast<int32_t>(kind));
    const auto at = std::find(ids.begin(), ids.end(), static_cast<int>(id));
    return at == ids.end() ? kNoIndex : static_cast<int>(at - ids.begin());
}

} // namespace

int guiGetToolDefaultParams(long kind, long id, double* out)
{
    CEngineLockGuard guard;
    const ToolKindRecord* row = defaultRow(kind);
    const int slot = defaultSlot(kind, id);
    if (!row || !row->set || slot < 0 || !out)
        return kEngFailed;
    *out = row->values[static_cast<size_t>(slot)];
    if (kind == kToolDrill && id == 58)
        *out = txlGetDrillAngle(*out, row->values[static_cast<size_t>(defaultSlot(kind, 1))]);
    return 0;
}

int guiSetToolDefaultParams(long kind, long id, double value)
{
    CEngineLockGuard guard;
    ToolKindRecord* row = defaultRow(kind);
    const int slot = defaultSlot(kind, id);
    if (!row || slot < 0)
        return 0;
    row->values[static_cast<size_t>(slot)] = value;
    row->set = 1;
    if (kind == kToolDrill && id == 58)
        row->values[static_cast<size_t>(slot)] = txlGetDrillEdgeLen(value, row->values[static_cast<size_t>(defaultSlot(kind, 1))],
                                                                    row->values[static_cast<size_t>(defaultSlot(kind, 2))]);
    return 0;
}
