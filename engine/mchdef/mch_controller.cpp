// Controller and machine-type selection: MACRO names the controller dialect (with its
// options and switch text), MULTIAXIS the kinematic structure of a machine path, and
// TOOLANGLE the tool angle of a head; also the machine-path table those lines fill.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <numbers>

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "mchdef/mch_settings.h"
#include "sl_matrix.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

// Turns controller and machine-type names into table rows, and fills the machine paths, pivots and
// tool angles of the shared machine definition. Both name tables are searched by exact spelling,
// and the row index found is what the selection and the path records work with. A machine-type
// line fills the path at the reader's path count, has mchCreatePath add the axis lists, and then
// advances the count. The reset functions put paths and stations back to a known start.
// mchDefaultToolAngles has to run after the machine-type and tool-angle lines, because it reads
// the path types and fills only stations without an angle.
struct ControllerName {
    const wchar_t* name;
    int32_t id;
};

// Names in table order; rows of one id share the dialect.
constexpr ControllerName kControllers[] = {
    {L"FANUC_CNC", 1}, {L"F_CNC", 1}, {L"FANUC_16M", 2}, {L"F_16M", 2}, {L"FANUC_18M", 2},
    {L"F_18M", 2}, {L"FANUC_7M", 3}, {L"F_7M", 3}, {L"FANUC_0M", 4}, {L"F_0M", 4},
    {L"FANUC_T", 5}, {L"FANUC_CNCEX", 6}, {L"FANUC30i", 27}, {L"FANUC15", 31},
    {L"SEICOS_T", 7}, {L"MELDAS_M", 8}, {L"M_M", 8}, {L"MELDAS_M2A", 9}, {L"M_M2A", 9},
    {L"MELDAS500L", 10}, {L"NOMURANN16B", 10}, {L"TOSNUC_M", 11}, {L"T_M", 11},
    {L"TOSNUC520", 12}, {L"tosnuc520", 12}, {L"TOSNUC600", 13}, {L"tosnuc600", 13},
    {L"OSPU100M", 14}, {L"ospu100m", 14}, {L"OSP7000", 15}, {L"osp7000", 15},
    {L"OSP5000L", 16}, {L"osp5000L", 16}, {L"OSPU100L", 17}, {L"ospu100L", 17},
    {L"OSPP200L", 18}, {L"ospp200L", 18}, {L"MACTURN", 19}, {L"macturn", 19},
    {L"MULTUS", 20}, {L"multus", 20}, {L"MULTUS_L", 21}, {L"multus_l", 21}, {L"YASNAC", 22},
    {L"yasnac", 22}, {L"NEDAC", 23}, {L"nedac", 23}, {L"NEDAC_M", 24}, {L"nedac_m", 24},
    {L"HEIDENHAIN", 25}, {L"heidenhain", 25}, {L"ASAHI8450_CNC", 26}, {L"SIEMENS", 28},
    {L"siemens", 28}, {L"OSP_L", 30}, {L"OSP_M", 29},
};
// Row numbers are passed to cncSelectController, so the controller table built from this list must
// keep its order; row 0 is also the default controller.
static_assert(std::size(kControllers) == 56);

// Machine types in table order: name and the row whose kinematics it uses.
struct MachineType {
    // Type codes repeat (26, 29 and 31 each occur twice), so a type is identified by its row index
    // and not by its code. A row named in kinematicsOf must itself have null there, because
    // kinematicsRow follows the name only once.
    const wchar_t* name;
    int32_t typeCode;
    const wchar_t* kinematicsOf; // null: its own
};

