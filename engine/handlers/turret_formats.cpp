// Turret T words: each format splits the T value into tool, turning offset and nose-radius
// offset (or a B angle) and hands them to one routine that changes the tool, applies the
// turning offset from the lathe tables and shows both in the status. The lathe offset
// keywords put a turning offset into force, or take it out, without a T word.
#include "handlers/turret_formats.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/index_heads.h"
#include "handlers/length_comp.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/tool_change.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/axis_values.h"
#include "motion/vm_link.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/word_spending.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "txl_magazine.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr double kBAngleRecordTag = 90.0;
constexpr int32_t kLocationTurretTurn = msgLocation(42, 3);
// The model turns channel n's turret by its further axis 2 + n.
constexpr int kTurretAxisSlot = 2;

// Lathe table of each turning column (the tables keep the tool file's P record order).
constexpr size_t kLatheTableOf[] = {1, 4, 3, 2, 0, 5, 6, 7, 8};

struct TurretForm {
    int32_t function;   // message location
    int32_t firstSite;  // of the coolant message; the spindle message has the next one
};


void checkMachineFunctions(const TurretForm& form)
{
    if (ncInSearchRun()) // the run after the preparation pass says them
        return;
    const MachineFunctionState& f = ncMachineFunctions();
    if (f.ncCoolantState)
        ncReportBlockMessage(kMsgToolChangeCoolantOn, form.function, form.firstSite);
    if (ncModal().turnMillMode == 1 && f.ncSpindleState)
        ncReportBlockMessage(kMsgToolChangeSpindleOn, form.function, form.firstSite + 1);
}

// The integer part of the T word; -1 without one, and for a value no tool number can hold
// (reported, nothing changes).
long tValue(const AddressDefinition* address, const TurretForm& form)
{
    const BlockWord* w = ncWord(address ? address->letter : L'T');
    if (!w || !w->present)
        return kEngFailed;
    if (!(std::fabs(w->value) <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        ncReportBlockMessage(kMsgBadWordValue, form.function);
        return kEngFailed;
    }
    return static_cast<long>(std::trunc(std::fabs(w->value)));
}

void showOffset(int32_t offset, int32_t radiusNumber)
{
    wchar_t text[64];
    if (radiusNumber >= 0)
        std::swprintf(text, 64, L"P%03d/R%03d", offset, radiusNumber);
    else
        std::swprintf(text, 64, L"P%04d", offset);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
}

// The B angle of a ".B" T value, from its first two decimals.
double bAngleOf(double value)
{
    const int k = static_cast<int>(std::trunc((value - std::trunc(value) + 0.005) * 100));
    for (int quarter : {1, 3, 5, 7, 9, 10, 14, 30, 50, 70, 90})
        if (k == quarter)
            return 90.0;
    return k == 11 || k == 15 ? 180.0 : 0.0;
}

// The turret turns the tool to the B angle: a rapid at the program point, then the
// multi-axis record with the rotary values the path's kinematics gives for the angle.
void turnToBAngle(double angle)
{
    ModalState& m = ncModal();
    const txpos p = ncRecordPoint(m.programPos);
    mofPutLine(p, kMotionTypeRapid, kLineKindRapid);
    txpos turns{0, 0, 0};
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, nullptr, &angle, nullptr, nullptr);
    MultiAxisRecordValues values{};
    values[0] = p.x, values[1] = p.y, values[2] = p.z;
    values[3] = turns.x, values[4] = turns.y, values[5] = turns.z;
    values[6] = kBAngleRecordTag;
    values[10] = m.lengthCompMode;
    values[11] = m.toolLengthOffset.x, values[12] = m.toolLengthOffset.y, values[13] = m.toolLengthOffset.z;
    values[15] = m.machineCoordMove;
    mofPutMultiAxisMove(values, kMotionTypeRapid, kLineKindRapid);
    m.programRotary.y = angle;
    ncSpendWord(L'A');
    ncSpendWord(L'B');
}

long applyForm(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, const TurretForm& form, int32_t tool,
               int32_t offset, int32_t radiusNumber)
{
    checkMachineFunctions(form);
    return ncApplyTurretTWord(words, address, def, tool, offset, radiusNumber);
}

// Formats: the tool and offset of v, or nothing when the block has no T value.
template <class Split>
long turretWord(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, TurretForm form, Split split)
{
    if (ncInPreScan())
        return 0;
    const long v = tValue(address, form);
    if (v < 0)
        return 0;
    int32_t tool = 0, offset = 0, radius = -1;
    split(v, tool, offset, radius);
    return applyForm(words, address, def, form, tool, offset, radius);
}

