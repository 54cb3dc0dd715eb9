// T word formats of two machine families: T32T32 (the tool number and the offset of that
// number; with "suffix" the offset is written behind the decimal point and the tool's
// comment names the offset) and the NOMURA gang-tool lathes (the last two digits name the
// tool, which is put on at once).
#include <cmath>
#include <cwchar>
#include <iterator>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "handlers/tilted_tool_offset.h"
#include "handlers/tool_change.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_types.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/word_spending.h"
#include "sl_rvl_ops.h"
#include "stockengine/stock_engine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "work/work_units.h"

namespace {

constexpr int kNomuraToolsPerHundred = 100;
constexpr int kNomuraLastGangTool = 39;
constexpr int kNomuraToolsPerGang = 10;
// The tool-axis angle (degrees about Y) of a live tool in each gang of a gang-tool lathe:
// the two Y gangs (tools 1-19) hold cross tools that point at the bar from the side, the
// two X gangs (tools 20-39) end-working tools that point along the spindle axis, as such
// machines are tooled.
constexpr double kNomuraGangToolAxisAngle[4] = {90.0, 90.0, 0.0, 0.0};
// The cut-off station: putting it on after another tool restarts the bar at the gang point.
constexpr int kNomuraBarRestartTool = 5;
// A bar gripped from inside begins after the element nearest the spindle axis on the
// restart line; one gripped from outside at the bar's outer face there.
constexpr int32_t kChuckInner = 1;
constexpr int32_t kRestartInnerGrip = kRvlBeginRadialMinX | kRvlBeginAfter;
constexpr int32_t kRestartOuterGrip = kRvlBeginRadialMaxX;
// Just short of the gang point, so the restart line never falls on an element's end.
constexpr double kRestartShort = 0.0001;
// Numbers up to this carry no offset of their own under "suffix".
constexpr int kPlainToolNumbers = 99;
constexpr int32_t kControlPointMachineZero = 1;

const BlockWord* toolWord(const BlockWords& words, const AddressDefinition* address)
{
    const BlockWord* w = words.word(address ? address->letter : L'T');
    return w && w->present ? w : nullptr;
}

// The offset row a T32T32 word puts into force, as a length offset along the axes given.
void applyT32Offset(const BlockWords& words, int32_t offset, LengthCompMode mode)
{
    ncModal().lengthCompMode = mode;
    ncApplyToolOffsetNumber(words, nullptr, false, 1.0, offset, -1);
}

void showT32Offset(int32_t offset)
{
    wchar_t text[32] = L"";
    if (offset >= 1)
        std::swprintf(text, std::size(text), L"P%04d", offset);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
}

// Where a gang tool stands: the program position, with the gang's axis word (X a diameter)
// giving that axis. After a first tool the word counts from the last gang word, so one gang
// value names the same slide position for every tool of the gang; the tools of the second
// Y gang sit the first option's spacing further along X.
txpos nomuraGangPoint(const BlockWords& words, const KeywordDefinition* def, int tool, bool hadTool)
{
    double& lastGangValue = ncTurretOffsets().gangValue;
    const ModalState& m = ncModal();
    txpos p = m.programPos;
    if (tool == 0)
        return p;
    const int gang = tool / kNomuraToolsPerGang;
    const bool yGang = gang <= 1;
    const wchar_t letter = yGang ? L'Y' : L'X';
    const BlockWord* axis = words.word(letter);
    if (!axis || !axis->present)
        return p;
    const double v = axis->value * (!yGang && ncDiameterAddress(words, L'X') ? 0.5 : 1.0);
    ncSpendWord(letter); // the slide's position, not a move
    double& coordinate = yGang ? p.y : p.x;
    coordinate = hadTool ? coordinate + (v - lastGangValue) : v;
    lastGangValue = v;
    if (gang == 1)
        p.x += std::wcstod(ncDefOption(def, 0), nullptr);
    return p;
}

// A live tool put on a gang tells the path's kinematics its gang's tool-axis angle.
void tiltForGang(int tool)
{
    const tagToolList* record = ncMagazineTool(tool);
    if (tool == 0 || !record || record->kind <= kFirstMillKind)
        return;
    double angle = kNomuraGangToolAxisAngle[tool / kNomuraToolsPerGang];
    txpos out{};
    kinCallHandler(out, KIN_CMD_SET_TILT, nullptr, &angle, nullptr, nullptr);
}

// Restarts the work's revolved bar on the radial line at the gang value: the bar's profile
// begins there, so a parting cut keeps the bar, not the piece cut off.
void restartBar(const KeywordDefinition* def)
{
    const WorkItem* work = wrkFindWork(0);
    const auto stockOf = stkSlots().revolvedStock;
    tagRvls* bar = work && stockOf ? stockOf(work->id) : nullptr;
    if (!bar || !bar->forms)
        return;
    const int32_t mode = work->chuckType == kChuckInner ? kRestartInnerGrip : kRestartOuterGrip;
    const txpos at{std::wcstod(ncDefOption(def, 1), nullptr), 0.0, ncTurretOffsets().gangValue - kRestartShort};
    slSetRvlBegin(bar, mode, at, nullptr); // a line that meets no element leaves the bar as it is
}

} // namespace

