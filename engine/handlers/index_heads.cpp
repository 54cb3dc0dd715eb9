// Index heads and index tables: mounting and dismounting the channel's attachment, turning
// the head's two angles (a turn of the second angle told in steps of about one degree, so
// that the machine model sweeps it), and turning the index table. Every change reaches the
// executor as a head (1416) or table (1514) record followed by the current position.
#include "handlers/index_heads.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <filesystem>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_orientation.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/vm_link.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "plat_text.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tools/tool_vm_components.h"
#include "txl_attach.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgHeadChangeCoolantOn = -6012;
constexpr long kMsgHeadChangeSpindleOn = -6013;
constexpr long kCauseNoSuchAttachment = -1106;
constexpr long kMsgHispeedWithoutP = -2530;
constexpr long kMsgHispeedPWithPoint = -2529;
constexpr int32_t kLocationIndexHead = 165;
constexpr int32_t kLocationHispeed = 162;
constexpr int32_t kLocationIgnoreAddress = 169;
constexpr double kHeadRecordTag = 12.0;
constexpr double kDegreesPerTurn = 360.0;
// A turn of the second angle is told in steps of about one degree, at most this many: a
// value of many turns makes the steps longer instead of the run endless.
constexpr int kMaxHeadSteps = 360;
// Multi-axis parameters of the path that the axis-word heads read (indices of the ten values
// after the structure's name: the A, B, C increments, the A, B, C directions, the C turning mode).
constexpr size_t kParamBIncrement = 1, kParamCIncrement = 2, kParamBDirection = 4, kParamCDirection = 5;
constexpr size_t kParamCTurnMode = 6;
constexpr wchar_t kLastAddressLetter = L'Z';

enum HeadSlot { kSlotSecond = 0, kSlotFirst = 1 };

const std::array<double, 10>& pathParams()
{
    const MchMachine& m = mchDef().machine;
    const int path = std::clamp<int>(ncCurrentPath(), 0, static_cast<int>(m.paths.size()) - 1);
    return m.paths[static_cast<size_t>(path)].typeParams;
}

double optionNumber(const KeywordDefinition* def, int n, size_t from = 0)
{
    const wchar_t* text = ncDefOption(def, n);
    return std::wcslen(text) > from ? std::wcstod(text + from, nullptr) : 0.0;
}

bool headMounted() { return ncIndexHeadState().mountedIndex >= 0; }
bool universalHead() { return (ncIndexHeadState().mountedKind & kAttachUniversalBit) != 0; }

void moveSlot(HeadSlot slot, double value)
{
    HeadAxisSlot& s = ncIndexHeadState().slots[slot];
    s.previous = s.current;
    s.moved = std::fabs(s.previous - value) >= kHeadAngleTolerance;
    s.current = value;
}

void addTime(double seconds) { ncMachineFunctions().ncActionTime += ncDefinitionMinutes(seconds); }

// The current position, and with the machine zero point as control point the program point
// again (a position record, then a rapid one) so that the executor takes the head's new
// offset at once.
void ncPutPositionAfterHead()
{
    mofPutCurrentPos(0);
    if (mchDef().rates.controlPoint != 1)
        return;
    const txpos p = ncRecordPoint(ncModal().programPos);
    mofPutLine(p, kMotionTypePosition, kLineKindNone);
    mofPutLine(p, kMotionTypeRapid, kLineKindNone);
}

// Record 1416 telling the turn from the old head angles to (first, second), put as a
// position and then as a rapid, each followed by the position after the head.
void putHeadRecordPair(double first, double second, bool zeroOld = false)
{
    const IndexHeadState& s = ncIndexHeadState();
    const txpos old = zeroOld ? txpos{0, 0, 0} : s.headAngles;
    const txpos p = ncRecordPoint(ncModal().programPos);
    double values[motRecordValueCount(MotionRecordKind::AttachmentRotationMove)] = {
        p.x, p.y, p.z, -old.x, first - old.y, second - old.z, old.x, old.y, old.z, kHeadRecordTag};
    if (zeroOld)
        std::fill(values + 3, values + 9, 0.0);
    for (int16_t type : {kMotionTypePosition, kMotionTypeRapid}) {
        mofPutRecord(MotionRecordKind::AttachmentRotationMove, values, type, kLineKindNone);
        ncPutPositionAfterHead();
    }
}

