// The FANUC system-variable number map: tool offsets by offset-memory kind, modal values,
// alarms, date and time, positions, work and fixture offsets, and the debugger's filters.
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/modal_state.h"
#include "handlers/length_comp.h"
#include "handlers/skip_move.h"
#include "handlers/tool_change.h"
#include "handlers/turret_formats.h"
#include "handlers/work_offsets.h"
#include "macro/fanuc_variable_tables.h"
#include "macro/macro_engine_values.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "stockengine/stock_readings.h"

namespace {

// Turns the settings of a dialect into the table that answers its system-variable numbers. Build
// adds the rows group by group, each a set of numbers with an object that reads or writes engine
// state. Where two rows claim the same number the earlier one answers, so the order of the groups
// and of the rows inside them matters. The work-offset step can also write the record names, into
// the work offsets and the process settings alike, and Build closes with the number filters.
constexpr uint32_t kNarrowRange = 200; // #2001-#2200 style rows
constexpr uint32_t kWideRange = 999;   // #10001-#10999 style rows
constexpr uint32_t kWorkOffsetNumbers = 15; // a fixture row
// Record 0 is G53, so these are records 1 to 7 and G54.1 P1 follows at 8; the meldasWorkRecords
// layout counts differently.
constexpr int kStandardRecords = 7;     // EXOFS, G54-G59
constexpr int kFirstExtendedRecord = 8; // G54.1 P1
constexpr int kExtendedRecords = 300;

struct OffsetRow {
    uint32_t first;
    uint32_t count;
    OffsetTable table;
    bool wear;
};

// Rows of an offset-memory kind; D rows come from the D15 and M98H rules.
const YasnacOffsetOption kYasnacOptions[] = {
    {L"BASIC_SH", 99, 99, 0, 0, 0, 0},         {L"999_SH", 299, 999, 0, 0, 0, 0},
    {L"1199_SH", 299, 1199, 0, 0, 0, 0},       {L"BASIC_SP", 49, 49, 2051, 49, 12051, 49},
    {L"299_SP", 149, 149, 2151, 149, 12151, 149}, {L"999_SP", 149, 449, 2151, 149, 12501, 499},
    {L"1199_SP", 149, 599, 2151, 149, 12601, 599}, {L"", 299, 299, 0, 0, 0, 0},
};

// The tests run from the special dialects to the general case and the first that fits returns, so
// later settings then have no effect.
std::vector<OffsetRow> toolOffsetRows(const FanucSystemSettings& s)
{
    const OffsetTable L = OffsetTable::Length, D = OffsetTable::Radius;
    if (const YasnacOffsetOption* y = s.yasnacOffsets) {
        // With BASIC_SP this gives H at #2001-#2049 and #12001-#12049, and D at #2051-#2099 and
        // #12051-#12099. An option without a D count adds no D rows.
        std::vector<OffsetRow> rows = {{2001, y->hCount, L, false}, {12001, y->hWideCount, L, false}};
        if (y->dCount)
            rows.insert(rows.end(), {{y->dFirst, y->dCount, D, false}, {y->dWideFirst, y->dWideCount, D, false}});
        return rows;
    }
    if (s.type1Offsets)
        return {{1001, kNarrowRange, L, false}}; // D reads the H table
    const bool oneTable = s.offsetMemoryKind != 2; // D reads the H table
    if (s.classicOffsets && s.wideClassicOffsets && oneTable)
        return {{2001, kNarrowRange, L, false}, {10001, kWideRange, L, false}};
    if (s.classicOffsets && s.wideClassicOffsets)
        return {{2001, kNarrowRange, L, false}, {2401, kNarrowRange, D, false}, {10001, kWideRange, L, false},
                {12001, kWideRange, D, false}};
    if (s.classicOffsets && oneTable)
        return {{2001, kNarrowRange, L, false}};
    if (s.classicOffsets)
        return {{2001, kNarrowRange, L, false}, {2401, kNarrowRange, D, false}};
    // Without geometryFirst the two halves trade places: the first geometry length is #2001 with
    // it and #2201 without, and the wear takes the other half.
    const uint32_t geometryNarrow = s.geometryFirst ? 2001 : 2201, wearNarrow = s.geometryFirst ? 2201 : 2001;
    const uint32_t geometryWide = s.geometryFirst ? 10001 : 11001, wearWide = s.geometryFirst ? 11001 : 10001;
    // Kind 0 keeps one value per offset, so geometryFirst does not matter and no wear row is made.
    if (s.offsetMemoryKind == 0)
        return {{2001, kNarrowRange, L, false}, {10001, kWideRange, L, false}};
    std::vector<OffsetRow> rows = {{geometryNarrow, kNarrowRange, L, false}, {geometryWide, kWideRange, L, false},
                                   {wearNarrow, kNarrowRange, L, true}, {wearWide, kWideRange, L, true}};
    if (s.offsetMemoryKind == 1)
        return rows;
    // These narrow D rows fill #2401-#2800, which is why BuildWorkOffsetVariables leaves out the
    // hundreds rows from #2500 on when useD15 is set.
    if (s.useD15) {
        rows.push_back({s.geometryFirst ? 2401u : 2601u, kNarrowRange, D, false});
        rows.push_back({s.geometryFirst ? 2601u : 2401u, kNarrowRange, D, true});
    }
    // With both settings the D rows move from #12001 and #13001 to #16001 and #17001.
    // BuildWorkOffsetVariables tests the same pair before it uses the numbers from #14001 on, so
    // the two places must change together.
    const bool m98hNumbers = s.geometryFirst && s.m98h;
    rows.push_back({m98hNumbers ? 16001u : (s.geometryFirst ? 12001u : 13001u), kWideRange, D, false});
    rows.push_back({m98hNumbers ? 17001u : (s.geometryFirst ? 13001u : 12001u), kWideRange, D, true});
    return rows;
}

// The value class of a row, made when the table is built.
using MakeValue = std::unique_ptr<CTxVariables> (*)();
// A factory instead of an object lets the constant tables below serve several builds, as each row
// added takes ownership of a fresh object.
template <class T>
std::unique_ptr<CTxVariables> makeValue()
{
    return std::make_unique<T>();
}

struct EngineValueRow {
    uint32_t number;
    MakeValue make;
    bool writable;
};

const EngineValueRow kModalRows[] = {
    {4102, makeValue<CTxVarBcodeModal>, false},       {4107, makeValue<CTxVarDcodeModal>, false},
    {4108, makeValue<CTxVarEcodeModal>, false},
    {4109, makeValue<CTxVarFcodeModal>, false},       {4111, makeValue<CTxVarHcodeModal>, false},
    {4113, makeValue<CTxVarMcodeModal>, false},
    {4114, makeValue<CTxVarSequenceNumber>, false},   {4115, makeValue<CTxVarProgramNumber>, false},
    {4119, makeValue<CTxVarScodeModal>, false},       {4120, makeValue<CTxVarTcodeModal>, true},
    {4130, makeValue<CTxVarAddWorkCoordNumber>, true}, {4400, makeValue<CTxVarLoadedToolNumber>, true},
};

// End position (program), current position (machine and work), the last skip position (work)
// and the tool length compensation amount; X, Y, Z each.
const EngineValueRow kPositionRows[] = {
    {5001, makeValue<CTxVarEndPosX>, false},
    {5002, makeValue<CTxVarEndPosY>, false},
    {5003, makeValue<CTxVarEndPosZ>, false},
    {5021, makeValue<CTxVarCurrentPosMachineX>, false},
    {5022, makeValue<CTxVarCurrentPosMachineY>, false},
    {5023, makeValue<CTxVarCurrentPosMachineZ>, false},
    {5041, makeValue<CTxVarCurrentPosWorkX>, false},
    {5042, makeValue<CTxVarCurrentPosWorkY>, false},
    {5043, makeValue<CTxVarCurrentPosWorkZ>, false},
    {5061, makeValue<CTxVarSkipPosWorkX>, false},
    {5062, makeValue<CTxVarSkipPosWorkY>, false},
    {5063, makeValue<CTxVarSkipPosWorkZ>, false},
    {5081, makeValue<CTxVarToolLengthCompValueX>, false},
    {5082, makeValue<CTxVarToolLengthCompValueY>, false},
    {5083, makeValue<CTxVarToolLengthCompValueZ>, false},
};

// The same positions per axis (element i = axis i + 1) where the definition numbers its
// axes; the skip row (no class here) takes the table's choice of skip position.
struct AxisPositionRow {
    uint32_t first;
    // The same axes once more at long numbers: axis 4 of the #5021 row is #5024 and also #100054.
    uint32_t longFirst;
    MakeValue make;
};
const AxisPositionRow kAxisPositionRows[] = {
    {5001, 100001, makeValue<CTxVarEndPosition>},
    {5021, 100051, makeValue<CTxVarCurrentPositionMachine>},
    {5041, 100101, makeValue<CTxVarCurrentPositionWork>},
    {5061, 100151, nullptr},
    {5081, 100201, makeValue<CTxVarToolLengthCompValue>},
};

// Where the grid stock's last contact probe met the material.
const EngineValueRow kTouchRows[] = {
    {5076, makeValue<CTxVarZpil3TouchX>, false},
    {5077, makeValue<CTxVarZpil3TouchY>, false},
    {5078, makeValue<CTxVarZpil3TouchZ>, false},
};

// One of the lathe offset tables by offset number (value n - 1 of number n).
class CTxVarLatheOffset : public CTxVariables {
public:
    // The argument has to be one of the kLathe places below, since it indexes the lathe offset
    // memory directly.
    explicit CTxVarLatheOffset(size_t table) : table_(table) {}
    uint32_t GetCount() const override { return kLatheNumbers; }
    bool GetElement(uint32_t index, vardats& value) override
    {
        if (index >= kLatheNumbers)
            return false;
        // Kind 1 makes an offset count as a number even when it is 0, not as an empty variable.
        value.kind = 1;
        value.value = toolOffsetMemory().lathe[table_][index];
        return true;
    }
    bool SetElement(uint32_t index, const vardats& value) override
    {
        if (index >= kLatheNumbers)
            return false;
        // Only the number is stored, the kind is ignored. The write goes straight into the shared
        // memory, so another row that shows the same table sees it too.
        toolOffsetMemory().lathe[table_][index] = value.value;
        return true;
    }

private:
    size_t table_;
};

// The lathe tables' places in a P record, and the variables that show them.
constexpr size_t kLatheFirstValue = 0, kLatheX = 1, kLatheNoseRadius = 3, kLatheZ = 4;
constexpr size_t kLatheXWear = 5, kLatheZWear = 6, kLatheNoseRadiusWear = 7;
constexpr size_t kLatheY = 2, kLatheLast = 8;
constexpr uint32_t kMeldasLatheNumbers = 40;
// Below the spacing of 100 between the narrow rows, so #2001-#2064 ends before #2101 begins.
constexpr uint32_t kLatheVariableCount = 64;
constexpr uint32_t kLatheNarrowWindow = 160;

// #3000: a value left in it after a store raises the alarm at the dialect's location, the
// detail ending with the value where the dialect shows it.
class CTxVarDialectAlarm : public CTxVarSingleDouble {
public:
    // The base class gets the address of the shared alarm word, so that word must stay in place as
    // long as this object is used.
    CTxVarDialectAlarm(int32_t function, bool valueDetail)
        : CTxVarSingleDouble(&ncMacroStore().alarmValue), function_(function), valueDetail_(valueDetail)
    {
    }
    void AfterWrite() override
    {
        double& word = ncMacroStore().alarmValue;
        if (!valueDetail_) {
            macroRaiseAlarm(word, kMsgMacroAlarm, function_, nullptr);
            return;
        }
        wchar_t detail[64];
        // A stored 1 gives the detail :#3000=1.000000.
        std::swprintf(detail, 64, L":#3000=%lf", word);
        macroRaiseAlarm(word, kMsgMacroAlarm, function_, detail);
    }

private:
    int32_t function_;
    bool valueDetail_;
};

void nameRecord(int record, const wchar_t* format, long number) { macroNameWorkRecord(record, format, number); }

} // namespace

