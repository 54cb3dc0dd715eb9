// The FANUC dialect's data services: option words, the variable tables they shape, tool
// offsets by H or D, G10 data setting of work and tool offsets, and the debugger's lists.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/nc_word_defs.h"
#include "core/run_state.h"
#include "cycles/lathe_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_debug_stack.h"
#include "macro/macro_engine_values.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"

namespace {

constexpr int kMemoryA = 1, kMemoryB = 2, kMemoryB16 = 3, kMemoryC16 = 4;
constexpr int kMaxOffsetNumber = 9999;
constexpr int kMaxG10OffsetNumber = 1999;
constexpr int kExternalRecord = 1;
constexpr int kFlagSkipNoComp = 58;

const BlockWord* presentWord(wchar_t letter)
{
    const BlockWord& w = ncBlockWords().at(letter);
    return w.present ? &w : nullptr;
}

// An axis or R value of the block in program units; X and U count double in diameter mode.
double dataValue(wchar_t letter, const BlockWord& w)
{
    return letter == L'X' || letter == L'U' ? ncGetAxisWordValue(letter) : ncScaledValue(w);
}

double setOrAdd(double stored, double value) { return ncModal().incrementalMode == 1 ? stored + value : value; }

constexpr wchar_t kWorkOffsetLetters[kWorkOffsetAxes] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};

// On a lathe U is the incremental X: a block that wrote U but no X holds in X the target U
// led to from the tool's position, which is no offset.
bool uStandsForX()
{
    return presentWord(L'U') && presentWord(L'X') && !ncBlockWordsAsRead().at(L'X').present;
}

// G10 L2/L20: the nine axis values of a work-offset record (the first axes only, assigned
// whatever the mode, for the G10 that sets the current work system). A U that stands for X
// adds to the X offset.
void setWorkOffsetRecord(int record, uint32_t axes = kWorkOffsetAxes, bool assign = false)
{
    const bool incrementalX = uStandsForX();
    for (uint32_t i = 0; i < axes; ++i) {
        const bool byU = incrementalX && i == 0;
        const wchar_t letter = byU ? L'U' : kWorkOffsetLetters[i];
        const BlockWord* w = incrementalX && kWorkOffsetLetters[i] == L'U' ? nullptr : presentWord(letter);
        double stored = 0.0;
        const wchar_t code = macroWorkOffsetAxisCode(i);
        if (w && workOffsetGetAxisValue(record, code, &stored)) {
            const double value = dataValue(letter, *w);
            workOffsetSetAxisValue(record, code, byU ? stored + value : assign ? value : setOrAdd(stored, value));
        }
    }
}

constexpr uint32_t kCurrentSystemAxes = 6; // X, Y, Z, A, B, C

bool anyCurrentSystemAxis()
{
    for (uint32_t i = 0; i < kCurrentSystemAxes; ++i)
        if (presentWord(kWorkOffsetLetters[i]))
            return true;
    return false;
}

// A lathe value: the incremental word (U, V, W) adds, else the absolute word (X, Y, Z, A, B, C,
// R) sets or, in incremental mode, adds; false when the block has neither.
bool latheValue(double& stored, wchar_t incremental, wchar_t absolute)
{
    if (const BlockWord* w = incremental ? presentWord(incremental) : nullptr) {
        stored += dataValue(incremental, *w);
        return true;
    }
    if (const BlockWord* w = presentWord(absolute)) {
        stored = setOrAdd(stored, dataValue(absolute, *w));
        return true;
    }
    return false;
}

// The lathe tables of a P number written by G10 L10: X, Y, nose radius R, Z and the Q value.
constexpr size_t kLatheQ = 0, kLatheX = 1, kLatheY = 2, kLatheR = 3, kLatheZ = 4;

void reapplyWorkOffset(const BlockWords& words)
{
    if (ncWorkOffsets().currentWorkOffsetNumber > 0)
        ncSelectWorkOffset(words, nullptr, nullptr, 1, -1);
}

// G10 L21: X, Y, Z, A, B, C of a G54.2 fixture offset.
void setFixtureOffset(int row)
{
    static const wchar_t letters[kFixtureOffsetAxes] = {L'X', L'Y', L'Z', L'A', L'B', L'C'};
    double* values = macroFixtureOffsetRow(row);
    for (size_t i = 0; values && i < kFixtureOffsetAxes; ++i)
        if (const BlockWord* w = presentWord(letters[i]))
            values[i] = setOrAdd(values[i], dataValue(letters[i], *w));
}

