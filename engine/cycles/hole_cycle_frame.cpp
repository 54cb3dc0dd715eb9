// The hole-making cycles' keyword handlers: each describes its cycle in a HoleCycleSpec
// (marker, retract, dwell, pecks) and hands it to the set-up, which checks the tool,
// chooses the positioning, expands the block and accounts the pecks the expansion does
// not draw. The return-mode, memorize and return-point keywords live here too.
#include <cmath>
#include <cwctype>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/after_move_call.h"
#include "handlers/axis_paths.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/planes.h"
#include "mchdef/mch_definition.h"
#include "motion/move_accounting.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_spending.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgNoPeckDepth = -2060;
constexpr long kMsgPeckBeyondTool = -2061;
constexpr long kMsgNotBackBoringTool = -5054;
constexpr long kLocationCycle73 = 223;
constexpr long kLocationNomura = 224;
constexpr long kLocationCycle83 = 225;
constexpr long kLocationToolCheck = 458;
constexpr int kParamSij = 7;
constexpr double kSecondsPerMinute = 60.0;


// An error ends the block: the parser must not move the block's words as an ordinary move.
long cycleError(long number, long location, long result)
{
    cycReportBlock(number, location);
    ncBlockConsumed() = 1;
    return result;
}

// The word's letter has an axis keyword that already turned the word into program units.
bool scaledByItsKeyword(wchar_t letter)
{
    for (const AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next) {
        if (a->letter != letter)
            continue;
        for (const KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->kind == kDefKindAnyValue && d->handler && d->state == 1)
                return true;
    }
    return false;
}

double turningDwell(const BlockWords& words) { return cycDwellOfWord(words, L'P', mchDef().rates.latheDrillDwell); }

double peckReturn83()
{
    const MchRates& r = mchDef().rates;
    return r.cycle83Given ? r.cycle83Return : r.cycle73Return;
}

long runSpec(const BlockWords& words, const HoleCycleSpec& spec)
{
    cycHoleCycleOptions(words, spec);
    return 0;
}

// A plain cycle: no pecks; the dwell of P when withDwell.
long plainCycle(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int cycle, uint16_t marker, uint16_t retract,
                bool withDwell)
{
    HoleCycleSpec s = cycSpec(words, address, def, cycle, marker, retract);
    if (withDwell)
        s.dwell = cycDwellOfWord(words, L'P');
    return runSpec(words, s);
}

// An M word of a turning drilling block frees the spindle's C axis where the program or the
// definition clamped it: the cycle drills with the spindle indexed, not held.
void cycReleaseSpindleAxis(const BlockWords& words)
{
    if (!words.present(L'M') || ncInPreScan())
        return;
    const int axis = ncFindPathAxis(kAxisCodeC);
    if (axis >= 0)
        ncSetAxisClamp(axis + 1, false);
}

// The turning form ("ref_turn", and the lathe keywords): dwell of the lathe drilling.
long turningCycle(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int cycle, uint16_t marker, uint16_t retract,
                  uint16_t turning, bool pecks)
{
    if (ncInPreScan())
        return 0;
    HoleCycleSpec s = cycSpec(words, address, def, cycle, marker, retract);
    s.dwell = turningDwell(words);
    s.turning = turning;
    cycReleaseSpindleAxis(words);
    if (pecks) {
        HoleCycleState& c = ncHoleCycleState();
        c.peckDepth = cycWordPresent(words, L'Q') ? cycWordValue(words, L'Q') : 0.0;
        s.peckReturn = peckReturn83();
    }
    return runSpec(words, s);
}

bool refTurn(const KeywordDefinition* def) { return cycHasOption(def, L"ref_turn"); }

// Tapping keeps the feed mode the block came with.
long tappingCycle(const BlockWords& words, const HoleCycleSpec& spec)
{
    ModalState& m = ncModal();
    const int16_t feedMode = m.feedPerRevMode;
    cycHoleCycleOptions(words, spec);
    m.feedPerRevMode = feedMode;
    return 0;
}