void turnHead(double first, double second)
{
    moveSlot(kSlotFirst, first);
    moveSlot(kSlotSecond, second);
    putHeadRecordPair(first, second);
    ncIndexHeadState().headAngles = {0, first, second};
}

void finishHeadTurn()
{
    addTime(mchDef().rates.indexHeadRotateTime);
    ncModal().HeadMovedFlag = 1;
}

// A tool text such as "T5" makes tool 5 current and loads it.
void loadToolOfText(const std::wstring& text)
{
    if (text.empty() || text[0] != ncToolState().toolAddressLetter)
        return;
    const long number = std::wcstol(text.c_str() + 1, nullptr, 10);
    if (number > 0)
        ncMountTool(static_cast<int32_t>(number));
}

void reportWithDetail(long number, long cause, int32_t site, const std::wstring& detail)
{
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    ncSetErrorText(detail.c_str());
    msgReport(number, cause, msgLocation(kLocationIndexHead, site), 0);
}

void checkMachineFunctionsAtChange(int32_t coolantSite, int32_t spindleSite)
{
    if (ncInSearchRun()) // the run after the preparation pass says them
        return;
    const MachineFunctionState& f = ncMachineFunctions();
    if (f.ncCoolantState)
        ncReportBlockMessage(kMsgHeadChangeCoolantOn, kLocationIndexHead, coolantSite);
    if (f.ncSpindleState)
        ncReportBlockMessage(kMsgHeadChangeSpindleOn, kLocationIndexHead, spindleSite);
}

// The record of that index in the current channel's attachment list, reported when it is
// missing or one of its component files is.
const tagAttachParam* findAttachment(int32_t index)
{
    ChannelToolRecord& channel = toolChannelRecord(toolChannelOfPath(ncCurrentPath()));
    const tagAttachList* entry = index < 0 ? nullptr : txlGetAttachList(&channel.attachList, index);
    const tagAttachParam* record = entry && entry->attachment ? entry->attachment->param : nullptr;
    if (!record) {
        reportWithDetail(kMsgAttachmentMissing, kCauseNoSuchAttachment, 8, std::to_wstring(index));
        return nullptr;
    }
    for (const wchar_t* file : record->paths) {
        std::error_code ec;
        if (file[0] && !std::filesystem::exists(platToUtf8(file), ec))
            reportWithDetail(kMsgAttachmentMissing, kEngErrNoFile, 3, file);
    }
    return record;
}

void zeroHead()
{
    IndexHeadState& s = ncIndexHeadState();
    moveSlot(kSlotFirst, 0.0);
    moveSlot(kSlotSecond, 0.0);
    s.headAngles = {0, 0, 0};
    putHeadRecordPair(0.0, 0.0, true);
}

void putAttachmentRecord(double index)
{
    mofPutRecord(MotionRecordKind::Attachment, &index, kMotionTypePosition, kLineKindNone);
}

// The word of an axis-word head, scaled as rotary axis words are; null for an address
// letter beyond Z.
const BlockWord* headAxisWord(const BlockWords& words, const AddressDefinition* address, int32_t site)
{
    const wchar_t letter = address ? address->letter : 0;
    if (letter > kLastAddressLetter) {
        ncReportBlockMessage(kMsgBadWordValue, kLocationIndexHead, site);
        return nullptr;
    }
    const BlockWord* w = words.word(letter);
    return w && w->present ? w : nullptr;
}