long ncApplyTurretTWordB(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, long tool, long offset, long radius,
                 double angle, TurretForm form)
{
    checkMachineFunctions(form);
    ncApplyTurretTWord(words, address, def, static_cast<int32_t>(tool), static_cast<int32_t>(offset),
                       static_cast<int32_t>(radius));
    if (!ncInInitialModal())
        turnToBAngle(angle);
    return 0;
}

// The value written after an offset letter of a tool's comment: its run of digits and
// points, at most 7 characters, blanks skipped before and inside.
double commentOffsetValue(const wchar_t*& p, const wchar_t* end)
{
    constexpr size_t kValueChars = 7;
    std::wstring digits;
    for (; p < end && digits.size() < kValueChars; ++p) {
        if (*p == L' ')
            continue;
        if (!std::iswdigit(*p) && *p != L'.')
            break;
        digits += *p;
    }
    return std::wcstod(digits.c_str(), nullptr);
}

// TOOLEYE_FUNC: the turning offset of the tool called is written in its comment between the
// first two "$" ("$X1.5 Z20.$"); a letter the comment leaves out, or a tool the magazine does
// not hold, gives 0.
void toolEyeOffsetFromComment()
{
    txpos& v = ncTurretOffsets().toolOffsetVector;
    v = {0, 0, 0};
    const tagToolList* tool = ncMagazineTool(ncToolState().tWordValue);
    const wchar_t* open = tool ? std::wcschr(tool->comment, L'$') : nullptr;
    if (!open)
        return;
    const wchar_t* close = std::wcschr(open + 1, L'$');
    const wchar_t* end = close ? close : open + std::wcslen(open);
    for (const wchar_t* p = open + 1; p < end;) {
        const wchar_t letter = static_cast<wchar_t>(std::towupper(*p++));
        if (letter >= L'X' && letter <= L'Z')
            posAt(v, letter - L'X') = commentOffsetValue(p, end);
    }
}

} // namespace

int32_t ncSuffixToolNumber(double value)
{
    // Two places behind the point, a lone digit counting as the tens of the offset.
    const long f = static_cast<long>(value * 100.0 + 0.5);
    const long g = static_cast<long>(std::trunc(value)) * 100;
    const long d = f - g;
    return static_cast<int32_t>(d % 10 != 0 ? f : g + d / 10);
}

tagToolList* ncMagazineTool(int32_t number)
{
    tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    tagToolList* tool = magazine ? magazine->toolList : nullptr;
    while (tool && !(tool->letter == L'T' && tool->number == number))
        tool = tool->next;
    return tool;
}

int32_t ncToolCommentOffsetNumber(int32_t number, double* tiltAngle)
{
    // At most this many characters of the number come before the "/".
    constexpr size_t kCommentNumberChars = 9;
    const tagToolList* tool = ncMagazineTool(number);
    if (!tool)
        return 0;
    const wchar_t* comment = tool->comment;
    const bool tilted = comment[0] == L'B';
    std::wstring text;
    for (const wchar_t* p = comment + (tilted ? 1 : 0); *p && *p != L'/'; ++p) {
        if (text.size() == kCommentNumberChars || !(std::iswdigit(*p) || *p == L'+' || *p == L'-' || *p == L'.'))
            return 0;
        text += *p;
    }
    if (!std::wcschr(comment, L'/'))
        return 0;
    const double value = std::wcstod(text.c_str(), nullptr);
    if (tilted) {
        if (tiltAngle)
            *tiltAngle = value;
        return kToolCommentTilted;
    }
    return static_cast<int32_t>(std::trunc(value));
}

double ncTurretBAngle(double tValue) { return bAngleOf(tValue); }

bool ncDiameterAddress(const BlockWords& words, wchar_t letter) { return ncTurningMachine() && (words.word(letter)->diameterMode & 1); }

double ToolOffsetTable::get(int n, TurningColumn column)
{
    if (!hasRow(n))
        return 0.0;
    return toolOffsetMemory().lathe[kLatheTableOf[static_cast<size_t>(column)]][static_cast<size_t>(n - 1)];
}

void ToolOffsetTable::set(int n, TurningColumn column, double value)
{
    if (hasRow(n))
        toolOffsetMemory().lathe[kLatheTableOf[static_cast<size_t>(column)]][static_cast<size_t>(n - 1)] = value;
}