long lathe83(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return turningCycle(words, address, def, 83, 31, kMotionTypeRapid, kTurningDrill, true);
}
long lathe84(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    HoleCycleSpec s = cycSpec(words, address, def, 84, 32, kMotionTypeCutting);
    s.dwell = turningDwell(words);
    s.turning = kTurningDrill;
    cycReleaseSpindleAxis(words);
    return tappingCycle(words, s);
}
long lathe85(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return turningCycle(words, address, def, 85, 33, kMotionTypeCutting, kTurningDrill, false);
}
long lathe87(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return turningCycle(words, address, def, 87, 35, kMotionTypeRapid, kTurningDrill | kTurningSide, true);
}
long lathe88(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return turningCycle(words, address, def, 88, 36, kMotionTypeRapid, kTurningDrill | kTurningSide, false);
}
long lathe89(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return turningCycle(words, address, def, 89, 37, kMotionTypeCutting, kTurningDrill | kTurningSide, false);
}

// The tool of the current path as the magazine describes it, or null.
const tagToolList* currentTool()
{
    tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    const int32_t number = ncToolState().currentToolNumber;
    return magazine && number > 0 ? txlGetToolAttr(magazine, number) : nullptr;
}

void checkBackBoringTool()
{
    const tagToolList* tool = currentTool();
    if (tool && tool->kind != kToolBackBore)
        cycReportBlock(kMsgNotBackBoringTool, kLocationToolCheck);
}

// A peck deeper than the drill may take in one go stops the cycle.
bool peckBeyondTool(double peckDepth)
{
    if (peckDepth <= kZeroTolerance)
        return false;
    const tagToolList* tool = currentTool();
    return tool && tool->kind == kToolDrill && tool->cutDepthQ > kZeroTolerance && tool->cutDepthQ < peckDepth;
}

uint16_t positioningType(const KeywordDefinition* def)
{
    const ModalState& m = ncModal();
    if (cycHasOption(def, L"bygroup1"))
        return cycModalMotionIsG1() ? kMotionTypeCutting : kMotionTypeRapid;
    const bool feedMotion = m.motionCode == kMoveCutting || m.motionCode == kMoveClw || m.motionCode == kMoveCcw;
    return feedMotion ? kMotionTypeCutting : kMotionTypeRapid;
}

// A cycle bound with option "in_spinrot" starts a stopped tool spindle itself: its start
// time counts once and the stop code leaves the status. Not after the cutting check has
// warned of the stopped spindle, and never for the cancel, which makes no hole.
void startSpindleForCycle(const HoleCycleSpec& spec)
{
    MachineFunctionState& f = ncMachineFunctions();
    if (f.ncSpindleState != kSpindleStopped || f.ncSpindleWarned || spec.markerType == 0 ||
        !cycHasOption(spec.def, L"in_spinrot"))
        return;
    f.ncActionTime += ncDefinitionMinutes(mchDef().rates.spindleStartTime);
    f.ncSpindleState = kSpindleClockwise;
    ncStatusInputs().spindle1.clear();
    statTouchItem(kStatSpindle);
}

bool highSpeedPecking(const HoleCycleSpec& spec)
{
    return (spec.turning & kTurningDrill) ? cycHasOption(spec.def, L"HIGH_SPEED") : spec.cycle == 73;
}

void accountPecksAfter(const HoleCycleSpec& spec)
{
    const HoleCycleState& c = ncHoleCycleState();
    if (spec.tosnuc) {
        cycAccountTosnucPecks(spec);
        return;
    }
    if (c.peckDepth == 0.0 || std::fabs(spec.peckReturn) <= kZeroTolerance)
        return;
    if (highSpeedPecking(spec))
        cycAccountHighSpeedPecks(spec.peckReturn);
    else
        cycAccountPecks(spec.peckReturn);
}

