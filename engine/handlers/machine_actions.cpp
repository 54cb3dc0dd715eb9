// Machine functions that move no tool: coolant, chucking, the chuck-to-table gap and the
// time of an M code.
#include <cwchar>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "work/work_build.h"

namespace {

constexpr int kStatusDigits = 10;
constexpr int kLastWorkUnit = 3;

void switchCoolant(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def, int16_t on)
{
    MachineFunctionState& f = ncMachineFunctions();
    f.ncCoolantState = on;
    const MchRates& rates = mchDef().rates;
    f.ncActionTime += ncDefinitionMinutes(on ? rates.coolantOnTime : rates.coolantOffTime);
    const long code = static_cast<long>(ncDefCodeValue(def, on ? 8.0 : 9.0));
    ncStatusInputs().coolant = statFormatAddressInt(address ? address->letter : L'M', code, kStatusDigits);
    statTouchItem(kStatCoolant);
    if (on)
        f.coolantOffWarned = 0;
}

// The first option as a number; an empty option reads 0.
double optionNumber(const KeywordDefinition* def)
{
    return std::wcstod(ncDefOption(def, 0), nullptr);
}

bool optionEmpty(const KeywordDefinition* def)
{
    return ncDefOption(def, 0)[0] == 0;
}

void chuckUnit(const KeywordDefinition* def, int16_t clamp)
{
    if (ncInPreScan())
        return;
    const long unit = static_cast<long>(optionNumber(def));
    if (unit < 0 || unit > kLastWorkUnit || ncInSearchRun())
        return;
    wrkSetUnitChuckClamp(static_cast<int32_t>(unit), clamp);
}

// The option names the axis number; a number no axis has changes nothing.
void clampAxis(const KeywordDefinition* def, bool on)
{
    const double n = optionNumber(def);
    if (n >= 1.0 && n < kAxisCount + 1.0)
        ncSetAxisClamp(static_cast<int>(n), on);
}

// After the block: the gap is where the program put the bound axis.
void ncChuckGapFromPosition(intptr_t, intptr_t)
{
    MachineFunctionState& f = ncMachineFunctions();
    const txpos& p = ncModal().programPos;
    if (f.chuckTableGapAddress == L'Y' - L' ')
        f.chuckTableGap = p.y;
    else if (f.chuckTableGapAddress == L'X' - L' ')
        f.chuckTableGap = p.x;
}

} // namespace

long kwCoolantOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncInPreScan())
        switchCoolant(words, address, def, 1);
    return 0;
}

long kwCoolantOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncInPreScan())
        switchCoolant(words, address, def, 0);
    return 0;
}

void ncStopCoolant()
{
    MachineFunctionState& f = ncMachineFunctions();
    f.ncActionTime += ncDefinitionMinutes(mchDef().rates.coolantOffTime);
    f.ncCoolantState = 0;
    f.coolantOffWarned = 0;
    ncStatusInputs().coolant.clear();
    statTouchItem(kStatCoolant);
}

// The actuator words name machine parts the simulation does not move.
long kwActuate(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    return 0;
}

long kwChuckingOn(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    chuckUnit(def, 1);
    return 0;
}

long kwChuckingOff(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    chuckUnit(def, 0);
    return 0;
}

long kwChuckTableGap(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    MachineFunctionState& f = ncMachineFunctions();
    f.chuckTableGapAddress = -1;
    if (def && def->kind == kDefKindCode) {
        if (!optionEmpty(def))
            f.chuckTableGap = optionNumber(def);
    } else if (address && address->letter >= L' ' && address->letter < L' ' + kPrimaryWordCount) {
        f.chuckTableGapAddress = address->letter - L' ';
        ncBlockState().blockPostHook = &ncChuckGapFromPosition;
    }
    return 0;
}

// The binding gives the time in seconds, as the machine definition's other times.
long kwMcodeTime(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (!optionEmpty(def))
        ncMachineFunctions().ncActionTime += ncDefinitionMinutes(optionNumber(def));
    return 0;
}

// A clamped axis keeps running with the program; moving it is reported (see axis_paths).
long kwClampOn(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    clampAxis(def, true);
    return 0;
}

long kwClampOff(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    clampAxis(def, false);
    return 0;
}
