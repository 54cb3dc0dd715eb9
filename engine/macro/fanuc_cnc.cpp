// Construction, the class factory and variable access of the FANUC-family controllers:
// reads ask the local, common and system tables in that order.
#include "macro/fanuc_cnc.h"

#include "macro/asahi8450_cnc.h"

#include "core/controller_select.h"
#include "core/message_list.h"
#include "macro/macro_syntax.h"
#include "macro/macro_values.h"
#include "macro/program_flow.h"
#include "tools/offset_memory.h"

namespace {

// The factory is installed when the engine library loads, before any selection.
const bool g_factoryInstalled = (cncSetClassFactory(cncFanucClassFactory), true);

} // namespace

// CreatePcodeVariables is virtual, and a derived override would not run from this constructor, so
// the pcode store is left null here and made in Initialise.
CNCFanucBase::CNCFanucBase(long controllerId, std::wstring name, int32_t extraCommonFirst, int32_t extraCommonLast,
                           const FanucDialect& dialect)
    : controllerId_(controllerId), name_(std::move(name)), extraCommonFirst_(extraCommonFirst),
      extraCommonLast_(extraCommonLast), dialect_(dialect)
{
    (void)g_factoryInstalled;
    CreateVariableTables();
}

// The other classes inherit the empty base version and keep pcode_ null, which is why each use of
// that pointer is guarded.
void CNCFanuc30i::CreatePcodeVariables() { pcode_ = ncBuildVariableTable<CNcFanucPcodeVariables>(); }

void CNCFanucBase::Initialise()
{
    if (dialect_.initEmptiesNonVolatile)
        macResetNonVolatileVars();
    CreateVariableTables();
    for (CNCSystemVariables* table : {static_cast<CNCSystemVariables*>(local_.get()),
                                      static_cast<CNCSystemVariables*>(common_.get()),
                                      static_cast<CNCSystemVariables*>(system_.get())})
        if (table)
            table->prefix = std::wstring(1, variableChar_); // the debugger's names: D05201 under "D"
    // The defaults go in first and single slots are replaced afterwards; the variable character is
    // written both as the prefix and as the first prefix text.
    macroInstallDefaultSyntax();
    macroDialectSlots().variablePrefix = variableChar_;
    macroDialectSlots().prefixText[0] = variableChar_;
    if (!dialect_.shortKeywords)
        macroDialectSlots().statements = macroLongStatementKeywords();
    // Coming after the long-keyword choice, a dialect's own statement table wins over it whatever
    // shortKeywords says.
    if (dialect_.statements)
        macroDialectSlots().statements = dialect_.statements;
    if (dialect_.functions)
        macroDialectSlots().functions = dialect_.functions;
    // Made only once: a second Initialise keeps the existing store and its values.
    if (!pcode_)
        CreatePcodeVariables();
    toolSecondOffsetStep() = laterOffsetStep(); // an H word's length adds that value too
}

void CNCFanucBase::FullReset()
{
    ResetVariableTables();
    ncResetProgramFlow();
    ReleaseLatheCycle();
}

// Clears values but keeps the table objects, so pointers to them stay valid; a pcode store that
// was never made is skipped.
void CNCFanucBase::ResetVariableTables()
{
    for (CNCSystemVariables* table : {static_cast<CNCSystemVariables*>(local_.get()),
                                      static_cast<CNCSystemVariables*>(common_.get()),
                                      static_cast<CNCSystemVariables*>(system_.get()),
                                      static_cast<CNCSystemVariables*>(pcode_.get())})
        if (table)
            table->ClearAll();
}

// The untyped entry: data must point to a vardats. The result of the lookup is dropped, so a
// number that no table answers is still recorded, with the reset value.
void CNCFanucBase::ReadVariable(void* data, long number)
{
    if (!data)
        return;
    vardats& value = *static_cast<vardats*>(data);
    ReadVariable(value, number);
    recorder.RecordRead(value.value, mdbgVariableName(number));
}

bool CNCFanucBase::ReadVariable(vardats& value, int64_t number)
{
    if (local_->ReadByNumber(number, value) || common_->ReadByNumber(number, value))
        return true;
    // With the custom set active the pcode store is asked before the system table, so on the 30i a
    // number both could answer, say #10000, comes from pcode.
    const bool pcodeFirst = pcode_ && system_->IsCustomVariableSet();
    if (pcodeFirst && pcode_->ReadByNumber(number, value))
        return true;
    if (system_->ReadByNumber(number, value))
        return true;
    // On false the caller still gets a defined value, not what the record held before.
    macroResetValue(value);
    return false;
}

// Asks the tables in the same order as the read, so a store lands where the next read looks first.
// False means that no table took the number.
bool CNCFanucBase::WriteVariable(const vardats& value, int64_t number)
{
    if (local_->WriteByNumber(number, value) || common_->WriteByNumber(number, value))
        return true;
    if (pcode_ && system_->IsCustomVariableSet() && pcode_->WriteByNumber(number, value))
        return true;
    return system_->WriteByNumber(number, value);
}

FanucDialect fanucCncExDialect()
{
    FanucDialect d;
    d.entoolForm = kEntoolIgnored;
    d.messageFunction = kCncExMessageFunction;
    d.m98hJumpKeepsProgram = true;
    d.listsExtraCommons = true;
    return d;
}

namespace {

// An id without a case gives null. The two numbers bound the extra common block: id 6 gets
// #8000-#9999, id 1 only #9000-#9299.
std::unique_ptr<CNCFanucBase> makeFanucClass(long controllerId)
{
    switch (controllerId) {
    case 1: return std::make_unique<CNCFanucBase>(1, L"FANUC", 9000, 9299);
    case 6: return std::make_unique<CNCFanucBase>(6, L"FANUCEX", 8000, 9999, fanucCncExDialect());
    case kControllerAsahi8450: return std::make_unique<CNCAsahi8450cnc>();
    case 27: return std::make_unique<CNCFanuc30i>();
    case 31: return std::make_unique<CNCFanucBase>(31, L"FANUC15", 9000, 9299);
    default: return nullptr;
    }
}

} // namespace

// The options are the selection's, which the object reads itself.
std::unique_ptr<CNC> cncFanucClassFactory(long controllerId, const std::vector<std::wstring>&)
{
    // Options are applied after construction because they work on a complete object; null passes
    // through to the caller.
    std::unique_ptr<CNCFanucBase> object = makeFanucClass(controllerId);
    if (object)
        object->ApplyOptions();
    return object;
}
