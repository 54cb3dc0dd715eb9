// Modal macro calls of the FANUC-family class: G66 registers a call made after every move,
// G66.1 one made at once and then for every block, G67 drops the latest registration.
#include "core/message_list.h"
#include "core/run_state.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_call_args.h"
#include "macro/modal_calls.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

namespace {

constexpr int16_t kModeAfterMove = 5;
constexpr int16_t kModeEveryBlock = 3;

void traceCall()
{
    if (engRunState().ncTraceLevel == 2)
        msgTraceBlock();
}

CallRequest modalRequest(const ModalCallEntry& entry, const BlockWord& repeat, int16_t mode,
                         const BlockWord* program = nullptr)
{
    CallRequest call;
    call.program = program ? program->value : entry.program;
    call.programPresent = program ? program->present != 0 : entry.programPresent;
    call.repeat = repeat.value;
    call.repeatPresent = repeat.present != 0;
    call.kind = kCallMacro;
    call.code = entry.code;
    call.mode = mode;
    return call;
}

// An M99 put off to the end of its block runs once the modal call made meanwhile returns.
void holdDeferredReturn()
{
    FlowLevel& running = ncFlowLevel();
    if (running.returnDeferred) {
        running.rerunReturn = true;
        ncModalCallView().endOfLevel = 0;
    }
}

// An every-block call's arguments are the words of the block that ends.
void assignArguments(int32_t modalCalls)
{
    macroSetCallArgs(ncBlockWords(), ncMacroCallArgs().current, modalCalls);
    ncKeepCallArguments();
}

// Keeps the G, L and P words of the block out of an every-block call's arguments (true), or
// gives the three argument entries back (false).
void fanucMaskModalCallArgs(bool mask)
{
    CMacroArguments& arguments = ncMacroCallArgs();
    for (wchar_t letter : {L'G', L'L', L'P'}) {
        if (mask)
            arguments.current[static_cast<size_t>(letter - L'A')] = MacroArgEntry{};
        else
            arguments.ResetArgument(letter - L'A');
    }
}

// A modal call entered again: its macro starts from the locals it had when it last ended,
// and they are the arguments its repeats start from.
void macroLoadLevelLocals(const ModalCallEntry& entry)
{
    std::copy(entry.savedLocals.begin(), entry.savedLocals.end(), ncMacroStore().ncLocalVarTable);
    ncKeepCallArguments();
}

} // namespace

const BlockWord* ncMeldasProgramWord(BlockWordTable& words)
{
    for (wchar_t letter : {L'P', L'L', L'A'})
        if (words.at(letter).present)
            return &words.at(letter);
    return nullptr;
}

const BlockWord& ncMeldasRepeatWord(BlockWordTable& words)
{
    return words.at(words.at(L'P').present ? L'L' : L'P');
}

void CNCFanucBase::SetModalCallG66(void* word, void* definition)
{
    ncSuppressModalMotion();
    fanucRegisterModalCall(ncCallCodeOf(word, definition), kModeAfterMove, CallProgramWord(kCncSetModalCallG66), nullptr,
                        dialect_.messageFunction);
}

void CNCFanucBase::SetModalCallG661(void* word, void* definition)
{
    ncSuppressModalMotion();
    fanucRegisterEveryBlockCall(ncCallCodeOf(word, definition), CallProgramWord(kCncSetModalCallG661));
}

long CNCFanucBase::fanucRegisterEveryBlockCall(const CallCode& code, const BlockWord& program)
{
    if (const long refused = ncRegisterEveryBlockCall(code, program, dialect_.messageFunction); refused != 0)
        return refused;
    traceCall();
    ModalCalls& calls = ncModalCallStack();
    const ModalCallEntry& entry = calls.everyBlock[calls.ncEveryBlockCallIndex];
    if (ncCallSubprogram(modalRequest(entry, ncBlockWords().at(L'L'), kModeEveryBlock)) == 0)
        assignArguments(calls.ncEveryBlockCallCount);
    else
        calls.ncEveryBlockCallIndex = calls.ncEveryBlockCallCount; // nothing runs: the next block calls
    ncSyncModalCallView();
    return 0;
}

void CNCFanucBase::CancelModalCall()
{
    ncSuppressModalMotion();
    ncCancelModalCall();
}

void CNCFanucBase::CallModalAfterMove()
{
    ModalCalls& calls = ncModalCallStack();
    if (calls.levels[calls.ncModalCallLevel].notEntered <= 0 && calls.ncModalCallLevel > 0)
        --calls.ncModalCallLevel;
    ModalCallLevel& level = calls.levels[calls.ncModalCallLevel];
    if (level.notEntered <= 0)
        return;
    holdDeferredReturn();
    traceCall();
    ModalCallEntry& entry = level.entries[--level.notEntered];
    // the registering block's words, which the entry keeps, are the call's program, repeat
    // count and arguments; the block that moved keeps its own
    BlockWordTable& words = entry.words;
    // MELDAS: the program in the restored P (L times), else L or A (P times); with none nothing
    // runs and the entry waits for the next move (its arguments would land in the running
    // program's locals)
    const bool meldas = dialect_.callWords == kCallWordsMeldas;
    const BlockWord* program = meldas ? ncMeldasProgramWord(words) : nullptr;
    const BlockWord& repeat = meldas ? ncMeldasRepeatWord(words) : words.at(L'L');
    if ((meldas && !program) || ncCallSubprogram(modalRequest(entry, repeat, entry.mode, program)) != 0) {
        ++level.notEntered;
        return;
    }
    if (entry.argumentsPending) {
        AssignCallArguments(1, words);
        entry.argumentsPending = false;
    } else {
        macroLoadLevelLocals(entry);
    }
}

void CNCFanucBase::EndOfMacro()
{
    ModalCalls& calls = ncModalCallStack();
    if (!calls.ncEveryBlockCallActive || calls.ncEveryBlockCallIndex <= 0)
        return;
    holdDeferredReturn();
    traceCall();
    ncSuppressModalMotion();
    const ModalCallEntry& entry = calls.everyBlock[--calls.ncEveryBlockCallIndex];
    const BlockWord& repeat = entry.words.words[L'L' - 32];
    if (ncCallSubprogram(modalRequest(entry, repeat, kModeEveryBlock)) != 0) {
        ++calls.ncEveryBlockCallIndex;
        ncSyncModalCallView();
        return;
    }
    // the block's words are the arguments, except its G, L and P where the dialect masks them
    if (!dialect_.maskEveryBlockArgs) {
        assignArguments(calls.ncEveryBlockCallCount);
        ncSyncModalCallView();
        return;
    }
    fanucMaskModalCallArgs(true);
    assignArguments(calls.ncEveryBlockCallCount);
    fanucMaskModalCallArgs(false);
    ncSyncModalCallView();
}
