// Sub-program and macro calls of the FANUC-family class: G65 with arguments, M98 with a
// repeat count (and, with the "M98H" option, a start sequence in Q or H), M99 returns with
// repeats and return jumps, calls by code and the program number of a block. Finding and
// entering programs is the program flow's job.
#include <cmath>
#include <cwchar>
#include <string>

#include "core/message_list.h"
#include "core/nc_word_defs.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "macro/call_rules.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_call_args.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_spending.h"

namespace {

constexpr double kSameProgram = 1e-10;
constexpr int16_t kModeCodeAfterMove = 4; // a modal call by code, run after each move

bool hasOption(const KeywordDefinition* def, const wchar_t* option)
{
    if (!def)
        return false;
    for (const auto& text : def->options)
        if (std::wstring(text.data()) == option)
            return true;
    return false;
}

CallCode callCodeOfWord(wchar_t letter)
{
    CallCode code;
    code.letter = letter;
    code.value = ncBlockWords().at(letter).value;
    return code;
}

void traceCall()
{
    if (engRunState().ncTraceLevel == 2)
        msgTraceBlock();
}

void reportNoSequence(int32_t function)
{
    if (prgHasBuffer())
        ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    msgReport(kMsgNoSequence, 0, msgLocation(function, 0), 0);
}

// Jumps to the block with this sequence number; false after reporting that there is none.
bool gotoSequence(double number, int32_t function)
{
    if (ncGotoWord(L'N', number) >= 0)
        return true;
    reportNoSequence(function);
    return false;
}

// A called program starts at the sequence given (its repeats start there too); true when
// the jump was made.
bool startAtSequence(const BlockWord& sequence, int32_t function)
{
    if (!sequence.present)
        return false;
    FlowLevel& caller = ncCallLevelRecord(ncCallDepth() - 1);
    caller.hasSequenceStart = true;
    caller.sequenceStart = sequence.value;
    return gotoSequence(sequence.value, function);
}

CallRequest requestFor(const CallCode& code, const BlockWord& program, const BlockWord& repeat, CallKind kind,
                       int16_t mode)
{
    CallRequest call;
    call.program = program.value;
    call.programPresent = program.present != 0;
    call.repeat = repeat.value;
    call.repeatPresent = repeat.present != 0;
    call.kind = kind;
    call.code = code;
    call.mode = mode;
    return call;
}

int32_t modalCallCount()
{
    const ModalCalls& c = ncModalCallStack();
    int32_t count = c.ncEveryBlockCallCount;
    for (const ModalCallLevel& level : c.levels)
        count += level.count;
    return count;
}

// "l3p4"/"l4p4": a P of more than four digits carries the repeat count in front; a shorter
// P leaves the block's L word as the count.
void splitRepeatDigits(BlockWord& program, BlockWord& repeat)
{
    const double value = std::trunc(program.value);
    if (!program.present || value <= 9999.0)
        return;
    repeat.present = 1;
    repeat.value = std::fmax(1.0, std::trunc(value / 10000.0));
    program.value = std::fmod(value, 10000.0);
}

// The common variable a code calling its program by number leaves its value in: T (O9000)
// in #149, B (O9028) in #146, S (O9029) in #147; 0 for the other calls by code. With fixed
// auxiliary calls O9028 and O9029 take B and S whatever letter called them.
int32_t plainCodeVariable(long request, wchar_t letter, bool fixedAuxiliary)
{
    if (request == 6030 && letter == L'T')
        return 149;
    if (request == 6058 && (letter == L'B' || fixedAuxiliary))
        return 146;
    if (request == 6059 && (letter == L'S' || fixedAuxiliary))
        return 147;
    return 0;
}

// The word a plain call by code takes its value from and removes.
wchar_t plainCodeLetter(int32_t variable, wchar_t letter)
{
    return variable == 146 ? L'B' : variable == 147 ? L'S' : letter;
}

// Gives the definitions linked to def with the code's value the state (3: run the ordinary
// function, 0: done), the first only or all; false when none has the value.
bool markLinked(KeywordDefinition* def, double value, int16_t state, bool all)
{
    bool found = false;
    for (KeywordDefinition* d = def ? def->next : nullptr; d; d = d->next)
        if (d->value == value) {
            d->state = state;
            found = true;
            if (state != 0)
                ncNoteDefinitionStatesSet();
            if (!all)
                break;
        }
    return found;
}

// The program a call by code names: O9000-O9029 and O9040-O9049 by request, a face call
// the number of its keyword's first option (0, or no number, calls nothing).
double callByCodeProgram(long request, const KeywordDefinition* def)
{
    if (request >= 6030 && request <= 6059)
        return 9000.0 + static_cast<double>(request - 6030);
    if (request >= 6140 && request <= 6149)
        return 9040.0 + static_cast<double>(request - 6140);
    if (request >= 6067 && request <= 6072 && def)
        return std::wcstod(def->options[0].data(), nullptr);
    return 0.0;
}

// An A word counts in the value scale of the path that owns the block's axes: the program
// number is its value divided by that scale again (none or 0: the value as it stands).
double programNumberFromA(double value)
{
    const int path = pathFindByAxisSet();
    const double scale = path < 0 ? 0.0 : std::fabs(mchDef().machine.paths[static_cast<size_t>(path)].ncPathValueScale);
    return scale == 0.0 ? value : value / scale;
}

} // namespace