// L2, L20, L21 with a P in range of the dialect; false when the block is for the tool offsets.
bool setWorkData(const BlockWords& words, const FanucDialect& dialect, long l, double p)
{
    const bool asWritten = dialect.g10WorkAsWritten;
    const uint32_t axes = asWritten ? kCurrentSystemAxes : kWorkOffsetAxes;
    if (l == 2 && p >= dialect.firstWorkOffsetP && p <= 6)
        setWorkOffsetRecord(static_cast<int>(p) + 1, axes, asWritten);
    else if (l == 20 && p >= 1 && p <= dialect.extendedWorkCount)
        setWorkOffsetRecord(static_cast<int>(p) + 7, axes, asWritten);
    else if (l == 21 && dialect.fullWorkSystems && p >= 1 && p <= kFixtureRows)
        setFixtureOffset(static_cast<int>(p) - 1);
    else
        return false;
    if (!asWritten)
        reapplyWorkOffset(words);
    return true;
}

struct OffsetTarget {
    OffsetTable table;
    bool wear;
};

// Which store an L value writes under a memory type; false for a combination that writes nothing.
bool offsetTarget(int32_t memoryType, long l, OffsetTarget& target)
{
    if (memoryType == kMemoryA) {
        target = {OffsetTable::Length, false};
        return l == 11 || l == 1;
    }
    const bool separateD = memoryType != kMemoryB && memoryType != kMemoryB16;
    switch (l) {
    case 10: target = {OffsetTable::Length, false}; return true;
    case 11:
    case 1: target = {OffsetTable::Length, true}; return true;
    case 12: target = {OffsetTable::Radius, false}; return separateD;
    case 13: target = {OffsetTable::Radius, true}; return separateD;
    default: return false;
    }
}

// The classic memory has no wear values: L10 writes H (L11 or L1 under memory A), L12 writes
// a separate D table.
bool classicOffsetTarget(int32_t memoryType, long l, OffsetTarget& target)
{
    if (memoryType == kMemoryA) {
        target = {OffsetTable::Length, false};
        return l == 11 || l == 1;
    }
    target = {l == 12 ? OffsetTable::Radius : OffsetTable::Length, false};
    return l == 10 || (l == 12 && memoryType != kMemoryB);
}

} // namespace

// G10 L2 of the J-set scheme: P the system (absent or 0: G54), J the set (absent or 0: 1).
bool CNCFanucBase::SetWorkSetByG10(bool zeroIsFirst)
{
    const BlockWord* p = presentWord(L'P');
    const double system = !p ? 1 : p->value >= 1 ? std::trunc(p->value) : zeroIsFirst ? 1 : 0;
    if (system < 1)
        return false;
    const double set = std::max(1.0, ncWorkSetNumber(presentWord(L'J')));
    if (system > 6 || set > kYasnacWorkSets)
        return false;
    setWorkOffsetRecord(yasnacWorkRecord(static_cast<int32_t>(set), static_cast<int32_t>(system) - 1));
    return true;
}

int32_t CNCFanucBase::secondOffsetStep() const
{
    return dialect_.secondOffsetStep < 0 ? mchDef().rates.ncCutterOffsetCount : dialect_.secondOffsetStep;
}

int32_t CNCFanucBase::laterOffsetStep() const
{
    const int32_t step = secondOffsetStep();
    return step > 0 && memoryType_ != kMemoryA ? step : 0;
}

int16_t& ncParameterInputMode()
{
    static int16_t mode = 0;
    return mode;
}

void CNCFanucBase::ApplyOptions()
{
    if (mchIsMachineName(L"MEMORY_A"))
        memoryType_ = kMemoryA;
    else if (mchIsMachineName(L"MEMORY_B"))
        memoryType_ = kMemoryB;
    else if (dialect_.memoryAOrBOnly)
        memoryType_ = 0;
    else if (mchIsMachineName(L"MEMORY_B16"))
        memoryType_ = kMemoryB16;
    else if (mchIsMachineName(L"MEMORY_C16") || mchIsMachineName(L"MEMORY_CI"))
        memoryType_ = kMemoryC16;
    else
        memoryType_ = 0;
    m98h_ = (!dialect_.memoryAOrBOnly || dialect_.m98hSequenceOnly) && mchIsMachineName(L"M98H");
    f6w_ = !m98h_ && mchIsMachineName(L"F6W") ? 1 : 0;
    m98n_ = dialect_.m98nOption && mchIsMachineName(L"M98N") ? 1 : 0;
    if (!dialect_.memoryOptionWords)
        memoryType_ = m98h_ = f6w_ = 0;
    if (dialect_.yasnacWorkSets) {
        // the J-set scheme reads its own option words only
        yasnacOption_ = &yasnacOffsetOption(cncSelection().options);
        memoryType_ = yasnacOption_->dCount ? 0 : kMemoryB; // one table unless D is separate
        m98h_ = f6w_ = 0;
    }
    type1_ = dialect_.type1OffsetWords && mchIsMachineName(L"TYPE1") ? 1 : 0;
    if (type1_)
        memoryType_ = kMemoryB; // H and D share the H table
    variableChar_ = dialect_.optionVariableChar && mchIsMachineName(std::wstring(1, dialect_.optionVariableChar).c_str())
                        ? dialect_.optionVariableChar
                        : L'#';
    CreateVariableTables();
}

