// Entering and leaving call levels: the program is found through the program index, the
// depth limits are checked, a macro call saves the caller's locals (and keeps its arguments
// for repeats), and a return restores them and goes on after the calling block.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/message_list.h"
#include "core/nc_word_defs.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "macro/macro_values.h"
#include "macro/macro_recorder.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "ncdata/program_index.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kFnCall = 219;
constexpr int32_t kFnReturn = 221;
constexpr double kSameProgram = 1e-4;

struct CallDepths {
    int32_t depthLimit = kFlowLevels - 1;
    int32_t subprogramLimit = 999999;
    int32_t macroLimit = 999999;
    int32_t subprogramDepth = 0;
    int32_t macroDepth = 0;
    bool endOfProgram = false;
    double mainProgram = 0.0;
    bool mainProgramKnown = false;
};

CallDepths g_depths;
int32_t g_callSerial = 0;

// The first call made outside the macro libraries, until the run is back at its level.
struct CallStepRecord {
    bool active = false;
    int32_t level = 0;
    int32_t runKind = 0;
};
CallStepRecord g_callStep;
// Locals of the caller saved by a macro call, and the arguments it was entered with.
vardats g_savedLocals[kFlowLevels][kLocalVariableCount];
vardats g_argumentLocals[kFlowLevels][kLocalVariableCount];

void reportWithBlock(long code, int32_t function, int site)
{
    if (prgHasBuffer())
        ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    msgReport(code, 0, msgLocation(function, site), 0);
}

int32_t repeatCountOf(const CallRequest& call)
{
    if (!call.repeatPresent || std::trunc(call.repeat) == 0.0)
        return 1;
    return static_cast<int32_t>(std::clamp(std::trunc(call.repeat), -1.0, 999999.0));
}

// A program number as the call wrote it: O8450.1 is another program than O8450, so a
// fractional number keeps its decimals (to the lookup's 1e-4).
std::wstring programNumberText(double program)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%.4lf", program);
    std::wstring s = text;
    s.erase(s.find_last_not_of(L'0') + 1);
    if (s.back() == L'.')
        s.pop_back();
    return s;
}

// Why the program of a call is not found: its number, or for a code that calls (a G or M code
// the definition binds) that has no program number, the block and the code.
void reportProgramNotFound(double program, const CallCode& code)
{
    if (std::fabs(program - kNcValueNotSet) < 1e-4 && code.letter) {
        if (prgHasBuffer())
            ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
        const std::wstring tail = L" : no program number is bound to " + std::wstring(1, code.letter) + programNumberText(code.value);
        ncAppendErrorBlockText(tail.c_str());
    } else {
        ncSetErrorText((L":" + programNumberText(program)).c_str());
    }
    msgReport(kMsgCallProgramNotFound, 0, msgLocation(kFnCall, 4), 0);
}

// The program's index entry; null after reporting why there is none.
const ProgramIndexEntry* findProgram(double program, const CallCode& code)
{
    if (!ncProgramIndexCurrent()) {
        const long built = ncBuildProgramIndex();
        if (built != 0) {
            msgReport(kMsgProgramIndexFailed, built, msgLocation(kFnCall, 1), 0);
            return nullptr;
        }
    }
    const ProgramIndexEntry* entry = ncFindProgram(program);
    if (!entry)
        reportProgramNotFound(program, code);
    return entry;
}

// A named program's header opens with "O" or with a program-number character the machine
// binds.
bool opensNamedProgram(wchar_t c)
{
    return c == L'O' || (c != 0 && mchDef().words.ncProgramAddressLetters.find(c) != std::wstring::npos);
}

// The header of the program named name after its program character: a block that opens with
// it, the name ended by a blank, "(" or the block end. Null after reporting when there is none.
const ProgramIndexEntry* findNamedProgram(const std::wstring& name)
{
    static thread_local ProgramIndexEntry found;
    const ProgramText& t = prgText();
    for (int64_t start = t.prgTextStart + 1; start < t.ncProgramTextEnd;) {
        const wchar_t* p = prgAt(start);
        while (*p == L' ' || *p == L'\t')
            ++p;
        if (opensNamedProgram(*p) && ncReadLabel(p + 1, name.size() + 1) == name) {
            found.header = start;
            found.name = name;
            found.library = 0;
            for (const TextSpan& span : t.libraries)
                found.library |= start >= span.start && start <= span.end ? 1 : 0;
            return &found;
        }
        start = prgBlockEndFrom(start) + 1;
    }
    ncSetErrorText((L":O" + name).c_str());
    msgReport(kMsgCallProgramNotFound, 0, msgLocation(kFnCall, 4), 0);
    return nullptr;
}

bool withinLimits(CallKind kind)
{
    if (ncCallDepth() >= g_depths.depthLimit) {
        reportWithBlock(kMsgCallDepthLimit, kFnCall, 5);
        return false;
    }
    if (kind == kCallSubprogram && g_depths.subprogramDepth >= g_depths.subprogramLimit) {
        reportWithBlock(kMsgSubprogramDepthLimit, kFnCall, 6);
        return false;
    }
    if (kind == kCallMacro && g_depths.macroDepth >= g_depths.macroLimit) {
        reportWithBlock(kMsgMacroDepthLimit, kFnCall, 7);
        return false;
    }
    return true;
}

// A macro call keeps its caller's locals on the save stack, one slot per call level, and the
// return takes them back.
void ncPushLocalVars(int32_t level)
{
    std::copy(std::begin(ncMacroStore().ncLocalVarTable), std::end(ncMacroStore().ncLocalVarTable), g_savedLocals[level]);
}