// The record indexes both tables, so it has to lie within each of them.
void macroNameWorkRecord(int record, const wchar_t* format, long number)
{
    wchar_t name[16];
    std::swprintf(name, 16, format, number);
    for (WorkOffsetTable* rows : {&ncWorkOffsets().rows, &ncProcessSettings().workOffsets}) {
        auto& target = (*rows)[static_cast<size_t>(record)].name;
        // Clearing first removes the tail of a longer old name, and copying at most size - 1
        // characters keeps the last one 0 as the terminator.
        target.fill(0);
        std::wcsncpy(target.data(), name, target.size() - 1);
    }
}

void macroClearWorkRecordNames()
{
    for (WorkOffsetTable* rows : {&ncWorkOffsets().rows, &ncProcessSettings().workOffsets})
        for (WorkOffsetRow& row : *rows)
            row.name.fill(0);
}

const YasnacOffsetOption& yasnacOffsetOption(const std::vector<std::wstring>& options)
{
    // Table order decides, not the order of the option words: with 999_SH and BASIC_SH both given,
    // BASIC_SH wins. The result refers to the static table, so a pointer to it may be kept.
    for (const YasnacOffsetOption& o : kYasnacOptions)
        for (const std::wstring& word : options)
            if (*o.name && word == o.name)
                return o;
    // The last row is the default when no word matches, so it has to stay last.
    return kYasnacOptions[std::size(kYasnacOptions) - 1];
}