// The head's angle from its word, scaled as rotary axis words are, in the head's sense of
// turning. A universal head's angle is a machine axis that the move reads: the block's target
// for the word, the word staying as written; a standard head's is none: its word is spent,
// so the move does not see it.
double headAxisValue(const BlockWord& w, wchar_t letter, size_t incrementParam, size_t directionParam)
{
    const std::array<double, 10>& p = pathParams();
    double v = w.hasPoint || p[incrementParam] == 0.0 ? w.value : w.value * std::fabs(p[incrementParam]);
    if (p[directionParam] < 0)
        v = -v;
    if (universalHead())
        ncSetBlockTarget(letter, v);
    else
        ncSpendWord(letter);
    return v;
}

// The target brought within one turn of the current angle in the head's sense of turning
// (one fmod, whatever its size).
double unwound(double v, double c, bool negativeSense)
{
    if (!negativeSense && v < c)
        return c + std::fmod(std::fmod(v - c, kDegreesPerTurn) + kDegreesPerTurn, kDegreesPerTurn);
    if (negativeSense && v > c)
        return c - std::fmod(std::fmod(c - v, kDegreesPerTurn) + kDegreesPerTurn, kDegreesPerTurn);
    return v;
}

void ncPutHeadRotationStep(double angle)
{
    IndexHeadState& s = ncIndexHeadState();
    HeadAxisSlot& slot = s.slots[kSlotSecond];
    slot.previous = slot.current;
    slot.moved = std::fabs(slot.current - angle) >= kHeadAngleTolerance;
    putHeadRecordPair(s.slots[kSlotFirst].current, angle);
    slot.current = angle;
}

void turnSecondAngleInSteps(double v)
{
    const IndexHeadState& s = ncIndexHeadState();
    const double c = s.headAngles.z;
    double d = v - c;
    if (static_cast<long long>(std::trunc(pathParams()[kParamCTurnMode])) % 10 == 0) {
        d = std::fmod(std::fmod(d, kDegreesPerTurn) + kDegreesPerTurn, kDegreesPerTurn);
        if (d > 180.0 && std::fabs(d - 180.0) > 1e-10)
            d -= kDegreesPerTurn;
    }
    const int n = static_cast<int>(std::min(std::trunc(std::fabs(d)), double(kMaxHeadSteps)));
    for (int i = 1; i < n; ++i)
        ncPutHeadRotationStep(c + i * d / n);
    ncPutHeadRotationStep(v);
    moveSlot(kSlotSecond, v);
}

void ncPutIndexTableRotation(const txpos& angles)
{
    IndexHeadState& s = ncIndexHeadState();
    const txpos old = s.tableAngles;
    const txpos p = ncRecordPoint(ncModal().programPos);
    double values[motRecordValueCount(MotionRecordKind::RotaryPivotMove)] = {
        p.x, p.y, p.z, angles.x - old.x, angles.y - old.y, angles.z - old.z, old.x, old.y, old.z, kHeadRecordTag};
    mofPutRecord(MotionRecordKind::RotaryPivotMove, values, kMotionTypeRapid, kLineKindNone);
    s.tableAngles = angles;
}

enum TableAxis { kTableA, kTableB, kTableC };

long turnTable(const KeywordDefinition* def, TableAxis axis, bool incremental)
{
    if (ncInPreScan() || ncInInitialModal())
        return 0;
    const txpos& now = ncIndexHeadState().tableAngles;
    const double base = !incremental ? 0.0 : axis == kTableA ? now.x : axis == kTableB ? now.y : now.z;
    const double value = base + optionNumber(def, 0);
    ncPutIndexTableRotation({axis == kTableA ? value : 0.0, axis == kTableB ? value : 0.0, axis == kTableC ? value : 0.0});
    return 0;
}

bool skipsHeadBlock() { return ncInPreScan() || ncInInitialModal(); }

// The integer part of the G value of the block the keyword runs for.
long long blockGValue(const BlockWords& words, const KeywordDefinition* def)
{
    if (def && def->value != kNcValueNotSet)
        return static_cast<long long>(std::trunc(def->value));
    const BlockWord* g = words.word(L'G');
    return g && g->present ? static_cast<long long>(std::trunc(g->value)) : 0;
}

