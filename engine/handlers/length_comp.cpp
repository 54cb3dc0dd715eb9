// H word, LENGTH_COMP_ON (along an axis), LENGTH_COMPTOSOSP_ON (along the plane normal) and
// LENGTH_COMP_CANCEL. The offset does not move the machine: the program position is derived
// again from the unchanged machine position, so the next move carries the new length.
#include "handlers/length_comp.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/tool_change.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_holder.h"
#include "txl_tool.h"

namespace {

constexpr long kLocationLength = 155;
// The definition's SET_CUTTER_LENGTH_OFFSET options.
constexpr int32_t kSetlLength = 1, kSetlLengthPivot = 2, kSetlToolNumber = 3;
constexpr int32_t kControllerSiemens = 28;

bool compensationAllowed()
{
    return !ncInPreScan() && ncLengthComp().simOptToolComp && !engStartup().flag(kFlagNoLengthComp);
}

bool lengthActive(int32_t mode) { return mode != kLengthCancelled; }

void startChecks()
{
    const LengthCompState& l = ncLengthComp();
    const int tool = ncToolState().currentToolNumber;
    if (l.checkAtChange && tool > 0 && ncModal().lengthCompMode == kLengthCancelled && l.lengthOffsetNumber != 0 &&
        l.lengthOffsetNumber != tool)
        ncReportBlockMessage(kMsgLengthDiffersFromTool, kLocationLength, 1);
    if (!l.lengthOffsetSelected)
        ncReportBlockMessage(kMsgLengthBeforeH, kLocationLength, 2);
    if (l.lengthOffsetNumber == 0)
        ncReportBlockMessage(kMsgLengthWithH0, kLocationLength, 3);
    if (l.warnZeroOffset && std::fabs(l.lengthOffsetValue) <= kZeroTolerance)
        ncReportBlockMessage(kMsgOffsetZero, kLocationLength, 4);
}

// Puts vector into force: the path's offset, a current-position record and the program
// position derived again from the machine position.
void applyLengthVector(const txpos& vector)
{
    ModalState& m = ncModal();
    PathToolState& path = ncPathToolState();
    m.toolLengthOffset = vector;
    path.toolOffset = vector;
    m.toolLengthCompValue = vector;
    mofPutCurrentPos(0);
    ncSetPositionFromMachine();
    statTouchItem(kStatLengthComp);
}

// The direction of LENGTH_COMP_ON from its first option; false when the block gives no
// axis for the option "C".
bool directionFromOptions(const BlockWords& words, const KeywordDefinition* def, txpos& direction)
{
    const wchar_t* option = ncDefOption(def, 0);
    const double sign = option[0] && option[1] == L'-' ? -1.0 : 1.0;
    const wchar_t first = static_cast<wchar_t>(std::towupper(option[0]));
    if (!option[0] || first == L'A') {
        direction = {0, 0, sign};
    } else if (first == L'B') {
        const int32_t plane = ncModal().planeCode;
        direction = plane == kPlaneZX ? txpos{0, sign, 0} : plane == kPlaneYZ ? txpos{sign, 0, 0} : txpos{0, 0, sign};
    } else if (first == L'C') {
        const wchar_t xyz[3] = {L'X', L'Y', L'Z'};
        int axis = -1;
        int firstOrder = 0;
        for (int i = 0; i < 3; ++i) {
            const BlockWord* w = words.word(xyz[i]);
            if (w->present && (axis < 0 || w->order < firstOrder)) {
                axis = i;
                firstOrder = w->order;
            }
        }
        if (axis < 0)
            return false;
        direction = {0, 0, 0};
        posAt(direction, axis) = sign;
    }
    return true; // other options keep the previous direction
}

// "set_length" (1) and "set_length+pivot" (2): the H entry is measured from the mounted
// milling tool, its length and its holder's, with the head's pivot length for 2 (a pivot
// that the definition does not give, or a slant rotary axis, adds nothing).
void measureHFromTool(int number, int32_t setl)
{
    const long channel = toolChannelOfPath(ncCurrentPath());
    const StationState& station = toolChannelRecord(channel).station;
    const tagToolList* tool = toolGetCurrentToolList(channel);
    if (!tool || tool->letter != L'T' || !tool->IsMillTool())
        return;
    double length = tool->length + (station.holder ? station.holder->length : 0.0);
    const MachineDefinition& d = mchDef();
    const double pivot = d.machine.pivotLengths[static_cast<size_t>(channel)];
    if (setl == kSetlLengthPivot && d.axes.slantAxes.empty() && std::fabs(kNcValueNotSet - pivot) > 1e-10)
        length += pivot;
    toolSetOffsetGeometry(number, length);
}

// The length an H number gives, with its wear entry where the definition asks for it.
double hLength(int number, const KeywordDefinition* def)
{
    return toolOffsetLength(number) + (defMatchName(def, L"ofs_m") ? toolOffsetWear(number) : 0.0);
}

// The length a D word gives outside SIEMENS: the radius table's geometry entry, with its wear
// entry where the definition asks for it.
double dLength(int number, const KeywordDefinition* def)
{
    double geometry = 0.0, wear = 0.0;
    toolGetOffset(OffsetTable::Radius, number, false, &geometry);
    if (defMatchName(def, L"ofs_m"))
        toolGetOffset(OffsetTable::Radius, number, true, &wear);
    return geometry + wear;
}

void lengthTakeValue(const BlockWords& words, double value)
{
    LengthCompState& l = ncLengthComp();
    ModalState& m = ncModal();
    const bool wasActive = lengthActive(m.lengthCompMode);
    if (wasActive && !l.tal)
        kwLengthCompCancel(words, nullptr, nullptr);
    l.lengthOffsetValue = value;
    if (wasActive) {
        // The new length goes into force at once, so that the next move carries it.
        m.lengthCompMode = kLengthCompAxis;
        applyLengthVector(l.direction * l.lengthOffsetValue);
    }
}

// The length text of the status: the H number and its value ("H1/50.0000"); empty for no
// letter (H0 or a cancel).
void showLengthValue(wchar_t letter, int number)
{
    wchar_t text[64] = L"";
    if (letter)
        std::swprintf(text, std::size(text), L"%lc%d/%.4lf", letter, number, ncLengthComp().lengthOffsetValue);
    ncStatusInputs().lengthComp2 = text;
    statTouchItem(kStatLengthComp);
}

} // namespace

