// Program stop (M00), optional stop (M01), program end (M02) and end with rewind (M30),
// the non-moving block words of program flow, and the GUI's run-control flags.
#include "handlers/run_control.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/controller_select.h"
#include "core/engine_texts.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/process_comment.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "handlers/report_state.h"
#include "handlers/work_offsets.h"
#include "motion/mof_records.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "core/engine_status.h"
#include "gui_optimize.h"

namespace {

constexpr int kSkipMaxLevel = 9;
constexpr long kFnProgramStop = 2000;

void ncStopSpindleCoolant(const KeywordDefinition* def)
{
    if (!defMatchName(def, L"spcloff"))
        return;
    ncStopSpindle();
    ncStopCoolant();
}

// The end of the program: stepping on does not run the text after it.
void endMainProgram()
{
    if (ncInDisplayingRun())
        ncEndMainProgram();
}

// The rewind stop: the run driver refuses further runs after it when the user asks so.
void markRewindStopReached()
{
    if (ncInDisplayingRun())
        engRunState().rewindStopReached = 1;
}

void ncProgramStop(const KeywordDefinition* def)
{
    engRunState().ncCycleStopRequest = 1;
    mofPutStop(kStopProgram);
    ncStopSpindleCoolant(def);
}

// Line of the program text (from 1) at which the running block starts.
long runningBlockLine()
{
    const ProgramText& t = prgText();
    const int64_t start = ncCurrentBlockPos();
    long line = 1;
    for (int64_t i = t.prgTextStart + 1; i < start && i < t.ncProgramTextEnd; ++i)
        if (prgCharAt(i) == t.syntax.endOfBlock)
            ++line;
    return line;
}

// A stop of the program itself (M00, M01 with the optional stop on): the run halts after
// this block, and the message says where, since nobody may be watching (a batch).
void noteProgramStop()
{
    if (!ncInDisplayingRun())
        return;
    engRunState().programStopped = 1;
    msgReport(kTextProgramStop, 0, msgLocation(kFnProgramStop, 0), kMsgNoBlockPosition | kMsgAsInformation | kMsgEchoed,
              runningBlockLine(), ncCurrentBlockText().c_str());
}

bool splitsProcess(int kind)
{
    const ReportGrouping& g = reportGroupingMode();
    return g.grouping == 1 && (kind == kReportEntryM30 || (kind == kReportEntryM00 && g.splitAtM00) ||
                               (kind == kReportEntryM01 && g.splitAtM01));
}

// A process split of the machining report (entries by process): the closing process keeps
// the name it has, and a stop block with a sequence number names the next one by it.
void nameProcessAtSplit()
{
    std::wstring& name = reportProcessName();
    std::wstring& sequence = ncStatusInputs().sequence;
    reportStoreProcessName();
    if (ncRunControl().sequenceSeen != 1) {
        name.clear();
        sequence.clear();
    } else if (reportProcessNameDiffers(sequence)) {
        name = sequence;
    } else {
        name.clear();
        reportStoreProcessName();
        if (sequence.starts_with(L'N'))
            name = sequence;
    }
}

// After a stop the comments of the next line become the new process's comment.
void askForProcessComment(bool rewind)
{
    ProcessCommentRead& read = ncProcessCommentRead();
    if (rewind) {
        read.request = 0;
        return;
    }
    if (ncInSearchRun()) {
        read.text.clear();
        return;
    }
    read.request = 1;
    read.lineStart = prgBlockEndFrom(ncCurrentBlockPos()) + 1;
}

// The report entry of a stop; a process split names the processes around it.
void reportStop(int kind)
{
    const bool split = splitsProcess(kind);
    if (split && !ncInSearchRun())
        nameProcessAtSplit();
    reportAddEntry(0, kind);
    if (split)
        askForProcessComment(kind == kReportEntryM30);
}

// Index of an address the handler remembers once per definition load.
struct AddressIndexCache {
    int32_t serial = -1;
    int index = 0;
    bool told = false; // an address beyond the letters is said once a load, by the run
};

int rememberedIndex(AddressIndexCache& cache, const AddressDefinition* address, long location)
{
    if (address && cache.serial != ncDefinitionSerial()) {
        cache.serial = ncDefinitionSerial();
        cache.index = address->letter - 32;
        cache.told = false;
    }
    if (address && address->letter > L'Z' && !cache.told && !ncInSearchRun()) {
        cache.told = true;
        ncReportBlockMessage(-2004, location);
    }
    return cache.index;
}

// The status text of a sequence number: N100, N12.5 for a value with a fraction, or the
// letter and the name of an OSP sequence name.
std::wstring sequenceText(wchar_t letter, const BlockWord& w)
{
    if (cncIsOspController() && w.text[0])
        return std::wstring(1, letter) + w.text;
    const double value = w.value;
    wchar_t text[64];
    if (value != std::trunc(value))
        std::swprintf(text, 64, L"%lc%.15g", static_cast<wint_t>(letter), value);
    else
        std::swprintf(text, 64, L"%lc%ld", static_cast<wint_t>(letter), static_cast<long>(value));
    return text;
}

const BlockWord* wordAtIndex(int index)
{
    return index >= 0 && index < kPrimaryWordCount ? &ncBlockWords().words[index] : nullptr;
}

} // namespace

