// Cutter-radius and nose-radius compensation keywords: the D word selects the radius, the
// left/right keywords start an offset path (the motion generator makes it), the cancels
// end it with the next move. In the look-ahead pass they only record the side the pass
// sees, so that the pass can tell where the compensation ends.
#include "handlers/radius_comp.h"

#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/macro_value_record.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/arc_moves.h"
#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/seicos_compensation_modes.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kControllerHeidenhain = 25;
constexpr long kLocationRadiusComp = 156;
constexpr int kDefaultCancelNumber = 40;
constexpr int kSetdRadius = 1, kSetdAutoRadius = 2, kSetdTno = 3, kSetdRadiusLess001 = 101;
constexpr size_t kZeroRadiusWarning = 18; // N0201-2_14

enum class Side { Left, Right };
enum class CancelKind { Radius, RadiusSeicos, NoseRadius };

bool compensationInForce(int32_t mode)
{
    return mode != kRadiusCompCancelled && mode != kRadiusCompCancelPending;
}

int32_t startMode(Side side)
{
    const bool left = (side == Side::Left) != (ncModal().compSideSwapped != 0);
    return left ? kRadiusCompStartLeft : kRadiusCompStartRight;
}

int32_t activeMode(Side side)
{
    return startMode(side) == kRadiusCompStartLeft ? kRadiusCompLeft : kRadiusCompRight;
}

int32_t flippedStart(int32_t mode)
{
    return mode == kRadiusCompStartLeft ? kRadiusCompStartRight : kRadiusCompStartLeft;
}

bool allOfIJK(const BlockWords& words) { return words.present(L'I') && words.present(L'J') && words.present(L'K'); }

// The G text of the compensation group: the keyword as written, or the letter and the
// default number when the definition binds no number.
std::wstring groupText(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, int defaultNumber)
{
    std::wstring text = ncKeywordAsWritten(words, address, def);
    if (text.size() < 2)
        text = std::wstring(1, address ? address->letter : L'G') + std::to_wstring(defaultNumber);
    return text;
}

void setRadiusText()
{
    RadiusCompState& r = ncRadiusComp();
    wchar_t text[96];
    std::swprintf(text, std::size(text), L"%ls/%.4lf", r.dText.c_str(), r.radiusOffsetValue);
    r.radiusText = text;
}

// The DIACOM item shows the compensation group's G code and then the D number with its radius.
void showRadiusStatus()
{
    const RadiusCompState& r = ncRadiusComp();
    NcStatusInputs& status = ncStatusInputs();
    status.diaComp = r.gText;
    status.diaComp2 = r.radiusText;
    statTouchItem(kStatDiaComp);
}

void reportStatus(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, int defaultNumber)
{
    ncRadiusComp().gText = groupText(words, address, def, defaultNumber);
    setRadiusText();
    showRadiusStatus();
}

void reportOn(long information)
{
    if (!ncInSearchRun())
        msgReport(information, 0, 0, kMsgAsInformation, ncRadiusComp().radiusOffsetValue);
}

// The warnings after a start; each reports and the start goes on.
void radiusCompStartChecks()
{
    const RadiusCompState& r = ncRadiusComp();
    const int tool = ncToolState().currentToolNumber;
    if (!r.radiusOffsetSelected)
        ncReportBlockMessage(kMsgRadiusBeforeD, kLocationRadiusComp, 1);
    if (r.radiusOffsetNumber == 0)
        ncReportBlockMessage(kMsgRadiusWithD0, kLocationRadiusComp, 2);
    if (ncToolState().checkDiameterAtChange && tool > 0 && !compensationInForce(ncModal().radiusCompMode) &&
        r.radiusOffsetNumber != 0 && r.radiusOffsetNumber != tool)
        ncReportBlockMessage(kMsgRadiusDiffersFromTool, kLocationRadiusComp, 3);
    if (mchDef().params.flags[kZeroRadiusWarning] && std::fabs(r.radiusOffsetValue) <= kZeroTolerance)
        ncReportBlockMessage(kMsgOffsetZero, kLocationRadiusComp, 4);
}

// The look-ahead pass only records the side it sees.
void recordLookAheadStart(Side side)
{
    ModalState& m = ncModal();
    m.lookAheadRadiusCompMode = ncRadiusComp().radiusOffsetNumber != 0 ? startMode(side) : kRadiusCompCancelled;
}

void enterStart(int32_t mode)
{
    ModalState& m = ncModal();
    m.radiusCompMode = mode;
    m.lookAheadRadiusCompMode = mode;
    m.lookAheadIncrementalMode = m.incrementalMode;
    m.lookAheadRadiusCompCancelSeen = 0;
}

