// Registration, cancel and bookkeeping of the modal macro calls.
#include "macro/modal_calls.h"

#include <cmath>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/after_move_call.h"
#include "macro/cnc_controller.h"
#include "ncdata/parser_context.h"

namespace {

// Program numbers are doubles, so two of them count as the same when they differ by less than
// this.
constexpr double kSameProgram = 1e-10;

std::unique_ptr<ModalCalls> g_calls;

// A non-empty name is compared by name, anything else by number. A block without a program word
// matches nothing, and entries registered without one are passed over.
bool alreadyRegistered(const ModalCallEntry* entries, int32_t count, const BlockWord& program,
                       const wchar_t* programName = nullptr)
{
    if (!program.present)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!entries[i].programPresent)
            continue;
        if (programName && programName[0] ? entries[i].programName == programName
                                           : std::fabs(entries[i].program - program.value) < kSameProgram)
            return true;
    }
    return false;
}

// Overwrites a slot for a new registration, except savedLocals, which keeps what the slot held
// before.
void fill(ModalCallEntry& entry, const CallCode& code, int16_t mode, const BlockWord& program,
          const wchar_t* programName = nullptr)
{
    // A std::wstring cannot be built from a null pointer, so a call without a name stores an empty
    // one.
    entry.programName = programName ? programName : L"";
    ncCopyWordTable(entry.words, ncBlockWords());
    entry.program = program.value;
    entry.programPresent = program.present != 0;
    entry.code = code;
    entry.mode = mode;
    entry.argumentsPending = true;
}

} // namespace

ModalCalls& ncModalCallStack()
{
    if (!g_calls)
        g_calls = std::make_unique<ModalCalls>();
    return *g_calls;
}

void ncResetModalCalls()
{
    ModalCalls& c = ncModalCallStack();
    // Zero counts are enough to empty the levels: old entries stay in the arrays, but lookups stop
    // at the count and fill overwrites a slot before it is counted.
    for (ModalCallLevel& level : c.levels)
        level.count = level.notEntered = 0;
    c.ncModalCallLevel = c.ncModalCallTop = 0;
    c.ncEveryBlockCallActive = false;
    c.ncEveryBlockCallCount = c.ncEveryBlockCallIndex = 0;
    ncSyncModalCallView();
    // The sync sets modalCall, count and depth but not endOfLevel, so that is cleared separately.
    ncModalCallView().endOfLevel = 0;
}

long ncReportModalCallMessage(long code, int32_t function)
{
    if (prgHasBuffer())
        ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    return msgReport(code, 0, msgLocation(function, 0), 0);
}

// Every check comes before the first change, so a refused registration leaves the levels as they
// were. Duplicates are sought on the current level alone.
long fanucRegisterModalCall(const CallCode& code, int16_t mode, const BlockWord& program, const wchar_t* programName,
                            int32_t function)
{
    ModalCalls& c = ncModalCallStack();
    ModalCallLevel* level = &c.levels[c.ncModalCallLevel];
    const int32_t n = level->count;
    if (n >= kModalCallsPerLevel)
        return ncReportModalCallMessage(kMsgTooManyModalCalls, function);
    if (n > 0 && alreadyRegistered(level->entries, n, program, programName))
        return ncReportModalCallMessage(kMsgModalCallRegistered, function);
    // Fewer entries not entered than registered means one is running, and its program is making
    // this registration. With count 1 and notEntered 0 on level 0, the new call becomes entry 0 of
    // level 1, where both counters end at 1.
    if (level->notEntered < n) {
        // Levels are indexed 0 to 5, so a top of 5 leaves no level to open.
        if (c.ncModalCallTop >= kModalCallLevels - 1)
            return ncReportModalCallMessage(kMsgTooManyModalCalls, function);
        c.ncModalCallLevel = ++c.ncModalCallTop;
        level = &c.levels[c.ncModalCallLevel];
        level->count = level->notEntered = 0;
    }
    const int32_t at = level->count;
    fill(level->entries[at], code, mode, program, programName);
    level->count = level->notEntered = at + 1;
    return 0;
}