RunControlFlags& ncRunControl()
{
    static RunControlFlags flags;
    return flags;
}

StopTimes& ncStopTimes()
{
    static StopTimes times;
    return times;
}

MachineFunctionState& ncMachineFunctions()
{
    static MachineFunctionState state;
    return state;
}

long kwMachineStop(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    RunControlFlags& flags = ncRunControl();
    reportStop(kReportEntryM00);
    ncMachineFunctions().ncActionTime += ncStopTimes().m00;
    ++flags.programStops;
    if (!(runOptions().simSwitches & kSimM00NoStop)) {
        ncProgramStop(def);
        noteProgramStop();
    }
    return 0;
}

long kwOptionalStop(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    if (runOptions().opStop) {
        engRunState().ncCycleStopRequest = 1;
        mofPutStop(kStopOptional);
        ncStopSpindleCoolant(def);
        noteProgramStop();
    }
    reportStop(kReportEntryM01);
    ncMachineFunctions().ncActionTime += ncStopTimes().m01;
    ++ncRunControl().optionalStops;
    return 0;
}

long kwProgramEnd(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan()) {
        ncLookAheadProgramEndRead();
        return 0;
    }
    ncProgramStop(def);
    // an end like M30: the run ends here also when sub-programs follow in the text
    engRunState().programEnd = 1;
    endMainProgram();
    return 0;
}

long kwRewindStop(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan()) {
        ncLookAheadProgramEndRead();
        return 0;
    }
    RunState& run = engRunState();
    RunControlFlags& flags = ncRunControl();
    run.ncCycleStopRequest = 1;
    mofPutStop(kStopEndOfProgram);
    // The run's copy of the rows is cleared; the user's table stays as the project saved it.
    if (defMatchName(def, L"g5x_clear") && !ncInSearchRun())
        ncWorkOffsets().rows = WorkOffsetTable{};
    if (ncInDisplayingRun()) {
        if (defMatchName(def, L"autodemo"))
            flags.autoDemo = 1;
        else if (defMatchName(def, L"rewind"))
            flags.rewind = 1;
    }
    ncStopSpindleCoolant(def);
    run.programEnd = 1;
    reportStop(kReportEntryM30);
    endMainProgram();
    markRewindStopReached();
    // the automatic optimisation's runs reached the program's end: the optimising run (the
    // tile stock with the tool lengths optimised and the verification on) or the verification
    if (!ncInSearchRun() && (flags.verifyStatus == 2 || guiGetOptAutoMode() == 1))
        flags.optStart = 1;
    return 0;
}

long kwOptionalSkip(const BlockWords&, AddressDefinition* address, KeywordDefinition*)
{
    static AddressIndexCache cache;
    const BlockWord* w = wordAtIndex(rememberedIndex(cache, address, 170));
    int level = 1;
    if (w && w->present && w->value >= 1 && w->value <= kSkipMaxLevel)
        level = static_cast<int>(w->value);
    const RunOptions& options = runOptions();
    bool anyOn = false;
    for (int16_t s : options.skipLevels)
        anyOn = anyOn || s != 0;
    return anyOn && options.skipLevels[level - 1] ? kSkipRestOfBlock : 0;
}

long kwSequenceNumber(const BlockWords&, AddressDefinition* address, KeywordDefinition*)
{
    static AddressIndexCache cache;
    const BlockWord* w = wordAtIndex(rememberedIndex(cache, address, 160));
    RunControlFlags& flags = ncRunControl();
    if (w)
        msgContext().sequenceNumber = w->value; // the current sequence number the checks read
    if (ncInPreScan())
        return 0;
    flags.sequenceSeen = 1;
    if (w)
        ncStatusInputs().sequence = sequenceText(address ? address->letter : L'N', *w);
    const std::wstring& text = ncStatusInputs().sequence;
    std::wstring& name = reportProcessName();
    if (reportGroupingMode().grouping == 1 && !ncInSearchRun() && name.empty() && text.starts_with(L'N'))
        name = text;
    statTouchItem(kStatSequence);
    return 0;
}

long kwMultiBuffer(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!ncInPreScan())
        ncBlockConsumed() = 1;
    return 0;
}

wchar_t GetAutoDemoFlag() { return ncRunControl().autoDemo; }
void SetAutoDemoFlag(wchar_t flag) { ncRunControl().autoDemo = flag; }
wchar_t GetRewindFlag() { return ncRunControl().rewind; }
void SetRewindFlag(wchar_t flag) { ncRunControl().rewind = flag; }
wchar_t GetOptStartFlag() { return ncRunControl().optStart; }
void SetOptStartFlag(wchar_t flag) { ncRunControl().optStart = flag; }
wchar_t GetOptSuspendFlag() { return ncRunControl().optSuspend; }
void SetOptSuspendFlag(wchar_t flag) { ncRunControl().optSuspend = flag; }
long GetOptVerifyStatus() { return ncRunControl().verifyStatus; }
void SetOptVerifyStatus(long status) { ncRunControl().verifyStatus = status; }
