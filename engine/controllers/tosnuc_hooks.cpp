// The TOSNUC request dispatcher: one skeleton serving the TOSNUC_M, TOSNUC600 and TOSNUC520
// profiles (variables, statements, work sets G54-G56 and G57 H901-H999, G58/G59 offset setting,
// the hole pattern at the end of a block).
#include "controllers/tosnuc_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "controllers/tosnuc_calls.h"
#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/text_scan.h"
#include "core/work_offset_state.h"
#include "cycles/tosnuc_patterns.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/position_transforms.h"
#include "handlers/work_offsets.h"
#include "macro/macro_engine_values.h"
#include "macro/macro_syntax.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

constexpr int kSetsNamed = 106;
constexpr int kFirstG57hSet = 4;          // G57 H901
constexpr int kOptionG57Sets = 103;       // G57, G58, G59 with the option
constexpr int kMaxOffsetSetting = 500;    // G58/G59 write offsets 1-500
const wchar_t* const kOptionG57 = L"N0201-2_11";
constexpr size_t kParamOptionG57 = 16; // the same option given as an NC parameter

TosnucProfile g_profile = TosnucProfile::M;

// G73 suspends the length offset for its own block: the offsets it put aside.
struct SuspendedLength {
    bool active = false;
    txpos lengthOffset{0, 0, 0}, offsetVector{0, 0, 0}, toolOffset{0, 0, 0}, compValue{0, 0, 0};
};
SuspendedLength g_suspended;

void suspendLengthOffset()
{
    ModalState& m = ncModal();
    if (g_suspended.active || m.lengthCompMode == kLengthCancelled)
        return;
    PathToolState& path = ncPathToolState();
    txpos& vector = ncLengthComp().toolOffsetVector;
    g_suspended = {true, m.toolLengthOffset, vector, path.toolOffset, m.toolLengthCompValue};
    m.toolLengthOffset = vector = path.toolOffset = m.toolLengthCompValue = {0, 0, 0};
}

// The end of the G73 block: the length offset in force again, the position read in its frame.
void restoreLengthOffset()
{
    if (!g_suspended.active)
        return;
    ModalState& m = ncModal();
    m.toolLengthOffset = g_suspended.lengthOffset;
    ncLengthComp().toolOffsetVector = g_suspended.offsetVector;
    ncPathToolState().toolOffset = g_suspended.toolOffset;
    m.toolLengthCompValue = g_suspended.compValue;
    g_suspended.active = false;
    mofPutCurrentPos(0);
    ncSetPositionFromMachine();
}

bool sameCode(double a, double b) { return std::fabs(a - b) < 1e-10; }

bool optionG57() { return g_profile == TosnucProfile::M && tosnucOptionG57(); }

#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
constexpr int32_t fn(MacroFunction f) { return macroCode(kTokOperand, f); }
const MacroKeywordRow kFunctions[] = {
    ROW(L"SIN", fn(kMacroFnSin)),     ROW(L"COS", fn(kMacroFnCos)),       ROW(L"TAN", fn(kMacroFnTan)),
    ROW(L"SQRT", fn(kMacroFnSqrt)),   ROW(L"ABS", fn(kMacroFnAbs)),       ROW(L"BIN", fn(kMacroFnBin)),
    ROW(L"BCD", fn(kMacroFnBcd)),     ROW(L"FRND", fn(kMacroFnRound)),    ROW(L"FOMT", fn(kMacroFnFix)),
    ROW(L"FRUP", fn(kMacroFnFup)),    ROW(L"ASIN", fn(kMacroFnAsin)),     ROW(L"ACOS", fn(kMacroFnAcos)),
    ROW(L"LN", fn(kMacroFnLn)),       ROW(L"EXP", fn(kMacroFnExp)),       ROW(L"ADP", fn(kMacroFnAdp)),
    ROW(L"ATAN", fn(kMacroFnAtanOne)), ROW(L"RND", fn(kMacroFnRoundMilli)), ROW(L"OMT", fn(kMacroFnFixMilli)),
    ROW(L"RUP", fn(kMacroFnFupMilli)), {nullptr, 0, 0, 0}};
