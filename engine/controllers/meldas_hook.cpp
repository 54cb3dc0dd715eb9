// The MELDAS milling hook: the classic store on the FANUC dispatcher with the MELDAS words.
// The option word D makes "D" the variable character; TYPE1 puts H and D at #1001-#1200 on
// one table. Work records run G53, G54-G59, G54.1 P01-P48 without an external offset. A
// call names its program by P and repeats it L times, as MELDAS programs are written; a block
// without P keeps the older form, program L or A repeated P times. M98 without a program word
// calls the running program from sequence H, and M99 H returns to a sequence. Offsets have no
// second value and there are no date variables or hole-detail answer.
#include "controllers/meldas_hooks.h"

#include <cmath>
#include <string>

#include "controllers/fanuc_variants.h"
#include "controllers/local_variable_report.h"
#include "core/nc_word_defs.h"
#include "macro/modal_calls.h"
#include "ncdata/block_words.h"

FanucDialect meldasDialect()
{
    FanucDialect d = fanucClassicDialect();
    d.initEmptiesNonVolatile = false;
    d.extendedWorkCount = 48;
    d.secondOffsetStep = kNoSecondOffset;
    d.repeatInProgramWord = false;
    d.answersHoleDetail = false;
    d.dateVariables = false;
    d.optionVariableChar = L'D';
    d.shortKeywords = false;
    d.ifNeedsFollower = false;
    d.messageFunction = kMeldasMessageFunction;
    d.memoryOptionWords = false;
    d.type1OffsetWords = true;
    d.meldasWorkRecords = true;
    d.callWords = kCallWordsMeldas;
    d.programNumberWithoutG = true;
    d.addressNumberAtBlockStart = true;
    d.returnMessageOwn = true;
    d.repeatUnderReturnCode = true;
    d.callByCodeMarks = kMarksGCodesOnly;
    d.fixedAuxiliaryCalls = true;
    return d;
}

namespace {

constexpr double kSameProgram = 1e-10;
constexpr int16_t kFlagsG65 = 1, kFlagsG66 = 5, kFlagsCodeModal = 4, kFlagsCodeCall = 0;

// The slot a registration uses: the block's P, else its L, else its A; 0 with none.
wchar_t slotLetter(const BlockWordTable& words)
{
    for (wchar_t letter : {L'P', L'L', L'A'})
        if (words.words[letter - 32].present)
            return letter;
    return 0;
}

} // namespace

bool meldasCallMacro(CNCFanucBase& cnc, const CallCode& code, int16_t flags, const BlockWord& program,
                     const BlockWord& repeat)
{
    return cnc.fanucCallMacro(code, program, flags, &repeat);
}

long meldasRegisterModalCall(const CNCFanucBase& cnc, const CallCode& code, int16_t flags, const BlockWord& program)
{
    const wchar_t letter = slotLetter(ncBlockWords());
    ModalCalls& calls = ncModalCallStack();
    const ModalCallLevel& level = calls.levels[calls.ncModalCallLevel];
    const int32_t function = cnc.dialect().messageFunction;
    if (level.count > 0 && level.count < kModalCallsPerLevel && program.present) {
        if (!letter)
            return 0;
        for (int32_t i = 0; i < level.count; ++i) {
            const ModalCallEntry& entry = level.entries[i];
            if (entry.programPresent && slotLetter(entry.words) == letter &&
                std::fabs(entry.program - program.value) < kSameProgram)
                return ncReportModalCallMessage(kMsgModalCallRegistered, function);
        }
    }
    BlockWord unchecked = program; // the slots were compared above
    unchecked.present = 0;
    const long result = fanucRegisterModalCall(code, flags, unchecked, nullptr, function);
    if (result != 0)
        return result;
    ModalCallLevel& now = calls.levels[calls.ncModalCallLevel];
    ModalCallEntry& entry = now.entries[now.count - 1];
    entry.programPresent = letter != 0 && program.present != 0;
    entry.program = program.value;
    return 0;
}

void meldasCallByCode(CNCFanucBase& cnc, const CallCode& code, void* definition, const BlockWord& program)
{
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    if (def && std::wstring(def->options[0].data()) == L"-") {
        ncSuppressModalMotion();
        meldasRegisterModalCall(cnc, code, kFlagsCodeModal, program);
        return;
    }
    meldasCallMacro(cnc, code, kFlagsCodeCall, program, ncBlockWords().at(L'P')); // the code names the program
}

// Without a program word the call is refused in words and its argument words make no move.
void CNCMeldas::CallMacroG65(void* word, void* definition)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord* program = ncMeldasProgramWord(words);
    meldasCallMacro(*this, ncCallCodeOf(word, definition, kFlagsG65), kFlagsG65, program ? *program : BlockWord{},
                    ncMeldasRepeatWord(words));
}

void CNCMeldas::SetModalCallG66(void* word, void* definition)
{
    ncSuppressModalMotion();
    if (const BlockWord* program = ncMeldasProgramWord(ncBlockWords()))
        meldasRegisterModalCall(*this, ncCallCodeOf(word, definition), kFlagsG66, *program);
}

void CNCMeldas::fanucCallByCode(const CallCode& code, void*, void* definition, const BlockWord& program)
{
    meldasCallByCode(*this, code, definition, program);
}

namespace {

const bool g_registered = (cncRegisterControllerHook(8, hookMeldasM), true);

CNCMeldas& meldasState()
{
    static CNCMeldas cnc(8, L"MELDAS_M", 9000, 9299, meldasDialect());
    return cnc;
}

} // namespace

long hookMeldasM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    return fanucServeRequest(meldasState(), request, text, value, number, word, definition, extra);
}

void meldasPrintLocalVariables(int finalLineBreaks)
{
    hookPrintLocalVariables(finalLineBreaks, meldasState().variableChar());
}