CallCode ncCallCodeOf(void* word, void* definition, uint16_t flags)
{
    CallCode code;
    if (const auto* address = static_cast<const AddressDefinition*>(word))
        code.letter = address->letter;
    if (const auto* def = static_cast<const KeywordDefinition*>(definition))
        code.value = def->value;
    code.flags = flags;
    return code;
}

bool CNCFanucBase::fanucCallMacro(const CallCode& code, const BlockWord& program, int16_t mode, const BlockWord* repeat)
{
    traceCall();
    ncSuppressModalMotion();
    const CallRequest call = requestFor(code, program, repeat ? *repeat : ncBlockWords().at(L'L'), kCallMacro, mode);
    if (ncCallSubprogram(call) != 0)
        return false;
    AssignCallArguments(modalCallCount(), ncBlockWords());
    return true;
}

void CNCFanucBase::AssignCallArguments(int32_t modalCalls, const BlockWordTable& words)
{
    if (dialect_.tosnucArguments)
        macroSetCallArgsTosnuc(words, ncMacroCallArgs().current);
    else if (!dialect_.argumentSets)
        macroSetCallArgsByLetter(words, ncMacroCallArgs().current);
    else if (dialect_.firstOccurrenceArgs)
        macroSetCallArgsFirst(words, ncMacroCallArgs().current);
    else
        macroSetCallArgs(words, ncMacroCallArgs().current, modalCalls);
    ncKeepCallArguments();
}

void CNCFanucBase::CallMacroG65(void* word, void* definition)
{
    fanucCallMacro(ncCallCodeOf(word, definition, 1), CallProgramWord(kCncCallMacroG65), 1);
}

BlockWord CNCFanucBase::CallProgramWord(long)
{
    return ncBlockWords().at(L'P');
}

// M98 of the MELDAS words: program P and L times, as the programs are written; without P
// the older form, program A, else L, P times; else the running program; from sequence H;
// with locals of its own.
void CNCFanucBase::CallSubprogramMeldas(void* word, void* definition)
{
    traceCall();
    const BlockWordTable& words = ncBlockWords();
    const bool byP = dialect_.callWords == kCallWordsLathe || words.at(L'P').present;
    const wchar_t repeatLetter = byP ? L'L' : L'P';
    wchar_t letter = 0;
    for (wchar_t c : byP ? std::wstring(L"P") : std::wstring(L"AL"))
        if (!letter && words.at(c).present)
            letter = c;
    BlockWord program;
    if (letter) {
        program = words.at(letter);
        if (letter == L'A')
            program.value = programNumberFromA(program.value);
    } else {
        program.present = 1;
        program.value = ncCurrentProgramNumber();
    }
    const BlockWord sequence = words.at(L'H');
    const CallCode code = ncCallCodeOf(word, definition, kCallFlagM98HForm | kCallFlagProgramFromL);
    // a macro-kind call: the subprogram starts with locals of its own, each repeat too
    if (ncCallSubprogram(requestFor(code, program, words.at(repeatLetter), kCallMacro, 1)) != 0)
        return;
    ncKeepCallArguments();
    if (letter)
        ncSpendWord(letter);
    ncSpendWord(repeatLetter);
    if (startAtSequence(sequence, dialect_.messageFunction))
        ncSpendWord(L'H');
}