void CNcFanucSystemVariables::Build()
{
    // Only one of the two calls runs. The place matters where numbers overlap: work rows at
    // #2500-#2506 lie inside a D row at #2401-#2600, and the group built first answers.
    if (WorkRowsFirst())
        BuildWorkOffsetVariables();
    BuildToolOffsetVariables();
    BuildModalVariables();
    AddCustomRange();
    fanucBuildPositionRows();
    if (!WorkRowsFirst())
        BuildWorkOffsetVariables();
    BuildFilters();
}

void CNcFanucSystemVariables::BuildToolOffsetVariables()
{
    if (settings_.meldasLatheOffsets) {
        // X, Z, R, Q, three further tables, then Y and the last at their wide numbers only
        const std::tuple<uint32_t, uint32_t, size_t> rows[] = {
            {2001, 10001, kLatheX},      {2101, 14001, kLatheZ},     {2201, 16001, kLatheNoseRadius},
            {2301, 18001, kLatheFirstValue}, {2701, 11001, kLatheXWear}, {2801, 15001, kLatheZWear},
            {2901, 17001, kLatheNoseRadiusWear}, {0, 12001, kLatheY}, {0, 13001, kLatheLast}};
        // Each table with two first numbers gets two objects on the same memory: #2105 and #14005
        // are both Z of offset 5. A first number of 0 marks a missing narrow row.
        for (const auto& [narrow, wide, table] : rows)
            for (uint32_t first : {narrow, wide})
                if (first)
                    AddRange(first, kMeldasLatheNumbers, std::make_unique<CTxVarLatheOffset>(table), true);
        return;
    }
    if (settings_.latheOffsetVariables) {
        // a lathe's offset variables show its P records; H and D serve G10 and offsets only
        const std::pair<uint32_t, size_t> rows[] = {
            {2301, kLatheFirstValue}, {2701, kLatheX}, {2801, kLatheZ}, {2901, kLatheNoseRadius}};
        for (const auto& [first, table] : rows)
            AddRange(first, kLatheVariableCount, std::make_unique<CTxVarLatheOffset>(table), true);
        // The wear rows need one of two settings; without either, #2001, #2101 and #2201 get no
        // row here.
        const std::pair<uint32_t, size_t> wearRows[] = {
            {2001, kLatheXWear}, {2101, kLatheZWear}, {2201, kLatheNoseRadiusWear}};
        for (const auto& [first, table] : wearRows)
            if (settings_.latheWearVariables || settings_.latheWideVariables)
                AddRange(first, kLatheVariableCount, std::make_unique<CTxVarLatheOffset>(table), true);
        return;
    }
    for (const OffsetRow& row : toolOffsetRows(settings_))
        AddRange(row.first, row.count, macroToolOffsetVariable(row.table, row.wear), true);
}

