// Reads and writes of the value classes that point into the interpreter's state.
#include "macro/macro_engine_values.h"

#include <cmath>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "handlers/length_comp.h"
#include "handlers/radius_comp.h"
#include "handlers/skip_move.h"
#include "handlers/work_offsets.h"
#include "macro/cnc_controller.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "stockengine/stock_readings.h"

namespace {

// Connects macro variable reads and writes to state that the interpreter keeps elsewhere. Single
// values go through locators or GetData overrides that return the address of the live value, while
// the indexed classes turn a zero-based element index into an offset number, axis, modal group or
// work-offset coordinate. Reads report a value by setting kind to 1. The AfterRead overrides
// adjust what a read shows, and AfterWrite makes an edited work offset take effect when it is in
// use.
constexpr double kSameRecord = 1e-10;
constexpr double kZeroModalValue = 1e-10;

} // namespace

uint32_t CTxVarToolOffset::GetCount() const { return static_cast<uint32_t>(toolOffsetMemory().count()); }

bool CTxVarToolOffset::GetElement(uint32_t index, vardats& value)
{
    // Element 0 is offset number 1. A refused number returns before kind is set, so the caller's
    // kind stays as it was.
    if (!toolGetOffset(table_, static_cast<int>(index) + 1, wear_, &value.value))
        return false;
    value.kind = 1;
    return true;
}

bool CTxVarToolOffset::SetElement(uint32_t index, const vardats& value)
{
    return toolSetOffset(table_, static_cast<int>(index) + 1, wear_, value.value);
}

std::unique_ptr<CTxVariables> macroToolOffsetVariable(OffsetTable table, bool wear)
{
    // Any table other than Length gets a diameter class. One arm is converted explicitly because
    // the two make_unique results have different types and the conditional needs a common one.
    if (table == OffsetTable::Length)
        return wear ? std::unique_ptr<CTxVariables>(std::make_unique<CTxVarToolLengthCompWear>())
                    : std::make_unique<CTxVarToolLengthComp>();
    return wear ? std::unique_ptr<CTxVariables>(std::make_unique<CTxVarToolDiameterCompWear>())
                : std::make_unique<CTxVarToolDiameterComp>();
}

// The captureless lambda converts to a plain function pointer, and GetData calls it on each
// access, so the address is looked up afresh and not kept from construction.
CTxVarBcodeModal::CTxVarBcodeModal() : CTxVarEngineDouble([] { return &ncModal().programRotary.y; }) {}
CTxVarDcodeModal::CTxVarDcodeModal() : CTxVarEngineDouble([] { return &ncRadiusComp().dCodeModal; }) {}
CTxVarEcodeModal::CTxVarEcodeModal() : CTxVarEngineDouble([] { return &ncModal().eCodeModal; }) {}
CTxVarFcodeModal::CTxVarFcodeModal() : CTxVarEngineDouble([] { return &ncModal().feedModal; }) {}
CTxVarHcodeModal::CTxVarHcodeModal() : CTxVarEngineDouble([] { return &ncLengthComp().hCodeModal; }) {}
CTxVarScodeModal::CTxVarScodeModal() : CTxVarEngineDouble([] { return &ncModal().spindleSpeedModal; }) {}
CTxVarTcodeModal::CTxVarTcodeModal() : CTxVarEngineDouble([] { return &ncToolState().tWordValue; }) {}
CTxVarSequenceNumber::CTxVarSequenceNumber() : CTxVarEngineDouble([] { return &motPathMotion().sequenceNumber; }) {}
CTxVarProgramNumber::CTxVarProgramNumber() : CTxVarEngineDouble([] { return &ncCurrentProgramNumber(); }) {}
CTxVarAddWorkCoordNumber::CTxVarAddWorkCoordNumber()
    : CTxVarEngineDouble([] { return &ncWorkOffsets().extendedWorkOffsetP; })
{
}
CTxVarWorkCoordNumber::CTxVarWorkCoordNumber()
    : CTxVarEngineDouble([] { return &ncWorkOffsets().currentWorkOffsetNumber; })
{
}
CTxVarLoadedToolNumber::CTxVarLoadedToolNumber() : CTxVarEngineDouble([] { return &ncToolState().currentToolValue; })
{
}

// These functions are template arguments of CTxVarPositionValue, which takes the address of x, y
// or z in the result. They must therefore return a reference to lasting storage.
txpos& macroEndPosition() { return ncModal().programPos; }
txpos& macroMachinePosition() { return ncModal().machinePos; }
txpos& macroWorkPosition() { return ncModal().workPos; }
txpos& macroSkipWorkPosition() { return ncSkipPosition().absolute; }
txpos& macroSkipMachinePosition() { return ncSkipPosition().machine; }
txpos& macroToolLengthCompAmount() { return ncModal().toolLengthCompValue; }
txpos& macroTouchPosition() { return stkTouchPoint(); }

int32_t* CTxVarLoadedToolNumberLong::GetData() { return &ncToolState().currentToolNumber; }
int32_t* CTxVarSelectedToolNumber::GetData() { return &ncToolState().nextToolNumber; }
int32_t* CTxVarLoadedAttachmentNumber::GetData() { return &motPathMotion().attachment; }