// A head is mounted on a machine-zero-point machine and the G value changed since the
// last compensation, which now remembers it.
bool autocompApplies(const BlockWords& words, const KeywordDefinition* def)
{
    const StationState& station = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).station;
    if ((!headMounted() && !station.attachment) || mchDef().rates.controlPoint != 1)
        return false;
    IndexHeadState& s = ncIndexHeadState();
    const long long g = blockGValue(words, def);
    if (g == s.autocompG)
        return false;
    s.autocompG = g;
    return true;
}

} // namespace

bool ncModelToolSetFollows(long channel)
{
    const long type = wrkGetStationSpecType(channel);
    return type > 0 && (type & kVmTypeStationBits) == 0;
}

IndexHeadState& ncIndexHeadState()
{
    static IndexHeadState state;
    return state;
}

void ncResetIndexHeadMotion() { ncIndexHeadState() = IndexHeadState{}; }

// Mounts attachment index (-1: none) and turns the head to 0; a tool text loads that tool.
long ncIndexHeadCommand(int32_t index, const std::wstring& toolText)
{
    checkMachineFunctionsAtChange(1, 2);
    if (index == -1)
        return 0;
    IndexHeadState& s = ncIndexHeadState();
    const tagAttachParam* entry = findAttachment(index);
    putAttachmentRecord(index);
    s.mountedIndex = entry ? index : -1;
    s.mountedKind = entry ? entry->kind : 0;
    const long channel = toolChannelOfPath(ncCurrentPath());
    if (ncModelToolSetFollows(channel)) {
        kinZeroOrientation();
        toolHangCurrentStation(channel); // the tool goes on again, now in the head
    }
    zeroHead();
    addTime(mchDef().rates.indexHeadChangeTime);
    loadToolOfText(toolText);
    return 0;
}

long ncIndexHeadCancel(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (skipsHeadBlock())
        return 0;
    checkMachineFunctionsAtChange(4, 5);
    // The set is read first: the executor dismounts the attachment from the station when it
    // takes the record.
    const long channel = toolChannelOfPath(ncCurrentPath());
    const long setIndex = toolCurrentSetIndex(channel);
    putAttachmentRecord(-1.0);
    // The model's tool components leave with the head, unturned.
    if (ncModelToolSetFollows(channel)) {
        kinZeroOrientation();
        toolDetachSpecComps(channel, setIndex, 0, kToolSetType);
    }
    IndexHeadState& s = ncIndexHeadState();
    s.mountedIndex = -1;
    s.mountedKind = 0;
    zeroHead();
    return 0;
}

long kwIndexHead(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (skipsHeadBlock())
        return 0;
    loadToolOfText(ncDefOption(def, 2));
    turnHead(optionNumber(def, 0), optionNumber(def, 1));
    finishHeadTurn();
    return 0;
}

long kwChangeIndexHead(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (skipsHeadBlock())
        return 0;
    const long index = std::lround(optionNumber(def, 0, 3));
    return ncIndexHeadCommand(static_cast<int32_t>(index), ncDefOption(def, 1));
}

long kwRotateIndexHeadBc(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (skipsHeadBlock() || !headMounted())
        return 0;
    const wchar_t* second = ncDefOption(def, 1);
    double c = 0.0;
    if (second[0] == L'K' || second[0] == L'k')
        c = words.present(L'K') ? words.word(L'K')->value : 0.0;
    else if (std::iswdigit(second[0]))
        c = optionNumber(def, 1);
    turnHead(optionNumber(def, 0), c);
    finishHeadTurn();
    return 0;
}

long kwInputCIndexHead(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (skipsHeadBlock() || !headMounted())
        return 0;
    IndexHeadState& s = ncIndexHeadState();
    const double c = s.slots[kSlotSecond].current + optionNumber(def, 0);
    moveSlot(kSlotSecond, c);
    putHeadRecordPair(s.headAngles.y, c);
    finishHeadTurn();
    s.headAngles.z = c;
    return 0;
}

