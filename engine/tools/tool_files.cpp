// Channel magazines and tool files: create, load (with the holder check, offset tables and
// counters that follow a load) and free; and the D, H and lathe offset tables that the
// interpreter's compensation reads, rebuilt from the magazine's D, H and P records.
#include "tools/tool_files.h"
#include "tools/tool_gui_views.h"

#include <algorithm>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "mchdef/mch_definition.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_user_lines.h"
#include "tx_format.h"
#include "txl_attach.h"
#include "txl_magazine.h"

namespace {

constexpr double kDefaultHolderDia = 40.0;
constexpr double kDefaultHolderLength = 100.0;
constexpr long kHolderUserKind = 100005;
constexpr long kHolderCombineKind = 100006;

tagToolMagazine* magazineOf(long channel) { return toolChannelRecord(channel).magazine; }

void toolClearOffsetTables()
{
    OffsetMemory& m = toolOffsetMemory();
    std::fill(m.geometry.begin(), m.geometry.end(), 0.0);
    std::fill(m.entered.begin(), m.entered.end(), 0);
    std::fill(m.radius.begin(), m.radius.end(), 0.0);
    std::fill(m.radiusEntered.begin(), m.radiusEntered.end(), 0);
    for (auto& table : m.lathe)
        std::fill(table.begin(), table.end(), 0.0);
}

// Copies one D, H or P record whose number lies below limit (D, H) or in 1 to 512 (P).
// H numbers keep the offset memory's own indexing (entry n), D numbers go to n - 1.
void putRecord(const tagToolList& r, long limit)
{
    OffsetMemory& m = toolOffsetMemory();
    const long n = r.number;
    switch (r.letter) {
    case L'D':
        if (n > 0 && n < limit) {
            m.radius[static_cast<size_t>(n - 1)] = r.radiusOffset;
            m.radiusEntered[static_cast<size_t>(n - 1)] = 1;
        }
        break;
    case L'H':
        if (n > 0 && n < limit)
            toolSetOffsetGeometry(static_cast<int>(n), r.lengthOffset);
        break;
    case L'P':
        if (n >= 1 && n <= kLatheNumbers) {
            const size_t i = static_cast<size_t>(n - 1);
            m.lathe[0][i] = r.pOffsetNo;
            for (int k = 0; k < 8; ++k)
                m.lathe[static_cast<size_t>(k + 1)][i] = r.pOffsets[k];
        }
        break;
    default: break;
    }
}

void putAllRecords(const tagToolMagazine* magazine, long limit)
{
    toolClearOffsetTables();
    if (!magazine)
        return;
    for (const tagToolList* r = magazine->toolList; r; r = r->next)
        putRecord(*r, limit);
}

// The cause of a failed load: the path as detail at the load's location, shown by the
// message the caller reports for the failure.
void rememberLoadFailure(const wchar_t* path, long location)
{
    ncSetErrorText(path);
    msgSetCauseLocation(location);
}

void registerToolFile(long channel, const wchar_t* path)
{
    pathSetName(kPathToolFile, static_cast<int32_t>(channel), path, kPathSetPath | kPathSetFolder);
}

} // namespace

long toolChannelOfPath(long pathIndex)
{
    const auto& paths = mchDef().machine.paths;
    if (pathIndex < 0 || pathIndex >= static_cast<long>(paths.size()))
        return 0;
    const long channel = paths[static_cast<size_t>(pathIndex)].station;
    return channel >= 0 && channel < kToolChannels ? channel : 0;
}

long toolSetPathAttachment(long number)
{
    return toolSetCurrentAttachment(toolChannelOfPath(ncCurrentPath()), number);
}

long toolCreateMagazine(long channel)
{
    ChannelToolRecord& r = toolChannelRecord(channel);
    toolClearCurrentStation(channel, 1);
    r.magazine = txlDestroyToolMagazine(r.magazine);
    r.magazine = txlCreateToolMagazine();
    long result = kEngFailed;
    if (r.magazine) {
        toolClearCurrentStation(channel, 1);
        txlSetUserProcToolMagazine(r.magazine, toolReadUserLine, toolWriteUserLines);
        result = kToolOk;
    }
    toolClearUserLineTables();
    toolResetUsageCounters(channel);
    return result;
}

long toolLoadTolFile(long channel, const wchar_t* path, uint8_t add)
{
    toolChannelRecord(channel).toolFileAsked = true;
    if (!magazineOf(channel) && toolCreateMagazine(channel) != kToolOk)
        return kEngFailed;
    if (!add)
        registerToolFile(channel, path);
    toolClearUserLineTables();
    toolClearCurrentStation(channel, 1);
    const long status =
        txlBuildToolMagazine(magazineOf(channel), path, kDefaultHolderDia, kDefaultHolderLength, add != 0);
    if (status == kEngErrCreateOrOpen || status == kMsgToolNotBuilt) {
        const bool cannotOpen = status == kEngErrCreateOrOpen;
        rememberLoadFailure(path, cannotOpen ? kLocationToolFileOpen : kLocationToolFileFault);
        // The folder stays registered so that the next file dialog opens there.
        if (!add)
            pathSetName(kPathToolFile, static_cast<int32_t>(channel), L"", kPathEmptyPath);
        return cannotOpen ? kEngErrNoFile : kToolErrMagazineRead;
    }
    const long holders = toolCheckHolders(channel);
    toolBuildOffsetTables(ncCurrentPath());
    toolResetUsageCounters(channel);
    toolLinkAttachments(channel);
    return holders < 0 ? kToolErrMissingHolder : kToolOk;
}

