// The TOSNUC variable map. Locals and commons share the interpreter's tables with the other
// dialects (so that calls save and restore them); the system rows reach tool offsets, modal
// values, positions and the work-offset sets through the shared value classes.
#include "controllers/tosnuc_variables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "macro/macro_debugger.h"
#include "core/axis_table.h"
#include "core/tool_state.h"
#include "handlers/axis_paths.h"
#include "handlers/length_comp.h"
#include "handlers/radius_comp.h"
#include "handlers/skip_move.h"
#include "macro/macro_engine_values.h"
#include "macro/macro_values.h"
#include "macro/variable_tables.h"
#include "macro/call_rules.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "motion/motion_state.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kFnTosnucM = 44, kFnTosnuc600 = 43;
// Lowest number TOSNUC_M may create on first use. A smaller number that no range or row holds,
// such as V450, makes both the read and the write return false.
constexpr int64_t kFirstDynamic = 700;

// One run of consecutive V numbers and the run of table elements behind it. The element is start +
// (number - first): on TOSNUC_M V205 lies in 201-230 with start 120, so it is element 124 of
// commons A.
struct Range {
    int64_t first, last;
    int8_t table; // 0 locals, 1 commons A, 2 commons B, 3 always undefined
    int32_t start; // element of the first number (local n is element n - 1)
};

// Where the numbers of V ranges lie in the tables.
const Range kRangesM[] = {
    {1, 30, 0, 0},        {31, 150, 1, 0},     {151, 200, 2, 0},    {201, 230, 1, 120},  {231, 350, 1, 150},
    {351, 400, 2, 50},    {401, 430, 1, 270},  {500, 699, 1, 300},  {701, 899, 1, 500},  {901, 957, 1, 699},
    {960, 999, 1, 756},   {1540, 1999, 1, 796}, {9001, 9026, 0, 30},
};
// The letter locals sit at 651-676 here and at 9001-9026 on TOSNUC_M, both starting at element 30
// of the local table. These limits must agree with letterLimit in tosnucVariableNumber.
const Range kRanges600[] = {
    {1, 30, 0, 0}, {31, 150, 1, 0}, {151, 200, 2, 0}, {201, 650, 1, 120}, {651, 676, 0, 30}, {4000, 7899, 3, 0},
};

// State shared by all three profiles. The system rows are given the addresses of alarm and g57h,
// so those two fields must stay where they are while the rows exist.
struct Store {
    TosnucProfile profile = TosnucProfile::M;
    std::unique_ptr<CNCSystemVariables> rows;
    std::map<int64_t, double> dynamic;
    double alarm = 0.0; // V700
    double g57h = 0.0;  // V1101
    // A slot whose number is below 1 is free; the name alone does not show whether a slot is in
    // use.
    std::array<std::pair<std::wstring, long>, kTosnucNameSlots> names{};
    std::map<int64_t, vardats> pending; // deferred writes of locals and commons, by number
};

Store& store()
{
    // Constructed on the first call, so it can be used whatever the order in which other static
    // objects are initialised.
    static Store s;
    return s;
}

// Finds the table record behind a V number. A null result has two meanings: with alwaysVacant true
// the number belongs to the always-undefined block, with it false no range holds the number and
// the caller goes on to the system rows.
vardats* rangeRecord(int64_t number, bool* alwaysVacant)
{
    *alwaysVacant = false;
    // The 520 takes the TOSNUC_M ranges, as everything but the 600 does here.
    const bool m = store().profile != TosnucProfile::T600;
    const Range* begin = m ? std::begin(kRangesM) : std::begin(kRanges600);
    const Range* end = m ? std::end(kRangesM) : std::end(kRanges600);
    for (const Range* r = begin; r != end; ++r) {
        if (number < r->first || number > r->last)
            continue;
        const auto index = static_cast<size_t>(r->start + (number - r->first));
        MacroVariableStore& v = ncMacroStore();
        switch (r->table) {
        case 0: return &v.ncLocalVarTable[index];
        case 1: return &v.nonVolatileCommons[index];
        case 2: return &v.volatileCommons[index];
        default: *alwaysVacant = true; return nullptr;
        }
    }
    return nullptr;
}

// Three consecutive variables for X, Y and Z. The same first number may appear twice with
// different profile flags: V1401 reads the work position on TOSNUC_M but the programmed position
// on the 600.
struct PositionRow {
    uint32_t first;
    CTxVarEngineDouble::Locator x, y, z;
    bool inM, in600;
};