long kwCAxisIndexHead(const BlockWords& words, AddressDefinition* address, KeywordDefinition*)
{
    if (skipsHeadBlock())
        return 0;
    const BlockWord* w = headAxisWord(words, address, 6);
    if (!w)
        return 0;
    double v = headAxisValue(*w, address->letter, kParamCIncrement, kParamCDirection);
    IndexHeadState& s = ncIndexHeadState();
    moveSlot(kSlotSecond, v);
    s.slots[kSlotSecond].target = v;
    if (!headMounted())
        return 0; // no head is mounted: nothing to turn
    if (!universalHead()) {
        v = unwound(v, s.headAngles.z, pathParams()[kParamCDirection] < 0);
        s.slots[kSlotSecond].current = s.headAngles.z; // the steps start from the head's angle
        turnSecondAngleInSteps(v);
        s.headAngles = {0, s.slots[kSlotFirst].current, v};
    }
    finishHeadTurn();
    return 0;
}

long kwBAxisIndexHead(const BlockWords& words, AddressDefinition* address, KeywordDefinition*)
{
    if (skipsHeadBlock())
        return 0;
    const BlockWord* w = headAxisWord(words, address, 7);
    if (!w)
        return 0;
    const double v = headAxisValue(*w, address->letter, kParamBIncrement, kParamBDirection);
    IndexHeadState& s = ncIndexHeadState();
    moveSlot(kSlotFirst, v);
    s.slots[kSlotFirst].target = v;
    if (!headMounted())
        return 0; // no head is mounted: nothing to turn
    if (!universalHead()) {
        s.slots[kSlotFirst].moved = 0;
        s.slots[kSlotFirst].previous = v;
        putHeadRecordPair(v, s.slots[kSlotSecond].current);
        s.headAngles = {0, v, s.slots[kSlotSecond].current};
    }
    finishHeadTurn();
    return 0;
}

// A machine whose control point is the machine zero point can take a mounted head's offset
// out of the tool position: the path's tip vector becomes the tool's own vector from the
// head's tool point. Once per change of the block's G value.
long kwAutocompIndexHead(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (skipsHeadBlock() || !autocompApplies(words, def))
        return 0;
    const long channel = toolChannelOfPath(ncCurrentPath());
    ToolPosture& posture = toolPosture();
    posture.pathTipVector[static_cast<size_t>(std::clamp(ncCurrentPath(), 0, kToolPosturePaths - 1))] =
        posture.toolTipOffsetMachine - toolHeadOffsetVector(channel);
    mofPutCurrentPos(0);
    return 0;
}

// The cancel tests what the compensation tests and changes nothing: the next tool's
// station matrices give the tip vector again.
long kwAutocompCancelIndexHead(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return 0; }

long kwIndexTableA(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableA, false); }
long kwIndexTableAIncr(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableA, true); }
long kwIndexTableB(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableB, false); }
long kwIndexTableBIncr(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableB, true); }
long kwIndexTableC(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableC, false); }
long kwIndexTableCIncr(const BlockWords&, AddressDefinition*, KeywordDefinition* def) { return turnTable(def, kTableC, true); }

long kwHispeedMachining(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan() || !ncDefOptionIs(def, 0, L"P_CHECK"))
        return 0;
    const BlockWord* p = words.word(L'P');
    if (!p->present)
        ncReportBlockMessage(kMsgHispeedWithoutP, kLocationHispeed);
    else if (p->hasPoint)
        ncReportBlockMessage(kMsgHispeedPWithPoint, kLocationHispeed);
    return 0;
}

long kwIgnoreAddress(const BlockWords&, AddressDefinition* address, KeywordDefinition*)
{
    const wchar_t letter = address ? address->letter : 0;
    if (letter > kLastAddressLetter) {
        ncReportBlockMessage(kMsgBadWordValue, kLocationIgnoreAddress);
        return 0;
    }
    ncSpendWord(letter);
    return 0;
}
