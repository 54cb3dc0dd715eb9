// Restoring a record: its checkpoint stock (or that of the base record before it) becomes
// work 0, copies of its NC programs are prepared, and the program runs again from its start,
// without cutting up to the base block and with cutting from there, stopping before the
// recorded block.
#include <algorithm>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "gui_safemon.h"
#include "plat_files.h"
#include "session/plain_names.h"
#include "session/run_driver.h"
#include "session/safe_monitor.h"
#include "session/safemon_records.h"
#include "session/safemon_state.h"
#include "session/work_file_load.h"
#include "tx_file_path.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kFnRestore = 273;
constexpr long kMsgMissingFile = kEngErrOpen;
// A replay runs at most this many blocks past the picked one's number before it gives up.
constexpr int32_t kReplayBlockLimit = 10000000;

// The record whose files restore the picked one: itself, or the last record with files of
// its group before it.
const safemoninfo* baseRecord(const safemoninfo* picked)
{
    if (picked->fileno != 0)
        return picked;
    const safemoninfo* base = nullptr;
    for (const safemoninfo* r = smon().head; r; r = r->next) {
        if (r->fileno != 0 && sameNc(r->nc, picked->nc))
            base = r;
        if (r == picked)
            return base;
    }
    return nullptr;
}

void reportMissing(int32_t site, const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    msgReport(kMsgMissingFile, 0, msgLocation(kFnRestore, site), kMsgNoBlockPosition);
}

std::wstring replayCopyName(const std::wstring& name, const safemoninfo& base, const safemoninfo& picked)
{
    const size_t dot = name.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
    return stem + L"@" + std::to_wstring(base.fileno) + std::to_wstring(picked.ibn) + extension;
}

// Prepares the replay copies of the picked record's programs; false when one is missing.
bool prepareCopies(const safemoninfo& base, const safemoninfo& picked, std::vector<std::wstring>* out)
{
    const std::wstring folder = smonNcFolderOf(picked.nc);
    for (const std::wstring& name : picked.filenames) {
        const std::wstring source = pathInFolder(folder, name);
        const std::wstring target = pathInFolder(smon().folder, replayCopyName(name, base, picked));
        if (source.empty() || target.empty() || !platPathExists(source.c_str())) {
            reportMissing(2, source.empty() ? name : source);
            return false;
        }
        platCopyFile(source.c_str(), target.c_str());
        out->push_back(target);
    }
    return true;
}

// Runs blocks without cutting up to the block numbered from, with cutting up to the block
// numbered to, and stops there (or at the program's end).
void replayBlocks(int32_t from, int32_t to)
{
    RunOptions& options = runOptions();
    const uint32_t switches = options.simSwitches;
    const bool silent = msgSwitches().silentEvaluation;
    msgSwitches().silentEvaluation = true;
    options.simSwitches &= ~kSimCutting;
    treset_sw(0);
    int32_t ibn = 0; // no block has run yet
    for (int32_t n = 0; n < kReplayBlockLimit; ++n) {
        if (ibn == from) {
            if (from == to)
                break;
            options.simSwitches = switches;
        } else if (ibn == to || engRunState().mainProgramEnded) {
            break;
        }
        blockexec();
        if (engRunState().blockIndex == ibn)
            break;
        ibn = engRunState().blockIndex;
    }
    options.simSwitches = switches;
    msgSwitches().silentEvaluation = silent;
}

} // namespace

long smonLoadFiles(const safemoninfo* record)
{
    SafeMonState& s = smon();
    const safemoninfo* base = record ? baseRecord(record) : nullptr;
    if (!base)
        return 1;
    std::vector<std::wstring> copies;
    if (!prepareCopies(*base, *record, &copies))
        return 1;
    const std::wstring b = smonPairFile(*base, L'B', base->fileno);
    if (b.empty() || !platPathExists(b.c_str())) {
        reportMissing(3, b);
        return 1;
    }
    if (const long code = loadWorkFileKeepingStock(0, b); code != 0) {
        msgReport(kEngErrRead, code, msgLocation(kFnRestore, 4), kMsgNoBlockPosition);
        return 1;
    }
    s.replayPaths = copies;
    s.replayBFile = b;
    s.replayFrom = base->ibn;
    s.replayTo = record->ibn;
    return 0;
}

void smonReplay()
{
    SafeMonState& s = smon();
    s.restored = true;
    if (prgText().programEnd <= prgText().prgTextStart)
        return;
    s.replaying = true;
    replayBlocks(std::max(s.replayFrom - 1, -1), std::max(s.replayTo - 1, -1));
    s.replaying = false;
}

void smonTakeProgramList(std::vector<std::wstring>* out)
{
    *out = std::move(smon().programPaths);
    smon().programPaths.clear();
}

long guiSafeMon_LoadFiles(safemoninfo* record) { return smonLoadFiles(record); }

void guiSafeMon_GetNCforReplay(std::vector<std::wstring>& out) { out = smon().replayPaths; }

void guiSafeMon_Replay() { smonReplay(); }

void guiSafeMon_RestoreNc(long, std::vector<std::wstring>& out) { smonTakeProgramList(&out); }

void guiSafeMon_RestoreWrk()
{
    wrkResetAllWorks();
    smon().restored = false;
}