// The position rows take functions instead of addresses, so the address is looked up when the
// function is called and not fixed when the table is built.
double* programX() { return &ncModal().programPos.x; }
double* programY() { return &ncModal().programPos.y; }
double* programZ() { return &ncModal().programPos.z; }
double* machineX() { return &ncModal().machinePos.x; }
double* machineY() { return &ncModal().machinePos.y; }
double* machineZ() { return &ncModal().machinePos.z; }
double* workX() { return &ncModal().workPos.x; }
double* workY() { return &ncModal().workPos.y; }
double* workZ() { return &ncModal().workPos.z; }
double* skipX() { return &ncSkipPosition().program.x; }
double* skipY() { return &ncSkipPosition().program.y; }
double* skipZ() { return &ncSkipPosition().program.z; }
double* machineA() { return &ncModal().machineRotary.x; }
double* machineB() { return &ncModal().machineRotary.y; }
double* machineC() { return &ncModal().machineRotary.z; }
double* programA() { return &ncModal().programRotary.x; }
double* programB() { return &ncModal().programRotary.y; }
double* programC() { return &ncModal().programRotary.z; }

const PositionRow kPositionRows[] = {
    {1301, machineX, machineY, machineZ, true, true}, {1321, machineX, machineY, machineZ, true, true},
    {1401, workX, workY, workZ, true, false},         {1421, workX, workY, workZ, true, false},
    {1461, workX, workY, workZ, true, false},         {1401, programX, programY, programZ, false, true},
    {1421, programX, programY, programZ, false, true}, {1441, programX, programY, programZ, true, true},
    {1481, programX, programY, programZ, true, false},
};

// The system rows: tool offsets, modal values, positions, V700, V1101 and the work sets.
class CNcTosnucSystemVariables : public CNCSystemVariablesByNumber {
public:
    explicit CNcTosnucSystemVariables(TosnucProfile profile) : profile_(profile) {}
    std::wstring GetNameFormat() const override { return L"%ls%ld"; }
    // Numbers are first number and count, so 2001 with 499 covers V2001-V2499. The range tables
    // are searched before these rows, which is why V700, V900, V958 and V959 are gaps in the
    // TOSNUC_M ranges: a range holding them would hide the row.
    void Build() override
    {
        const bool m = profile_ == TosnucProfile::M;
        AddRange(2501, 499, std::make_unique<CTxVarToolLengthComp>(), true);
        AddRange(2001, 499, std::make_unique<CTxVarToolDiameterComp>(), true);
        AddRange(7501, 499, std::make_unique<CTxVarToolLengthCompWear>(), true);
        AddRange(7001, 499, std::make_unique<CTxVarToolDiameterCompWear>(), true);
        AddRange(1000, 31, std::make_unique<CTxVarGcodeModal>(0), false);
        AddRange(1110, 1, std::make_unique<CTxVarFcodeModal>(), false);
        AddRange(1102, 1, std::make_unique<CTxVarHcodeModal>(), false);
        AddRange(900, 1, std::make_unique<CTxVarSequenceNumber>(), false);
        AddRange(1111, 1, std::make_unique<CTxVarScodeModal>(), false);
        AddRange(1100, 1, std::make_unique<CTxVarDcodeModal>(), false);
        AddRange(958, 1, std::make_unique<CTxVarTcodeModal>(), false);
        if (m)
            AddRange(959, 1, std::make_unique<CTxVarLoadedToolNumber>(),
                     false);
        AddRange(1521, 1, std::make_unique<CTxVarEngineDouble>(skipX, L'X'), false);
        AddRange(1522, 1, std::make_unique<CTxVarEngineDouble>(skipY, L'Y'), false);
        AddRange(1523, 1, std::make_unique<CTxVarEngineDouble>(skipZ, L'Z'), false);
        for (const PositionRow& row : kPositionRows) {
            // Takes just the rows flagged for the profile being built; without this test the 600
            // would get both meanings of V1401.
            if (!(m ? row.inM : row.in600))
                continue;
            AddRange(row.first, 1, std::make_unique<CTxVarEngineDouble>(row.x, L'X'), false);
            AddRange(row.first + 1, 1, std::make_unique<CTxVarEngineDouble>(row.y, L'Y'), false);
            AddRange(row.first + 2, 1, std::make_unique<CTxVarEngineDouble>(row.z, L'Z'), false);
        }
        BuildRotaryRows(m);
        // The row works directly on store().alarm, so a program's write to V700 lands there and
        // the checkAlarm call that follows the write finds it.
        AddRange(700, 1, std::make_unique<CTxVarSingleDouble>(&store().alarm), true);
        AddRange(1101, 1, std::make_unique<CTxVarSingleDouble>(&store().g57h), false);
        for (int32_t h = 901; h <= 999; ++h)
            tosnucWorkOffsetVarRow(h, m);
        // The three G54-G56 sets begin at V3900, V3912 and V3924 on TOSNUC_M, and at V3901, V3904
        // and V3907 with three axes each on the 600.
        for (int32_t set = 1; set <= 3; ++set) {
            if (m)
                AddRange(static_cast<uint32_t>(3900 + 12 * (set - 1)), kWorkOffsetAxes,
                         std::make_unique<CTxVarWorkOriginOffset>(set), true);
            else
                AddRange(static_cast<uint32_t>(3901 + 3 * (set - 1)), 3, std::make_unique<CTxVarWorkOriginOffset>(set),
                         true);
        }
    }

private:
    // The variables of the work offset G57 H h (901-999), which is set h - 897 (G54-G56 are
    // sets 1-3): on TOSNUC_M its first five axes and four more from the sixth on; on the 600
    // its first three.
    void tosnucWorkOffsetVarRow(int32_t h, bool m)
    {
        // H901 gives set 4, the first after G54-G56, and row 0. H902 gives set 5 and row 1:
        // V3006-V3010 and V14008-V14011 on TOSNUC_M, V3004-V3006 on the 600.
        const int32_t set = h - 897;
        const auto row = static_cast<uint32_t>(h - 901);
        if (m) {
            AddRange(3001 + 5 * row, 5, std::make_unique<CTxVarWorkOriginOffset>(set), true);
            // The second block steps by 7 numbers while filling 4, so V14005-V14007 and the
            // matching numbers of later sets get no row here.
            AddRange(14001 + 7 * row, 4, std::make_unique<ShiftedWorkOffset>(set, 5), true);
        } else {
            AddRange(3001 + 3 * row, 3, std::make_unique<CTxVarWorkOriginOffset>(set), true);
        }
    }