constexpr MachineType kMachineTypes[] = {
    {L"INGERSOLL", 0, nullptr}, {L"GIMBLE", 1, nullptr}, {L"SPN_AonB", 5, nullptr},
    {L"SPN_AonC", 3, nullptr}, {L"SPN_BonA", 4, nullptr}, {L"SPN_BonC", 2, L"GIMBLE"},
    {L"TABLE_ABC", 6, nullptr}, {L"TABLE_A", 7, nullptr}, {L"TABLE_B", 8, nullptr},
    {L"TABLE_C", 9, nullptr}, {L"TABLE_C_InvZ", 37, nullptr}, {L"TABLE_AonB", 10, nullptr},
    {L"TABLE_AonC", 11, nullptr}, {L"TABLE_BonA", 12, nullptr}, {L"TABLE_BonC", 13, nullptr},
    {L"TABLE_ConA", 14, nullptr}, {L"TABLE_ConB", 15, nullptr}, {L"TABLE_ConB43", 39, nullptr},
    {L"SPN_A", 16, nullptr}, {L"SPN_B", 17, nullptr}, {L"SPN_B90", 34, nullptr},
    {L"SPN_B90_TBL_C", 35, nullptr}, {L"SPN_B_M0L90_TBL_C", 36, nullptr},
    {L"SPN_A_TBL_B", 18, nullptr}, {L"SPN_A_TBL_C", 19, nullptr}, {L"SPN_B_TBL_A", 20, nullptr},
    {L"SPN_B_TBL_C", 21, nullptr}, {L"EX_SPN_B_TBL_C", 38, nullptr},
    {L"SPN_INDEX_TBL_INDEX", 22, L"TABLE_BonC"}, {L"SPN_INDEX_TBL_A", 25, L"TABLE_A"},
    {L"SPN_INDEX_TBL_B", 23, L"TABLE_B"}, {L"SPN_INDEX_TBL_C", 24, L"TABLE_C"},
    {L"SPN_INDEX_TBL_YonC", 28, nullptr}, {L"SPN_UINDEX", 29, L"TABLE_ABC"},
    {L"SPN_UINDEX_BonC", 29, L"TABLE_ABC"}, {L"TURRET_TBL_C", 31, nullptr},
    {L"TURRET_Bp90_TBL_C", 31, L"TURRET_TBL_C"}, {L"TURRET_Bm90_TBL_C", 32, nullptr},
    {L"TGR_200", 26, nullptr}, {L"SPN_A90_TBL_BonC", 26, L"TGR_200"},
    {L"SPN_A90_TBL_AonC", 27, nullptr}, {L"IGNORE_ABC", 40, nullptr},
};
static_assert(std::size(kMachineTypes) == 42);

MchMachine& machine() { return mchDef().machine; }

// A table that already has the full number of rows is left alone, so the registered hooks are read
// only when it is filled. Any other size is cleared first, which keeps a partly filled table from
// getting duplicate rows.
void fillControllerTable()
{
    std::vector<ControllerRow>& table = cncControllerTable();
    if (table.size() == std::size(kControllers))
        return;
    table.clear();
    for (const ControllerName& c : kControllers)
        table.push_back({c.id, c.name, cncRegisteredHook(c.id)});
}