long kwToolNumberT32T32(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const BlockWord* w = toolWord(words, address);
    if (!w)
        return 0;
    const bool suffix = defMatchName(def, L"suffix") != 0;
    const int number = suffix ? ncSuffixToolNumber(w->value) : static_cast<int>(std::trunc(w->value));
    ncRequestTool(number, address ? address->letter : L'T');
    if (!suffix) {
        applyT32Offset(words, number, kLengthCompToolAxis);
        showT32Offset(number);
        return 0;
    }
    if (defMatchName(def, L"notoffset"))
        return 0;
    double tilt = 0.0;
    const int32_t offset = number > kPlainToolNumbers ? ncToolCommentOffsetNumber(number, &tilt) : 0;
    // A tilted tool's offset is turned by its angle only where the machine zero is the
    // control point; elsewhere the tilt leaves the offset as it is.
    if (offset == kToolCommentTilted) {
        if (mchDef().rates.controlPoint == kControlPointMachineZero) {
            ncModal().lengthCompMode = kLengthCompAxis;
            ncApplyTiltedToolOffset(words, ncMagazineTool(number), tilt, false);
        }
        return 0;
    }
    // Tables that share the three-table kinematics take the row as a turret word of the tool
    // in place.
    if (kinCurrentHandler() == kinTableABC)
        ncApplyTurretTWord(words, address, def, 0, offset, -1);
    else
        applyT32Offset(words, offset, kLengthCompAxis);
    showT32Offset(offset);
    return 0;
}

long kwToolNumberNomura(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const BlockWord* w = toolWord(words, address);
    if (!w)
        return 0;
    const long value = static_cast<long>(std::trunc(w->value));
    const int tool = static_cast<int>(value % kNomuraToolsPerHundred);
    const wchar_t letter = address ? address->letter : L'T';
    ncRequestTool(tool, letter);
    if (tool < 0 || tool > kNomuraLastGangTool)
        return 0; // no gang carries such a tool
    ToolState& t = ncToolState();
    const bool hadTool = t.currentToolNumber != 0;
    const txpos gangPoint = nomuraGangPoint(words, def, tool, hadTool);
    ncTurretOffsets().yGangOffset = tool != 0 && tool / kNomuraToolsPerGang <= 1;
    ncMachineFunctions().ncSpindleState = 1;
    ncModal().forceIncrementalRapid = 1; // the next rapid runs from the gang point
    // Tools set from the machine zero point take the offset the hundreds name (their own
    // number for none); elsewhere the tool's point is the control point and needs none.
    int32_t offset = 0;
    if (mchDef().rates.controlPoint == kControlPointMachineZero)
        offset = value / kNomuraToolsPerHundred != 0 ? static_cast<int32_t>(value / kNomuraToolsPerHundred) : tool;
    if (tool != t.currentToolNumber) {
        t.currentToolNumber = tool;
        t.currentToolValue = tool;
        ncUnloadTool();
        ncLoadTool(true);
        tiltForGang(tool);
        wchar_t text[32];
        std::swprintf(text, std::size(text), L"%lc%04d", letter, tool);
        ncStatusInputs().tool = text;
    }
    t.tWordValue = offset;
    t.toolAddressLetter = letter;
    ncRadiusComp().radiusOffsetNumber = offset;
    ncApplyToolOffsetNumber(words, nullptr, false, 1.0, offset, -1);
    mofPutLine(ncRecordPoint(gangPoint), kMotionTypeSpecial, kLineKindNone);
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"P%04d", offset);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
    t.toolLoadedInBlock = 1;
    if (tool == kNomuraBarRestartTool && hadTool)
        restartBar(def);
    return 0;
}
