// TOSNUC calls through the FANUC-family call skeleton. A call names its program by the "$" or
// the O word, which the skeleton is given in place of P (P stays an argument); the return
// sequence of M99, which the skeleton reads from P, is handed over as P first.
#include "controllers/tosnuc_calls.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "controllers/tosnuc_hooks.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "core/program_text.h"
#include "cycles/tosnuc_patterns.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_call_args.h"
#include "macro/call_rules.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr int kLetterVariableBase = 34; // VA is local 31
constexpr int16_t kCallModeEveryBlock = 2;
constexpr long kCncTosnucSkeletonId = 11;

void report(long code, int32_t site)
{
    ncSetErrorBlockText(prgBlockTextAt(prgCurrentBlockText(), 256).c_str());
    msgReport(code, 0, msgLocation(tosnucFunctionNumber(), site), 0);
}

// Inside a called level a code calls again only while no open level was called by it.
bool codeCallsFromHere(const CallCode& code)
{
    for (int32_t k = 0; k < ncCallDepth(); ++k) {
        const CallCode& open = ncCallLevelRecord(k).callCode;
        // a T code is one code whatever tool it names
        if (open.letter == code.letter && (code.letter == L'T' || std::fabs(open.value - code.value) <= 1e-10))
            return false;
    }
    return true;
}

// The program a CALLBYT definition names ("O1001" or "1001").
double programOfDefinition(const KeywordDefinition* def)
{
    if (!def)
        return kNcValueNotSet;
    const wchar_t* name = def->options[0].data();
    if (*name == L'O')
        ++name;
    wchar_t* end = nullptr;
    const double number = std::wcstod(name, &end);
    return end != name ? number : kNcValueNotSet;
}

// With the option N0201-2_11 the P word of a TOSNUC_M G65 names its program, in place of the
// "$" or O word.
bool pNamesTheProgram(long request)
{
    return request == kCncCallMacroG65 && tosnucProfile() == TosnucProfile::M && tosnucOptionG57() &&
           ncBlockWords().at(L'P').present;
}

// The program of a G65, G66 or G66.1: the "$" word, else the O word; P where the option says so
// (then it is spent, so it is no argument), or where the block names no other ("G65 P100").
// Under the option the G65 numbers 8000-8999 and 9000-9999 are the programs 8000n and 9000n.
BlockWord callTarget(long request)
{
    BlockWordTable& words = ncBlockWords();
    const bool byP = pNamesTheProgram(request);
    wchar_t letter = L'P';
    if (!byP)
        for (wchar_t named : {L'$', L'O'})
            if (letter == L'P' && words.at(named).present)
                letter = named;
    BlockWord target = words.at(letter);
    target.next = nullptr;
    if (byP)
        ncSpendWord(L'P');
    if (request != kCncCallMacroG65 || tosnucProfile() != TosnucProfile::M || !tosnucOptionG57())
        return target;
    if (target.value >= 8000 && target.value <= 8999)
        target.value += 80000000.0;
    else if (target.value >= 9000 && target.value <= 9999)
        target.value += 90000000.0;
    return target;
}

// The FANUC-family skeleton with the TOSNUC call by T code.
class CNCTosnucCalls : public CNCFanucBase {
public:
    explicit CNCTosnucCalls(int32_t messageFunction)
        : CNCFanucBase(kCncTosnucSkeletonId, L"TOSNUC", 0, 0, dialect(messageFunction))
    {
    }

    // A G or M code of the machine's call table calls its program; inside a called level only
    // while no open level was called by the same code.
    void CallMacroByGMCode(void*, void*) override { CallByCode(0); }
    // The same, refused while a modal call is open.
    void SetModalCallByGMCode(void*, void*) override
    {
        const ModalCalls& calls = ncModalCallStack();
        if (calls.levels[calls.ncModalCallLevel].count > 0 || (calls.ncEveryBlockCallActive && calls.ncEveryBlockCallCount > 0)) {
            report(kMsgModalCallRegistered, 1);
            return;
        }
        CallByCode(kCallModeEveryBlock);
    }

    void CallMacroG65(void* word, void* definition) override
    {
        if (pNamesTheProgram(kCncCallMacroG65) || !CallByName(kCallMacro, 65.0))
            CNCFanucBase::CallMacroG65(word, definition);
    }
    void CallSubprogramM98(void* word, void* definition) override
    {
        if (!CallByName(kCallSubprogram, 98.0))
            CNCFanucBase::CallSubprogramM98(word, definition);
    }