// The lathe tables by offset number past the position rows: the first value, and X, Z and
// nose radius at other numbers with the MEMORY_A window; otherwise all 512 numbers, the
// second values taking the numbers the narrow window gives the offsets.
void CNcFanucSystemVariables::BuildLatheWideVariables()
{
    const bool narrow = settings_.latheMemoryA != 0;
    const bool readOnly = settings_.latheWideReadOnly != 0;
    const uint32_t count = narrow || readOnly ? kLatheNarrowWindow : kLatheNumbers;
    // So #10005 is the X of offset 5 with the window and its X wear without; the plain X is then
    // at #15005. The first value starts at #13001 either way.
    std::vector<std::pair<uint32_t, size_t>> rows = {{narrow ? 10001u : 15001u, kLatheX},
                                                     {narrow ? 11001u : 16001u, kLatheZ},
                                                     {narrow ? 12001u : 17001u, kLatheNoseRadius},
                                                     {13001u, kLatheFirstValue}};
    if (!narrow)
        rows.insert(rows.end(), {{10001u, kLatheXWear}, {11001u, kLatheZWear}, {12001u, kLatheNoseRadiusWear}});
    for (const auto& [first, table] : rows)
        AddRange(first, count, std::make_unique<CTxVarLatheOffset>(table), !readOnly);
}