// M98 under the option M98N: program P, else the running program, entered at sequence N
// (its repeats too).
void CNCFanucBase::CallSubprogramAtSequenceN(void* word, void* definition)
{
    traceCall();
    const BlockWordTable& words = ncBlockWords();
    BlockWord program = words.at(L'P');
    if (!program.present) {
        program.present = 1;
        program.value = ncCurrentProgramNumber();
    }
    const BlockWord sequence = words.at(L'N');
    const CallCode code = ncCallCodeOf(word, definition, kCallFlagM98HForm);
    if (ncCallSubprogram(requestFor(code, program, words.at(L'L'), kCallSubprogram, 1)) != 0)
        return;
    ncSpendWord(L'P');
    startAtSequence(sequence, dialect_.messageFunction);
}

void CNCFanucBase::CallSubprogramM98(void* word, void* definition)
{
    if (dialect_.callWords != kCallWordsFanuc) {
        CallSubprogramMeldas(word, definition);
        return;
    }
    if (m98n_) {
        CallSubprogramAtSequenceN(word, definition);
        return;
    }
    traceCall();
    const BlockWordTable& words = ncBlockWords();
    BlockWord program = words.at(L'P');
    BlockWord repeat = words.at(L'L');
    BlockWord sequence;
    uint16_t flags = 0;
    if (m98h_ && dialect_.m98hSequenceOnly) {
        flags = kCallFlagM98HForm;
        sequence = words.at(L'H');
        if (!program.present) {
            program.present = 1;
            program.value = ncCurrentProgramNumber();
        }
    } else if (m98h_) {
        flags = kCallFlagM98HForm;
        if (words.at(L'A').present) {
            program = words.at(L'A');
            repeat = words.at(L'P');
            flags |= kCallFlagProgramFromL;
        }
        sequence = words.at(L'Q').present ? words.at(L'Q') : words.at(L'H');
        // a missing program word, or the running program's number, calls the running program
        if (!program.present || std::fabs(program.value - ncCurrentProgramNumber()) < kSameProgram) {
            program.present = 1;
            program.value = ncCurrentProgramNumber();
        }
    } else {
        const auto* def = static_cast<const KeywordDefinition*>(definition);
        if (dialect_.repeatInProgramWord ||
            (dialect_.repeatDigitOptions && (hasOption(def, L"l3p4") || hasOption(def, L"l4p4"))))
            splitRepeatDigits(program, repeat);
    }
    const CallCode code = ncCallCodeOf(word, definition, flags);
    if (ncCallSubprogram(requestFor(code, program, repeat, kCallSubprogram, 1)) != 0)
        return;
    ncSpendWord(L'P');
    if (!startAtSequence(sequence, dialect_.messageFunction))
        return;
    ncSpendWord(L'Q');
    ncSpendWord(L'H');
    if (dialect_.m98hJumpKeepsProgram)
        ncCurrentProgramNumber() = ncCallLevelRecord(ncCallDepth() - 1).programNumber;
}

bool CNCFanucBase::M98HCountFromP(const FlowLevel& caller) const
{
    return (m98h_ || dialect_.callWords != kCallWordsFanuc) && (caller.callCode.flags & kCallFlagProgramFromL);
}