    // The rotary axes A, B and C where they sit past the first three slots of the path: their
    // machine and programmed positions at the slot's numbers.
    void BuildRotaryRows(bool m)
    {
        int x, y, z, a, b, c, u, v, w;
        ncGetAxisIndexes(&x, &y, &z, &a, &b, &c, &u, &v, &w);
        const struct {
            int slot;
            CTxVarEngineDouble::Locator machine, program;
        } axes[] = {{a, machineA, programA}, {b, machineB, programB}, {c, machineC, programC}};
        for (const auto& axis : axes) {
            // Slots 0-2 would fall on the X, Y and Z numbers already added, and a slot outside the
            // axis table has no number here.
            if (axis.slot < 3 || axis.slot >= kAxisCount)
                continue;
            // Slot 3 takes the first number itself, the one right after X, Y and Z; an axis in
            // slot 4 has its machine position at V1305.
            const auto row = [&](uint32_t first, CTxVarEngineDouble::Locator at) {
                AddRange(first + static_cast<uint32_t>(axis.slot - 3), 1, std::make_unique<CTxVarEngineDouble>(at), false);
            };
            if (m) {
                row(1304, axis.machine);
                row(1324, axis.machine);
                row(1424, axis.program);
            }
            row(1404, axis.program);
            row(1444, axis.program);
        }
    }
    // The axes of a set from the given one on (C, U, V, W of the second G57 H block).
    class ShiftedWorkOffset : public CTxVarWorkOriginOffset {
    public:
        ShiftedWorkOffset(int32_t record, uint32_t from) : CTxVarWorkOriginOffset(record), from_(from) {}
        // The count shrinks by the same amount the index is shifted, so index + from_ stays below
        // kWorkOffsetAxes.
        uint32_t GetCount() const override { return kWorkOffsetAxes - from_; }
        bool GetElement(uint32_t index, vardats& value) override
        {
            // Index 0 of this block is element 5 of the set when from_ is 5, the first axis that
            // the five-axis block leaves out.
            return CTxVarWorkOriginOffset::GetElement(index + from_, value);
        }
        bool SetElement(uint32_t index, const vardats& value) override
        {
            return CTxVarWorkOriginOffset::SetElement(index + from_, value);
        }