TurretOffsets& ncTurretOffsets()
{
    static TurretOffsets offsets;
    return offsets;
}

void ncMountTool(int32_t number)
{
    const auto& turns = mchDef().machine.stationInsertTurns;
    const auto turn = turns.find(number);
    kinCurrentRecord().insertOrientation = turn == turns.end() ? kKinIdentity : kinM4x4RotY(turn->second * kDegToRad);
    ToolState& t = ncToolState();
    t.currentToolNumber = number;
    t.nextToolNumber = t.standbyToolNumber = -1;
    t.currentToolValue = number;
    ncUnloadTool();
    ncLoadTool(true);
    statTouchItem(kStatTool);
}

void turretActivateStation(long channel)
{
    // The search pass mounts no tools, so it turns no turret either.
    const long model = vmModelNumber();
    if (channel < 0 || channel >= kTurretChannels || model < 0 || ncInSearchRun())
        return;
    // The mounted station's 1-based set in the channel's tool group; 0 when none is hung.
    const long set = toolChannelRecord(channel).station.componentSet - 1;
    double difference = 0.0;
    if (set < 0 || vmlGetSetSpecDiff(model, kToolSetType, channel, set, &difference) != 0)
        return;
    const long type = wrkGetStationSpecType(channel);
    if (type < 0)
        return;
    HeadAxisSlot& turret = ncIndexHeadState().turrets[static_cast<size_t>(channel)];
    turret.previous = turret.current;
    turret.current = turret.target = -difference;
    turret.moved = std::fabs(turret.previous + difference) >= kHeadAngleTolerance;
    vmlSetActiveSetSpec(model, kToolSetType, channel, -1);
    // Only a station carrier turns on the model's axis of its channel; another tool set
    // is checked where it stands.
    const int axis = kTurretAxisSlot + static_cast<int>(channel);
    vmTurnFurtherAxis(axis, (type & kVmTypeStationBits) ? turret.current : axisValues().furtherCurrent[axis],
                      kLocationTurretTurn);
    vmlSetActiveSetSpec(model, kToolSetType, channel, set);
}

void toolNoseCentreVector(bool hasTool, int direction)
{
    txpos& v = ncTurretOffsets().noseCentreVector;
    v = {0, 0, 0};
    const int row = ncRadiusComp().radiusOffsetNumber;
    if (!hasTool || row <= 0)
        return;
    const double r = ToolOffsetTable::get(row, TurningColumn::NoseRadius);
    const int d = direction >= 0 ? direction : static_cast<int>(ToolOffsetTable::get(row, TurningColumn::NoseDirection));
    static const int kA[] = {0, 1, -1, -1, 1, 1, 0, -1, 0}, kB[] = {0, 1, 1, -1, -1, 0, 1, 0, -1};
    const double a = d >= 1 && d <= 8 ? kA[d] * r : 0.0, b = d >= 1 && d <= 8 ? kB[d] * r : 0.0;
    const int32_t plane = ncModal().planeCode;
    if (plane == kPlaneZX)
        v = {b, 0, a};
    else if (plane == kPlaneYZ)
        v = {0, a, b};
}

void ncApplyToolOffsetNumber(const BlockWords& words, int* radiusFlag, bool addStation, double factor, int32_t offset, int32_t radiusNumber)
{
    if (!ncLengthComp().simOptToolComp)
        return;
    TurretOffsets& t = ncTurretOffsets();
    txpos& v = t.toolOffsetVector;
    if (!mchDef().machine.toolEye) {
        v = {0, 0, 0};
        if (ToolOffsetTable::hasRow(offset)) {
            v.x = ToolOffsetTable::get(offset, TurningColumn::X) * factor * (ncDiameterAddress(words, L'X') ? 0.5 : 1.0);
            v.y = ToolOffsetTable::get(offset, TurningColumn::Y) * factor * (ncDiameterAddress(words, L'Y') ? 0.5 : 1.0);
            v.z = ToolOffsetTable::get(offset, TurningColumn::Z) * factor;
        }
        if (addStation) {
            const int path = std::clamp<int>(ncCurrentPath(), 0, kMchToolStations - 1);
            const txpos& pivot = mchDef().machine.pivots[static_cast<size_t>(path)];
            v.x += ncTurningMachine() ? 2 * pivot.x : pivot.x;
            v.y += pivot.y;
            v.z += pivot.z;
        }
    }
    toolNoseCentreVector(ncToolState().currentToolNumber != 0, -1);
    const int32_t row = radiusNumber != -1 ? radiusNumber : offset;
    if (radiusFlag && radiusNumber != -1)
        *radiusFlag = 1;
    const double radius = ToolOffsetTable::hasRow(row) ? ToolOffsetTable::get(row, TurningColumn::NoseRadius) +
                                                             ToolOffsetTable::get(row, TurningColumn::NoseRadiusWear)
                                                       : 0.0;
    ncRadiusComp().radiusOffsetValue = radius;
    ncModal().radiusCompRadius = radius;
    ncApplyLengthVector(v);
}