    // The T word calls the program of its definition with the block's letters as arguments
    // and its value in VT; the T word then leaves the block, and the block's other words run.
    void CallMacroByTCode(void*, void* definition) override
    {
        const BlockWord& t = ncBlockWords().at(L'T');
        if (!t.present)
            return;
        CallCode code;
        code.letter = L'T';
        code.value = t.value;
        if (ncCallDepth() > 0 && !codeCallsFromHere(code))
            return;
        CallRequest call;
        call.program = programOfDefinition(static_cast<const KeywordDefinition*>(definition));
        call.kind = kCallMacro;
        call.code = code;
        const double tValue = t.value;
        if (ncCallSubprogram(call) == 0) {
            macroSetCallArgsTosnuc(ncBlockWords(), ncMacroCallArgs().current);
            ncKeepCallArguments();
            tosnucWriteVariable(kTosnucLetterVariables + (L'T' - L'A'), vardatsNumber(tValue));
        }
        ncSpendWord(L'T');
    }

    // The call after a move. TOSNUC_M: at a point of a pattern with points left (or its way
    // back to the start), the return runs the pattern block again for the next point. The
    // 600: the last G74 block's assignments land in the arguments again.
    void CallModalAfterMove() override
    {
        const int32_t caller = ncCallDepth();
        CNCFanucBase::CallModalAfterMove();
        if (ncCallDepth() == caller)
            return;
        if (tosnucProfile() == TosnucProfile::T600) {
            tosnucRunG74Assignments();
            return;
        }
        const int32_t count = tosnucPatternCount(), index = tosnucPatternIndex();
        if (tosnucPatternCode() != 0 && count > 0 && index >= 0 && (index < count || tosnucPatternReturnsToStart()))
            ncCallLevelRecord(caller).returnPosition = ncCurrentBlockPos();
    }

protected:
    BlockWord CallProgramWord(long request) override { return callTarget(request); }

private:
    static void CallByCode(int16_t mode)
    {
        BlockWordTable& words = ncBlockWords();
        for (wchar_t letter : {L'G', L'M'})
            for (const BlockWord* w = &words.at(letter); w && w->present; w = w->next) {
                const long entry = ncFindCallByCode(letter, w->value);
                if (entry < 0)
                    continue;
                CallCode code;
                code.letter = letter;
                code.value = w->value;
                if (ncCallDepth() > 0 && !codeCallsFromHere(code))
                    return; // the code stays an ordinary code of the block
                if (engRunState().ncTraceLevel == 2)
                    msgTraceBlock();
                ncSuppressModalMotion();
                CallRequest call;
                call.program = ncCallByCodeProgram(entry);
                call.kind = kCallMacro;
                call.code = code;
                call.mode = mode;
                if (ncCallSubprogram(call) == 0) {
                    macroSetCallArgsTosnuc(ncBlockWords(), ncMacroCallArgs().current);
                    ncKeepCallArguments();
                }
                return;
            }
    }
    static FanucDialect dialect(int32_t messageFunction)
    {
        FanucDialect d;
        d.tosnucArguments = true;
        d.messageFunction = messageFunction;
        d.returnMessageOwn = true;
        return d;
    }
    // A target the "$" or the O word names by letters ("$SUB1", "OSUB1") is called by that
    // name; false when the block names its program by number.
    static bool CallByName(CallKind kind, double codeValue)
    {
        BlockWordTable& words = ncBlockWords();
        const BlockWord& o = words.at(L'$').present ? words.at(L'$') : words.at(L'O');
        if (!o.present || !o.text[0])
            return false;
        if (engRunState().ncTraceLevel == 2)
            msgTraceBlock();
        ncSuppressModalMotion();
        CallRequest call;
        call.programName = o.text;
        call.kind = kind;
        call.code.letter = kind == kCallMacro ? L'G' : L'M';
        call.code.value = codeValue;
        call.mode = kind == kCallMacro ? 1 : 0;
        const BlockWord& repeat = words.at(L'L');
        call.repeat = repeat.value;
        call.repeatPresent = repeat.present != 0;
        if (ncCallSubprogram(call) == 0 && kind == kCallMacro) {
            macroSetCallArgsTosnuc(ncBlockWords(), ncMacroCallArgs().current);
            ncKeepCallArguments();
        }
        return true;
    }
};

// The skeleton of the current hook: its messages carry the hook's function number.
CNCTosnucCalls& callSkeleton()
{
    static CNCTosnucCalls tosnucM(44), tosnuc520(42), tosnuc600(43);
    switch (tosnucFunctionNumber()) {
    case 42: return tosnuc520;
    case 43: return tosnuc600;
    default: return tosnucM;
    }
}

// The word of the letter stands for P where the block has no P.
void wordAsP(wchar_t letter)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& from = words.at(letter);
    BlockWord& p = words.at(L'P');
    if (from.present && !p.present) {
        p.present = from.present;
        p.value = from.value;
        p.hasPoint = from.hasPoint;
    }
}

