// OSP calls by program name: a CALL block collects its named assignments as arguments, the
// call enters the program named by its O word Q times, and RTS goes back (or runs the next
// repeat with the same arguments). Each level keeps the named locals of its caller.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <initializer_list>

#include "controllers/osp_cnc.h"
#include "controllers/local_variable_report.h"
#include "controllers/osp_hooks.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/text_scan.h"
#include "cycles/osp_patterns.h"
#include "handlers/handler_support.h"
#include "macro/call_rules.h"
#include "macro/modal_calls.h"
#include "mchdef/mch_definition.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

namespace {

constexpr ptrdiff_t kBlockPrefixChars = 255;

// Scans ahead of the run make no call.
bool callsSuppressed()
{
    const int32_t kind = engRunState().runKind;
    return kind == kRunInitialModal || kind == kRunLookAheadScan || kind == kRunPreScan;
}

// The hooks the CALL and RTS statements leave for their block: the call runs before the
// block's keyword handlers, the return after them.
void callBeforeHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospActiveObject(); object && !callsSuppressed())
        object->CallMacroG65(nullptr, nullptr);
}

void returnAfterHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospActiveObject(); object && !callsSuppressed())
        object->EndOfCallLevel(nullptr, nullptr);
}

void modalCallBeforeHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospActiveObject(); object && !callsSuppressed())
        object->SetModalCallG66(nullptr, nullptr);
}

void modalCancelAfterHandlers(intptr_t, intptr_t)
{
    if (CNCOspBase* object = ospActiveObject(); object && !callsSuppressed())
        object->CancelModalCall();
}

// In the trace mode that lists blocks, a block that calls is listed before the call.
void traceCall()
{
    if (engRunState().ncTraceLevel == 2)
        msgTraceBlock();
}

void report(long code, int32_t site, int32_t function = kFnOspStatements)
{
    ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    msgReport(code, 0, msgLocation(function, site), 0);
}

CallCode callCodeOf(wchar_t letter, double value)
{
    CallCode code;
    code.letter = letter;
    code.value = value;
    return code;
}

// The call of a program named by the O word of a word table, Q times.
CallRequest namedCall(BlockWordTable& words, CallCode code, int16_t mode)
{
    const BlockWord& program = words.at(L'O');
    const BlockWord& repeat = words.at(L'Q');
    CallRequest call;
    call.kind = kCallMacro;
    call.mode = mode;
    call.code = code;
    call.programPresent = program.present != 0;
    call.programName = program.text;
    call.program = program.value;
    call.repeatPresent = repeat.present != 0;
    call.repeat = repeat.value;
    return call;
}

// The letter words of a block other than G, M, N and O, as named arguments "PA" to "PZ": the
// names a CALL passes its arguments under, so one program serves both ways of calling it.
void macroSetCallArgsOsp(std::vector<vardats>& arguments, const BlockWordTable& words)
{
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const BlockWord& word = words.at(letter);
        if (!word.present || letter == L'G' || letter == L'M' || letter == L'N' || letter == L'O')
            continue;
        const wchar_t name[] = {L'P', letter, 0};
        for (vardats& entry : arguments) {
            if (entry.name[0] != 0 && std::wcscmp(entry.name, name) != 0)
                continue;
            entry = vardatsNumber(word.value);
            std::wcscpy(entry.name, name);
            entry.integerForm = word.hasPoint ? 0 : 1;
            break;
        }
    }
}

// The G or M word of the block that the machine definition's code-call table names, and the
// program name of its entry ("OSUB" names SUB); false when no word of the block is there.
bool codeCallOfBlock(CallCode& code, std::wstring& programName)
{
    BlockWordTable& words = ncBlockWords();
    for (wchar_t letter : {L'G', L'M'})
        for (const BlockWord* word = &words.at(letter); word; word = word->next) {
            if (!word->present)
                continue;
            const long entry = ncFindCallByCode(letter, word->value);
            if (entry < 0)
                continue;
            code = callCodeOf(letter, word->value);
            programName = mchDef().words.macroCalls[static_cast<size_t>(entry)].program;
            if (!programName.empty() && programName[0] == L'O')
                programName.erase(0, 1);
            programName.resize(std::min<size_t>(programName.size(), kWordTextChars - 1));
            return true;
        }
    return false;
}

constexpr double kSameCallCode = 1e-10;

// Inside a call, whether no running level was opened by this code (a code does not call
// again while a level it opened runs); false at the main program's level.
bool ncCallCodeNotInStack(double value, wchar_t letter)
{
    if (ncCallDepth() <= 0)
        return false;
    for (int32_t k = 0; k < ncCallDepth(); ++k) {
        const CallCode& open = ncCallLevelRecord(k).callCode;
        if (open.letter == letter && std::fabs(open.value - value) <= kSameCallCode)
            return false;
    }
    return true;
}