// The index takes the old count: with one entry registered and idle (count 1, index 1), a second
// gives count 2 and index 1. An index below the count marks an entry as running.
long ncRegisterEveryBlockCall(const CallCode& code, const BlockWord& program, int32_t function)
{
    ModalCalls& c = ncModalCallStack();
    if (c.ncEveryBlockCallCount >= kEveryBlockCalls)
        return ncReportModalCallMessage(kMsgTooManyModalCalls, function);
    if (alreadyRegistered(c.everyBlock, c.ncEveryBlockCallCount, program))
        return ncReportModalCallMessage(kMsgModalCallRegistered, function);
    c.ncEveryBlockCallActive = true;
    fill(c.everyBlock[c.ncEveryBlockCallCount], code, 3, program);
    // the new entry is called at once, so it counts as running
    c.ncEveryBlockCallIndex = c.ncEveryBlockCallCount++;
    return 0;
}

void ncCancelModalCall()
{
    ModalCalls& c = ncModalCallStack();
    // Every-block calls are cancelled first; the levels of calls after moves stay untouched while
    // one is registered.
    if (c.ncEveryBlockCallActive) {
        // Index and count become equal, so no remaining entry counts as running and the sync below
        // lets the next one take a block.
        c.ncEveryBlockCallIndex = --c.ncEveryBlockCallCount;
        if (c.ncEveryBlockCallCount <= 0) {
            c.ncEveryBlockCallCount = c.ncEveryBlockCallIndex = 0;
            c.ncEveryBlockCallActive = false;
        }
    } else {
        ModalCallLevel& level = c.levels[c.ncModalCallLevel];
        level.notEntered = --level.count;
        // Cancelling with nothing registered takes the count to -1, which is put back to 0 here.
        // An emptied nested level is closed as well, but level 0 stays.
        if (level.count <= 0) {
            level.count = level.notEntered = 0;
            if (c.ncModalCallLevel > 0)
                c.ncModalCallLevel = --c.ncModalCallTop;
        }
    }
    ncSyncModalCallView();
}

ModalCallLevel* ncModalCallToRun()
{
    ModalCalls& c = ncModalCallStack();
    ModalCallLevel& level = c.levels[c.ncModalCallLevel];
    if (level.notEntered > 0)
        return &level;
    // Looks one level down and no further, so a call registered by a running modal program does
    // not hide entries still free on the level beneath it.
    if (c.ncModalCallLevel > 0 && c.levels[c.ncModalCallLevel - 1].notEntered > 0)
        return &c.levels[c.ncModalCallLevel - 1];
    return nullptr;
}

bool ncModalCallAfterMovePending() { return ncModalCallToRun() != nullptr; }

void ncModalCallReturned(int16_t modalKind)
{
    ModalCalls& c = ncModalCallStack();
    // While every-block calls are active, the return of a call after a move changes no counter.
    if (c.ncEveryBlockCallActive) {
        if (modalKind == kModalKindEveryBlock)
            ++c.ncEveryBlockCallIndex;
    } else if (modalKind == kModalKindAfterMove) {
        ModalCallLevel& level = c.levels[c.ncModalCallLevel];
        // A cancel during the run has already set notEntered equal to count; without this test the
        // return would raise it past the registered entries.
        if (level.count > 0 && level.notEntered < level.count)
            ++level.notEntered;
        // A current level below the top moves up by one with each such return.
        if (c.ncModalCallLevel < c.ncModalCallTop)
            ++c.ncModalCallLevel;
    }
    ncSyncModalCallView();
}

void ncSuppressModalMotion() { ncBlockConsumed() = 1; }

long ncReturnMacroLevel()
{
    const int32_t kind = engRunState().runKind;
    // These run kinds send no call even when one is pending.
    if (kind == kRunInitialModal || kind == kRunLookAheadScan || kind == kRunPreScan || !ncModalCallAfterMovePending())
        return 0;
    return cncSendCallRequest(kCncCallModalAfterMove) ? 1 : 0;
}

// The move handlers and the cycles end their move blocks through this entry point.
const bool g_afterMoveCallInstalled = (ncSetAfterMoveCall(ncReturnMacroLevel), true);

void ncSyncModalCallView()
{
    const ModalCalls& c = ncModalCallStack();
    ModalCallView& view = ncModalCallView();
    // While an entry runs the index is below the count (1 of 2, say), so the view shows 0 and the
    // called program's own blocks are not taken as calls. Calls after moves do not appear in this
    // view.
    const bool takesBlock = c.ncEveryBlockCallActive && c.ncEveryBlockCallCount > 0 && c.ncEveryBlockCallIndex == c.ncEveryBlockCallCount;
    view.modalCall = takesBlock ? 1 : 0;
    view.count = takesBlock ? 1 : 0;
    view.depth = takesBlock ? 1 : 0;
}