void CNcFanucSystemVariables::BuildModalVariables()
{
    AddRange(4001, static_cast<uint32_t>(settings_.modalGroupVariables), std::make_unique<CTxVarGcodeModal>(1), false);
    for (const EngineValueRow& row : kModalRows) {
        // #4130 and #4400 exist only where the dialect has the extra tool rows.
        if (!settings_.extraToolRows && (row.number == 4130 || row.number == 4400))
            continue;
        // The table's flag is the upper limit: #4120 also needs toolNumberWritable, while a row
        // marked read-only stays so.
        const bool writable = row.writable && (row.number != 4120 || settings_.toolNumberWritable);
        AddRange(row.number, 1, row.make(), writable);
    }
    AddRange(3000, 1, std::make_unique<CTxVarDialectAlarm>(settings_.messageFunction, settings_.alarmValueDetail != 0),
             true);
    if (settings_.stopAndMirrorRows) {
        AddRange(3006, 1, std::make_unique<CTxVarAlarm2>(), true);
        AddRange(static_cast<uint32_t>(mirrorImageNumber), 1, std::make_unique<CTxVarMirrorImage>(), false);
    }
    if (settings_.dateVariables) {
        // where a store is taken, it holds until the next read takes the clock again
        const bool stores = settings_.clockRowsTakeStores != 0;
        AddRange(3011, 1, std::make_unique<CTxVarDate>(), stores, 0);
        AddRange(3012, 1, std::make_unique<CTxVarTime>(), stores, 0);
    }
    // A customVariableNumber of 0 switches this off. Otherwise a store count builds a range from
    // customStoreFirst, and with a count of 0 a single variable stands at customVariableNumber
    // itself.
    if (customVariableNumber != 0 && customStoreCount != 0)
        AddRange(static_cast<uint32_t>(customStoreFirst), customStoreCount,
                 std::make_unique<CTxVarCustomVariable>(customStoreCount, true), true);
    else if (customVariableNumber != 0)
        AddRange(static_cast<uint32_t>(customVariableNumber), 1, std::make_unique<CTxVarCustomVariable>(1, false),
                 true);
}

// A definition that numbers its axes shows the positions of all of them, each at its short
// and at its long numbers, and the skip's machine position at its own numbers.
void CNcFanucSystemVariables::BuildAxisPositionRows()
{
    // The row without a factory is the skip position, built here because its constructor needs the
    // skipNoComp setting, which a plain factory cannot pass.
    for (const AxisPositionRow& row : kAxisPositionRows)
        for (uint32_t first : {row.first, row.longFirst})
            AddRange(first, kAxisCount,
                     row.make ? row.make() : std::make_unique<CTxVarSkipPositionWork>(settings_.skipNoComp != 0), false);
    AddRange(151001, kAxisCount, std::make_unique<CTxVarSkipPositionProgram>(), false);
    AddRange(151101, 1, std::make_unique<CTxVarSkipPosMachineX>(), false);
    AddRange(151102, 1, std::make_unique<CTxVarSkipPosMachineY>(), false);
    AddRange(151103, 1, std::make_unique<CTxVarSkipPosMachineZ>(), false);
}