const MacroKeywordRow kAdditive[] = {ROW(L"OR", macroCode(kTokAdditive, kOpOr)),
                                     ROW(L"EOR", macroCode(kTokAdditive, kOpXor)), {nullptr, 0, 0, 0}};
#undef ROW

void installSyntax()
{
    macroInstallDefaultSyntax();
    tagMacroSyntax& s = macroDialectSlots();
    s.variablePrefix = L'V';
    s.functions = kFunctions;
    s.additive = kAdditive;
    s.strict = 0;
}

void nameWorkSets()
{
    ncClearWorkOffsetNames();
    const bool t520 = g_profile == TosnucProfile::T520;
    const wchar_t* first[] = {t520 ? L"G73" : L"G53", L"G54", L"G55", t520 ? L"G53" : L"G56"};
    for (int set = 0; set < 4; ++set)
        ncNameWorkOffsetRow(set, first[set]);
    for (int h = 901; h <= 999; ++h) {
        wchar_t name[16];
        std::swprintf(name, 16, L"G57H%03d", h);
        ncNameWorkOffsetRow(h - 897, name);
    }
    if (optionG57())
        for (int k = 0; k < 3; ++k)
            ncNameWorkOffsetRow(kOptionG57Sets + k, k == 0 ? L"G57" : k == 1 ? L"G58" : L"G59");
}

void initialise()
{
    nameWorkSets();
    if (g_profile != TosnucProfile::T520)
        tosnucBuildVariables(g_profile);
    installSyntax();
    tosnucInstallCallArguments(g_profile);
}

void fullReset()
{
    g_suspended = {};
    tosnucG57hNumber() = 0.0;
    tosnucStatementsNewBlock();
    tosnucClearG74Assignments();
    if (g_profile != TosnucProfile::T520) {
        tosnucPatternReset();
        tosnucPatternPending() = 0;
        tosnucClearVariables();
        tosnucDropPendingWrites();
    }
    macroDialectSlots().strict = 0;
    ncResetProgramFlow();
}

bool modalCallOpen()
{
    const ModalCalls& calls = ncModalCallStack();
    return calls.levels[calls.ncModalCallLevel].count > 0;
}

// Under an open modal call each hole is one point's move followed by the call; the call's
// return runs the pattern block again for the next point. A point whose move opened no
// call (a hole left out, a move of no length) goes on to the next one at once.
void runPatternPointByPoint()
{
    const int32_t level = ncCallDepth();
    for (int32_t guard = 0; tosnucPatternCode() != 0 && guard <= tosnucPatternCount() + 2; ++guard) {
        tosnucPatternPoints(1);
        if (ncCallDepth() == level)
            continue;
        // the last point's call: the pattern ends now unless it still moves back to its start
        const int32_t index = tosnucPatternIndex();
        if (tosnucPatternCode() != 0 && (index < 0 || index >= tosnucPatternCount()) && !tosnucPatternReturnsToStart())
            tosnucPatternPoints(1);
        return;
    }
}

// The pattern a pattern keyword of this block defined (or, run again, continues).
void runPendingPattern()
{
    if (!tosnucPatternPending())
        return;
    tosnucPatternPending() = 0;
    if (modalCallOpen()) {
        runPatternPointByPoint();
    } else {
        tosnucPatternPoints(0);
        tosnucPatternPoints(0);
    }
}

void endOfBlock()
{
    restoreLengthOffset();
    if (g_profile == TosnucProfile::M) {
        runPendingPattern();
        tosnucFlushPendingWrites();
    }
    tosnucStatementsEndOfBlock();
}

double wordValue(wchar_t letter, bool* present)
{
    const BlockWord& w = ncBlockWords().at(letter);
    *present = w.present != 0;
    return w.value;
}

// The work set of an H number: G57 H901-H999, else none.
int g57hSet(double h) { return h >= 901 && h <= 999 ? static_cast<int>(h) + 3 - 900 : kNoIndex; }

