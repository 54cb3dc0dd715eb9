// The spindle: start, stop and direction of the tool or work spindle, the programmed speed,
// constant surface speed with its clamp and gear range, and the speed a surface speed
// asks for at a radius.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/move_accounting.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "work/work_build.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

constexpr int kStatusDigits = 10;
constexpr long kInfoSpeedLimited = 9056;
constexpr long kInfoSpeedRaised = 9057;
constexpr double kTinyRadius = 1e-10;
constexpr double kTinySpeed = 1e-10;
// The radius a move under constant surface speed is charged at: most of the way out.
constexpr double kChargedRadiusShare = 0.7;

wchar_t letterOf(const AddressDefinition* address, wchar_t fallback)
{
    return address ? address->letter : fallback;
}

// The function number the status shows: the bound code, else the usual one.
std::wstring functionText(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def, wchar_t letter,
                          long usual)
{
    const long code = static_cast<long>(ncDefCodeValue(def, static_cast<double>(usual)));
    return statFormatAddressInt(letterOf(address, letter), code, kStatusDigits);
}

// The binding may name the spindle M3 turns; else it is the work's on a lathe that does not
// mill.
bool turnsToolSpindle(const KeywordDefinition* def)
{
    if (defMatchName(def, L"TUD1"))
        return true;
    if (defMatchName(def, L"WUD1"))
        return false;
    return !ncSpindleTurnsWork();
}

void setWorkSpindle(int32_t turn)
{
    WorkUnit* unit = wrkGetUnit(0);
    if (!unit)
        return;
    unit->rotating = turn;
    if (engRunState().runKind != kRunPreScan)
        wrkUpdateSpindleState(0);
}

void switchSpindle(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, int32_t turn)
{
    static const long kUsualCodes[] = {5, 3, 4};
    MachineFunctionState& f = ncMachineFunctions();
    if (turnsToolSpindle(def))
        f.ncSpindleState = turn;
    else
        setWorkSpindle(turn);
    const MchRates& rates = mchDef().rates;
    f.ncActionTime += ncDefinitionMinutes(turn == kSpindleStopped ? rates.spindleStopTime : rates.spindleStartTime);
    NcStatusInputs& status = ncStatusInputs();
    status.spindle1 = functionText(words, address, def, L'M', kUsualCodes[turn]);
    if (turn == kSpindleStopped)
        status.spindle2.clear();
    else
        f.ncSpindleWarned = 0;
    statTouchItem(kStatSpindle);
}

double optionNumber(const KeywordDefinition* def, int n)
{
    return std::wcstod(ncDefOption(def, n), nullptr);
}

// The feed in force follows the new speed: per minute it keeps its rate, per revolution
// its advance.
void followSpeedWithFeed(double speed)
{
    ModalState& m = ncModal();
    if (m.feedPerRevMode == 0)
        m.feedPerRev = speed > 0 ? m.feedModal / speed : 0.0;
    else if (m.feedPerRevMode == 1)
        m.feedModal = m.feedPerRev * speed;
}

// The block's S word's value: the speed the speed handler scaled it to once it ran, else as
// written; none without an S word.
std::optional<double> speedWord(const BlockWords& words)
{
    const BlockWord* w = words.word(L'S');
    if (!w || !w->present)
        return std::nullopt;
    return ncMachineFunctions().blockSpeed.value_or(w->value);
}

void reportSpeedLimit(bool report, long number, double speed)
{
    if (report && !ncInSearchRun())
        msgReport(number, 0, 0, kMsgAsInformation, speed);
}

} // namespace

long kwSpindleClw(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncInPreScan())
        switchSpindle(words, address, def, kSpindleClockwise);
    return 0;
}

long kwSpindleOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return kwSpindleClw(words, address, def);
}

long kwSpindleCcw(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncInPreScan())
        switchSpindle(words, address, def, kSpindleCounterClockwise);
    return 0;
}

long kwSpindleOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncInPreScan())
        switchSpindle(words, address, def, kSpindleStopped);
    return 0;
}

void ncStopSpindle()
{
    MachineFunctionState& f = ncMachineFunctions();
    f.ncSpindleState = kSpindleStopped;
    setWorkSpindle(kSpindleStopped);
    f.ncActionTime += ncDefinitionMinutes(mchDef().rates.spindleStopTime);
    ncStatusInputs().spindle1.clear();
    ncStatusInputs().spindle2.clear();
    statTouchItem(kStatSpindle);
}