void CTxVarEngineDouble::AfterRead(uint32_t, vardats& value)
{
    // Bit 0 of the word's mode selects diameter display, so a stored 12.5 reads as 25. Without a
    // diameterAxis_ the test stops before the word lookup.
    if (diameterAxis_ && (ncBlockWords().at(diameterAxis_).diameterMode & 1))
        value.value *= 2.0;
}

double* CTxVarAxisValue::ValueOf(uint32_t index) const
{
    // Null covers both an index past the table and an axis whose reference is unset, so callers
    // need one check only.
    return index < kAxisCount ? AxisValue(ncAxisValues().records[index]) : nullptr;
}

bool CTxVarAxisValue::GetElement(uint32_t index, vardats& value)
{
    const double* axis = ValueOf(index);
    if (!axis)
        return false;
    // The definition table is read one slot further on than the run records: element 0 uses
    // records[0] and axisRecords[1].
    const wchar_t letter = mchDef().axes.axisRecords[index + 1].letter;
    // The range test on the letter comes first because it guards the word lookup. An axis with a
    // letter outside that range is read undoubled.
    const bool diameter = letter > 31 && letter < 32 + kPrimaryWordCount && (ncBlockWords().at(letter).diameterMode & 1);
    value.value = diameter ? 2.0 * *axis : *axis;
    value.kind = 1;
    return true;
}

bool CTxVarAxisValue::SetElement(uint32_t index, const vardats& value)
{
    double* axis = ValueOf(index);
    if (axis)
        *axis = value.value;
    return axis != nullptr;
}

uint32_t CTxVarGcodeModal::GetCount() const
{
    // A start group outside the table gives 0 elements. With 31 groups and start group 1 there are
    // 30.
    return startGroup_ >= 0 && startGroup_ < kModalGroupsG ? static_cast<uint32_t>(kModalGroupsG - startGroup_) : 0;
}

bool CTxVarGcodeModal::GetElement(uint32_t index, vardats& value)
{
    const ModalGroup* groups = ncParserDefinitions().groupsG;
    // GetCount has already checked startGroup_, so this one comparison also keeps the sum below
    // inside the table.
    if (!groups || index >= GetCount())
        return false;
    value.value = groups[startGroup_ + static_cast<int32_t>(index)].value;
    value.kind = 1;
    return true;
}

bool CTxVarMcodeModal::GetElement(uint32_t index, vardats& value)
{
    const ModalGroup* groups = ncParserDefinitions().groupsM;
    if (!groups || index != 0)
        return false;
    value.value = groups[0].value;
    value.kind = 1;
    return true;
}

void CTxVarOspGcodeModal::AfterRead(uint32_t index, vardats& value)
{
    // The element index is relative to startGroup_, so it is shifted before it is compared with
    // the absolute group number.
    const bool interpolation = startGroup_ + static_cast<int32_t>(index) == ncParserDefinitions().interpolationGroup;
    if (interpolation && std::fabs(value.value) < kZeroModalValue)
        value.value = replacementValue_;
}

wchar_t macroWorkOffsetAxisCode(uint32_t position)
{
    static const wchar_t codes[kWorkOffsetAxes] = {kAxisCodeX, kAxisCodeY, kAxisCodeZ, kAxisCodeA, kAxisCodeB,
                                                   kAxisCodeC, kAxisCodeU, kAxisCodeV, kAxisCodeW};
    // Zero marks a position past W. The callers test it before they touch the row.
    return position < kWorkOffsetAxes ? codes[position] : 0;
}

bool CTxVarWorkOriginOffset::GetElement(uint32_t index, vardats& value)
{
    const wchar_t code = macroWorkOffsetAxisCode(index);
    if (!code || !workOffsetGetAxisValue(record_, code, &value.value))
        return false;
    value.kind = 1;
    return true;
}

bool CTxVarWorkOriginOffset::SetElement(uint32_t index, const vardats& value)
{
    const wchar_t code = macroWorkOffsetAxisCode(index);
    return code && workOffsetSetAxisValue(record_, code, value.value);
}

void CTxVarWorkOriginOffset::AfterWrite() { macroWorkOffsetWritten(ncCurrentBlockWords(), record_); }

void macroWorkOffsetWritten(const BlockWords& words, int32_t record)
{
    const double current = ncWorkOffsets().currentWorkOffsetNumber;
    // Without a selected work offset there is nothing to re-apply.
    if (current <= 0)
        return;
    CNC* object = cncGetClassHolder().classActive ? cncGetClassObject() : nullptr;
    int32_t fixed = -1;
    const bool common = object && object->GetFixedWorkOffsetIndex(&fixed) && fixed == record;
    // The selected number is a double, hence the tolerance. With 55 selected, a write to record 55
    // selects again, while a write to 56 does so only if 56 is the controller's fixed record.
    if (common || std::fabs(current - record) < kSameRecord)
        ncSelectWorkOffset(words, nullptr, nullptr, 1, -1);
}

double* macroFixtureOffsetRow(int row)
{
    return row >= 0 && row < kFixtureRows ? ncWorkOffsets().rows[static_cast<size_t>(kFirstFixtureRecord + row)].coords.data() : nullptr;
}

// Record 310 becomes row 2, which is rows[310] again. The detour through the row number gives null
// for records outside 308 to 315.
double* CTxVarFixtureOffset::GetData() { return macroFixtureOffsetRow(record_ - kFirstFixtureRecord); }
