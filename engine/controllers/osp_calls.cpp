// OSP calls by program name: a CALL block collects its named assignments as arguments, the
// call enters the program named by its O word Q times, and RTS goes back (or runs the next
// repeat with the same arguments). Each level keeps the named locals of its caller.
#include <cmath>
#include <cwchar>

#include "controllers/osp_cnc.h"
#include "core/run_state.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"

namespace {

CNCOspBase* ospObject()
{
    CncClassHolder& holder = cncGetClassHolder();
    return holder.classActive ? dynamic_cast<CNCOspBase*>(holder.object.get()) : nullptr;
}

// Scans ahead of the run make no call.
bool callsSuppressed()
{
    const int32_t kind = runState().runKind;
    return kind == kRunInitialModal || kind == kRunLookAheadScan || kind == kRunPreScan;
}

// The hooks the CALL and RTS statements leave for their block: the call runs before the
// block's keyword handlers, the return after them.
void callBeforeHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospObject(); object && !callsSuppressed())
        object->CallMacroG65(nullptr, nullptr);
}

void returnAfterHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospObject(); object && !callsSuppressed())
        object->EndOfCallLevel(nullptr, nullptr);
}

CallCode callCodeOf(const BlockWord* word, wchar_t letter, double value)
{
    CallCode code;
    code.letter = letter;
    code.value = word ? word->value : value;
    return code;
}

} // namespace

BlockHook ospCallHook() { return callBeforeHandlers; }
BlockHook ospReturnHook() { return returnAfterHandlers; }

void CNCOspBase::StartArgumentCollection()
{
    collectingArguments_ = true;
    for (vardats& entry : arguments_)
        entry = vardats{};
}

bool CNCOspBase::StoreArgument(const vardats& record)
{
    for (vardats& entry : arguments_) {
        if (entry.name[0] != 0 && std::wcscmp(entry.name, record.name) != 0)
            continue;
        entry = record;
        return true;
    }
    return false;
}

void CNCOspBase::EnterCalledLevel(int32_t callerLevel, const std::vector<vardats>& arguments)
{
    locals_ = arguments;
    callArguments_[static_cast<size_t>(callerLevel)] = arguments;
}

void CNCOspBase::CallMacroG65(void* /*word*/, void* /*definition*/)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& program = words.at(L'O');
    const BlockWord& repeat = words.at(L'Q');
    CallRequest call;
    call.kind = kCallMacro;
    call.mode = 1;
    call.code = callCodeOf(nullptr, L'G', 65.0);
    call.programPresent = program.present != 0;
    call.programName = program.text[0] ? program.text : L"";
    call.program = program.value;
    call.repeatPresent = repeat.present != 0;
    call.repeat = repeat.value;
    const int32_t level = ncCallLevel();
    const std::vector<vardats> arguments = arguments_;
    const std::vector<vardats> callerLocals = locals_;
    if (ncCallSubprogram(call) != 0)
        return; // a failed call passes no arguments
    callerLocals_[static_cast<size_t>(level)] = callerLocals;
    EnterCalledLevel(level, arguments);
    ncSuppressModalMotion(); // the call block makes no move of its own
}

void CNCOspBase::EndOfCallLevel(void* /*word*/, void* /*definition*/)
{
    const int32_t level = ncCallLevel();
    if (ncReturnFromSubprogram() != 0 || level == 0)
        return;
    FlowLevel& caller = ncFlowLevel();
    const size_t callerLevel = static_cast<size_t>(level - 1);
    if (--caller.repeatCount >= 1) {
        CallRequest again;
        again.kind = kCallRepeat;
        if (ncCallSubprogram(again) == 0) {
            EnterCalledLevel(level - 1, callArguments_[callerLevel]);
            return;
        }
    }
    locals_ = callerLocals_[callerLevel];
}