void CNCFanucBase::CreateVariableTables()
{
    local_ = ncBuildVariableTable<CNcFanucLocalVariables>(dialect_.localFirst, dialect_.localCount);
    common_ = ncBuildVariableTable<CNcFanucCommonVariables>(extraCommonFirst_, extraCommonLast_,
                                                            dialect_.nonVolatileFirst, dialect_.nonVolatileLast,
                                                            dialect_.volatileCommonFirst, dialect_.volatileCommonCount);
    FanucSystemSettings s;
    s.offsetMemoryKind = memoryType_ == kMemoryA ? 0 : (memoryType_ == kMemoryB || memoryType_ == kMemoryB16) ? 1 : 2;
    s.geometryFirst = memoryType_ == kMemoryB16 || memoryType_ == kMemoryC16 ? 0 : 1;
    s.m98h = (memoryType_ == 0 || memoryType_ == kMemoryC16) && m98h_ && !dialect_.m98hSequenceOnly ? 1 : 0;
    const NcParameterStore& params = mchDef().params;
    s.useD15 = params.flags[kFlagD15] == 1 ? 1 : 0;
    s.skipNoComp = params.flags[kFlagSkipNoComp] == 1 ? 1 : 0;
    if (controllerId_ == 31) {
        s.geometryFirst = 1;
        s.useD15 = 1;
        s.fanuc15 = 1;
    }
    s.extendedWorkCount = dialect_.extendedWorkCount;
    s.fullWorkSystems = dialect_.fullWorkSystems;
    s.latheOffsetVariables = dialect_.latheOffsetVariables;
    s.toolNumberWritable = dialect_.toolNumberWritable;
    s.extraToolRows = dialect_.extraToolRows;
    s.classicOffsets = dialect_.classicOffsets;
    s.type1Offsets = type1_;
    s.wideClassicOffsets = dialect_.wideOffsetWindows;
    s.meldasLatheOffsets = dialect_.meldasLatheOffsets;
    s.meldasWorkRecords = dialect_.meldasWorkRecords;
    s.dateVariables = dialect_.dateVariables;
    s.latheWearVariables = dialect_.latheWearVariables;
    s.yasnacOffsets = dialect_.yasnacWorkSets ? yasnacOption_ : nullptr;
    s.modalGroupVariables = dialect_.modalGroupVariables;
    s.stopAndMirrorRows = dialect_.stopAndMirrorRows;
    s.messageFunction = dialect_.messageFunction;
    s.alarmValueDetail = dialect_.alarmValueDetail;
    s.latheWideVariables = dialect_.latheWideVariables;
    s.latheMemoryA = memoryType_ == kMemoryA;
    s.latheWideReadOnly = dialect_.latheWideReadOnly;
    s.namesUnderF6W = dialect_.f6wXyzOnly;
    s.workOffsetAxes = dialect_.workOffsetAxes;
    s.clockRowsTakeStores = dialect_.clockRowsTakeStores;
    s.latheToolOffsetRows = dialect_.latheToolOffsetRows;
    s.fiveDigitListNames = dialect_.fiveDigitListNames;
    if (controllerId_ == 27)
        system_ = ncBuildVariableTable<CNcFanuc30iSystemVariables>(s);
    else if (f6w_)
        system_ = ncBuildVariableTable<CNcFanuc6mSystemVariables>(s);
    else
        system_ = ncBuildVariableTable<CNcFanucSystemVariables>(s);
    if (!pcode_)
        CreatePcodeVariables();
}

void CNCFanucBase::EndOfBlock(InsertedBlock&)
{
    if (const BlockWord& e = ncBlockWordsAsRead().at(L'E'); e.present && !ncInPreScan())
        ncModal().eCodeModal = e.value;
    if (ncLatheCycleCell)
        lcEndOfBlock(); // a lathe cycle's contour may end with this block
    if (!ncParameterInputMode())
        return;
    for (const BlockWord* g = &ncBlockWords().at(L'G'); g; g = g->next)
        if (g->present && std::fabs(g->value - 11.0) < 1e-10)
            ncParameterInputMode() = 0;
}