// The deep-hole cycle of the turning machines: its depth word, its peck count and the
// dwell that grows with it.
struct NomuraDepth {
    double depth = 0.0;
    int32_t direction = 1;
};

bool nomuraDepth(const BlockWords& words, NomuraDepth& out)
{
    const bool u = cycWordPresent(words, L'U'), w = cycWordPresent(words, L'W');
    const bool x = cycWordPresent(words, L'X'), z = cycWordPresent(words, L'Z');
    const ModalState& m = ncModal();
    if (w && !u && !x && !z)
        out = {cycWordValue(words, L'W'), 1};
    else if (z && !u && !x && !w)
        out = {cycWordValue(words, L'Z') - m.programPos.z, 1};
    else if (u && !w && !z && !x)
        out = {cycWordValue(words, L'U'), 2};
    else if (x && !w && !z && !u)
        out = {cycWordValue(words, L'X') - m.programPos.x, 2};
    else
        return false;
    return out.depth != 0.0;
}

} // namespace

bool cycReportsInThisRun()
{
    // the search pass before a run, the initial modal block and the look-ahead meet the
    // block again in the run itself
    return !ncInSearchRun() && !ncInInitialModal() && !ncInPreScan();
}

void cycReportBlock(long number, long location)
{
    if (cycReportsInThisRun())
        ncReportBlockMessage(number, location);
}

bool cycWordPresent(const BlockWords& words, wchar_t letter) { return words.present(letter); }

bool cycAnyWordOf(const BlockWords& words, const wchar_t* letters)
{
    for (; *letters; ++letters)
        if (words.present(*letters))
            return true;
    return false;
}

HoleCycleSpec cycSpec(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int cycle, uint16_t markerType,
                      uint16_t retractType)
{
    HoleCycleSpec s;
    s.incremental = ncWordsIncremental(words);
    s.address = address;
    s.def = def;
    s.cycle = cycle;
    s.markerType = markerType;
    s.retractType = retractType;
    return s;
}

double cycWordValue(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0.0;
    return scaledByItsKeyword(letter) ? w->value : ncScaledValue(*w);
}

double cycDwellOfWord(const BlockWords& words, wchar_t letter, double extra)
{
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0.0;
    return std::trunc(w->value + extra) * ncFeedSettings().dwellUnit / kSecondsPerMinute;
}

bool cycModalMotionIsG1()
{
    const ParserDefinitions& d = ncParserDefinitions();
    const ModalGroup* motion = d.groupsG ? &d.groupsG[d.interpolationGroup] : nullptr;
    return motion && motion->def && std::fabs(motion->def->value - 1.0) <= kZeroTolerance;
}

bool cycHasOption(const KeywordDefinition* def, const wchar_t* option)
{
    return def && defMatchName(def, option) != 0;
}

const wchar_t* ncKeywordHasOptionPrefix(const KeywordDefinition* def, const wchar_t* text, size_t count)
{
    if (!def || !text)
        return nullptr;
    for (const auto& option : def->options) {
        size_t k = 0;
        while (k < count && text[k] && std::towlower(option[k]) == std::towlower(text[k]))
            ++k;
        if (k == count || (!text[k] && !option[k]))
            return option.data();
    }
    return nullptr;
}

double cycYZDiameterWordFactor(const KeywordDefinition* def)
{
    return ncModal().planeCode == kPlaneYZ && cycHasOption(def, L"dia_r_g19") ? 0.5 : 1.0;
}

long cycPeckCount(double travel, double peck)
{
    if (peck <= kZeroTolerance)
        return 0;
    // The pecks that stop short of the bottom. A depth that is a whole number of pecks ends
    // on the last one; with decimal pecks the quotient may fall either side of that whole
    // number (10 / 0.4 leaves a remainder of 0.39999...), so the remainder is not the test.
    const double ratio = travel / peck;
    if (ratio > 1e9)
        return 0; // a peck too small to count is not accounted
    const double whole = std::round(ratio);
    const double count = std::fabs(ratio - whole) * peck < kZeroTolerance ? whole - 1 : std::floor(ratio);
    return count > 0 ? static_cast<long>(count) : 0;
}