void CNcFanucSystemVariables::fanucBuildPositionRows()
{
    // a lathe's table shows the turning offset in force where the others show the touch point
    if (!settings_.latheToolOffsetRows)
        for (const EngineValueRow& row : kTouchRows)
            AddRange(row.number, 1, row.make(), false);
    if (settings_.latheToolOffsetRows) {
        // ahead of the length-compensation rows of the same numbers, so these answer
        AddRange(5081, 1, std::make_unique<CTxVarEngineDouble>([] { return &ncTurretOffsets().toolOffsetVector.x; }, L'X'),
                 false);
        // The second number is Z here, while the position table has Y at #5082.
        AddRange(5082, 1, std::make_unique<CTxVarEngineDouble>([] { return &ncTurretOffsets().toolOffsetVector.z; }, L'Z'),
                 false);
    }
    // One of the two sets is built, never both, since they share short numbers such as #5001.
    if (mchDef().axes.axisDefinitionStyle == kAxisModeNumbered)
        BuildAxisPositionRows();
    else
        for (const EngineValueRow& row : kPositionRows)
            AddRange(row.number, 1, row.make(), row.writable);
    if (settings_.latheWideVariables)
        BuildLatheWideVariables();
}

void CNcFanuc6mSystemVariables::BuildWorkOffsetVariables()
{
    // Without the setting the record names are left as they are; five axes give #2500-#2506 up to
    // #2900-#2906.
    if (!settings_.namesUnderF6W) {
        AddAxisHundredsRows(5);
        return;
    }
    InitWorkCoordinateNames(); // the small store keeps its G54.1 names and has X, Y and Z only
    AddAxisHundredsRows(3);
}

void CNcFanucSystemVariables::InitWorkCoordinateNames()
{
    // This layout has no EXOFS: G54 is record 1, where the standard layout has it at 2. Old names
    // are cleared first, as one left from another layout could stand on the wrong record.
    if (settings_.meldasWorkRecords) {
        macroClearWorkRecordNames();
        nameRecord(0, L"G53", 0);
        for (int k = 0; k < 6; ++k)
            nameRecord(1 + k, L"G%ld", 54 + k);
        for (int p = 1; p <= settings_.extendedWorkCount; ++p)
            nameRecord(kMeldasFirstExtendedRecord + p - 1, L"G54.1P%02ld", p);
        return;
    }
    nameRecord(0, L"G53", 0);
    nameRecord(1, L"EXOFS", 0);
    if (settings_.yasnacOffsets) {
        static const wchar_t* const formats[] = {L"G54J%02ld", L"G55J%02ld", L"G56J%02ld",
                                                 L"G57J%02ld", L"G58J%02ld", L"G59J%02ld"};
        for (int j = 1; j <= kYasnacWorkSets; ++j)
            for (int k = 0; k < 6; ++k)
                nameRecord(yasnacWorkRecord(j, k), formats[k], j);
        return;
    }
    for (int k = 0; k < 6; ++k)
        nameRecord(2 + k, L"G%ld", 54 + k);
    // Two digits up to P99 and three from P100, giving G54.1P07 and G54.1P100. The cap keeps the
    // names within the 300 extended records.
    for (int p = 1; p <= std::min(settings_.extendedWorkCount, kExtendedRecords); ++p)
        nameRecord(kFirstExtendedRecord + p - 1, p < 100 ? L"G54.1P%02ld" : L"G54.1P%03ld", p);
    if (settings_.fullWorkSystems)
        for (int q = 1; q <= kFixtureRows; ++q)
            nameRecord(kFirstFixtureRecord + q - 1, L"G54.2P%02ld", q);
}