// The comparison is case-sensitive, which is why several names have a second row in lower case.
// Returns the row, not the dialect id.
int findController(const wchar_t* name)
{
    for (size_t i = 0; i < std::size(kControllers); ++i)
        if (std::wcscmp(kControllers[i].name, name) == 0)
            return static_cast<int>(i);
    return kNoIndex;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Characters of text from..to set NC flags 0, 1, ...; each must be 0 or 1.
bool setSwitchFlags(const std::wstring& text, size_t from, size_t to)
{
    NcParameterStore& p = mchDef().params;
    for (size_t i = from; i < to && i - from < 4; ++i) {
        if (text[i] != L'0' && text[i] != L'1')
            return false;
        // Flags are written while the text is checked, so a bad character leaves the earlier ones
        // changed: "%12" sets flag 0 and then fails.
        p.flags[i - from] = text[i] == L'1';
    }
    return true;
}

// Stores one decimal digit per integer parameter and stops at the first non-digit, the end of the
// text or maxParams. Parameters not reached keep their former values, and a non-digit is no error.
void setDigitParams(const std::wstring& text, size_t from, size_t firstParam, size_t maxParams)
{
    NcParameterStore& p = mchDef().params;
    for (size_t i = from, k = firstParam; i < text.size() && k < firstParam + maxParams; ++i, ++k) {
        if (!isDigit(text[i]))
            break;
        p.integers[k] = text[i] - L'0';
    }
}

// The "%" switch text of a MACRO line; false when it is malformed.
bool applySwitchText(const std::wstring& text)
{
    const size_t k = static_cast<size_t>(std::count(text.begin(), text.end(), L'%'));
    const size_t length = text.size();
    // With a single "%", the length decides the meaning. Up to four characters after it are 0/1
    // flags, so "%101" sets flags 0 to 2 to 1, 0, 1; five or more are digits, so "%12345" sets
    // integers 0 to 4 to 1 to 5.
    if (k == 1 && length > 5) {
        setDigitParams(text, 1, 0, 9);
        return true;
    }
    if (k == 1)
        return setSwitchFlags(text, 1, length);
    if (k == 2) {
        // The search starts at 1 because the caller passes only text that begins with "%". In
        // "%1010%25" the second mark is at 5: flags 0 to 3 become 1, 0, 1, 0 and integers 0 and 1
        // become 2 and 5.
        const size_t second = text.find(L'%', 1);
        // A mark beyond index 5 means more than four flag characters; setSwitchFlags would drop
        // the excess silently, so the text is rejected here.
        if (second > 5)
            return false;
        if (!setSwitchFlags(text, 1, second))
            return false;
        setDigitParams(text, second + 1, 0, 9);
        return true;
    }
    return false;
}

// On success, rest points just behind the prefix, at the value; on failure it is left unchanged.
bool hasPrefixIgnoringCase(const wchar_t* text, const wchar_t* prefix, const wchar_t** rest)
{
    const wchar_t* t = text;
    for (const wchar_t* p = prefix; *p; ++p, ++t)
        if (!*t || std::towlower(*t) != std::towlower(*p))
            return false;
    *rest = t;
    return true;
}

// The pivot item of a MULTIAXIS line: a pivot vector or the letters A B C X Y Z with values.
void readPivot(const wchar_t* item, int32_t path)
{
    MchMachine& m = machine();
    txpos pivot{0, 0, 0};
    const wchar_t* rest = nullptr;
    // "pivot=" without an axis letter means Z. Each of the prefixed forms gives one component,
    // leaves the other two at 0 and does not touch pivotAngles.
    if (hasPrefixIgnoringCase(item, L"pivot=", &rest)) {
        pivot.z = mchItemDouble(rest);
    } else if (hasPrefixIgnoringCase(item, L"pivotx=", &rest)) {
        pivot.x = mchItemDouble(rest);
    } else if (hasPrefixIgnoringCase(item, L"pivoty=", &rest)) {
        pivot.y = mchItemDouble(rest);
    } else if (hasPrefixIgnoringCase(item, L"pivotz=", &rest)) {
        pivot.z = mchItemDouble(rest);
    } else {
        const std::wstring text(item);
        // The value runs from behind the letter's first occurrence to the next of ABCXYZ, and a
        // missing letter gives 0. "A90X10Z-5" gives angle A 90 and the pivot (10, 0, -5), whose
        // length is about 11.18. Only capital letters are found.
        auto valueOf = [&text](wchar_t letter) {
            const size_t at = text.find(letter);
            if (at == std::wstring::npos)
                return 0.0;
            const size_t end = text.find_first_of(L"ABCXYZ", at + 1);
            return mchItemDouble(text.substr(at + 1, end == std::wstring::npos ? std::wstring::npos : end - at - 1).c_str());
        };
        // The angles are held once for the whole machine, so a later line in the letter form
        // replaces those of an earlier path.
        m.pivotAngles[0] = valueOf(L'A');
        m.pivotAngles[1] = valueOf(L'B');
        m.pivotAngles[2] = valueOf(L'C');
        pivot = {valueOf(L'X'), valueOf(L'Y'), valueOf(L'Z')};
    }
    // There are 48 paths but only 12 pivot slots; the pivot vector of a path from index 12 on is
    // dropped.
    if (path < kMchToolStations) {
        m.pivots[path] = pivot;
        m.pivotLengths[path] = std::sqrt(pivot.x * pivot.x + pivot.y * pivot.y + pivot.z * pivot.z);
    }
}

// Marks the station as set, which keeps mchDefaultToolAngles from replacing it. The matrix turns
// by the negated angle, so 90 degrees gives -pi/2 radians. Only the angle field of the chosen axis
// is written; the other keeps its value.
void setToolAngle(ToolAngleEntry& e, double angle, bool aboutX)
{
    e.set = 1;
    slM4x4pReset(&e.matrix);
    const double radians = -angle * kPi / 180.0;
    if (aboutX) {
        e.secondAngle = angle;
        slM4x4pRotX(&e.matrix, radians);
    } else {
        e.angle = angle;
        slM4x4pRotY(&e.matrix, radians);
    }
}

} // namespace