// The mode after a left or right keyword; false when compensation is on already and the
// keyword changes nothing.
bool switchMode(const BlockWords& words, Side side)
{
    ModalState& m = ncModal();
    switch (m.radiusCompMode) {
    case kRadiusCompCancelled:
        if (allOfIJK(words)) {
            m.radiusCompMode = side == Side::Left ? kRadiusComp3DLeft : kRadiusComp3DRight;
        } else if (m.radiusCompRadius != 0.0) {
            int32_t mode = startMode(side);
            if (ncRadiusComp().radiusOffsetValue < 0)
                mode = flippedStart(mode);
            m.radiusCompRadius = std::fabs(m.radiusCompRadius);
            enterStart(mode);
        }
        return true;
    case kRadiusCompLeft:
    case kRadiusCompRight:
        if (m.radiusCompMode == activeMode(side))
            return false;
        m.radiusCompMode = m.lookAheadRadiusCompMode = activeMode(side);
        return true;
    case kRadiusCompCancelPending:
        m.radiusCompMode = m.lookAheadRadiusCompMode = side == Side::Left ? kRadiusCompStartLeft : kRadiusCompStartRight;
        return true;
    default: return false;
    }
}

// "set_tno": the tool number is the offset number, as if the block wrote it in a D word.
void selectToolNumberOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!defMatchName(def, L"set_tno"))
        return;
    const wchar_t letter = address && address->letter == L'H' ? L'H' : L'D';
    AddressDefinition dAddress{};
    dAddress.letter = letter;
    KeywordDefinition dDef{};
    std::wcsncpy(dDef.options[0].data(), L"set_tno", kKeywordOptionChars);
    ncSelectDiameterOffset(words, &dAddress, &dDef, ncToolState().currentToolNumber);
}

long startRadiusComp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, Side side)
{
    if (!ncLengthComp().simOptToolComp)
        return 0; // the run options leave compensation off
    if (ncInPreScan()) {
        recordLookAheadStart(side);
        return 0;
    }
    selectToolNumberOffset(words, address, def);
    radiusCompStartChecks();
    if (ncRadiusComp().radiusOffsetNumber == 0)
        return 0; // D0 was reported: the block moves uncompensated
    ncModal().diameterComp = 0;
    if (!switchMode(words, side))
        return 0;
    reportStatus(words, address, def, side == Side::Left ? 41 : 42);
    reportOn(kInfoRadiusCompOn);
    return 0;
}

// DIA and SEICOS starts: the mode is set whatever it was, without the sign flip.
void forceStart(const BlockWords& words, Side side, int32_t diameterComp)
{
    ModalState& m = ncModal();
    m.diameterComp = diameterComp;
    if (allOfIJK(words))
        m.radiusCompMode = side == Side::Left ? kRadiusComp3DLeft : kRadiusComp3DRight;
    else
        enterStart(startMode(side));
}

long startDiameterComp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, Side side)
{
    if (!ncLengthComp().simOptToolComp)
        return 0; // the run options leave compensation off
    if (ncInPreScan()) {
        recordLookAheadStart(side);
        return 0;
    }
    radiusCompStartChecks();
    if (ncRadiusComp().radiusOffsetNumber == 0)
        return 0; // D0 was reported: the block moves uncompensated
    forceStart(words, side, 1);
    reportStatus(words, address, def, side == Side::Left ? 41 : 42);
    reportOn(kInfoRadiusCompOn);
    return 0;
}

long startSeicosComp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, Side side)
{
    if (!ncLengthComp().simOptToolComp)
        return 0; // the run options leave compensation off
    if (ncInPreScan()) {
        recordLookAheadStart(side);
        return 0;
    }
    if (ncSeicosComp().seicosCompMode != kSeicosCompDiameter) {
        const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
        if (side == Side::Right) {
            const std::wstring detail = L"T" + std::to_wstring(ncToolState().currentToolNumber);
            ncSetErrorBlockText(detail.c_str());
        }
        msgReport(kMsgSeicosCompNotDiameterMode, 0, 0, 0);
        return kEngFailed;
    }
    if (ncRadiusComp().radiusOffsetNumber == 0)
        return 0; // D0 was reported: the block moves uncompensated
    forceStart(words, side, 0);
    reportStatus(words, address, def, side == Side::Left ? 41 : 42);
    reportOn(kInfoRadiusCompOn);
    return 0;
}

// The status of a nose-radius start: the G text (default number 41 or 42), the status item
// and, in a displaying run, the information with the radius.
void noseRCompStatus(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, Side side)
{
    ncRadiusComp().gText = groupText(words, address, def, side == Side::Left ? 41 : 42);
    showRadiusStatus();
    if (ncInDisplayingRun())
        msgReport(kInfoNoseRCompOn, 0, 0, kMsgAsInformation, ncRadiusComp().radiusOffsetValue);
}