void CNCFanucBase::GetToolOffsetValue(void* word, void* numberWord, void* result)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    auto* value = static_cast<vardats*>(result);
    if (!address || !value || (address->letter != L'H' && address->letter != L'D'))
        return;
    const double raw = (numberWord ? *static_cast<const BlockWord*>(numberWord) : ncBlockWords().at(address->letter)).value;
    if (!(raw >= 1.0 && raw < kMaxOffsetNumber + 1.0))
        return;
    const int n = static_cast<int>(raw);
    // Memories A and B keep one table for H and D.
    const bool oneTable = memoryType_ == kMemoryA || memoryType_ == kMemoryB || memoryType_ == kMemoryB16;
    const OffsetTable table = address->letter == L'D' && !oneTable ? OffsetTable::Radius : OffsetTable::Length;
    double geometry = 0.0, wear = 0.0;
    if (!toolGetOffset(table, n, false, &geometry))
        return;
    const int32_t step = secondOffsetStep();
    if (step == kNoSecondOffset)
        wear = 0.0;
    else if (laterOffsetStep() > 0)
        toolGetOffset(table, n + step, false, &wear); // past the table adds nothing
    else if (memoryType_ != kMemoryA && !toolGetOffset(table, n, true, &wear))
        return;
    value->kind = 1;
    value->value = geometry + wear;
}

// Without L: the current G53-G59 system by X-C, or else the H table by P and R; L2 P1-P6:
// G54-G59 and L20 P1-Pn: G54.1 P1-Pn, in nine axes, as the control numbers them (there is no
// external offset for P0); any other L or P sets nothing. A dialect without L forms reads
// every block as one without L.
void CNCFanucBase::SetMeldasDataByG10()
{
    const BlockWord* l = dialect_.g10LForms ? presentWord(L'L') : nullptr;
    const BlockWord* p = presentWord(L'P');
    if (!l) {
        const double g = std::round(ncWorkOffsets().workGCode);
        if (anyCurrentSystemAxis()) {
            if (g >= 53 && g <= 59)
                setWorkOffsetRecord(static_cast<int>(g) - 53, kCurrentSystemAxes, true);
            return;
        }
        const BlockWord* r = presentWord(L'R');
        double stored = 0.0;
        if (p && r && p->value >= 1 && p->value < kMaxG10OffsetNumber + 1.0 &&
            toolGetOffset(OffsetTable::Length, static_cast<int>(p->value), false, &stored))
            toolSetOffset(OffsetTable::Length, static_cast<int>(p->value), false, setOrAdd(stored, dataValue(L'R', *r)));
        return;
    }
    const long code = std::lround(l->value);
    if (dialect_.meldasLatheOffsets) {
        if (std::fabs(l->value - static_cast<double>(code)) < 1e-10)
            SetLatheDataByG10(code);
        return;
    }
    if (!p || std::fabs(l->value - static_cast<double>(code)) >= 1e-10)
        return;
    int record = -1;
    if (code == 2 && p->value >= 1 && p->value < 7.0)
        record = static_cast<int>(p->value);
    else if (code == 20 && p->value >= 1 && p->value < dialect_.extendedWorkCount + 1.0)
        record = kMeldasFirstExtendedRecord + static_cast<int>(p->value) - 1;
    if (record < 0)
        return;
    setWorkOffsetRecord(record);
    reapplyWorkOffset(ncCurrentBlockWords());
}

// L2 P0-P6: G53-G59 by U/X, V/Y, W/Z, A, B, C; L10 P1-P512: the lathe tables of P, R and Q
// only when the block has them; any other L sets nothing.
void CNCFanucBase::SetLatheDataByG10(long l)
{
    const BlockWord* p = presentWord(L'P');
    if (!p)
        return;
    if (l == 2 && p->value >= 0 && p->value < 7.0) {
        const int record = static_cast<int>(p->value);
        static const wchar_t incremental[] = {L'U', L'V', L'W', 0, 0, 0};
        for (uint32_t i = 0; i < kCurrentSystemAxes; ++i) {
            const wchar_t code = macroWorkOffsetAxisCode(i);
            double value = 0.0;
            if (workOffsetGetAxisValue(record, code, &value) && latheValue(value, incremental[i], kWorkOffsetLetters[i]))
                workOffsetSetAxisValue(record, code, value);
        }
        reapplyWorkOffset(ncCurrentBlockWords());
        return;
    }
    if (l != 10 || !(p->value >= 1 && p->value < kLatheNumbers + 1.0))
        return;
    const size_t n = static_cast<size_t>(p->value) - 1;
    auto& tables = toolOffsetMemory().lathe;
    latheValue(tables[kLatheX][n], L'U', L'X');
    latheValue(tables[kLatheZ][n], L'W', L'Z');
    latheValue(tables[kLatheY][n], L'V', L'Y');
    latheValue(tables[kLatheR][n], 0, L'R');
    if (const BlockWord* q = presentWord(L'Q'))
        tables[kLatheQ][n] = ncScaledValue(*q);
}