// Returns the table row for an exact, case-sensitive match, and kNoIndex for a null or unknown
// name.
int mchFindMachineType(const wchar_t* name)
{
    if (!name)
        return kNoIndex;
    for (size_t i = 0; i < std::size(kMachineTypes); ++i)
        if (std::wcscmp(kMachineTypes[i].name, name) == 0)
            return static_cast<int>(i);
    return kNoIndex;
}

// The row whose kinematics a machine type uses (shared handlers point at one row).
static int kinematicsRow(int row)
{
    // A negative row passes through unchanged. SPN_BonC, for example, leads to the row of GIMBLE.
    if (row < 0 || !kMachineTypes[row].kinematicsOf)
        return row;
    return mchFindMachineType(kMachineTypes[row].kinematicsOf);
}

void mchSelectDefaultController()
{
    machine().controllerId = kControllers[0].id;
    // The table has to be filled before row 0 can be selected by its index.
    fillControllerTable();
    cncSelectController(0, {});
    cncInitialise();
}

long mchSelectController(const MchLine& line)
{
    if (line.count < 2)
        return mchFailLine(kNcDataBadArgument);
    fillControllerTable();
    const int row = findController(line.at(1));
    if (row < 0)
        return mchFailLine(kNcDataBadArgument);
    std::vector<std::wstring> options;
    MchMachine& m = machine();
    // Up to three options are taken. The selection gets them in full, while the stored copies are
    // cut to 127 characters; a slot without an item on this line keeps its old text.
    for (int i = 2; i <= 4 && i < line.count; ++i) {
        options.emplace_back(line.at(i));
        m.controllerOptions[i - 2] = std::wstring(line.at(i)).substr(0, 127);
    }
    m.controllerId = kControllers[row].id;
    cncSelectController(static_cast<size_t>(row), options);
    statSelectControllerStatus(m.controllerId);
    // Only the first option starting with "%" is used. The controller is already selected by now,
    // so malformed switch text fails the line without undoing the selection.
    for (const std::wstring& option : options)
        if (!option.empty() && option[0] == L'%')
            return applySwitchText(option) ? kMchOk : mchFailLine(kNcDataBadArgument);
    return kMchOk;
}