void selectWorkCoordinate()
{
    WorkOffsetState& w = ncWorkOffsets();
    const double g = w.workGCode;
    w.currentWorkOffsetNumber = -1;
    if (g_profile == TosnucProfile::T520) {
        const int plain[] = {54, 55, 53};
        for (int k = 0; k < 3; ++k)
            if (sameCode(g, plain[k]))
                w.currentWorkOffsetNumber = k + 1;
        if (sameCode(g, 73))
            w.currentWorkOffsetNumber = 0;
    } else if (sameCode(g, 73) || (optionG57() && sameCode(g, 193))) {
        w.currentWorkOffsetNumber = 0;
        suspendLengthOffset();
    } else if (sameCode(g, 53)) {
        // the machine set with the coordinate shift given up: the block-end position plus its
        // shift becomes the programmed position
        w.currentWorkOffsetNumber = 0;
        ncCoordinateShift().coordinateShiftXYZ = {0, 0, 0};
        ncCoordinateShift().coordinateShiftABC = {0, 0, 0};
    } else if (g >= 54 && g <= 56 && sameCode(g, std::round(g))) {
        w.currentWorkOffsetNumber = std::round(g) - 53;
        return;
    } else if (optionG57() && g >= 57 && g <= 59 && sameCode(g, std::round(g))) {
        w.currentWorkOffsetNumber = kOptionG57Sets + std::round(g) - 57;
        return;
    }
    if (!sameCode(g, 57) || optionG57())
        return;
    bool present = false;
    const double h = wordValue(L'H', &present);
    const int set = present ? g57hSet(std::floor(h)) : -1;
    if (set < 0 || !sameCode(h, std::floor(h)))
        return;
    w.currentWorkOffsetNumber = set;
    if (g_profile != TosnucProfile::T520)
        tosnucG57hNumber() = h;
}

// G58 L1/L2 H.. D.. R..: the geometry (L1 or none) or wear (L2) of offsets 1-500.
void setToolOffsets(bool add)
{
    bool hasL = false, hasR = false;
    const double l = wordValue(L'L', &hasL);
    const double r = wordValue(L'R', &hasR);
    if (hasL && !sameCode(l, 1) && !sameCode(l, 2))
        return;
    const bool wear = hasL && sameCode(l, 2);
    for (const auto& [letter, table] : {std::pair{L'H', OffsetTable::Length}, std::pair{L'D', OffsetTable::Radius}}) {
        bool present = false;
        const double n = wordValue(letter, &present);
        if (!present || !(n >= 1 && n <= kMaxOffsetSetting) || !sameCode(n, std::floor(n)))
            continue;
        double old = 0.0;
        if (add)
            toolGetOffset(table, static_cast<int>(n), wear, &old);
        toolSetOffset(table, static_cast<int>(n), wear, old + r);
    }
    (void)hasR;
}

// G58/G59 with an H of a G57 set and axis words: sets or adds the set's values.
void setWorkSet(const BlockWords& words, bool add)
{
    bool present = false;
    const double h = wordValue(L'H', &present);
    const int set = std::max(0, g57hSet(std::floor(h)));
    const int axes = g_profile == TosnucProfile::M ? kWorkOffsetAxes : 6; // X to C on the 600 and 520
    const wchar_t letters[] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};
    for (int k = 0; k < axes; ++k) {
        bool given = false;
        const double value = wordValue(letters[k], &given);
        if (!given)
            continue;
        const wchar_t code = macroWorkOffsetAxisCode(static_cast<uint32_t>(k));
        double old = 0.0;
        if (add)
            workOffsetGetAxisValue(set, code, &old);
        workOffsetSetAxisValue(set, code, old + value);
    }
    macroWorkOffsetWritten(words, set);
}

// G158 H.. A..: set H becomes set A shifted by X - U, Y - V and Z - W (absent words 0). An A
// written without a point may stand in least increments, so it counts either way.
int g158SourceSet()
{
    const BlockWord& a = ncBlockWords().at(L'A');
    if (!a.present)
        return kNoIndex;
    const double unit = std::fabs(ncLeastInputIncrement());
    for (double n : {a.value, !a.hasPoint && unit > 0.0 ? a.value / unit : a.value})
        if (std::fabs(n - std::round(n)) < 1e-6 && g57hSet(std::round(n)) >= 0)
            return g57hSet(std::round(n));
    return kNoIndex;
}