long toolCheckHolders(long channel)
{
    tagToolMagazine* magazine = magazineOf(channel);
    if (!magazine)
        return kToolOk;
    tagHolderList* standard = txlGetHolderList(magazine, 0);
    long result = kToolOk;
    for (tagToolList* r = magazine->toolList; r; r = r->next) {
        if (r->letter != L'T' || txlExistHolder(magazine, r->holderNo))
            continue;
        wchar_t detail[64];
        std::swprintf(detail, 64, L"T%ld, Holder%ld", static_cast<long>(r->number), static_cast<long>(r->holderNo));
        ncSetErrorText(detail);
        msgReport(kToolErrMissingHolder, -1, kLocationToolFileHolder, 1);
        r->holderNo = 0;
        if (tagToolStation* station = txlGetToolStation(magazine, r->number))
            station->holder = standard;
        result = -1;
    }
    return result;
}

long toolBuildOffsetTables(long pathIndex)
{
    const long limit = mchDef().macro.offsetValuesEx ? kOffsetCountLarge : kOffsetCountNormal;
    putAllRecords(magazineOf(toolChannelOfPath(pathIndex)), limit);
    return 0;
}

void toolRefreshOffsetTables()
{
    if (const tagToolList* edited = toolCurrentEntry()) {
        toolPutOffsetRecord(edited);
        return;
    }
    putAllRecords(magazineOf(toolChannelOfPath(ncCurrentPath())), kOffsetCountLarge + 1);
}

void toolPutOffsetRecord(const tagToolList* record)
{
    if (record)
        putRecord(*record, kOffsetCountLarge + 1);
}

// Stations take their attachment from the channel's attachment list by the tool's
// attachment number (WITH_IDX_NO, kept plus one); a number the list lacks links none.
void toolLinkAttachments(long channel)
{
    tagToolMagazine* magazine = magazineOf(channel);
    if (!magazine)
        return;
    tagAttachList** list = &toolChannelRecord(channel).attachList;
    for (tagToolStation* s = magazine->stationList; s; s = s->next) {
        s->attachment = nullptr;
        if (s->tool && s->tool->indexNo > 0)
            s->attachment = txlGetAttachList(list, s->tool->indexNo - 1);
    }
}

long toolFreeMagazinesFrom(long firstChannel)
{
    if (firstChannel <= 0)
        toolViewFreeAll();
    for (long channel = std::max(firstChannel, 0L); channel < kToolChannels; ++channel) {
        ChannelToolRecord& r = toolChannelRecord(channel);
        r.station = StationState{};
        r.previousStation = StationState{};
        r.magazine = txlDestroyToolMagazine(r.magazine);
        txlAllDeleteAttachList(&r.attachList);
    }
    toolCurrentEntry() = nullptr;
    toolCurrentHolder() = nullptr;
    return 1;
}

bool toolIsProfileHolder(long holderKind) { return holderKind == kHolderUserKind || holderKind == kHolderCombineKind; }

namespace {

bool toolOptimisationOn() { return (runOptions().optOutputs & kOptT) != 0; }

double optimisedBase() { return toolOptimisationOn() ? runOptions().optValues[kOptToolMargin] : 0.0; }

} // namespace

double toolOptimLength(const tagToolList& tool)
{
    return toolOptimisationOn() ? tool.toolAllowance + runOptions().optValues[kOptToolMargin] : 0.0;
}

double toolOptimEdgeLength(const tagToolList& tool)
{
    const bool tileStock = (engState().ncEngineModeFlags & kModeMaskTileStock) != 0;
    return toolOptimisationOn() && !tileStock ? tool.edgeAllowance + runOptions().optValues[kOptEdge] : 0.0;
}

bool toolOptimisedLength(long channel, long number, double* length)
{
    const tagToolMagazine* magazine = magazineOf(channel);
    for (const tagToolList* r = magazine ? magazine->toolList : nullptr; r; r = r->next)
        if (r->letter == L'T' && r->number == number && r->IsMillTool()) {
            if (!r->inUse)
                return false;
            if (length)
                *length = optimisedBase() + r->toolAllowance;
            return true;
        }
    return false;
}

long toolSaveOptimTolFile(long channel, const wchar_t* path)
{
    // Without the optimisation no length was found for the tools in use: they keep their
    // own, as a length of 0 would give a file that its reader refuses.
    const wchar_t changeLengths = toolOptimisationOn() ? 1 : 0;
    const long status = txlRestoreToolMagazine(magazineOf(channel), path, changeLengths, optimisedBase());
    if (status >= 0)
        return status;
    rememberLoadFailure(TxFormatString(L"API Err : %ld", status).c_str(), kLocationToolFileOptim);
    return kEngOperationFailed;
}

void toolResetUsageCounters(long channel)
{
    if (tagToolMagazine* magazine = magazineOf(channel))
        for (tagToolList* r = magazine->toolList; r; r = r->next)
            r->inUse = 0;
    // the grid's leaning-holder check measured the tools now counted afresh
    if (const auto forget = stkSlots().forgetRunChecks)
        forget();
}