long mchSelectMachineType(const MchLine& line)
{
    MchReaderState& r = mchDef().reader;
    const int row = line.count >= 2 ? mchFindMachineType(line.at(1)) : -1;
    if (row < 0)
        return mchFailLine(kNcDataBadArgument);
    const int32_t p = r.pathCount;
    if (p >= kMchMachinePaths)
        return mchFailLine(kNcDataBadArgument); // the path table is full
    MachinePath& path = machine().paths[p];
    // With mode flag 0x20 on, every path gets the IGNORE_ABC row, though the name on the line must
    // still be a known one. The type is stored before mchCreatePath, which would otherwise put
    // TABLE_ABC in place of a negative one.
    path.machineType = kinematicsRow((engState().ncEngineModeFlags & 0x20) ? mchFindMachineType(L"IGNORE_ABC") : row);
    // Items 2 to 11 fill the ten typeParams; the limit of 12 keeps a longer line from writing past
    // them.
    const int n = std::min(line.count, 12);
    for (int i = 2; i < n; ++i)
        path.typeParams[i - 2] = mchBlockValue(line.at(i));
    // Only a line of exactly ten items has a pivot, in item 9, which the loop above has also
    // stored as typeParams[7]. Otherwise the pivot is zeroed and its length marked as not set.
    if (line.count == 10) {
        readPivot(line.at(9), p);
    } else if (p < kMchToolStations) {
        machine().pivots[p] = {0, 0, 0};
        machine().pivotLengths[p] = kNcValueNotSet;
    }
    std::array<int32_t, kMchAxisCount> axes, none;
    axes.fill(-1);
    none.fill(-1);
    const MchAxes& a = mchDef().axes;
    // Packs the numbers of the prescanned axes that have a letter to the front: letters at 1, 2, 3
    // and 5 give 1, 2, 3, 5 and then -1. Readers of the list stop at the first entry below 1, so
    // it must have no gaps.
    for (int n2 = 1, k = 0; n2 <= kMchAxisCount; ++n2)
        if (a.prescan[n2].letter)
            axes[k++] = n2;
    mchCreatePath(none.data(), axes.data());
    // mchCreatePath takes its index from pathCount, so the count may advance only after that call.
    r.pathCount += 1;
    r.structureSeen = 1;
    return kMchOk;
}

long mchToolAngleLine(const MchLine& line)
{
    if (line.count < 3)
        return mchFailLine(kNcDataBadArgument);
    const long n = mchItemLong(line.at(1));
    // A station number outside 1 to 12 is skipped without failing the line.
    if (n < 1 || n > kMchToolStations)
        return kMchOk;
    // Any direction other than the three tested gives 0 degrees, and the station still counts as
    // set. Station 3 with "-X" stores 90 in toolAngles[2].
    double angle = 0.0;
    if (line.is(2, L"+Z"))
        angle = -180.0;
    else if (line.is(2, L"-X"))
        angle = 90.0;
    else if (line.is(2, L"+X"))
        angle = -90.0;
    setToolAngle(machine().toolAngles[n - 1], angle, false);
    return kMchOk;
}

// Fills the path at the reader's current count and leaves advancing it to the caller. Both arrays
// must hold kMchAxisCount entries. An index outside the table returns without any change.
void mchCreatePath(const int32_t* pairedAxes, const int32_t* axes)
{
    MchReaderState& r = mchDef().reader;
    MchMachine& m = machine();
    const int32_t index = r.pathCount;
    if (index < 0 || index >= kMchMachinePaths)
        return;
    MachinePath& path = m.paths[index];
    path.state = 0;
    path.toolStationState = 0;
    path.station = path.workUnit = path.pathIndex = index;
    std::copy_n(pairedAxes, kMchAxisCount, path.pairedAxes.begin());
    std::copy_n(axes, kMchAxisCount, path.axes.begin());
    // Covers a path whose type is still unset or was not found.
    if (path.machineType < 0)
        path.machineType = mchFindMachineType(L"TABLE_ABC");
    m.lastPath = std::max(m.lastPath, index);
}

