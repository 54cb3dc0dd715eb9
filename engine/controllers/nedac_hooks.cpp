// The NEDAC hooks. NEDAC (id 23) is the classic store (#100-#199, #500-#1140) on the FANUC
// dispatcher with the H and D tables also at #10001 and #12001, offsets without a second value,
// G54.1 P1-P48 at #7001, no date variables and no GOTO/THEN check after IF. NEDAC_M (id 24)
// has no macro variables: its one statement is the three-digit M code, M123 calling O123 and
// M199 or M099 ending a subprogram; its work records run G53, EXOFS, G54-G59, G60, G61.
#include "controllers/nedac_hooks.h"

#include <cmath>
#include <utility>

#include "controllers/fanuc_dispatcher.h"
#include "controllers/fanuc_variants.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "core/text_scan.h"
#include "core/work_offset_state.h"
#include "handlers/handler_support.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_debug_requests.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"

namespace {

constexpr int32_t kNedacMessageFunction = 38;
constexpr int32_t kNedacMMessageFunction = 39;
constexpr double kMaxG10DOffset = 1999.0;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool threeDigits(const wchar_t* text) { return isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]); }

FanucDialect nedacDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.initEmptiesNonVolatile = false;
    d.nonVolatileLast = 1140;
    d.extendedWorkCount = 48;
    d.secondOffsetStep = kNoSecondOffset;
    d.repeatInProgramWord = false;
    d.answersHoleDetail = false;
    d.dateVariables = false;
    d.shortKeywords = false;
    d.ifNeedsFollower = false;
    d.messageFunction = kNedacMessageFunction;
    d.wideOffsetWindows = true;
    d.returnMessageOwn = true;
    d.repeatUnderReturnCode = true;
    d.g10WorkAsWritten = true;
    d.m98nOption = true;
    d.firstOccurrenceArgs = false;
    d.classicRecognition = false; // any two capitals may start a statement
    d.classicListThousands = 18;  // to #19001-#20000
    d.everyBlockCalls = true;     // G66.1, its block's G, L and P words among the arguments
    d.maskEveryBlockArgs = false;
    d.callByCodeMarks = kMarksNone;
    d.fixedAuxiliaryCalls = true;
    d.f6wXyzOnly = true;          // F6W: X, Y and Z of EXOFS and G54-G59 at #2500-#2706
    return d;
}

FanucDialect nedacMDialect()
{
    FanucDialect d = nedacDialect();
    d.messageFunction = kNedacMMessageFunction;
    d.programNumberWithoutG = true;
    d.returnReadsWords = false; // M99 only ends the level or repeats it
    return d;
}

// NEDAC_M: three-digit M codes call and end subprograms; nothing else of the macro language.
class CNCNedacM : public CNCFanucBase {
public:
    CNCNedacM() : CNCFanucBase(24, L"NEDAC_M", 0, 0, nedacMDialect()) {}

    void Initialise() override
    {
        CNCFanucBase::Initialise();
        macroClearWorkRecordNames();
        macroNameWorkRecord(0, L"G53");
        macroNameWorkRecord(1, L"EXOFS");
        for (int k = 0; k < 8; ++k) // G54-G61
            macroNameWorkRecord(2 + k, L"G%ld", 54 + k);
    }
    void FullReset() override
    {
        pending_ = false;
        CNCFanucBase::FullReset();
    }
    void* ExecuteStatement(wchar_t* text, void* data, long) override;
    wchar_t StatementSign() const override { return 0; }
    // The whole part of the number after the address, wherever it stands; none below 0.
    void AddressNumericText(wchar_t* text) override
    {
        if (!text || !text[0] || !(isDigit(text[1]) || text[1] == L'+' || text[1] == L'-'))
            return;
        const double number = std::trunc(scanReadNumberAt(text + 1));
        if (number >= 0.0)
            cncSelection().ncAddressNumber = number;
    }
    void CallSubprogramM98(void* word, void* definition) override;
    void SelectWorkCoordinate(void*, void*) override;
    void SetDataByG10(void*, void*) override;
    // No macro calls, modal calls or calls by code.
    void CallMacroG65(void*, void*) override {}
    void SetModalCallG66(void*, void*) override {}
    void SetModalCallG661(void*, void*) override {}
    void CallModalAfterMove() override {}
    void EndOfMacro() override {}
    void CancelModalCall() override {}
    void CallMacroByCode(long, void*, void*) override {}
    void CallMacroByGMCode(void*, void*) override {}

private:
    bool pending_ = false;   // an M with three digits was seen; its digits come next
    BlockWord callProgram_;  // the program of the next M98
};