namespace {

// The mounted tool keeps the range of the speeds it was run at; its first speed starts it.
void widenToolSpeedRange(double speed)
{
    tagToolList* tool = toolGetCurrentToolList(toolChannelOfPath(ncCurrentPath()));
    if (!tool)
        return;
    constexpr double kNoSpeed = 1e-10;
    if (std::fabs(tool->highestSpeed) > kNoSpeed || std::fabs(tool->lowestSpeed) > kNoSpeed) {
        tool->highestSpeed = std::max(tool->highestSpeed, speed);
        tool->lowestSpeed = std::min(tool->lowestSpeed, speed);
    } else {
        tool->highestSpeed = tool->lowestSpeed = speed;
    }
}

} // namespace

long kwSpindleSpeed(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const wchar_t letter = letterOf(address, L'S');
    const BlockWord* w = address ? words.word(letter) : nullptr;
    double speed = 0.0;
    if (w && w->present) {
        const double option = optionNumber(def, 0);
        speed = (option > 0 ? option : 1.0) * w->value;
        if (letter == L'S')
            ncMachineFunctions().blockSpeed = speed;
    }
    ncModal().spindleSpeedModal = speed;
    mofPutSpindleSpeed(speed);
    ncStatusInputs().spindle2 = statFormatAddressValue(letter, speed, false);
    statTouchItem(kStatSpindle);
    widenToolSpeedRange(speed);
    followSpeedWithFeed(speed);
    return 0;
}

long kwSpSpeedCtlOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    MachineFunctionState& f = ncMachineFunctions();
    f.cssMode = 1;
    if (const std::optional<double> s = speedWord(words))
        f.surfaceSpeed = *s;
    ncStatusInputs().spindle3 = functionText(words, address, def, L'G', 96);
    statTouchItem(kStatSpindle);
    return 0;
}

long kwSpSpeedCtlOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ncMachineFunctions().cssMode = 0;
    if (const std::optional<double> s = speedWord(words))
        ncModal().spindleSpeedModal = *s;
    ncStatusInputs().spindle3 = functionText(words, address, def, L'G', 97);
    statTouchItem(kStatSpindle);
    return 0;
}

long kwSpSpeedCtlClamp(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    if (const std::optional<double> s = speedWord(words))
        ncMachineFunctions().spindleSpeedClamp = *s;
    return 0;
}

long kwSpSpeedCtlRange(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    MachineFunctionState& f = ncMachineFunctions();
    f.gearRangeMin = optionNumber(def, 0);
    f.gearRangeMax = optionNumber(def, 1);
    return 0;
}

namespace {

double surfaceSpeedForMove(bool report, double r1, double r2)
{
    return ncMachineFunctions().cssMode == 1 ? cutSpindleSpeedForDiameter(report, r1, r2) : kSurfaceSpeedOff;
}

// the move accounting charges a cut under constant surface speed at this speed
const bool g_surfaceSpeedInstalled = (motSurfaceSpeedSource() = surfaceSpeedForMove, true);

} // namespace

double cutSpindleSpeedForDiameter(bool report, double r1, double r2)
{
    const MachineFunctionState& f = ncMachineFunctions();
    const double inner = std::min(r1, r2);
    const double radius = inner + kChargedRadiusShare * (std::max(r1, r2) - inner);
    double speed = f.surfaceSpeed * 1000.0 / (2.0 * kPi * std::max(std::fabs(radius), kTinyRadius));
    const double limit = f.spindleSpeedClamp > 0 ? f.spindleSpeedClamp : f.gearRangeMax > 0 ? f.gearRangeMax : 0.0;
    if (limit > 0) {
        if (speed >= limit) {
            speed = limit;
            reportSpeedLimit(report, kInfoSpeedLimited, limit);
        }
    } else if (speed <= 0) {
        speed = kTinySpeed;
    }
    if (f.gearRangeMin > 0 && f.gearRangeMin >= speed) {
        speed = f.gearRangeMin;
        reportSpeedLimit(report, kInfoSpeedRaised, speed);
    }
    return speed;
}