// With M98H the H word of a G22 block is the stroke-check data, not a length offset.
void CNCFanucBase::CheckLengthOffsetWord()
{
    if (!m98h_)
        return;
    bool g22 = false;
    for (const BlockWord* g = &ncBlockWords().at(L'G'); g && !g22; g = g->next)
        g22 = g->present && std::fabs(g->value - 22.0) < 1e-10;
    cncSelection().skipNextHWord = g22 ? 1 : 0;
}

void CNCFanucBase::SetDataByG10(void*, void*)
{
    if (dialect_.meldasWorkRecords) {
        SetMeldasDataByG10();
        return;
    }
    BlockWordTable& words = ncBlockWords();
    BlockWord& l = words.at(L'L');
    const BlockWord* p = presentWord(L'P');
    if (l.present) {
        const long code = std::lround(l.value);
        if (code == 50 && dialect_.parameterInput) {
            ncParameterInputMode() = 1;
            return;
        }
        if (dialect_.yasnacWorkSets && code == 2 && SetWorkSetByG10(true))
            return;
        if (!dialect_.yasnacWorkSets && (code == 2 || code == 20 || code == 21) && p &&
            setWorkData(ncCurrentBlockWords(), dialect_, code, p->value))
            return;
    } else if (const BlockWord* q = presentWord(L'Q'); dialect_.yasnacWorkSets && q && std::lround(q->value) == 2) {
        // Q2 stands for L2, P0 then naming no system; out of range it is an L10 block
        if (SetWorkSetByG10(false))
            return;
    }
    SetToolOffsetByG10();
}

void CNCFanucBase::SetToolOffsetByG10()
{
    BlockWord& l = ncBlockWords().at(L'L');
    if (!l.present)
        l.value = memoryType_ == kMemoryA ? 11 : 10;
    const BlockWord* p = presentWord(L'P');
    const BlockWord* r = presentWord(L'R');
    OffsetTarget target{};
    // a memory whose second value lies further on has no wear values to write
    const bool withoutWear = dialect_.classicOffsets || secondOffsetStep() > 0;
    bool found = withoutWear ? classicOffsetTarget(memoryType_, std::lround(l.value), target)
                                         : offsetTarget(memoryType_, std::lround(l.value), target);
    const BlockWord* q = presentWord(L'Q');
    if (dialect_.yasnacWorkSets && yasnacOption_ && yasnacOption_->dCount && q && std::lround(q->value) == 1) {
        target = {OffsetTable::Radius, false}; // Q1 names the separate D table as L12 does
        found = true;
    }
    if (!p || !r || !(p->value >= 1 && p->value <= kMaxG10OffsetNumber) || !found)
        return;
    const int n = static_cast<int>(p->value);
    double stored = 0.0;
    if (toolGetOffset(target.table, n, target.wear, &stored))
        toolSetOffset(target.table, n, target.wear, setOrAdd(stored, dataValue(L'R', *r)));
}

bool CNCFanucBase::GetFixedWorkOffsetIndex(int32_t* index)
{
    if (dialect_.meldasWorkRecords)
        return false; // no record holds an external offset
    if (index)
        *index = kExternalRecord;
    return true;
}

bool CNCFanucBase::ListLocalVariables(tagMDBGVar& list) { return local_ && local_->ListVariables(list); }
bool CNCFanucBase::ListCommonVariables(tagMDBGVar& list) { return common_ && common_->ListVariables(list); }
bool CNCFanucBase::ListSystemVariables(tagMDBGVar& list) { return system_ && system_->ListVariables(list); }
void CNCFanucBase::CollectBlockVariables(const wchar_t* text) { mdbgEvaluateBlockReferences(text, variableChar_); }

bool CNCFanucBase::GetCommonVariableFilter(std::vector<std::wstring>& names) const
{
    if (!common_)
        return false;
    common_->GetFilterNames(names);
    return true;
}

bool CNCFanucBase::GetSystemVariableFilter(std::vector<std::wstring>& names) const
{
    if (!system_)
        return false;
    system_->GetFilterNames(names);
    return true;
}