    private:
        uint32_t from_;
    };
    TosnucProfile profile_;
};

int32_t tosnucFunction() { return store().profile == TosnucProfile::T600 ? kFnTosnuc600 : kFnTosnucM; }

// V700 raised by a program: reported once with its value and cleared.
void checkAlarm(int32_t site)
{
    // Runs after each access to a system row, because a write may just have set V700. Other
    // profiles and values within 1e-10 of zero pass without a message.
    Store& s = store();
    if (s.profile != TosnucProfile::M || std::fabs(s.alarm) < 1e-10)
        return;
    wchar_t tail[64];
    std::swprintf(tail, 64, L":V700=%lf", s.alarm);
    ncSetErrorText((prgBlockTextAt(prgCurrentBlockText(), 256) + tail).c_str());
    msgReport(kMsgTableAxisTilt, 0, msgLocation(kFnTosnucM, site), 0);
    // Cleared after the message is built, so the next row access does not report the same alarm
    // again.
    s.alarm = 0.0;
    // A search run also needs to learn of the alarm, so it is flagged in the run state besides
    // being reported.
    if (ncInSearchRun())
        engRunState().ncSearchAlarm = 1;
}

bool isLetter(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A variable TOSNUC_M creates on first use (a number no range or row holds), read or
// written; made with value 0. False when it does not exist yet and the store is full.
bool tosnucDynamicVar(bool write, int64_t number, vardats& value)
{
    Store& s = store();
    const auto found = s.dynamic.find(number);
    // The limit stops new numbers only; a variable that already exists can still be read and
    // written when the store is full.
    if (found == s.dynamic.end() && s.dynamic.size() >= kTosnucDynamicLimit)
        return false;
    if (write) {
        // A created variable has no undefined state: writing an undefined value stores 0.
        ncStoredMapEntry(s.dynamic, number) = value.kind ? value.value : 0.0;
        return true;
    }
    value.kind = 1;
    // Reading a new number also creates it, so reads use up places under kTosnucDynamicLimit just
    // as writes do.
    value.value = found == s.dynamic.end() ? (s.dynamic[number] = 0.0) : found->second;
    return true;
}

} // namespace

// Makes a profile current and rebuilds its system rows. The profile is set before the build so
// that whatever asks the store meanwhile sees the new one. Created variables and V1101 start
// afresh; bound names stay until operation 'I' of tosnucVarName clears them.
void tosnucBuildVariables(TosnucProfile profile)
{
    Store& s = store();
    s.profile = profile;
    s.rows = ncBuildVariableTable<CNcTosnucSystemVariables>(profile);
    s.dynamic.clear();
    s.g57h = 0.0;
}

TosnucProfile tosnucProfile() { return store().profile; }
// Hands out the double behind V1101 itself, so a value assigned through the reference is what a
// program then reads there.
double& tosnucG57hNumber() { return store().g57h; }

// Tries V0, the ranges, the always-undefined block, the system rows and finally the created
// variables. The order matters: a created variable is reached only when nothing else holds the
// number. False means that no such variable exists, while an undefined one returns true with kind
// 0.
bool tosnucReadVariable(int64_t number, vardats& value)
{
    Store& s = store();
    bool vacant = false;
    if (number == 0) {
        macroResetValue(value);
        return true;
    }
    if (const vardats* record = rangeRecord(number, &vacant)) {
        // the block's own reads see its held writes on TOSNUC_M; the 600's are arguments only
        const auto waiting = s.profile == TosnucProfile::M ? s.pending.find(number) : s.pending.end();
        // With V1 holding 2 and a held write of 5, TOSNUC_M reads 5 before the flush; the 600
        // still reads 2.
        const vardats& read = waiting != s.pending.end() ? waiting->second : *record;
        value.kind = read.kind;
        // An undefined record reads as 0, whatever number is left in its value field.
        value.value = read.kind ? read.value : 0.0;
        return true;
    }
    if (vacant) {
        macroResetValue(value);
        return true;
    }
    if (s.rows && s.rows->ReadByNumber(number, value)) {
        // Values from system rows count as defined, even when they are 0.
        value.kind = 1;
        checkAlarm(1);
        return true;
    }
    if (s.profile != TosnucProfile::M || number < kFirstDynamic)
        return false;
    return tosnucDynamicVar(false, number, value);
}