void ncPopLocalVars(int32_t level)
{
    std::copy(std::begin(g_savedLocals[level]), std::end(g_savedLocals[level]), ncMacroStore().ncLocalVarTable);
}

void recordCall(FlowLevel& caller, const CallRequest& call, int32_t repeat)
{
    caller.callKind = call.kind;
    caller.repeatCount = repeat;
    caller.calledProgram = call.program;
    caller.calledName = call.programName;
    caller.returnPosition = prgText().currentBlock.start;
    caller.callingBlock = ncCurrentBlockPos();
    caller.callCode = call.code;
    caller.modalKind = (call.mode & 2) ? kModalKindEveryBlock : static_cast<int16_t>(call.mode & 4);
}

} // namespace

void ncSetCallDepthLimit(int32_t limit) { g_depths.depthLimit = std::clamp(limit, 0, kFlowLevels - 1); }

void ncSetCallKindLimits(int32_t subprogramLimit, int32_t macroLimit)
{
    g_depths.subprogramLimit = std::max(subprogramLimit, 0);
    g_depths.macroLimit = std::max(macroLimit, 0);
}

bool ncEndOfProgram() { return g_depths.endOfProgram; }

void ncResetProgramFlow()
{
    ncResetFlowLevels();
    g_depths.subprogramDepth = g_depths.macroDepth = 0;
    g_depths.endOfProgram = false;
    g_depths.mainProgramKnown = false;
    g_callStep = CallStepRecord{};
    ncResetModalCalls();
}

void ncSetProgramNumber(double number, const std::wstring& name)
{
    ncCurrentProgramNumber() = number;
    ncFlowLevel().programName = name;
    if (ncCallDepth() == 0) {
        g_depths.mainProgram = number;
        g_depths.mainProgramKnown = true;
    }
}

double ncMainProgramNumber() { return g_depths.mainProgram; }

long ncCallSubprogram(const CallRequest& call)
{
    const bool repeat = call.kind == kCallRepeat;
    const int32_t level = ncCallDepth();
    FlowLevel& caller = ncCallLevelRecord(level);
    const double program = repeat ? caller.calledProgram : call.program;
    const CallKind kind = repeat ? static_cast<CallKind>(caller.callKind) : call.kind;
    const int32_t count = repeatCountOf(call);
    if (!repeat && count <= 0)
        return kEngFailed;
    if (!repeat && !call.programPresent) {
        reportWithBlock(kMsgCallNoProgramWord, kFnCall, 2);
        return kEngFailed;
    }
    const std::wstring& name = repeat ? caller.calledName : call.programName;
    const ProgramIndexEntry* entry = name.empty() ? findProgram(program, call.code) : findNamedProgram(name);
    if (!entry || !withinLimits(kind))
        return kEngFailed;
    if (!repeat)
        recordCall(caller, call, count);
    if (!entry->library && !g_callStep.active)
        g_callStep = {true, level, engRunState().runKind};
    if (kind == kCallMacro) {
        ncPushLocalVars(level);
        for (vardats& v : ncMacroStore().ncLocalVarTable)
            macroResetValue(v);
        if (repeat)
            std::copy(std::begin(g_argumentLocals[level]), std::end(g_argumentLocals[level]), ncMacroStore().ncLocalVarTable);
        ++g_depths.macroDepth;
    } else {
        ++g_depths.subprogramDepth;
    }
    ncMarkNextBlockEnd(prgText().syntax.stopMark2); // where the call comes back, for a step out
    ncSetCallLevel(level + 1);
    FlowLevel& called = ncFlowLevel();
    called.openLoops = 0;
    called.programNumber = program;
    called.programName = name;
    called.returnDeferred = called.rerunReturn = false;
    called.callId = ++g_callSerial;
    mdbgRecordCall(1);
    ncJumpToText(entry->header);
    return 0;
}

long ncCallSubprogram(double program, int32_t repeat, CallKind kind)
{
    CallRequest call;
    call.program = program;
    call.repeat = repeat;
    call.repeatPresent = true;
    call.kind = kind;
    return ncCallSubprogram(call);
}

void ncKeepCallArguments()
{
    const int32_t caller = ncCallDepth() - 1;
    if (caller >= 0)
        std::copy(std::begin(ncMacroStore().ncLocalVarTable), std::end(ncMacroStore().ncLocalVarTable), g_argumentLocals[caller]);
}

long ncReturnFromSubprogram(int32_t messageFunction)
{
    const int32_t level = ncCallDepth();
    if (level == 0) {
        g_depths.endOfProgram = true;
        engRunState().programEnd = 1;
        const bool mainRunning =
            !g_depths.mainProgramKnown || std::fabs(g_depths.mainProgram - ncCurrentProgramNumber()) < kSameProgram;
        if (mainRunning)
            return 0;
        reportWithBlock(kMsgReturnOutsideMain, messageFunction ? messageFunction : kFnReturn, 0);
        return kEngFailed;
    }
    FlowLevel& caller = ncCallLevelRecord(level - 1);
    ncSetCallLevel(level - 1);
    mdbgRecordCall(0);
    if (caller.callKind == kCallMacro) {
        g_depths.macroDepth = std::max(g_depths.macroDepth - 1, 0);
        ncPopLocalVars(level - 1);
    } else {
        g_depths.subprogramDepth = std::max(g_depths.subprogramDepth - 1, 0);
    }
    ncJumpToText(caller.returnPosition);
    return 0;
}

bool ncCheckCallStepStop()
{
    if (!g_callStep.active || g_callStep.level != ncCallDepth())
        return false;
    g_callStep.active = false;
    return g_callStep.runKind == kRunSingleBlock;
}