long ncApplyTurretTWord(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition*, int32_t tool, int32_t offset,
                        int32_t radiusNumber)
{
    if (ncInInitialModal())
        return 0;
    ToolState& t = ncToolState();
    const wchar_t letter = address ? address->letter : L'T';
    if (tool != 0) {
        ncMountTool(tool);
        wchar_t text[32];
        std::swprintf(text, 32, L"%lc%04d", letter, tool);
        ncStatusInputs().tool = text;
        turretActivateStation(toolChannelOfPath(ncCurrentPath()));
    }
    t.tWordValue = tool;
    t.toolAddressLetter = letter;
    ncRadiusComp().radiusOffsetNumber = offset;
    if (mchDef().machine.toolEye)
        toolEyeOffsetFromComment();
    int radiusFlag = 0;
    ncApplyToolOffsetNumber(words, &radiusFlag, false, 1.0, offset, radiusNumber);
    showOffset(offset, radiusNumber);
    t.toolLoadedInBlock = 1;
    return 0;
}

namespace {

// "suffix": the tool number with the offset behind the point (T1.2 is tool 102); the tool's
// comment names its turning offset ("3/..."), none or a tilt angle giving offset 0.
long suffixTurretWord(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const TurretForm form{42, 1};
    if (ncInPreScan() || tValue(address, form) < 0)
        return 0;
    const int32_t tool = ncSuffixToolNumber(std::fabs(ncWord(address ? address->letter : L'T')->value));
    const int32_t offset = std::max(ncToolCommentOffsetNumber(tool, nullptr), 0);
    applyForm(words, address, def, form, tool, offset, -1);
    statTouchItem(kStatDiaComp);
    return 0;
}

} // namespace

long kwTurretTtthh(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    if (ncDefOptionIs(d, 0, L"suffix"))
        return suffixTurretWord(words, a, d);
    return turretWord(words, a, d, {42, 1}, [](long v, int32_t& t, int32_t& o, int32_t&) { t = v / 100, o = v % 100; });
}

long kwTurretTth(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    return turretWord(words, a, d, {43, 1}, [](long v, int32_t& t, int32_t& o, int32_t&) { t = v / 10, o = v % 10; });
}

long kwTurretTnntthh(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    return turretWord(words, a, d, {44, 1}, [](long v, int32_t& t, int32_t& o, int32_t& r) {
        t = (v / 100) % 100, o = v % 100, r = v / 10000;
    });
}

long kwTurretTtthhnn(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    return turretWord(words, a, d, {44, 3}, [](long v, int32_t& t, int32_t& o, int32_t& r) {
        t = v / 10000, o = (v / 100) % 100, r = v % 100;
    });
}

long kwTurretTttthhh(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    return turretWord(words, a, d, {45, 1}, [](long v, int32_t& t, int32_t& o, int32_t&) { t = (v / 1000) % 1000, o = v % 1000; });
}

long kwTurretTnntt00(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    return turretWord(words, a, d, {46, 1}, [](long v, int32_t& t, int32_t& o, int32_t& r) { t = o = r = (v / 100) % 100; });
}

// The tool is the station times 1000 plus the offset; without a station the tool on the
// spindle is the station, so a repeated short word would grow the number past any tool
// number: such a word is refused and changes nothing.
long kwTurretTtthhhM6(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    constexpr TurretForm form{304, 1};
    const long v = ncInPreScan() ? -1 : tValue(a, form);
    if (v < 0)
        return 0;
    const long long station = (v / 1000) % 1000 != 0 ? (v / 1000) % 1000 : ncToolState().currentToolNumber;
    const long long tool = station * 1000 + v % 1000;
    if (tool > std::numeric_limits<int32_t>::max()) {
        ncReportBlockMessage(kMsgBadWordValue, form.function);
        return 0;
    }
    return applyForm(words, a, d, form, static_cast<int32_t>(tool), static_cast<int32_t>(v % 1000), -1);
}