// Follows the same search order as tosnucReadVariable. True means the write was accepted, which
// for the always-undefined block does not mean that a value was kept.
bool tosnucWriteVariable(int64_t number, const vardats& value)
{
    Store& s = store();
    bool vacant = false;
    if (vardats* record = rangeRecord(number, &vacant)) {
        // The slot is noted before it changes; after the two assignments below its former contents
        // would be gone.
        ncNoteStoredSlot(*record);
        record->kind = value.kind & 0x0f;
        record->value = record->kind ? value.value : 0.0;
        return true;
    }
    if (vacant || number == 0)
        return vacant; // the always-undefined block takes writes and keeps nothing
    // An existing row ends the search even when it refuses the write, so a read-only number does
    // not turn into a created variable.
    if (s.rows && s.rows->Exists(number)) {
        const bool written = s.rows->WriteByNumber(number, value);
        if (!written) { // a control alarms on a read-only variable; nothing is written
            ncSetErrorBlockText(prgBlockTextAt(prgCurrentBlockText(), 256).c_str());
            msgReport(kMsgMacroWriteRefused, 0, msgLocation(tosnucFunction(), 1), 0);
        }
        checkAlarm(1);
        return written;
    }
    if (s.profile != TosnucProfile::M || number < kFirstDynamic)
        return false;
    // tosnucDynamicVar takes a reference it may write to, so it gets a copy of the caller's const
    // value.
    vardats written = value;
    if (!tosnucDynamicVar(true, number, written)) {
        msgReport(kMsgNoSuchVariable, 0, msgLocation(kFnTosnucM, 1), 0); // created variables are capped
        return false;
    }
    return true;
}

namespace {

// The 600: a block with G72, G74 or G75, or any block while a modal call is open, assigns its
// locals to the arguments of the next call; the program the modal call runs keeps its own.
bool writesCallArguments600()
{
    const ModalCalls& calls = ncModalCallStack();
    const bool modalOpen = calls.levels[calls.ncModalCallLevel].count > 0 || (calls.ncEveryBlockCallActive && calls.ncEveryBlockCallCount > 0);
    // The depth is tested first because the record of the running call is at depth - 1, which does
    // not exist at depth 0.
    const bool calledByIt = ncCallDepth() > 0 && ncCallLevelRecord(ncCallDepth() - 1).modalKind != 0;
    // Inside the program that the modal call runs, an open modal call is not reason enough to
    // defer, but a G72, G74 or G75 in the block still is.
    if (modalOpen && !calledByIt)
        return true;
    return tosnucBlockHasG(72.0) || tosnucBlockHasG(74.0) || tosnucBlockHasG(75.0);
}

// Judges by where the record lies, not by the number, so V1-V30 and the letter locals both count.
// A number without a record is not a local.
bool isLocal(int64_t number)
{
    bool vacant = false;
    const vardats* record = rangeRecord(number, &vacant);
    const MacroVariableStore& v = ncMacroStore();
    return record && record >= std::begin(v.ncLocalVarTable) && record < std::end(v.ncLocalVarTable);
}

} // namespace

bool tosnucBlockHasG(double code)
{
    // The word still being read is not yet among the block words, so it is checked on its own;
    // otherwise a G74 directly before the statement would be missed.
    const StatementExchange& reading = ncStatement();
    if (reading.readingLetter == L'G' && std::fabs(reading.readingValue - code) < 1e-10)
        return true;
    // A block may hold several G words; they are chained through next and each is compared.
    for (const BlockWord* g = &ncBlockWords().at(L'G'); g; g = g->next)
        if (g->present && std::fabs(g->value - code) < 1e-10)
            return true;
    return false;
}