void CNcFanucSystemVariables::BuildWorkOffsetVariables()
{
    // Record i begins at first + step * i. workOffsetAxes must not exceed the step, or a record
    // would run into the numbers of the next.
    auto addRecords = [this](uint32_t first, uint32_t step, int firstRecord, int count) {
        for (int i = 0; i < count; ++i)
            AddRange(first + step * static_cast<uint32_t>(i), settings_.workOffsetAxes,
                     std::make_unique<CTxVarWorkOriginOffset>(firstRecord + i), true);
    };
    auto addFixtures = [this](uint32_t first, uint32_t step) {
        for (int q = 0; q < kFixtureRows; ++q)
            AddRange(first + step * static_cast<uint32_t>(q), kWorkOffsetNumbers,
                     std::make_unique<CTxVarFixtureOffset>(kFirstFixtureRecord + q), true);
    };
    InitWorkCoordinateNames();
    if (settings_.meldasWorkRecords) {
        addRecords(5201, 20, 0, kStandardRecords);
        return;
    }
    if (settings_.yasnacOffsets) {
        yasnacWorkOffsetMap();
        return;
    }
    // EXOFS is at #5201, G54 at #5221 and G59 at #5321.
    addRecords(5201, 20, 1, kStandardRecords);
    // This block stops at P48, whose numbers start at #7941; further records can be reached only
    // at the wide numbers below.
    addRecords(7001, 20, kFirstExtendedRecord, std::min(settings_.extendedWorkCount, 48));
    if (settings_.fanuc15) {
        addFixtures(15001, 20);
    } else if (!settings_.fullWorkSystems) {
        // Above 48 the wide rows start again from P1, so #7001, #14001 and #101001 all show the
        // same record.
        if (settings_.extendedWorkCount > 48) {
            addRecords(14001, 20, kFirstExtendedRecord, settings_.extendedWorkCount);
            addRecords(101001, 50, kFirstExtendedRecord, settings_.extendedWorkCount);
        }
    } else {
        // 300 records at step 20 reach from #14001 to beyond #19980 and would cover #16001 and
        // #17001, where this pair of settings can place the D rows.
        if (!(settings_.m98h && settings_.geometryFirst))
            addRecords(14001, 20, kFirstExtendedRecord, kExtendedRecords);
        addRecords(100301, 50, 1, kStandardRecords);
        // P300 begins at #115951, which keeps clear of the fixture rows from #117051 on.
        addRecords(101001, 50, kFirstExtendedRecord, kExtendedRecords);
        addFixtures(5521, 20);
        addFixtures(117051, 50);
    }
    if (!settings_.useD15)
        AddAxisHundredsRows(4);
}

void CNcFanucSystemVariables::AddAxisHundredsRows(int axes)
{
    for (uint32_t k = 0; k < kStandardRecords; ++k) {
        std::vector<uint32_t> numbers;
        // For k = 1, which is G54, four axes give #2501, #2601, #2701 and #2801: the hundreds
        // choose the axis and the last digit the record.
        for (int j = 0; j < axes; ++j)
            numbers.push_back(2500 + 100 * static_cast<uint32_t>(j) + k);
        Add(std::make_unique<CVariableNumberArray>(std::move(numbers)),
            std::make_unique<CTxVarWorkOriginOffset>(static_cast<int32_t>(k) + 1), true);
    }
}

void CNcFanucSystemVariables::yasnacWorkOffsetMap()
{
    // The sixth number is base + 6, so base + 5 gets no answer from this row.
    auto addRecord = [this](uint32_t base, int32_t record) {
        Add(std::make_unique<CVariableNumberArray>(std::vector<uint32_t>{base, base + 1, base + 2, base + 3, base + 4,
                                                                         base + 6}),
            std::make_unique<CTxVarWorkOriginOffset>(record), true);
    };
    addRecord(20000, 0);
    addRecord(5201, 1);
    for (int32_t j = 1; j <= kYasnacWorkSets; ++j) {
        // A set takes 120 numbers, six records at step 20. Set 1 is at #5221, sets 2 to 9 start
        // from #7001 to #7841, set 10 at #17821, and set 19 at #18921, 20 past where the run
        // before it would have gone on. Set 3 with k = 2 thus lands on #7161.
        const uint32_t base = j == 1   ? 5221u
                              : j < 10 ? 7001u + 120u * static_cast<uint32_t>(j - 2)
                              : j < 19 ? 17821u + 120u * static_cast<uint32_t>(j - 10)
                                       : 18921u + 120u * static_cast<uint32_t>(j - 19);
        for (int32_t k = 0; k < 6; ++k)
            addRecord(base + 20u * static_cast<uint32_t>(k), yasnacWorkRecord(j, k));
    }
}

void CNcFanucSystemVariables::BuildFilters()
{
    const uint32_t blocks[][2] = {{2001, 3000}, {5001, 6000}, {7001, 9000}, {10001, 20000}, {101001, 152000}};
    // Filters span 1000 numbers here, so the pair 7001 and 9000 becomes 7001-8000 and 8001-9000.
    for (const auto& pair : blocks)
        for (uint32_t start = pair[0]; start < pair[1]; start += 1000)
            AddRangeFilter(start, std::min(start + 999, pair[1]));
    AddRangeFilter(3000, 5000);
    // The sort covers the whole list, so it comes after the last filter is added; being stable, it
    // keeps filters that compare equal in the order they were added.
    std::stable_sort(filters_.begin(), filters_.end(),
                     [](const auto& a, const auto& b) { return compareFilterNames(*a, *b); });
}