// M99 returns to the sequence its "$" word, else its O word, names, whatever P holds. The
// 520's M99 only returns: it goes on after the call whatever sequence the block names.
void returnWordAsP(TosnucProfile profile)
{
    BlockWordTable& words = ncBlockWords();
    if (profile == TosnucProfile::T520) {
        words.at(L'P').present = 0;
        return;
    }
    for (wchar_t letter : {L'$', L'O'})
        if (words.at(letter).present) {
            words.at(L'P').present = 0;
            wordAsP(letter);
            return;
        }
}

// Inside a modal-called program the canned cycle's own set-up gives way to the call's.
bool insideModalCall()
{
    if (ncCallDepth() <= 0)
        return false;
    const int16_t kind = ncCallLevelRecord(ncCallDepth() - 1).modalKind; // the caller records the call it made
    return kind == kModalKindAfterMove || (kind == kModalKindEveryBlock && ncModalCallStack().ncEveryBlockCallActive);
}


// G66 where a modal call is registered already: TOSNUC_M cancels it for the new one, the 600
// keeps it. False when the new call is not to be registered.
bool makeRoomForG66(TosnucProfile profile)
{
    const ModalCalls& c = ncModalCallStack();
    if (c.ncEveryBlockCallActive && c.ncEveryBlockCallCount > 0) {
        report(kMsgModalCallRegistered, 2);
        return false;
    }
    const ModalCallLevel& level = c.levels[c.ncModalCallLevel];
    if (level.count == 0 || level.count >= kModalCallsPerLevel || level.notEntered < level.count)
        return true; // an empty level, a full one (the skeleton refuses), or a call inside the running one
    report(kMsgModalCallRegistered, 3);
    if (profile == TosnucProfile::T600)
        return false;
    cncRouteCallRequest(callSkeleton(), kCncCancelModalCall, nullptr, nullptr);
    return true;
}

// A modal-now call only without an open G66 level and without another modal-now call.
bool modalNowAllowed()
{
    const ModalCalls& c = ncModalCallStack();
    if (c.levels[c.ncModalCallLevel].count > 0) {
        report(kMsgModalCallRegistered, 4);
        return false;
    }
    if (c.ncEveryBlockCallActive && c.ncEveryBlockCallCount > 0) {
        report(c.ncEveryBlockCallCount >= kEveryBlockCalls ? kMsgTooManyModalCalls : kMsgModalCallRegistered,
               c.ncEveryBlockCallCount >= kEveryBlockCalls ? 3 : 5);
        return false;
    }
    return true;
}

// M99 in the main program ends it: nothing after it runs. TOSNUC_M and the 600 report that
// always, the 520 only when the program running is not the main program.
void endMainProgram(TosnucProfile profile)
{
    if (ncReturnFromSubprogram(tosnucFunctionNumber()) == 0 && profile != TosnucProfile::T520)
        report(kMsgReturnOutsideMain, 0);
    if (ncInDisplayingRun())
        ncEndMainProgram();
}

} // namespace

void tosnucInstallCallArguments(TosnucProfile profile)
{
    CMacroArguments& arguments = ncMacroCallArgs();
    for (auto* entries : {&arguments.current, &arguments.defaults})
        for (size_t i = 0; i < entries->size(); ++i) {
            (*entries)[i].variable = profile == TosnucProfile::T520 ? 0 : static_cast<int32_t>('A' + i) - kLetterVariableBase;
            (*entries)[i].scale = 1.0; // the letters pass as written
        }
}

long tosnucServeCallRequest(TosnucProfile profile, long request, void* word, void* definition)
{
    if (profile == TosnucProfile::T520 && request != kCncCallSubprogramM98 && request != kCncReturnFromCall &&
        request != kCncProgramNumber)
        return 0;
    if (profile == TosnucProfile::T520 && request == kCncCallSubprogramM98)
        wordAsP(L'E'); // the 520 names its sub-program by E
    if (request == kCncQueryCycleOverride) {
        static const wchar_t kTaken[] = L"1";
        return insideModalCall() ? reinterpret_cast<intptr_t>(kTaken) : 0;
    }
    if (request == kCncCallByTCode && profile != TosnucProfile::M)
        return 0;
    if (request == kCncReturnFromCall)
        returnWordAsP(profile);
    if (request == kCncSetModalCallG66 && !makeRoomForG66(profile))
        return 0;
    if (request == kCncSetModalCallG661 && !modalNowAllowed())
        return 0;
    if (request == kCncCancelModalCall && profile == TosnucProfile::T600)
        tosnucClearG74Assignments();
    if (request == kCncReturnFromCall && ncCallDepth() == 0) {
        endMainProgram(profile);
        return 0;
    }
    const int32_t level = ncCallDepth();
    cncRouteCallRequest(callSkeleton(), request, word, definition);
    if (ncCallDepth() > level)
        tosnucFlushPendingWrites(); // the block's deferred assignments belong to the called program
    return 0;
}