void cycAccountLength(int motionType, double length)
{
    const int pathClass = motionType == kMotionTypeRapid ? kLineKindRapid : kLineKindCutting;
    motAccountMove(motionType, pathClass, length, 0.0, 0.0, 0.0, 0.0, 0.0);
}

void cycAccountHighSpeedPecks(double d)
{
    const HoleCycleState& c = ncHoleCycleState();
    const long n = cycPeckCount(c.travelledDepth, std::fabs(c.peckDepth));
    if (n <= 0)
        return;
    cycAccountLength(kMotionTypeCutting, static_cast<double>(n) * d);
    for (long i = 0; i < n; ++i)
        cycAccountLength(kMotionTypeRapid, d);
}

void cycAccountPecks(double d)
{
    const HoleCycleState& c = ncHoleCycleState();
    const double q = std::fabs(c.peckDepth);
    const long n = cycPeckCount(c.travelledDepth, q);
    if (n <= 0)
        return;
    for (long i = 1; i <= n; ++i)
        cycAccountLength(kMotionTypeRapid, 2.0 * static_cast<double>(i) * q - d);
    cycAccountLength(kMotionTypeCutting, static_cast<double>(n) * d);
}

void cycHoleCycleOptions(const BlockWords& words, HoleCycleSpec spec)
{
    if (ncModal().axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInInitialModal() || ncInPreScan())
        return;
    if (spec.backBoring)
        checkBackBoringTool();
    cycSetCycleText(spec.cycle, spec.address, spec.def);
    HoleCycleState& c = ncHoleCycleState();
    c.peckReturnCopy = spec.peckReturn;
    c.peckDepthCopy = c.peckDepth;
    c.highSpeed = 0;
    c.initialOptionCopy = spec.initialOption;
    c.backBoringCopy = spec.backBoring;
    if (!spec.tosnuc && c.peckDepth != 0.0 && std::fabs(spec.peckReturn) > kZeroTolerance && highSpeedPecking(spec))
        c.highSpeed = 1;
    spec.positioningType = positioningType(spec.def);
    if (!cycAnyWordOf(words, L"XYZRABC") && !ncBlockState().additionalAxisWordSeen)
        return; // the block only updated the cycle state
    startSpindleForCycle(spec);
    if (peckBeyondTool(c.peckDepth)) {
        cycleError(kMsgPeckBeyondTool, kLocationToolCheck, 0);
        return;
    }
    cycAddOptionTime(spec.def);
    if (spec.tosnuc)
        cycExpandTosnucHoleCycle(words, spec);
    else
        cycExpandHoleCycle(words, spec);
    ncBlockConsumed() = 1;
    ncCallAfterMove();
    accountPecksAfter(spec);
}

long kwMcCycle70(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 70, 41, kMotionTypeRapid, false);
}
long kwMcCycle71(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 71, 42, kMotionTypeRapid, false);
}
long kwMcCycle72(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 72, 43, kMotionTypeRapid, false);
}

long kwMcCycle73(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    HoleCycleState& c = ncHoleCycleState();
    if (cycWordPresent(words, L'Q'))
        c.peckDepth = cycWordValue(words, L'Q');
    else if (c.peckDepth < kZeroTolerance)
        return cycleError(kMsgNoPeckDepth, kLocationCycle73, -1);
    HoleCycleSpec s = cycSpec(words, address, def, 73, 44, kMotionTypeRapid);
    s.peckReturn = mchDef().rates.cycle73Return;
    return runSpec(words, s);
}

long kwMcCycle74(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 74, 45, kMotionTypeCutting, false);
}
long kwMcCycle75(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 75, 46, kMotionTypeRapid, false);
}