// The code may call: at the main program's level always, inside a call only when no running
// level was opened by it.
bool codeMayCall(const CallCode& code)
{
    return ncCallDepth() <= 0 || ncCallCodeNotInStack(code.value, code.letter);
}

// A program word naming the program of a call by code.
BlockWord programWord(const std::wstring& name)
{
    BlockWord word;
    word.present = 1;
    word.hasPoint = 1;
    word.order = -1;
    std::wcsncpy(word.text, name.c_str(), kWordTextChars - 1);
    return word;
}

} // namespace

BlockHook ospCallHook() { return callBeforeHandlers; }
BlockHook ospReturnHook() { return returnAfterHandlers; }
BlockHook ospModalCallHook() { return modalCallBeforeHandlers; }
BlockHook ospModalCancelHook() { return modalCancelAfterHandlers; }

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
    const int32_t level = ncCallDepth();
    const std::vector<vardats> arguments = arguments_;
    const std::vector<vardats> callerLocals = locals_;
    traceCall();
    if (ncCallSubprogram(namedCall(ncBlockWords(), callCodeOf(L'G', 65.0), 1)) != 0)
        return; // a failed call passes no arguments
    callerLocals_[static_cast<size_t>(level)] = callerLocals;
    EnterCalledLevel(level, arguments);
    ncSuppressModalMotion(); // the call block makes no move of its own
}

void CNCOspBase::CallMacroByGMCode(void* /*word*/, void* /*definition*/)
{
    CallCode code;
    std::wstring name;
    if (!codeCallOfBlock(code, name) || !codeMayCall(code))
        return;
    traceCall();
    ncSuppressModalMotion();
    BlockWordTable words;
    ncCopyWordTable(words, ncBlockWords());
    words.at(L'O') = programWord(name);
    words.at(L'Q') = BlockWord{};
    std::vector<vardats> arguments(kOspLocalEntries);
    macroSetCallArgsOsp(arguments, ncBlockWords());
    const int32_t level = ncCallDepth();
    const std::vector<vardats> callerLocals = locals_;
    if (ncCallSubprogram(namedCall(words, code, 0)) != 0)
        return;
    callerLocals_[static_cast<size_t>(level)] = callerLocals;
    EnterCalledLevel(level, arguments);
}

void CNCOspBase::SetModalCallByGMCode(void* /*word*/, void* /*definition*/)
{
    CallCode code;
    std::wstring name;
    if (!codeCallOfBlock(code, name) || !codeMayCall(code))
        return;
    traceCall();
    StartArgumentCollection();
    macroSetCallArgsOsp(arguments_, ncBlockWords());
    ncBlockWords().at(L'O') = programWord(name);
    RegisterModalCall(code);
    collectingArguments_ = false;
}

void CNCOspBase::SetModalCallG66(void* /*word*/, void* /*definition*/) { RegisterModalCall(callCodeOf(L'G', 66.0)); }

void CNCOspBase::RegisterModalCall(const CallCode& code)
{
    ncSuppressModalMotion();
    const BlockWord& program = ncBlockWords().at(L'O');
    const int32_t function = callMessageFunction_ ? callMessageFunction_ : kFnModalCalls;
    if (fanucRegisterModalCall(code, 5, program, program.text, function) != 0)
        return;
    ModalCalls& calls = ncModalCallStack();
    ModalCallLevel& level = calls.levels[calls.ncModalCallLevel];
    ModalCallEntry& entry = level.entries[level.count - 1];
    // the entry keeps as many arguments as its table holds
    std::copy_n(arguments_.begin(), std::min(arguments_.size(), entry.savedLocals.size()), entry.savedLocals.begin());
}

void CNCOspBase::CancelModalCall()
{
    ncSuppressModalMotion();
    ncCancelModalCall();
}