void ncShowLengthGText(const AddressDefinition* address, const KeywordDefinition* def, double defaultCode)
{
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%lc%g", address ? address->letter : L'G', ncDefCodeValue(def, defaultCode));
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
}

bool ncLengthCompAllowed() { return compensationAllowed(); }
void lengthCompStartChecks() { startChecks(); }
void ncApplyLengthVector(const txpos& vector) { applyLengthVector(vector); }

namespace {
LengthWordCheck g_lengthWordCheck = nullptr;
} // namespace

void ncSetLengthWordCheck(LengthWordCheck check) { g_lengthWordCheck = check; }
LengthWordCheck ncLengthWordCheck() { return g_lengthWordCheck; }

LengthCompState& ncLengthComp()
{
    static LengthCompState state;
    return state;
}

long kwSetCutterLengthOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const BlockWord* w = words.word(address ? address->letter : L'H');
    if (!w || !w->present)
        return 0;
    return ncSelectLengthOffset(words, address, def, w->value);
}

long ncSelectLengthOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, double offsetWord)
{
    if (ncInPreScan() || (g_lengthWordCheck && g_lengthWordCheck()))
        return 0;
    cncNotifyHWord(address, def);
    if (int16_t& skip = cncSelection().skipNextHWord; skip) {
        skip = 0;
        return 0;
    }
    if (offsetWord < 0)
        return 0;
    LengthCompState& l = ncLengthComp();
    const int tool = ncToolState().currentToolNumber;
    const int32_t setl = mchDef().params.integers[kIntSetlOffset];
    const int number = setl == kSetlToolNumber && tool >= 1 ? tool : static_cast<int>(offsetWord);
    const bool inRange = number >= 0 && number < toolOffsetMemory().count();
    const wchar_t letter = address ? address->letter : L'H';
    if (!inRange)
        ncReportBlockMessage(kMsgLengthNumberRange, kLocationLength, 5);
    if ((setl == kSetlLength || setl == kSetlLengthPivot) && number > 0 && inRange)
        measureHFromTool(number, setl);
    l.lengthOffsetNumber = number;
    l.lengthOffsetSelected = 1;
    if (number == 0) {
        if (lengthActive(ncModal().lengthCompMode))
            kwLengthCompCancel(words, address, def);
    } else if (inRange && letter == L'D' && ncControllerTypeId() != kControllerSiemens) {
        lengthTakeValue(words, dLength(number, def));
        ncRadiusComp().dCodeModal = number;
    } else if (inRange) {
        lengthTakeValue(words, hLength(number, def));
        l.hCodeModal = number;
    }
    showLengthValue(number == 0 ? 0 : letter, number);
    return 0;
}

long kwLengthCompOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!compensationAllowed())
        return 0;
    startChecks();
    LengthCompState& l = ncLengthComp();
    ncModal().lengthCompMode = kLengthCompAxis;
    if (!directionFromOptions(words, def, l.direction))
        return 0;
    applyLengthVector(l.direction * l.lengthOffsetValue);
    ncShowLengthGText(address, def, 43);
    return 0;
}

long kwLengthComptosospOn(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (!compensationAllowed())
        return 0;
    startChecks();
    LengthCompState& l = ncLengthComp();
    ModalState& m = ncModal();
    m.lengthCompMode = kLengthCompPlaneNormal;
    const double sign = ncDefOption(def, 0)[0] == L'-' ? -1.0 : 1.0;
    l.direction = m.planeCode == kPlaneZX ? txpos{0, sign, 0}
                  : m.planeCode == kPlaneYZ ? txpos{sign, 0, 0}
                                            : txpos{0, 0, sign};
    applyLengthVector(l.direction * l.lengthOffsetValue);
    ncShowLengthGText(address, def, 43);
    return 0;
}

long kwLengthCompCancel(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    if (!compensationAllowed())
        return 0;
    ModalState& m = ncModal();
    switch (m.lengthCompMode) {
    case kLengthCompAxis: case kLengthCompToolAxis: case kLengthCompPlaneNormal: case kLengthCompLathe:
    case kLengthComp5: case kLengthComp5Work: case kLengthComp6: case kLengthComp6Euler: break;
    default: return 0;
    }
    mofPutRotarySetup(RotarySetupValues{});
    mofPutTableMove({0, 0, 0});
    applyLengthVector({0, 0, 0});
    m.lengthCompMode = kLengthCancelled;
    m.forceMultiAxisRecord = 0;
    // H0 cancels through here with its own address: the G text stays the group's.
    const bool ownWord = !address || address->letter == L'G';
    ncShowLengthGText(ownWord ? address : nullptr, ownWord ? def : nullptr, 49);
    showLengthValue(0, 0);
    return 0;
}