// Decides whether assignments in the running block are held back. TOSNUC_M defers when a word of
// the block calls a macro, or when a modal call is open and the block has any word at all; a block
// of assignments alone writes at once. The 520 does not defer.
bool tosnucHasDeferredCall()
{
    if (store().profile == TosnucProfile::T600)
        return writesCallArguments600();
    if (store().profile != TosnucProfile::M)
        return false;
    BlockWordTable& words = ncBlockWords();
    const ModalCalls& calls = ncModalCallStack();
    const bool modalOpen = calls.levels[calls.ncModalCallLevel].count > 0;
    // the word just before the statement is still being read
    const StatementExchange& reading = ncStatement();
    if (reading.readingLetter && (modalOpen || ncFindCallByCode(reading.readingLetter, reading.readingValue) >= 0))
        return true;
    // The loop variable must stay a reference: the letter below comes from its position in the
    // table, and a copy would have another address.
    for (const BlockWord& first : words.words)
        for (const BlockWord* w = &first; w; w = w->next) {
            if (!w->present)
                continue;
            if (modalOpen)
                return true;
            // Slots are ordered by character code from the blank (32) on, so slot 39 is 71, the
            // letter G.
            const wchar_t letter = static_cast<wchar_t>(32 + (&first - words.words));
            if (ncFindCallByCode(letter, w->value) >= 0)
                return true;
        }
    return false;
}

// Holds back what the next call must not see yet, or, on the 600, what it gets as arguments. On
// TOSNUC_M each number with a table record is held; on the 600 a common such as V31 is written at
// once. System rows and created variables are written directly on both.
void tosnucMVarWritePending(int64_t number, const vardats& value)
{
    bool vacant = false;
    // the 600 holds back only its locals, as the next call's arguments
    const bool held = store().profile == TosnucProfile::T600 ? isLocal(number) : rangeRecord(number, &vacant) != nullptr;
    if (held) {
        // One entry per number: with V1=2 and then V1=3 in a block, 3 is what remains held.
        vardats& waiting = ncStoredMapEntry(store().pending, number);
        waiting.kind = value.kind & 0x0f;
        waiting.value = waiting.kind ? value.value : 0.0;
        return;
    }
    tosnucWriteVariable(number, value);
}

void tosnucFlushPendingWrites()
{
    std::map<int64_t, vardats> pending;
    // The list is emptied before the first write, so reads during the flush find the tables and
    // not the held values. Writes run in ascending number order, which does no harm because each
    // number is held once.
    pending.swap(store().pending);
    for (const auto& [number, value] : pending)
        tosnucWriteVariable(number, value);
}

void tosnucDropPendingWrites() { store().pending.clear(); }

// Locals, including the letter locals, and both common tables become undefined, while created
// variables become 0. System rows, bound names and held writes are not touched.
void tosnucClearVariables()
{
    MacroVariableStore& v = ncMacroStore();
    for (vardats& local : v.ncLocalVarTable)
        macroResetValue(local);
    for (vardats& c : v.volatileCommons)
        macroResetValue(c);
    for (vardats& c : v.nonVolatileCommons)
        macroResetValue(c);
    // The entries stay in the map, so they still count towards the limit; tosnucFreeDynamicVars is
    // what gives their places back.
    for (auto& [number, value] : store().dynamic)
        value = 0.0;
}

void tosnucFreeDynamicVars() { store().dynamic.clear(); }
size_t tosnucDynamicVarCount() { return store().dynamic.size(); }

long tosnucFindVarName(const std::wstring& name)
{
    // The name is cut to the length a slot can hold, so a longer word matches a binding by its
    // leading characters.
    const std::wstring key = name.substr(0, kTosnucNameChars);
    for (const auto& [slotName, number] : store().names)
        if (number >= 1 && number <= kTosnucNameSlots && slotName == key)
            return number;
    return kNoIndex;
}