void CNCOspBase::CallModalAfterMove()
{
    ModalCallLevel* toRun = ncModalCallToRun();
    if (!toRun)
        return;
    ModalCalls& calls = ncModalCallStack();
    calls.ncModalCallLevel = static_cast<int32_t>(toRun - calls.levels); // the level below when this one is spent
    ModalCallLevel& level = *toRun;
    traceCall();
    ModalCallEntry& entry = level.entries[--level.notEntered];
    // the call's words: the registering block's, the move block's present words in their
    // place; the move block keeps its own
    const BlockWordTable& move = ncBlockWords();
    BlockWordTable words;
    ncCopyWordTable(words, entry.words);
    for (int i = 0; i < kBlockWordCount; ++i)
        if (move.words[i].present) {
            BlockWord* link = words.words[i].next;
            words.words[i] = move.words[i];
            words.words[i].next = link;
        }
    std::vector<vardats> arguments(entry.savedLocals.begin(), entry.savedLocals.end());
    macroSetCallArgsOsp(arguments, move);
    const int32_t callerLevel = ncCallDepth();
    const std::vector<vardats> callerLocals = locals_;
    CallRequest call = namedCall(words, entry.code, entry.mode);
    call.programName = entry.programName;
    if (ncCallSubprogram(call) != 0) {
        ++level.notEntered;
        return;
    }
    callerLocals_[static_cast<size_t>(callerLevel)] = callerLocals;
    EnterCalledLevel(callerLevel, arguments);
    // called at a point of a pattern with points left: the return runs the pattern block again
    const OspSpecialCycleState& cycle = ospSpecialCycleWords();
    if (cycle.passCount > 0 && cycle.passIndex >= 0 && cycle.passIndex < cycle.passCount)
        ncCallLevelRecord(callerLevel).returnPosition = ncCurrentBlockPos();
}

void CNCOspBase::EndOfCallLevel(void* word, void* definition)
{
    const int32_t level = ncCallDepth();
    ModalCallView& view = ncModalCallView();
    if (level > 0) {
        FlowLevel& running = ncFlowLevel();
        // a program called after a move returns once the rest of its RTS block has run
        if (ncCallLevelRecord(level - 1).modalKind == kModalKindAfterMove && !running.returnDeferred) {
            running.returnDeferred = true;
            view.endOfLevelAddress = word;
            view.endOfLevelDefinition = definition;
            view.endOfLevel = 1;
            return;
        }
        running.returnDeferred = false;
        view.endOfLevel = 0;
    }
    if (ncReturnFromSubprogram() != 0)
        return;
    if (level == 0) {
        // RTS in the main program ends it: nothing after it runs
        if (ncInDisplayingRun())
            ncEndMainProgram();
        report(kMsgReturnOutsideMain, 0, callMessageFunction_ ? callMessageFunction_ : kFnOspStatements);
        return;
    }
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
    const int16_t modalKind = caller.modalKind;
    caller.modalKind = 0;
    ncModalCallReturned(modalKind);
}

namespace {

// Only blanks, tabs, comments and "/1" to "/9" skip marks stand between the block's start
// and the letter.
bool opensItsBlock(const wchar_t* letter)
{
    const ProgramText& t = prgText();
    const int64_t first = std::max<int64_t>(t.prgTextStart + 1, 0); // the text's first character
    const int64_t at = prgPositionOf(letter);
    const bool inText = at >= first;
    int64_t from = at;
    while (inText && from > first && !prgIsBlockEnd(prgCharAt(from - 1)) && at - from < kBlockPrefixChars)
        --from;
    if (inText && from > first && !prgIsBlockEnd(prgCharAt(from - 1)))
        return false; // more before it than a block's prefix holds
    const wchar_t* start = inText ? letter - (at - from) : letter;
    for (int depth = 0; start < letter; ++start) {
        const wchar_t c = *start;
        if (c == t.syntax.commentStart && c != 0)
            ++depth;
        else if (depth > 0)
            depth -= c == t.syntax.commentEnd ? 1 : 0;
        else if (c == L'/' && start + 1 < letter && start[1] >= L'1' && start[1] <= L'9')
            ++start;
        else if (c != L' ' && c != L'\t')
            return false;
    }
    return true;
}

// Whether the running block is a program header: its first letter word (comments passed
// over) is the letter and opens the block. The O word of a CALL names a program to call.
bool runningBlockIsHeader(wchar_t letter)
{
    const ProgramText& t = prgText();
    const wchar_t* p = prgAt(ncCurrentBlockPos());
    for (int depth = 0; p && *p && !prgIsBlockEnd(*p); ++p) {
        if (*p == t.syntax.commentStart && *p != 0)
            ++depth;
        else if (depth > 0)
            depth -= *p == t.syntax.commentEnd ? 1 : 0;
        else if (*p >= L'A' && *p <= L'Z')
            return *p == letter && opensItsBlock(p);
    }
    return false;
}

} // namespace

void CNCOspBase::SetProgramNumber(void* word, void* /*definition*/)
{
    ncSuppressModalMotion();
    const int32_t kind = engRunState().runKind;
    if (kind != kRunContinuous && kind != kRunSingleBlock)
        return;
    const auto* address = static_cast<const AddressDefinition*>(word);
    const wchar_t letter = address ? address->letter : L'O';
    if (!runningBlockIsHeader(letter))
        return;
    const BlockWord& header = ncBlockWords().at(letter);
    ncSetProgramNumber(header.present ? header.value : 0.0, header.present ? header.text : L"");
    traceCall();
    if (engRunState().ncTraceLevel == 1 || engRunState().ncTraceLevel == 2)
        ReportLocalValues();
}