long startNoseRadiusComp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, Side side)
{
    if (!ncLengthComp().simOptToolComp)
        return 0;
    if (ncInPreScan()) {
        recordLookAheadStart(side);
        return 0;
    }
    RadiusCompState& r = ncRadiusComp();
    if (r.radiusOffsetNumber == 0)
        return 0;
    if (def && std::wcscmp(def->options[0].data(), L"OSP_IK") == 0) {
        const bool given = words.present(L'I') || words.present(L'K');
        r.noseRIkGiven = given ? 1 : 0;
        r.noseRI = given && words.present(L'I') ? words.word(L'I')->value : 0.0;
        r.noseRK = given && words.present(L'K') ? words.word(L'K')->value : 0.0;
    }
    ncModal().diameterComp = 0;
    enterStart(startMode(side));
    noseRCompStatus(words, address, def, side);
    return 0;
}

bool sendsCancelInformation(CancelKind kind)
{
    if (!ncInDisplayingRun())
        return false;
    return kind != CancelKind::Radius || ncControllerTypeId() != kControllerHeidenhain;
}

long cancelCompensation(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, CancelKind kind)
{
    if (!ncLengthComp().simOptToolComp)
        return 0;
    RadiusCompState& r = ncRadiusComp();
    ModalState& m = ncModal();
    if (ncInPreScan()) {
        if (kind != CancelKind::RadiusSeicos) {
            m.lookAheadRadiusCompPrevMode = m.lookAheadRadiusCompMode;
            m.lookAheadRadiusCompCancelSeen = 1;
        }
        m.lookAheadRadiusCompMode = kRadiusCompCancelled;
        return 0;
    }
    if (m.radiusCompMode != kRadiusCompCancelled)
        m.radiusCompMode = kRadiusCompCancelPending;
    r.gText = groupText(words, address, def, kDefaultCancelNumber);
    if (kind != CancelKind::NoseRadius)
        r.radiusText.clear();
    showRadiusStatus();
    if (sendsCancelInformation(kind))
        msgReport(kind == CancelKind::NoseRadius ? kInfoNoseRCompCancel : kInfoRadiusCompCancel, 0, 0, kMsgAsInformation);
    return 0;
}

// The value the offset memory holds for D number n: geometry plus wear.
double radiusOffsetOf(int n)
{
    double geometry = 0.0, wear = 0.0;
    toolGetOffset(OffsetTable::Radius, n, false, &geometry);
    toolGetOffset(OffsetTable::Radius, n, true, &wear);
    return geometry + wear;
}

// Where the D word's radius came from.
enum class RadiusSource { Table, ToolIntoTable, ToolOnly };

// The D word's radius from the mounted tool, by the definition's source setting: half the
// tool's diameter written into the table (with the wear added on request), the same only
// for a number no value was entered for, or half the diameter less 0.01 (not written); the
// table value when the setting takes it.
RadiusSource radiusFromTool(int number, double* radius)
{
    const tagToolList* tool = toolGetCurrentToolList(toolChannelOfPath(ncCurrentPath()));
    const OffsetMemory& memory = toolOffsetMemory();
    if (!tool || number < 1 || number >= memory.count())
        return RadiusSource::Table;
    const double half = 0.5 * tool->dia;
    switch (mchDef().params.integers[kIntSetdOffset]) {
    case kSetdAutoRadius:
        if (memory.radiusEntered[static_cast<size_t>(number - 1)])
            return RadiusSource::Table;
        [[fallthrough]];
    case kSetdRadius: {
        toolSetOffset(OffsetTable::Radius, number, false, half);
        double wear = 0.0;
        if (mchDef().params.flags[kFlagSetdWear])
            toolGetOffset(OffsetTable::Radius, number, true, &wear);
        *radius = half + wear;
        return RadiusSource::ToolIntoTable;
    }
    case kSetdRadiusLess001: *radius = half - 0.01; return RadiusSource::ToolOnly;
    default: return RadiusSource::Table;
    }
}

// The offset the controller keeps for the word's number (request 7011): its table value with
// what the dialect adds to it, such as the TOOL CALL's DR or a second offset; false when the
// dialect gives none.
bool controllerOffset(AddressDefinition* address, wchar_t letter, int number, double* value)
{
    AddressDefinition own{};
    own.letter = letter;
    BlockWord numberWord{};
    numberWord.present = 1;
    numberWord.value = number;
    vardats answer;
    cncGetToolOffsetValue(&answer, address ? address : &own, &numberWord);
    if (answer.kind != 1)
        return false;
    *value = answer.value;
    return true;
}

} // namespace

RadiusCompState& ncRadiusComp()
{
    static RadiusCompState state;
    return state;
}