void CNCFanucBase::EndOfCallLevel(void* word, void* definition)
{
    const int32_t level = ncCallDepth();
    ModalCallView& view = ncModalCallView();
    if (level > 0) {
        FlowLevel& running = ncFlowLevel();
        const FlowLevel& caller = ncCallLevelRecord(level - 1);
        const bool modalCalled = caller.modalKind == kModalKindAfterMove ||
                                 (caller.modalKind == kModalKindEveryBlock && ncModalCallStack().ncEveryBlockCallActive);
        // a modal-called program returns after the rest of its M99 block has run
        if (modalCalled && !running.returnDeferred) {
            running.returnDeferred = true;
            running.deferredWord = view.endOfLevelAddress = word;
            running.deferredDefinition = view.endOfLevelDefinition = definition;
            view.endOfLevel = 1;
            return;
        }
        running.returnDeferred = false;
        view.endOfLevel = 0;
        if (caller.modalKind == kModalKindAfterMove) {
            ModalCalls& calls = ncModalCallStack();
            ModalCallLevel& modal = calls.levels[calls.ncModalCallLevel];
            const int32_t entry = std::min(modal.notEntered, kModalCallsPerLevel - 1);
            std::copy(std::begin(ncMacroStore().ncLocalVarTable), std::end(ncMacroStore().ncLocalVarTable),
                      modal.entries[entry].savedLocals.begin());
        }
    }
    const bool countFromP = level > 0 && M98HCountFromP(ncCallLevelRecord(level - 1));
    // MELDAS returns to the sequence of M99 P (or of M99 H), and no word sets the count
    const bool meldas = dialect_.callWords != kCallWordsFanuc;
    const BlockWord returnSequence = dialect_.returnReadsWords ? ReturnSequenceWord(countFromP, meldas) : BlockWord{};
    if (ncReturnFromSubprogram(dialect_.returnMessageOwn ? dialect_.messageFunction : 0) != 0 || level == 0)
        return;
    FlowLevel& caller = ncFlowLevel();
    const BlockWord& count = ncBlockWords().at(countFromP ? L'P' : L'L');
    caller.repeatCount = count.present && !meldas && dialect_.returnReadsWords ? static_cast<int32_t>(std::trunc(count.value))
                                                                                 : caller.repeatCount - 1;
    if (caller.repeatCount <= 0) {
        FinishReturn(returnSequence);
        return;
    }
    if (dialect_.repeatUnderReturnCode) {
        const CallCode returnCode = ncCallCodeOf(word, definition);
        caller.callCode.value = returnCode.value;
        caller.callCode.letter = returnCode.letter;
    }
    CallRequest again;
    again.kind = kCallRepeat;
    if (ncCallSubprogram(again) == 0 && caller.hasSequenceStart && (caller.callCode.flags & kCallFlagM98HForm))
        gotoSequence(caller.sequenceStart, dialect_.messageFunction);
}

BlockWord CNCFanucBase::ReturnSequenceWord(bool countFromP, bool meldas) const
{
    const BlockWordTable& words = ncBlockWords();
    if (meldas && words.at(L'P').present)
        return words.at(L'P');
    return words.at(countFromP || meldas ? L'H' : L'P');
}

void CNCFanucBase::FinishReturn(const BlockWord& returnSequence)
{
    FlowLevel& caller = ncFlowLevel();
    if (returnSequence.present && !gotoSequence(returnSequence.value, dialect_.messageFunction))
        caller.callCode.flags = 0;
    const int16_t modalKind = caller.modalKind;
    caller.modalKind = 0;
    caller.hasSequenceStart = false;
    caller.callCode.flags = 0;
    ncModalCallReturned(modalKind);
    if (caller.rerunReturn) {
        caller.rerunReturn = false;
        caller.returnDeferred = true; // the put-off M99 now runs
        cncSendCallRequest(kCncReturnFromCall, caller.deferredWord, caller.deferredDefinition);
    }
}

bool CNCFanucBase::NestedCallAllowed(double value, wchar_t letter) const
{
    return dialect_.nestByLetter ? ncCallByCodeAllowedByLetter(value, letter) != 0
                                 : ncCallByCodeAllowed(value, letter) != 0;
}