int ncCheckPathAxesAssigned(int path)
{
    constexpr int kAxisAddresses = 9; // X Y Z A B C U V W of the index table
    const MachineDefinition& d = mchDef();
    if (path < 0 || path >= kMchMachinePaths)
        return kNoIndex;
    const auto& bound = d.axes.indexTable;
    auto isBound = [&bound](int32_t axis) {
        // Path axes count from 1 and the index table from 0, hence axis - 1. The I, J and K
        // entries behind the first nine are not searched, so an axis bound only there counts as
        // unassigned.
        return std::find(bound.begin(), bound.begin() + kAxisAddresses, axis - 1) != bound.begin() + kAxisAddresses;
    };
    const auto& axes = d.machine.paths[static_cast<size_t>(path)].axes;
    const auto end = std::find_if(axes.begin(), axes.end(), [](int32_t n) { return n < 1; });
    // An empty list must be refused explicitly, because all_of is true for an empty range.
    return end != axes.begin() && std::all_of(axes.begin(), end, isBound) ? 0 : kNoIndex;
}

int pathFindByAxisSet()
{
    const MachineDefinition& d = mchDef();
    for (int p = 0; p <= d.machine.lastPath && p < kMchMachinePaths; ++p)
        if (ncCheckPathAxesAssigned(p) == 0)
            return p;
    return kNoIndex;
}

// Clears the numbering and axis lists but leaves machine type, type parameters and value scale,
// which mchResetMachinePaths handles. The -1 fill makes each axis list empty, so path 0 fails the
// axis check although lastPath is 0.
void mchResetPaths()
{
    MchMachine& m = machine();
    for (MachinePath& p : m.paths) {
        p.state = p.toolStationState = 0;
        p.station = p.workUnit = p.pathIndex = 0;
        p.axes.fill(-1);
        p.pairedAxes.fill(-1);
    }
    m.lastPath = 0;
    m.currentPath = 0;
}

void mchResetMachinePaths()
{
    MchMachine& m = machine();
    const int tableAbc = mchFindMachineType(L"TABLE_ABC");
    for (MachinePath& p : m.paths) {
        p.machineType = tableAbc;
        p.typeParams.fill(0.0);
        p.ncPathValueScale = 0.0;
    }
    for (int i = 0; i < kMchToolStations; ++i) {
        m.pivotLengths[i] = kNcValueNotSet;
        m.pivots[i] = {0, 0, 0};
        m.indexHeadLibraries[i].clear();
        m.toolAngles[i] = ToolAngleEntry{};
        // A fresh entry has an all-zero matrix, so it needs its own reset. Its cleared set mark
        // lets mchDefaultToolAngles fill the station again.
        slM4x4pReset(&m.toolAngles[i].matrix);
    }
}

void mchDefaultToolAngles()
{
    MchMachine& m = machine();
    const int b90 = mchFindMachineType(L"SPN_B90"), b90c = mchFindMachineType(L"SPN_B90_TBL_C");
    const int turret = mchFindMachineType(L"TURRET_TBL_C"), turretM = mchFindMachineType(L"TURRET_Bm90_TBL_C");
    const int tgr = mchFindMachineType(L"TGR_200"), a90 = mchFindMachineType(L"SPN_A90_TBL_AonC");
    // Station i takes its default from the type of path i, so only the first 12 paths matter.
    // Types not tested below leave the entry unset.
    for (int i = 0; i < kMchToolStations; ++i) {
        ToolAngleEntry& e = m.toolAngles[i];
        if (e.set)
            continue;
        const int type = m.paths[i].machineType;
        // Paths hold kinematics rows, so a TURRET_Bp90_TBL_C path matches as TURRET_TBL_C, and
        // SPN_A90_TBL_BonC matches as TGR_200 further down.
        if (type == b90 || type == b90c || type == turret)
            setToolAngle(e, 90.0, false);
        else if (type == turretM)
            setToolAngle(e, -90.0, false);
        else if (type == tgr || type == a90)
            setToolAngle(e, 90.0, true);
    }
}