double ncCompRadius()
{
    const ModalState& m = ncModal();
    return m.diameterComp == 1 ? 0.5 * m.radiusCompRadius : m.radiusCompRadius;
}

long kwRadiusCompLeft(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startRadiusComp(words, address, def, Side::Left);
}

long kwRadiusCompRight(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startRadiusComp(words, address, def, Side::Right);
}

long kwDiaCompLeft(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startDiameterComp(words, address, def, Side::Left);
}

long kwDiaCompRight(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startDiameterComp(words, address, def, Side::Right);
}

long kwRadiusCompLeftSeicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startSeicosComp(words, address, def, Side::Left);
}

long kwRadiusCompRightSeicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startSeicosComp(words, address, def, Side::Right);
}

long kwNoseRCompLeft(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startNoseRadiusComp(words, address, def, Side::Left);
}

long kwNoseRCompRight(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startNoseRadiusComp(words, address, def, Side::Right);
}

long kwRadiusCompCancel(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(words, address, def, CancelKind::Radius);
}

long kwRadiusCompCancelSeicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(words, address, def, CancelKind::RadiusSeicos);
}

long kwNoseRCompCancel(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return cancelCompensation(words, address, def, CancelKind::NoseRadius);
}

long kwRadiusCompVector(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!ncLengthComp().simOptToolComp)
        return 0; // the run options leave compensation off
    if (ncInPreScan()) {
        ncBlockConsumed() = 1;
        compRecordLookAheadHold();
    } else {
        ncModal().radiusCompVectorMode = 1;
    }
    return 0;
}

long kwRadiusCompArc(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // the block's centre words are a direction: the modal motion must not run them as an arc
    ncBlockConsumed() = 1;
    if (!ncLengthComp().simOptToolComp)
        return 0;
    if (ncInPreScan())
        compRecordLookAheadHold();
    else
        ncExecArcBlock(words, kMoveRadiusCompArc, address, def);
    return 0;
}

long kwSetCutterDiameterOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const BlockWord* w = words.word(address ? address->letter : L'D');
    if (!w || !w->present)
        return 0;
    return ncSelectDiameterOffset(words, address, def, w->value);
}

long ncSelectDiameterOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, double offsetWord)
{
    const wchar_t letter = address ? address->letter : L'D';
    RadiusCompState& r = ncRadiusComp();
    ModalState& m = ncModal();
    const int tool = ncToolState().currentToolNumber;
    const int count = toolOffsetMemory().count();
    if (mchDef().params.integers[kIntSetdOffset] == kSetdTno && tool > 0)
        offsetWord = tool;
    // the range is tested on the value, before it becomes an integer
    if (!(offsetWord > -1.0 && offsetWord < count)) {
        if (!ncInPreScan())
            ncReportBlockMessage(kMsgRadiusNumberRange, kLocationRadiusComp, 5);
        return 0;
    }
    const int number = static_cast<int>(offsetWord);
    if (ncInPreScan()) {
        if (number == 0 && m.lookAheadRadiusCompMode != kRadiusCompCancelled)
            kwRadiusCompCancel(words, address, def);
        return 0;
    }
    if (number == 0 && m.radiusCompMode != kRadiusCompCancelled) {
        kwRadiusCompCancel(words, address, def);
        r.radiusOffsetNumber = 0;
        return 0;
    }
    r.radiusOffsetNumber = number;
    r.radiusOffsetSelected = 1;
    if (ncToolState().checkDiameterAtChange && number != 0 && number != tool && compensationInForce(m.radiusCompMode))
        ncReportBlockMessage(kMsgRadiusDiffersFromTool, kLocationRadiusComp, 6);
    if (number >= 1) {
        r.dCodeModal = number;
        // the tool's radius goes into the table before the controller reads it, so that the
        // controller's own additions apply to the mounted tool
        double radius = radiusOffsetOf(number);
        if (radiusFromTool(number, &radius) != RadiusSource::ToolOnly)
            controllerOffset(address, letter, number, &radius);
        r.radiusOffsetValue = radius;
        m.radiusCompRadius = radius;
    }
    r.dText = std::wstring(1, letter) + std::to_wstring(number);
    setRadiusText();
    showRadiusStatus();
    return 0;
}

long kwCalculateTool(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    RadiusCompState& r = ncRadiusComp();
    r.toolCalcMode = 0;
    const double value = std::wcstod(ncDefOption(def, 0), nullptr);
    if (std::fabs(value) < kZeroTolerance)
        r.toolCalcMode = 1;
    else if (std::fabs(value - 180.0) < kZeroTolerance)
        r.toolCalcMode = 2;
    return r.toolCalcMode != 0 ? 1 : 0;
}