void copyWorkSet(const BlockWords& words)
{
    bool hasH = false;
    const double h = wordValue(L'H', &hasH);
    const int to = hasH && sameCode(h, std::floor(h)) ? g57hSet(h) : -1;
    const int from = g158SourceSet();
    if (to < 0 || from < 0)
        return;
    const wchar_t shifted[][2] = {{L'X', L'U'}, {L'Y', L'V'}, {L'Z', L'W'}};
    for (uint32_t k = 0; k < 3; ++k) {
        bool plusGiven = false, minusGiven = false;
        const double plus = wordValue(shifted[k][0], &plusGiven);
        const double minus = wordValue(shifted[k][1], &minusGiven);
        const wchar_t code = macroWorkOffsetAxisCode(k);
        double base = 0.0;
        workOffsetGetAxisValue(from, code, &base);
        workOffsetSetAxisValue(to, code, base + (plusGiven ? plus : 0.0) - (minusGiven ? minus : 0.0));
    }
    macroWorkOffsetWritten(words, to);
}

// The 520: an L other than 1 and 2 sets a work set from H and X, Y or Z; otherwise R is the
// geometry of offsets H and D, either counting as offset 1 when the block has none.
void setData520(const BlockWords& words, bool add)
{
    bool hasL = false, hasR = false, hasH = false;
    const double l = wordValue(L'L', &hasL);
    wordValue(L'H', &hasH);
    if (hasL && !sameCode(l, 1) && !sameCode(l, 2)) {
        bool x = false, y = false, z = false;
        wordValue(L'X', &x);
        wordValue(L'Y', &y);
        wordValue(L'Z', &z);
        if (hasH && (x || y || z))
            setWorkSet(words, add);
        return;
    }
    const double r = wordValue(L'R', &hasR);
    if (!hasR)
        return;
    for (const auto& [letter, table] : {std::pair{L'H', OffsetTable::Length}, std::pair{L'D', OffsetTable::Radius}}) {
        bool present = false;
        const double value = wordValue(letter, &present);
        const double n = present ? value : 1.0;
        if (!(n >= 1 && n <= kMaxOffsetSetting) || !sameCode(n, std::floor(n)))
            continue;
        double old = 0.0;
        if (add)
            toolGetOffset(table, static_cast<int>(n), false, &old);
        toolSetOffset(table, static_cast<int>(n), false, old + r);
    }
}

void setData(const BlockWords& words, const KeywordDefinition* def)
{
    if (!def)
        return;
    const double g = def->value;
    if (sameCode(g, 158)) {
        copyWorkSet(words);
        return;
    }
    const bool option = optionG57();
    const bool set = sameCode(g, 58) || (option && sameCode(g, 198));
    const bool add = sameCode(g, 59) || (option && sameCode(g, 199));
    if (!set && !add)
        return;
    if (g_profile == TosnucProfile::T520) {
        setData520(words, add);
        return;
    }
    bool hasR = false, hasH = false;
    wordValue(L'R', &hasR);
    wordValue(L'H', &hasH);
    if (hasR)
        setToolOffsets(add);
    else if (hasH)
        setWorkSet(words, add);
}

// H or D of the block: geometry plus wear of that offset (the geometry alone on the 520).
void toolOffsetValue(const AddressDefinition* address, vardats* value)
{
    if (!address || !value || (address->letter != L'H' && address->letter != L'D'))
        return;
    const double n = ncBlockWords().at(address->letter).value;
    if (!(n > 0 && n < kOffsetCountLarge))
        return;
    const OffsetTable table = address->letter == L'H' ? OffsetTable::Length : OffsetTable::Radius;
    double geometry = 0.0, wear = 0.0;
    if (!toolGetOffset(table, static_cast<int>(n), false, &geometry))
        return;
    if (g_profile != TosnucProfile::T520 && !toolGetOffset(table, static_cast<int>(n), true, &wear))
        return;
    value->kind = 1;
    value->value = geometry + wear;
}

