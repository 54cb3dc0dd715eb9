// Read and write sequences of the macro value classes and the behaviour of the alarm,
// date and time variables.
#include "macro/macro_values.h"

#include <cmath>
#include <string>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "macro/macro_eval.h"
#include "macro/program_flow.h"
#include "gui_macro_debugger.h"

namespace {

void raiseAlarm(double& word, long message) { macroRaiseAlarm(word, message, 29, nullptr); }

double truncateToInt32(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    return v < 2147483647.0 ? std::trunc(v) : INT32_MAX;
}

} // namespace

// The alarm words raise their message with the block text (and the suffix) as detail, then reset.
void macroRaiseAlarm(double& word, long message, int32_t function, const wchar_t* detailSuffix)
{
    if (std::fabs(word) < 1e-10)
        return;
    if (prgHasBuffer()) // the block being run, not the one the parser has read next
        ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    if (detailSuffix)
        ncAppendErrorBlockText(detailSuffix);
    msgReport(message, 0, function, 0);
    word = 0.0;
    if (ncInSearchRun()) // the search pass ends at the alarm, as the run would stop there
        engRunState().ncSearchAlarm = 1;
}

MacroVariableStore& ncMacroStore()
{
    static MacroVariableStore store;
    return store;
}

namespace {

bool& initNonVolatileVars()
{
    static bool on = false;
    return on;
}

} // namespace

void macSetInitNonVolatileVars(bool on) { initNonVolatileVars() = on; }

void macResetNonVolatileVars()
{
    if (!initNonVolatileVars())
        return;
    for (vardats& value : ncMacroStore().nonVolatileCommons)
        macroResetValue(value);
}

void guiSetInitNonvolvars(int16_t value) { macSetInitNonVolatileVars(value != 0); }

bool CTxVariables::ReadValue(uint32_t index, vardats& value)
{
    if (index >= GetCount())
        return false;
    BeforeRead(index);
    if (!GetStored(index, value) && !GetElement(index, value))
        return false;
    AfterRead(index, value);
    return true;
}

bool CTxVariables::WriteValue(uint32_t index, const vardats& value)
{
    if (!writable || index >= GetCount())
        return false;
    NoteOldValue(index);
    BeforeWrite();
    if (!SetStored(index, value) && !SetElement(index, value))
        return false;
    AfterWrite();
    return true;
}

// A refused block puts the element back through the same write, so that what the write
// did to the engine's state (an offset, a tool value) is done back as well.
void CTxVariables::NoteOldValue(uint32_t index)
{
    if (!ncStoresJournaled())
        return;
    vardats old;
    if (!GetStored(index, old) && !GetElement(index, old))
        return; // a value that cannot be read cannot be put back
    ncNoteStore([](void* target, int64_t key, const void* value) {
        static_cast<CTxVariables*>(target)->WriteValue(static_cast<uint32_t>(key), *static_cast<const vardats*>(value));
    }, this, index, &old, sizeof old);
}

bool CTxVariablesDouble::SetStored(uint32_t index, const vardats& value)
{
    double* data = GetData();
    if (!data)
        return false;
    data[index] = value.value;
    return true;
}

bool CTxVariablesDouble::GetStored(uint32_t index, vardats& value)
{
    double* data = GetData();
    if (!data)
        return false;
    value.value = data[index];
    value.kind = 1;
    return true;
}

bool CTxVariablesLong::SetStored(uint32_t index, const vardats& value)
{
    int32_t* data = GetData();
    if (!data)
        return false;
    data[index] = static_cast<int32_t>(truncateToInt32(value.value));
    return true;
}

bool CTxVariablesLong::GetStored(uint32_t index, vardats& value)
{
    int32_t* data = GetData();
    if (!data)
        return false;
    value.value = static_cast<double>(data[index]);
    value.kind = 1;
    return true;
}

bool CTxVariablesVardats::SetStored(uint32_t index, const vardats& value)
{
    vardats* data = GetData();
    if (!data)
        return false;
    data[index] = value;
    return true;
}

bool CTxVariablesVardats::GetStored(uint32_t index, vardats& value)
{
    vardats* data = GetData();
    if (!data)
        return false;
    value = data[index];
    return true;
}

void CTxVarVardatsArray::ClearElement(uint32_t index)
{
    if (clearable_ && index < count_)
        macroResetValue(data_[index]);
}

void CTxVarVardatsArray::ClearAll()
{
    for (uint32_t i = 0; clearable_ && i < count_; ++i)
        macroResetValue(data_[i]);
}

void CTxVarCustomVariable::ClearElement(uint32_t index)
{
    if (clearable_ && index < data_.size())
        data_[index] = 0.0;
}

void CTxVarCustomVariable::ClearAll()
{
    if (clearable_)
        data_.assign(data_.size(), 0.0);
}

void CTxVarCustomVardats::ClearElement(uint32_t index)
{
    if (clearable_ && index < data_.size())
        macroResetValue(data_[index]);
}

void CTxVarCustomVardats::ClearAll()
{
    if (clearable_)
        data_.assign(data_.size(), vardats{});
}

bool CTxVarConstant::GetElement(uint32_t, vardats& value)
{
    value.value = constantValue;
    value.kind = 1;
    return true;
}

void CTxVarAlarm::AfterWrite() { raiseAlarm(ncMacroStore().alarmValue, kMsgMacroAlarm); }

void CTxVarAlarm2::AfterWrite()
{
    if (ncMacroStore().stopOnAlarm3006)
        raiseAlarm(ncMacroStore().stopMessageValue, kMsgMacroStopMessage);
}

void CTxVarDate::BeforeRead(uint32_t)
{
    MacroDateTimeEntry entry{0, 0, 0.0};
    macGetDateTimeValue(&entry);
    ncMacroStore().dateValue = entry.value;
}

void CTxVarTime::BeforeRead(uint32_t)
{
    MacroDateTimeEntry entry{1, 0, 0.0};
    macGetDateTimeValue(&entry);
    ncMacroStore().timeValue = entry.value;
}