long kwMcCycle76(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (cycHasOption(def, L"ijk") || mchDef().params.flags[kParamSij])
        for (wchar_t letter : {L'I', L'J', L'K'})
            ncSpendWord(letter);
    return plainCycle(words, address, def, 76, 47, kMotionTypeRapid, true);
}

long kwMcCycle77(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    HoleCycleSpec s = cycSpec(words, address, def, 77, 48, kMotionTypeRapid);
    s.specialCycle = kSpecialTwoStage;
    s.tosnuc = cycHasOption(def, L"tosnuc") ? 1 : 0;
    return runSpec(words, s);
}

long kwMcCycle78(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    HoleCycleSpec s = cycSpec(words, address, def, 78, 49, kMotionTypeRapid);
    s.specialCycle = kSpecialDecreasing;
    s.tosnuc = cycHasOption(def, L"tosnuc") ? 1 : 0;
    return runSpec(words, s);
}

long kwMcCycle79(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 79, 50, kMotionTypeRapid, false);
}

long kwMcCycle79Nomura(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    HoleCycleState& c = ncHoleCycleState();
    NomuraDepth d;
    if (!nomuraDepth(words, d))
        return cycleError(kMsgCycleValue, kLocationNomura, 0);
    if (!cycWordPresent(words, L'I'))
        return cycleError(kMsgCycleWordMissing, kLocationNomura, 0);
    c.drillingDirection = d.direction;
    const double first = std::fabs(cycWordValue(words, L'I'));
    double later = 0.0, clearance = 0.0;
    for (wchar_t letter : {L'K', L'A'}) {
        if (!cycWordPresent(words, letter))
            continue;
        (letter == L'K' ? later : clearance) = std::fabs(cycWordValue(words, letter));
        ncSpendWord(letter);
    }
    const double depth = std::fabs(d.depth);
    double pecks = 1.0;
    if (later != 0.0 && depth > first)
        pecks = std::trunc((depth - first) / later) + 2.0;
    if (pecks > static_cast<double>(kMaxCycleRepeats)) {
        c.drillingDirection = 0;
        return cycleError(kMsgBadWordValue, kLocationNomura, 0);
    }
    HoleCycleSpec s = cycSpec(words, address, def, 79, 50, kMotionTypeRapid);
    if (cycWordPresent(words, L'Q') || cycWordPresent(words, L'J')) {
        const double units = cycWordValue(words, L'Q') + pecks * cycWordValue(words, L'J');
        s.dwell = std::trunc(units) * ncFeedSettings().dwellUnit / kSecondsPerMinute;
    }
    if (pecks != 1.0) {
        const double r = cycWordPresent(words, L'R') ? cycWordValue(words, L'R') : 0.0;
        const double n1 = pecks - 1.0;
        cycAccountLength(kMotionTypeRapid, n1 * (2.0 * (first + r) + (pecks - 2.0) * later) - n1 * clearance);
        cycAccountLength(kMotionTypeCutting, n1 * clearance);
    }
    s.turning = cycHasOption(def, L"SIDEDRILL") ? kTurningSide : 0;
    cycHoleCycleOptions(words, s);
    c.drillingDirection = 0;
    return 0;
}

long kwMcCycle81(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    HoleCycleSpec s = cycSpec(words, address, def, 81, 29, kMotionTypeRapid);
    s.dwell = cycDwellOfWord(words, L'P');
    s.turning = refTurn(def) ? kTurningDrill : 0;
    return runSpec(words, s);
}

long kwMcCycle82(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    HoleCycleSpec s = cycSpec(words, address, def, 82, 30, kMotionTypeRapid);
    s.dwell = cycDwellOfWord(words, L'P');
    s.turning = refTurn(def) ? kTurningDrill : 0;
    return runSpec(words, s);
}