void CNCOspBase::ReportLocalValues() const
{
    std::vector<std::wstring> items;
    for (const vardats& v : locals_) {
        if (!v.name[0])
            break;
        wchar_t text[kVardatsNameChars + 40];
        if (v.kind)
            std::swprintf(text, sizeof text / sizeof *text, L"%ls=%1.3lf", v.name, v.value);
        else
            std::swprintf(text, sizeof text / sizeof *text, L"%ls=null", v.name);
        items.emplace_back(text);
    }
    hookPrintVariableItems(items);
}

void CNCOspBase::AddressNumericText(wchar_t* text)
{
    if (!text || !text[0] || !opensItsBlock(text))
        return;
    const wchar_t next = text[1];
    if ((next >= L'0' && next <= L'9') || next == L'+' || next == L'-' || next == L'.') {
        cncSelection().ncAddressNumber = scanReadNumberAt(text + 1);
        return;
    }
    std::wstring name;
    for (const wchar_t* p = text + 1; name.size() < 4 && *p && *p != L' ' && *p != L'(' && *p != L'\r' &&
                                      !prgIsBlockEnd(*p);
         ++p)
        name += *p;
    // the O of OMIT, and an OG assignment (the offset group), head no program
    const wchar_t* afterG = text + 2;
    while (text[1] == L'G' && (*afterG == L' ' || *afterG == L'\t'))
        ++afterG;
    const bool offsetGroup = text[1] == L'G' && *afterG == L'=';
    if (!name.empty() && name != L"MIT" && !offsetGroup)
        cncSelection().ncAddressNumber = 0.0;
}

void CNCOspBase::AppendOffsetLine(InsertedBlock& inserted, const OspRepetition* record)
{
    if (!ospFormatOffsetLine(inserted, record))
        report(kMsgMacroSyntax, 3); // a cut shift text would move by the wrong amount
}

namespace {

// A shift word without a point counts in the least input increment: the record keeps it in
// millimetres, as a word with a point.
void shiftInMillimetres(std::initializer_list<BlockWord*> words)
{
    for (BlockWord* word : words)
        if (word->present && !word->hasPoint) {
            word->value = ncScaledValue(*word);
            word->hasPoint = 1;
        }
}

} // namespace

void CNCOspBase::OpenCopyRange(InsertedBlock& inserted)
{
    BlockWordTable& words = ncBlockWords();
    copy_ = std::make_unique<OspRepetition>();
    OspRepetition& r = *copy_;
    r.x = words.at(L'X'), r.y = words.at(L'Y'), r.z = words.at(L'Z'), r.p = words.at(L'P');
    for (BlockWord* word : {&r.x, &r.y, &r.z, &r.p}) {
        word->next = nullptr;
        if (!word->present)
            word->value = 0.0;
    }
    const BlockWord& q = words.at(L'Q');
    shiftInMillimetres({&r.x, &r.y, &r.z});
    r.count = q.present ? std::max(0, static_cast<int32_t>(std::trunc(q.value))) : 1;
    if (q.present && q.value < 0.0)
        r.count = 1;
    r.label = ncReadLabel(prgAt(ncCurrentBlockPos()), kWordTextChars);
    AppendOffsetLine(inserted, copy_.get());
}

void CNCOspBase::EndCopyRepetition(InsertedBlock& inserted)
{
    OspRepetition& r = *copy_;
    if (r.step >= r.count - 1) {
        AppendOffsetLine(inserted, nullptr);
        copy_.reset();
        return;
    }
    if (r.step == 0) {
        BlockWordTable& words = ncBlockWords();
        r.dx = words.at(L'X'), r.dy = words.at(L'Y'), r.dz = words.at(L'Z'), r.dp = words.at(L'P');
        shiftInMillimetres({&r.dx, &r.dy, &r.dz});
    }
    // back to the block after the COPY block, found by its label
    const int64_t copyBlock = r.label.size() > 1 ? ncGotoLabel(r.label[0], r.label.substr(1), -1) : -1;
    if (copyBlock < 0) {
        report(kMsgNoSequence, 3);
        copy_.reset();
        return;
    }
    int64_t end = copyBlock;
    while (prgCharAt(end) && !prgIsBlockEnd(prgCharAt(end)))
        ++end;
    ncJumpToText(end + 1);
    ++r.step;
    AppendOffsetLine(inserted, copy_.get());
}