// Operation 'I' clears all bindings, 'F' looks a name up and 'S' binds it to a number. AB=1 makes
// AB stand for V1, a second 'S' on AB rebinds it, and AB=0 frees it. Failure is kEngFailed, which
// runDs recognises as a negative result.
long tosnucVarName(wchar_t operation, const std::wstring& name, const std::wstring& numberText)
{
    auto& names = store().names;
    if (operation == L'I') {
        names.fill({});
        return 0;
    }
    if (operation == L'F')
        return tosnucFindVarName(name);
    if (operation != L'S')
        return kEngFailed;
    // Single letters and names starting with V are refused because tosnucVariableNumber resolves
    // them without asking the name table, so such a binding would have no effect. The four
    // statement words must stay readable as statements.
    if (name.size() < 2 || name.size() > kTosnucNameChars || isDigit(name[0]) || name[0] == L'V' || name == L"DS" ||
        name == L"SV" || name == L"IF" || name == L"GO")
        return kEngFailed;
    // Three digits at most, and nothing but digits, so the conversion below cannot overflow or
    // stop early.
    if (numberText.empty() || numberText.size() > 3 ||
        !std::all_of(numberText.begin(), numberText.end(), isDigit))
        return kEngFailed;
    const long number = std::wcstol(numberText.c_str(), nullptr, 10);
    if (number > kTosnucNameSlots)
        return kEngFailed;
    // An existing binding is looked for before a free slot, which keeps a name from occupying two
    // slots.
    for (auto& slot : names) {
        if (slot.second >= 1 && slot.first == name) {
            if (number < 1)
                slot = {};
            else
                slot.second = number;
            return number;
        }
    }
    // Setting a name that is not bound to 0 has nothing to free and counts as success.
    if (number < 1)
        return 0;
    for (auto& slot : names) {
        if (slot.second < 1) {
            slot = {name, number};
            return number;
        }
    }
    return kEngFailed;
}

// Turns a name as written into its V number, without checking that the variable exists. "C" and
// "VC" both give 9003 on TOSNUC_M and 653 on the 600, "V12" gives 12, and other words go through
// the name table. The result is kNoIndex when the text names no variable.
int64_t tosnucVariableNumber(const std::wstring& name)
{
    const int letterLimit = store().profile == TosnucProfile::T600 ? 651 : 9001;
    if (name.size() == 1 && isLetter(name[0]))
        return letterLimit + (name[0] - L'A');
    if (name.size() > 1 && name[0] != L'V') {
        if (store().profile == TosnucProfile::T600)
            return kNoIndex; // the 600 has no name table
        const long bound = tosnucFindVarName(name);
        return bound >= 1 ? bound : kNoIndex;
    }
    if (name.size() == 2 && isLetter(name[1]))
        return letterLimit + (name[1] - L'A');
    // Eleven characters leave at most ten digits, which fit in 64 bits.
    if (name.size() < 2 || name.size() > 11 || !std::all_of(name.begin() + 1, name.end(), isDigit))
        return kNoIndex;
    return std::wcstoll(name.c_str() + 1, nullptr, 10);
}

// Rewrites names to V numbers for the evaluator. On TOSNUC_M "VC+1" becomes "V9003+1", and
// "V1.EQ.V2" becomes "V1 EQ V2".
std::wstring tosnucExpressionText(const std::wstring& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const wchar_t c = text[i];
        if (c == L'.' && i + 2 < text.size() && isLetter(text[i + 1])) {
            // ".EQ." and ".GT." read as their words
            size_t j = i + 1;
            while (j < text.size() && isLetter(text[j]) && j - i <= 3)
                ++j;
            // Accepts one or two letters between the dots: for ".EQ." j - i is 3. With three
            // letters, as in ".AND.", it is 4, so the dots are copied as they stand.
            if (j < text.size() && text[j] == L'.' && j - i <= 3) {
                // The blanks keep the word apart from its neighbours; without them "V1.EQ.V2"
                // would run together as "V1EQV2".
                out += L' ';
                out.append(text, i + 1, j - i - 1);
                out += L' ';
                i = j + 1;
                continue;
            }
        }
        if (!isLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // Letters and digits are taken together, so a bound name such as "A1" is looked up whole
        // and not read as the letter local A followed by 1.
        size_t j = i;
        while (j < text.size() && (isLetter(text[j]) || isDigit(text[j])))
            ++j;
        const std::wstring word = text.substr(i, j - i);
        // "V12" stays, and a lone "V" is the sign of "V[...]"
        const bool asWritten = word == L"V" || (word.size() > 1 && word[0] == L'V' && isDigit(word[1]));
        // A lone "V" must be kept out of the lookup, which would take it for the letter local V,
        // number 9022 on TOSNUC_M, and spoil "V[V1]".
        const int64_t number = asWritten ? -1 : tosnucVariableNumber(word);
        if (number >= 0)
            out += L"V" + std::to_wstring(number);
        else
            out += word;
        i = j;
    }
    return out;
}

namespace {

// The names a TOSNUC program bound are the last run's: the debugger's view drops them.
const bool g_debuggerViewResetInstalled = (mdbgSetDialectViewReset([] { tosnucVarName(L'I', L"", L""); }), true);

} // namespace