long kwMcCycle83(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    if (refTurn(def))
        return lathe83(words, address, def);
    HoleCycleState& c = ncHoleCycleState();
    const bool q = cycWordPresent(words, L'Q'), i = cycWordPresent(words, L'I');
    if (q || i)
        c.peckDepth = cycWordValue(words, q ? L'Q' : L'I');
    else if (ncTurningMachine()) {
        c.peckDepth = 0.0;
    }
    if (c.peckDepth < kZeroTolerance && !ncTurningMachine())
        return cycleError(kMsgNoPeckDepth, kLocationCycle83, -1);
    HoleCycleSpec s = cycSpec(words, address, def, 83, 31, kMotionTypeRapid);
    s.peckReturn = peckReturn83();
    return runSpec(words, s);
}

long kwMcCycle84(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (refTurn(def))
        return lathe84(words, address, def);
    HoleCycleSpec s = cycSpec(words, address, def, 84, 32, kMotionTypeCutting);
    const double p = cycDwellOfWord(words, L'P');
    s.dwell = p + (cycWordPresent(words, L'E') ? cycDwellOfWord(words, L'E') : p);
    return tappingCycle(words, s);
}

long kwMcCycle85(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (refTurn(def))
        return lathe85(words, address, def);
    return plainCycle(words, address, def, 85, 33, kMotionTypeCutting, false);
}

long kwMcCycle86(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return plainCycle(words, address, def, 86, 34, kMotionTypeRapid, true);
}

long kwMcCycle87(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (refTurn(def))
        return lathe87(words, address, def);
    HoleCycleSpec s = cycSpec(words, address, def, 87, 35, kMotionTypeRapid);
    s.dwell = cycDwellOfWord(words, L'P');
    s.initialOption = cycHasOption(def, L"initial") ? 1 : 0;
    s.tosnuc = cycHasOption(def, L"tosnuc") ? 1 : 0;
    s.specialCycle = kSpecialBackBoring;
    s.backBoring = 1;
    return runSpec(words, s);
}

long kwMcCycle88(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (refTurn(def))
        return lathe88(words, address, def);
    return plainCycle(words, address, def, 88, 36, kMotionTypeRapid, true);
}

long kwMcCycle89(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (refTurn(def))
        return lathe89(words, address, def);
    return plainCycle(words, address, def, 89, 37, kMotionTypeCutting, true);
}

long kwLCycle83(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe83(words, address, def); }
long kwLCycle84(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe84(words, address, def); }
long kwLCycle85(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe85(words, address, def); }
long kwLCycle87(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe87(words, address, def); }
long kwLCycle88(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe88(words, address, def); }
long kwLCycle89(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return lathe89(words, address, def); }

long kwMcCycleReturnToInitial(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ncHoleCycleState().cycReturnMode = kReturnToInitial;
    return 0;
}

long kwMcCycleReturnToRpoint(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ncHoleCycleState().cycReturnMode = kReturnToRLevel;
    return 0;
}

long kwMcCycleReturnToSpoint(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!ncInPreScan())
        ncHoleCycleState().cycReturnMode = kReturnToReturnPoint;
    return 0;
}

long kwMcCycleReturnToMchzero(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    HoleCycleState& c = ncHoleCycleState();
    if (c.cycReturnMode & kReturnToMachineZero) {
        c.cycReturnMode = c.savedReturnMode;
    } else {
        c.savedReturnMode = c.cycReturnMode;
        c.cycReturnMode = kReturnToMachineZero;
    }
    return 0;
}

long kwMemorizeCycle(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ncHoleCycleState().ncCannedCycleMode = kMemorizeRequested;
    return 0;
}

long kwMcCycleReturnPoint(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    HoleCycleState& c = ncHoleCycleState();
    const MchAxes& axes = mchDef().axes;
    for (int n = 1; n <= kAxisCount; ++n) {
        const wchar_t letter = axes.axisRecords[static_cast<size_t>(n)].letter;
        if (!letter || !words.present(letter))
            continue;
        c.returnPoint[static_cast<size_t>(n)] = cycWordValue(words, letter);
        c.returnPointSet[static_cast<size_t>(n)] = 1;
        ncSpendWord(letter); // a return point, not a move
    }
    return 1;
}