long kwTurretTttthhhB(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    constexpr TurretForm form{47, 1};
    const long v = ncInPreScan() ? -1 : tValue(a, form);
    if (v < 0)
        return 0;
    return ncApplyTurretTWordB(words, a, d, (v / 1000) % 1000, v % 1000, -1, bAngleOf(words.word(a ? a->letter : L'T')->value), form);
}

long kwTurretTtthhB(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    constexpr TurretForm form{47, 3};
    const long v = ncInPreScan() ? -1 : tValue(a, form);
    if (v < 0)
        return 0;
    return ncApplyTurretTWordB(words, a, d, (v / 100) % 100, v % 100, -1, bAngleOf(words.word(a ? a->letter : L'T')->value), form);
}

long kwTurretTnntthhB(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d)
{
    constexpr TurretForm form{47, 5};
    const long v = ncInPreScan() ? -1 : tValue(a, form);
    if (v < 0)
        return 0;
    const long extra = ncRadiusComp().toolCalcMode == 2 ? 100 : 0;
    const BlockWord* b = words.word(L'B');
    return ncApplyTurretTWordB(words, a, d, (v / 100) % 100 + extra, v % 100 + extra, v / 10000, b->present ? b->value : 0.0, form);
}

// A turning offset put into force without a T word: the offset row's X (or, with the option
// "plane", its Y) along the plane's first axis, applied with the row restored afterwards.
// Off a lathe, or with no offset row selected, the block fails: the program asked for an
// offset it cannot have.
long kwLatheOffset(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (!ncTurningMachine() || ncInPreScan())
        return kEngFailed;
    ModalState& m = ncModal();
    m.lengthCompMode = kLengthCompLathe;
    const int32_t n = ncRadiusComp().radiusOffsetNumber;
    if (!ToolOffsetTable::hasRow(n))
        return kEngFailed;
    const TurningColumn kept[] = {TurningColumn::X, TurningColumn::Z, TurningColumn::NoseRadius, TurningColumn::Y,
                                  TurningColumn::NoseDirection};
    double saved[5];
    for (int i = 0; i < 5; ++i)
        saved[i] = ToolOffsetTable::get(n, kept[i]);
    const bool diameter = ncDiameterAddress(words, L'X');
    const double b = ncDefOptionIs(def, 0, L"plane") ? saved[3] : (diameter ? saved[0] / 2 : saved[0]);
    const bool alongY = m.planeCode == kPlaneYZ;
    ToolOffsetTable::set(n, TurningColumn::X, alongY ? 0.0 : (diameter ? 2 * b : b));
    ToolOffsetTable::set(n, TurningColumn::Y, alongY ? b : 0.0);
    ToolOffsetTable::set(n, TurningColumn::NoseDirection, std::trunc(saved[4]));
    ncApplyToolOffsetNumber(words, nullptr, false, 1.0, n, -1);
    showOffset(n, -1);
    for (int i = 0; i < 5; ++i)
        ToolOffsetTable::set(n, kept[i], saved[i]);
    mofPutLine(ncRecordPoint(m.programPos), kMotionTypePosition, kLineKindRapid);
    return 0;
}

long kwLatheOffsetCancel(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    const int32_t mode = m.lengthCompMode;
    if (ncInPreScan() || (mode != kLengthCompAxis && mode != kLengthCompToolAxis && mode != kLengthCompPlaneNormal &&
                          mode != kLengthCompLathe))
        return 0; // nothing to cancel
    m.lengthCompMode = kLengthCancelled;
    ncTurretOffsets().toolOffsetVector = {0, 0, 0};
    txpos head{0, 0, 0};
    txpos origin{0, 0, 0};
    kinCallHandler(head, KIN_CMD_HEAD_POINT, nullptr, nullptr, nullptr, &origin);
    ncApplyLengthVector(head);
    const wchar_t* option = ncDefOption(def, 0);
    const long code = option[0] ? std::wcstol(option, nullptr, 10) : 49;
    ncStatusInputs().lengthComp = statFormatAddressInt(address ? address->letter : L'G', code, 2);
    ncStatusInputs().lengthComp2.clear();
    statTouchItem(kStatLengthComp);
    return 0;
}