// Whether the text lies in the program text at the start of a block.
bool startsBlock(const wchar_t* text)
{
    const int64_t at = prgPositionOf(text);
    if (at < 0)
        return false;
    return at == 0 || prgIsBlockEnd(prgCharAt(at - 1)) || prgCharAt(at - 1) == L'\r';
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A program letter at the start of a block heads a program; a name of digits after it is
// its number (the 520 reads numbers up to 98), so that searches stop at other programs.
void addressNumericText(const wchar_t* text)
{
    if (!startsBlock(text) || !isDigit(text[1]))
        return;
    const wchar_t* end = text + 1;
    while (isDigit(*end))
        ++end;
    const bool nameEnds = !*end || std::wcschr(L" \t,(\r", *end) || prgIsBlockEnd(*end);
    const double n = scanReadNumberAt(text + 1);
    if (g_profile == TosnucProfile::T520 ? n <= 98 : nameEnds)
        cncSelection().ncAddressNumber = n;
}

void readVariable(void* value, long number)
{
    if (!value || g_profile == TosnucProfile::T520)
        return;
    auto* record = static_cast<vardats*>(value);
    vardats read;
    if (tosnucReadVariable(number, read)) {
        record->kind = read.kind;
        record->value = read.value;
    }
}

long serve(const BlockWords& words, TosnucProfile profile, long request, wchar_t* text, void* value, long number, void* word,
           void* definition)
{
    g_profile = profile;
    switch (request) {
    case kCncInitialise:
        initialise();
        return 0;
    case kCncReset:
        if (profile == TosnucProfile::M)
            tosnucFreeDynamicVars();
        return 0;
    case kCncFullReset:
        fullReset();
        return 0;
    case kCncExecuteStatement:
        if (profile == TosnucProfile::T520)
            return reinterpret_cast<intptr_t>(text);
        return reinterpret_cast<intptr_t>(tosnucExecuteStatement(text, value, number));
    case kCncEndOfBlock:
        endOfBlock();
        return 0;
    case kCncReadVariable:
    case 7005:
        readVariable(value, number);
        return 0;
    case kCncEndOfWords:
        msgTraceBlock();
        return 0;
    case kCncAddressNumericText:
        addressNumericText(text);
        return 0;
    case kCncSetDataByG10:
        setData(words, static_cast<const KeywordDefinition*>(definition));
        return 0;
    case kCncGetToolOffsetValue:
        toolOffsetValue(static_cast<const AddressDefinition*>(word), static_cast<vardats*>(value));
        return 0;
    case kCncSetWorkCoordIndex:
        ncWorkOffsets().currentWorkOffsetNumber = -1;
        return 0;
    case kCncSelectWorkCoordinate:
        selectWorkCoordinate();
        return 0;
    default:
        return tosnucServeCallRequest(profile, request, word, definition);
    }
}

const bool g_registered = (cncRegisterControllerHook(kControllerTosnucM, tosnucMHook),
                           cncRegisterControllerHook(kControllerTosnuc520, tosnuc520Hook),
                           cncRegisterControllerHook(kControllerTosnuc600, tosnuc600Hook), true);

} // namespace

bool tosnucOptionG57()
{
    const auto& options = cncSelection().options;
    return std::find(options.begin(), options.end(), kOptionG57) != options.end() ||
           mchDef().params.flags[kParamOptionG57] != 0;
}

int32_t tosnucFunctionNumber()
{
    switch (g_profile) {
    case TosnucProfile::T520: return 42;
    case TosnucProfile::T600: return 43;
    default: return 44;
    }
}

long tosnucMHook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    (void)g_registered;
    return serve(ncCurrentBlockWords(), TosnucProfile::M, request, text, value, number, word, definition);
}

long tosnuc520Hook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    return serve(ncCurrentBlockWords(), TosnucProfile::T520, request, text, value, number, word, definition);
}

long tosnuc600Hook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long)
{
    return serve(ncCurrentBlockWords(), TosnucProfile::T600, request, text, value, number, word, definition);
}