// "M" and three digits: the M word takes 98 (and calls program ddd) or 99 for ddd ending in 99;
// below 99 it keeps its number.
void* CNCNedacM::ExecuteStatement(wchar_t* text, void* data, long)
{
    SetOutcome(kOutcomeNone);
    if (!text)
        return text;
    const bool pending = std::exchange(pending_, false);
    if (!pending || !threeDigits(text)) {
        pending_ = text[0] == L'M' && threeDigits(text + 1);
        return text;
    }
    const int code = 100 * (text[0] - L'0') + 10 * (text[1] - L'0') + (text[2] - L'0');
    double value = code;
    if (code >= 99) {
        value = code % 100 == 99 ? 99 : 98;
        if (value == 98) {
            callProgram_.present = 1;
            callProgram_.value = code;
        }
    }
    if (auto* out = static_cast<StatementValue*>(data)) {
        out->flag = 1;
        out->value = value;
        out->integer = 1;
    }
    SetOutcome(kOutcomeValue);
    return text + 3;
}

void CNCNedacM::CallSubprogramM98(void* word, void* definition)
{
    if (engRunState().ncTraceLevel == 2)
        msgTraceBlock();
    CallRequest call;
    call.program = callProgram_.value;
    call.programPresent = callProgram_.present != 0;
    const BlockWord& l = ncBlockWords().at(L'L');
    call.repeat = l.value;
    call.repeatPresent = l.present != 0;
    call.kind = kCallMacro;
    call.mode = 1;
    if (const auto* address = static_cast<const AddressDefinition*>(word))
        call.code.letter = address->letter;
    if (const auto* def = static_cast<const KeywordDefinition*>(definition))
        call.code.value = def->value;
    ncCallSubprogram(call);
}

void CNCNedacM::SelectWorkCoordinate(void*, void*)
{
    WorkOffsetState& w = ncWorkOffsets();
    const double g = w.workGCode;
    const bool whole = std::fabs(g - std::round(g)) < 1e-6;
    w.currentWorkOffsetNumber = !whole ? -1 : g == 53 ? 0 : (g >= 54 && g <= 61) ? g - 52 : -1;
}

// G10 D d E e: D offset d takes e (counted in least increments when written without a point).
void CNCNedacM::SetDataByG10(void*, void*)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& d = words.at(L'D');
    const BlockWord& e = words.at(L'E');
    if (!d.present || !e.present || !(d.value >= 1.0 && d.value <= kMaxG10DOffset))
        return;
    toolSetOffset(OffsetTable::Radius, static_cast<int>(d.value), false, ncScaledValue(e));
}

const bool g_registered = (cncRegisterControllerHook(23, hookNedac), cncRegisterControllerHook(24, hookNedacM), true);

} // namespace

long hookNedac(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCFanucBase cnc(23, L"NEDAC", 9000, 9299, nedacDialect());
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}

long hookNedacM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    static CNCNedacM cnc;
    if (request == kCncReadVariable || request == kCncReadVariableForView) { // no variable has a value
        if (value)
            macroResetValue(*static_cast<vardats*>(value));
        return 0;
    }
    // no block trace and nothing for the debugger to list
    if (request == kCncTraceBlock || (request >= kCncCollectBlockVariables && request <= kCncListSystemVariables))
        return 0;
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