void CNCFanucBase::CallMacroByCode(long request, void* word, void* definition)
{
    auto* def = static_cast<KeywordDefinition*>(definition);
    const double program = callByCodeProgram(request, def);
    // a dialect that numbers fewer programs has no program word for the later codes
    const bool numbered = !(request >= 6030 && request <= 6059) || request - 6030 < dialect_.callByCodePrograms;
    if (std::fabs(program) <= kSameProgram)
        return;
    const CallCode code = ncCallCodeOf(word, definition);
    const int32_t codeVariable = plainCodeVariable(request, code.letter, dialect_.fixedAuxiliaryCalls);
    const bool gCode = request >= 6040 && request <= 6049;
    const int8_t marks = dialect_.callByCodeMarks;
    if (ncCallDepth() > 0 && !NestedCallAllowed(code.value, code.letter)) {
        if (request == 6030 || codeVariable != 0 || marks == kMarksNone || (marks == kMarksGCodesOnly && !gCode))
            return; // T, B and S, and the codes of a dialect that marks nothing, do nothing then
        // a code that may not call from inside its own macro runs its ordinary function
        if (marks == kMarksEvery && gCode)
            ncSuppressModalMotion();
        else if (marks == kMarksEvery)
            markLinked(def, code.value, 3, true);
        else if (!markLinked(def, code.value, 3, false))
            ncSuppressModalMotion();
        return;
    }
    // the lathe's linked definitions of the code are done once its call is made or refused
    struct DoneMark {
        KeywordDefinition* def;
        double value;
        bool on;
        ~DoneMark()
        {
            if (on)
                markLinked(def, value, 0, true);
        }
    } done{def, code.value, marks == kMarksDone && request != 6030 && codeVariable == 0};
    const BlockWordTable& words = ncBlockWords();
    BlockWord programWord;
    programWord.present = numbered ? 1 : 0;
    programWord.value = program;
    if (request <= 6039 || codeVariable != 0) {
        traceCall();
        if (ncCallSubprogram(requestFor(code, programWord, words.at(L'L'), kCallSubprogram, 0)) != 0)
            return;
        const wchar_t letter = plainCodeLetter(codeVariable, code.letter);
        if (codeVariable != 0) {
            if (request == 6030 && marks != kMarksGCodesOnly)
                for (KeywordDefinition* d = def; d; d = d->next)
                    d->state = 0;
            WriteVariable(vardatsNumber(words.at(letter).value), codeVariable);
        }
        ncSpendWord(letter);
        return;
    }
    if (gCode) {
        fanucCallByCode(code, word, definition, programWord);
        return;
    }
    fanucCallMacro(code, programWord, 0);
}

void CNCFanucBase::fanucCallByCode(const CallCode& code, void*, void* definition, const BlockWord& program)
{
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    if (!def || std::wstring(def->options[0].data()) != L"-") {
        fanucCallMacro(code, program, 0);
        return;
    }
    // a modal call by code: for every block where the dialect has that call, else after moves;
    // either way the program bound to the code is called, not one a P of the block names
    ncSuppressModalMotion();
    if (dialect_.everyBlockCalls)
        fanucRegisterEveryBlockCall(code, program);
    else
        fanucRegisterModalCall(code, kModeCodeAfterMove, program, nullptr, dialect_.messageFunction);
}

void CNCFanucBase::CallMacroByGMCode(void*, void*)
{
    const BlockWordTable& words = ncBlockWords();
    const CallCode code = callCodeOfWord(words.at(L'G').present ? L'G' : L'M');
    if (ncCallDepth() > 0 && !NestedCallAllowed(code.value, code.letter))
        return;
    traceCall();
    ncSuppressModalMotion();
    BlockWord program;
    program.present = 1;
    program.value = ncCallByCodeProgram(ncFindCallByCode(code.letter, code.value));
    const CallRequest call = requestFor(code, program, BlockWord{}, kCallMacro, 0);
    if (ncCallSubprogram(call) == 0)
        AssignCallArguments(modalCallCount(), ncBlockWords());
}

void CNCFanucBase::SetProgramNumber(void*, void*)
{
    const int32_t kind = engRunState().runKind;
    if (kind != kRunContinuous && kind != kRunSingleBlock)
        return;
    if (dialect_.programNumberWithoutG && ncBlockWords().at(L'G').present)
        return;
    const BlockWord& o = ncBlockWords().at(L'O');
    ncSetProgramNumber(o.present ? o.value : 0.0);
}

bool CNCFanucBase::WriteLocalVariable(const void* record, long number)
{
    return record && local_->WriteByNumber(number, *static_cast<const vardats*>(record));
}
