// Work-offset selection (G52 local shift, G53 machine coordinates for one block, G54-G59
// and numbered selections) and the application of the selected row to the positions.
#include "handlers/work_offsets.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/axis_paths.h"
#include "handlers/fixture_offset.h"
#include "handlers/handler_support.h"
#include "handlers/hole_cycle_state.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"

namespace {

// Besides naming the selected code, this value is the g argument that makes ncSelectWorkOffset
// leave out the common row, the setting origin and the fixture turning.
constexpr int kMachineCoordinateG = 53;
// Rows of a FANUC-like controller when no dialect answers the row requests.
constexpr int kDefaultCommonRow = 1;
// Without a dialect, G54 to G59 map to rows 2 to 7; G57, for example, gives 2 + (57 - 54) = 5.
constexpr int kDefaultFirstWorkRow = 2; // G54

// Request 7014: the dialect chooses the row of the selection in workGCode.
void selectWorkCoordinate(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    WorkOffsetState& w = ncWorkOffsets();
    if (cncDialectAnswers()) {
        cncSelectWorkCoordinate(address, def);
        return;
    }
    // Callers store the code in workGCode before calling. In this fallback a code other than 53 to
    // 59 leaves currentWorkOffsetNumber as it was, so the row in force stays selected.
    const double g = std::round(w.workGCode);
    if (g == kMachineCoordinateG)
        w.currentWorkOffsetNumber = 0;
    else if (g >= 54 && g <= 59)
        w.currentWorkOffsetNumber = kDefaultFirstWorkRow + (g - 54);
}

// Request 7013: the dialect leaves the common row in currentWorkOffsetNumber.
void askCommonRow(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    // The answer overwrites the number of the selected row. Both callers therefore keep that
    // number in a local variable and put it back afterwards.
    WorkOffsetState& w = ncWorkOffsets();
    if (cncDialectAnswers())
        cncSetWorkCoordIndex(address, def);
    else
        w.currentWorkOffsetNumber = kDefaultCommonRow;
}

// The canned cycles' initial level in the frame just selected.
void updateCycleInitialLevel()
{
    const ModalState& m = ncModal();
    // The drilling axis is the one normal to the plane: Y for ZX, X for YZ and Z otherwise. The
    // level is the machine position on that axis less the coordinate and tool offsets, so it has
    // to be computed after the new offsets are stored.
    const int axis = m.planeCode == kPlaneZX ? 1 : m.planeCode == kPlaneYZ ? 0 : 2;
    const txpos offsets = ncCoordinateOffsetXYZ() + ncPathToolState().toolOffset;
    ncHoleCycleState().cycleInitialLevel = posAt(m.machinePos, axis) - posAt(offsets, axis);
}

// The programmed values of the U, V, W additional axes in the frame just selected.
void updateAdditionalAxesInFrame(const WorkOffsetRow& row, const std::array<double, kWorkOffsetColumns>& common)
{
    const WorkOffsetState& w = ncWorkOffsets();
    AxisValues& v = ncAxisValues();
    for (int n = 1; n <= kMchAxisCount; ++n) {
        // axisRecords is indexed from 1, whereas the value arrays start at 0, hence k = n - 1.
        const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(n)];
        const int uvw = a.letter == L'U' ? 0 : a.letter == L'V' ? 1 : a.letter == L'W' ? 2 : -1;
        // A U, V or W axis that is not marked additional is skipped, and so is an additional axis
        // with another letter.
        if (!a.isAdditional || uvw < 0)
            continue;
        const size_t k = static_cast<size_t>(n - 1);
        // Offset columns run X Y Z, A B C, U V W, so U starts at 6. With a current value of 120, a
        // row offset of 100, an additional offset of 5 and the other shifts at zero, the
        // programmed value becomes 15.
        const size_t column = static_cast<size_t>(6 + uvw);
        v.program[k] = v.current[k] - row.coords[column] - v.records[k].additionalOffset -
                       posAt(ncCoordinateShift().coordinateShiftUVW, uvw) - posAt(w.localShiftUVW, uvw) - common[column];
    }
}

std::wstring rowName(const WorkOffsetRow& row)
{
    // The size check comes first, so a name that fills the whole array without a terminating zero
    // is still read only to its end.
    size_t n = 0;
    while (n < row.name.size() && row.name[n])
        ++n;
    return std::wstring(row.name.data(), n);
}

bool anyAxisWord(const BlockWords& words)
{
    for (wchar_t c : {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'})
        if (words.present(c))
            return true;
    return false;
}

// The row in force before a fixture offset was selected, which its cancel puts back; -1
// while no fixture offset holds.
double& fixtureBaseRow()
{
    static double row = -1;
    return row;
}

// Another row selected replaces the fixture offset.
void endFixtureOffset()
{
    ncModal().fixtureOffsetActive = 0;
    fixtureBaseRow() = -1;
}

// A fixture offset row names where the work sits with the rotary tables at zero; in force it
// turns with the tables about their centres: A about X, then B about Y, then C about Z,
// right-handed by the machine's rotary angles.
txpos fixtureTurned(const txpos& point)
{
    // Each turn works on the result of the one before, so the order A, B, C affects the point. The
    // angles are in degrees and are converted here; a zero angle leaves the point alone.
    txpos p = point;
    const txpos angles = ncModal().machineRotary;
    for (int axis = 0; axis < 3; ++axis) {
        const double a = posAt(angles, axis) * kDegToRad;
        if (ncIsZero(a))
            continue;
        const txpos c = kinAxisCentre(axis);
        // The arm from the table centre is what turns, and the centre is added back afterwards.
        // With C at 90 degrees about a centre at the origin, (10, 0, 0) becomes (0, 10, 0).
        const txpos d = p - c;
        const double cs = std::cos(a), sn = std::sin(a);
        txpos r = d;
        if (axis == 0)
            r = {d.x, d.y * cs - d.z * sn, d.y * sn + d.z * cs};
        else if (axis == 1)
            r = {d.x * cs + d.z * sn, d.y, -d.x * sn + d.z * cs};
        else
            r = {d.x * cs - d.y * sn, d.x * sn + d.y * cs, d.z};
        p = c + r;
    }
    return p;
}

long selectNumbered(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, double g)
{
    WorkOffsetState& w = ncWorkOffsets();
    // The fixture flag has to be cleared before ncSelectWorkOffset runs, or the newly chosen row
    // would still be turned with the rotary tables.
    endFixtureOffset();
    w.workGCode = g;
    selectWorkCoordinate(words, address, def);
    // A negative number means that no row was selected; offsets and positions then stay as they
    // are.
    if (w.currentWorkOffsetNumber >= 0)
        ncSelectWorkOffset(words, address, def, 1, static_cast<int>(g));
    return 0;
}

} // namespace

// Returns the run's work-offset state to its start. The rows are copied afresh from the process
// settings, so values written with workOffsetSetAxisValue during a run are dropped, while names
// survive because ncNameWorkOffsetRow writes them to both tables.
void ncResetWorkOffsetState()
{
    WorkOffsetState& w = ncWorkOffsets();
    w = WorkOffsetState{};
    w.rows = ncProcessSettings().workOffsets;
    ncCoordinateShift() = CoordinateShift{};
    fixtureBaseRow() = -1;
}

// Finds the common row without changing the selection: the request puts its answer in
// currentWorkOffsetNumber, which is read and then restored. The dialect gets null for address and
// definition here.
int ncCommonWorkOffsetRow(const BlockWords& words)
{
    WorkOffsetState& w = ncWorkOffsets();
    const double kept = w.currentWorkOffsetNumber;
    askCommonRow(words, nullptr, nullptr);
    const int common = static_cast<int>(w.currentWorkOffsetNumber);
    w.currentWorkOffsetNumber = kept;
    return common;
}

void ncNameWorkOffsetRow(int row, const wchar_t* name)
{
    if (row < 0 || row >= kWorkOffsetRows)
        return;
    // Both tables get the name, since the next reset replaces the run's rows with those of the
    // settings. The array is zeroed and at most size - 1 characters are copied, so a longer name
    // is cut but stays terminated.
    for (WorkOffsetTable* rows : {&ncWorkOffsets().rows, &ncProcessSettings().workOffsets}) {
        auto& target = (*rows)[static_cast<size_t>(row)].name;
        target.fill(0);
        std::wcsncpy(target.data(), name, target.size() - 1);
    }
}

void ncClearWorkOffsetNames()
{
    // Clearing only the run's table would let the old names come back from the process settings at
    // the next reset.
    for (WorkOffsetTable* rows : {&ncWorkOffsets().rows, &ncProcessSettings().workOffsets})
        for (WorkOffsetRow& row : *rows)
            row.name.fill(0);
}

// Returns the stored column value as it is, which for X on a turning machine is a diameter. An
// unknown axis letter or a row outside the table gives false and leaves *out untouched.
bool workOffsetGetAxisValue(int row, wchar_t axisCode, double* out)
{
    const int column = ncWorkOffsetColumn(axisCode);
    if (column < 0 || row < 0 || row >= kWorkOffsetRows)
        return false;
    *out = ncWorkOffsets().rows[row].coords[column];
    return true;
}

bool workOffsetSetAxisValue(int row, wchar_t axisCode, double value)
{
    const int column = ncWorkOffsetColumn(axisCode);
    if (column < 0 || row < 0 || row >= kWorkOffsetRows)
        return false;
    // Only the run's table changes. The offsets in force and the positions are not recomputed
    // here; a change to the selected row reaches them when ncSelectWorkOffset next runs.
    ncWorkOffsets().rows[row].coords[column] = value;
    return true;
}

// Applies the row already in currentWorkOffsetNumber; a number outside the table returns with
// nothing changed. The machine position stays fixed and the programmed position is recomputed from
// it. Of g only the value 53 matters, so 54, 59 and -1 all act as an ordinary selection. The
// rotary offsets are applied only when applyRotary is 1.
void ncSelectWorkOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int applyRotary, int g)
{
    WorkOffsetState& w = ncWorkOffsets();
    ModalState& m = ncModal();
    const int index = static_cast<int>(w.currentWorkOffsetNumber);
    if (index < 0 || index >= kWorkOffsetRows)
        return;
    const bool realRun = ncInDisplayingRun();
    const bool compensating = m.radiusCompMode != kRadiusCompCancelled;
    // Kept from before the frame change, so that the compensated tool centre can be moved by the
    // same difference at the end.
    const txpos oldPosition = m.programPos;
    if (realRun)
        w.usedWorkOffsets.insert(index);
    // From here until the number is put back near the end, currentWorkOffsetNumber holds the
    // common row; index is the selected one.
    askCommonRow(words, address, def);
    std::array<double, kWorkOffsetColumns> common{};
    const int commonRow = static_cast<int>(w.currentWorkOffsetNumber);
    // For G53, or when the common row lies outside the table, the common offsets stay zero.
    if (commonRow >= 0 && commonRow < kWorkOffsetRows && g != kMachineCoordinateG)
        common = w.rows[commonRow].coords;
    mofPutWorkOffsetNumber(index);
    const WorkOffsetRow& row = w.rows[index];
    txpos rowXYZ{row.coords[0], row.coords[1], row.coords[2]};
    // Only the selected row is turned with the tables; the common row is added to the result
    // unturned.
    if (m.fixtureOffsetActive && g != kMachineCoordinateG)
        rowXYZ = fixtureTurned(rowXYZ);
    for (int i = 0; i < 3; ++i) {
        double sum = common[i] + posAt(rowXYZ, i);
        // Halving covers the common and selected rows together but not the setting origin, which
        // is added afterwards. A common X of 4 and a row X of 20 give 12 plus the origin.
        if (i == 0 && ncTurningMachine())
            sum *= 0.5; // the X column holds a diameter
        if (g != kMachineCoordinateG)
            sum += posAt(ncProcessSettings().settingOrigin, i);
        posAt(w.workOffsetXYZ, i) = sum;
    }
    const PathToolState& path = ncPathToolState();
    txpos eventPos;
    if (g == kMachineCoordinateG) {
        mofPutCurrentPos(1);
        eventPos = m.machinePos - m.toolLengthOffset; // the tool tip, as a machine-coordinate move gives it
    } else {
        // The local shift that G53 set aside comes back before the positions are derived. Clearing
        // the flag makes this happen once, so a later G52 is not overwritten.
        if (w.localShiftRestorePending == 1) {
            w.localShiftRestorePending = 0;
            w.localShiftXYZ = w.suspendedLocalShiftXYZ;
        }
        mofPutCurrentPos(0);
        if (path.frameOn) {
            ncSetPositionFromMachine();
        } else {
            // Without an active frame the programmed point is derived backwards: offsets and tool
            // offset are taken off the machine position, then the frame matrix is undone. workPos
            // gets the tool offset back, while programPos loses the move shift instead.
            const txpos d = m.machinePos - ncCoordinateOffsetXYZ() - path.toolOffset;
            const txpos p = affineApply(path.frameMatrixInverse, d);
            m.workPos = p + path.toolOffset;
            m.programPos = p - m.moveShift;
        }
        if (m.machineCoordMove)
            m.programPos = m.programPos + txpos{w.rows[0].coords[0], w.rows[0].coords[1], w.rows[0].coords[2]};
        eventPos = ncRecordPoint(m.programPos);
    }
    updateCycleInitialLevel();
    if (g != kMachineCoordinateG)
        updateAdditionalAxesInFrame(row, common);
    if (applyRotary == 1) {
        for (int i = 0; i < 3; ++i) {
            // The programmed angle is the machine angle less all rotary offsets: a table at 90
            // degrees with a row offset of 30 and no other shifts reads 60. Callers passing 0
            // leave both the rotary offset and the programmed angles untouched.
            posAt(w.workOffsetABC, i) = common[3 + i] + row.coords[3 + i];
            posAt(m.programRotary, i) = posAt(m.machineRotary, i) -
                (posAt(w.workOffsetABC, i) + posAt(ncCoordinateShift().coordinateShiftABC, i) + posAt(w.localShiftABC, i));
        }
    }
    mofPutSetPosition(eventPos);
    // The tool centre is kept in programmed coordinates as well, so under radius compensation it
    // has to shift with the programmed position or the offset path would jump.
    if (realRun && compensating)
        m.toolCentrePos = m.toolCentrePos + (m.programPos - oldPosition);
    // Puts back the selected row, which the common-row request replaced.
    w.currentWorkOffsetNumber = index;
    w.statusName = rowName(row);
    ncStatusInputs().work5x = w.statusName;
    statTouchItem(kStatWorkOffset);
}

// Ends a G53 block or a one-shot selection by selecting the remembered row again; with neither
// pending it only clears the flags.
void ncRestoreOneShotWorkOffset(const BlockWords& words)
{
    ModalState& m = ncModal();
    WorkOffsetState& w = ncWorkOffsets();
    if (m.machineCoordMove || w.workOffsetOneShot) {
        w.currentWorkOffsetNumber = w.previousWorkOffsetNumber;
        w.extendedWorkOffsetP = w.previousExtendedP;
        // Cleared before the selection, because ncSelectWorkOffset adds row 0 to the programmed
        // position while this flag is set.
        m.machineCoordMove = 0;
        // Passing -1 rather than 53 brings the common row and setting origin back in and restores
        // a suspended local shift.
        ncSelectWorkOffset(words, nullptr, nullptr, 1, -1);
    }
    m.machineCoordMove = 0;
    w.workOffsetOneShot = 0;
}

long kwSelectWork52(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    WorkOffsetState& w = ncWorkOffsets();
    ModalState& m = ncModal();
    const txpos oldLocal = w.localShiftXYZ;
    const wchar_t xyz[3] = {L'X', L'Y', L'Z'}, abc[3] = {L'A', L'B', L'C'}, uvw[3] = {L'U', L'V', L'W'};
    // An axis without a word keeps its earlier shift. The words are absolute shifts that replace
    // the old value rather than adding to it.
    for (int i = 0; i < 3; ++i) {
        if (words.present(xyz[i])) posAt(w.localShiftXYZ, i) = words.word(xyz[i])->value;
        if (words.present(abc[i])) posAt(w.localShiftABC, i) = words.word(abc[i])->value;
        if (words.present(uvw[i])) posAt(w.localShiftUVW, i) = words.word(uvw[i])->value;
    }
    // The new shift is now the valid one; a restore still pending would put the older shift over
    // it at the next selection.
    w.localShiftRestorePending = 0;
    mofPutCurrentPos(0);
    // The machine stays where it is, so the programmed position changes by the opposite of the
    // shift: at X50, going from no shift to X20 makes the position X30.
    const txpos p = m.programPos + oldLocal - w.localShiftXYZ;
    ncSetPositionFromProgram(p.x, p.y, p.z);
    mofPutSetPosition(ncRecordPoint(m.programPos));
    ncBlockConsumed() = 1;
    return 0;
}

long kwSelectWork53(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // A G53 without an axis word changes nothing, neither the selected row nor the remembered one.
    if (!anyAxisWord(words))
        return 0;
    WorkOffsetState& w = ncWorkOffsets();
    ModalState& m = ncModal();
    // The selection is remembered before selectWorkCoordinate replaces it;
    // ncRestoreOneShotWorkOffset reads these values back.
    w.previousWorkOffsetNumber = w.currentWorkOffsetNumber;
    w.previousExtendedP = w.currentWorkOffsetNumber == -1 ? -1 : w.extendedWorkOffsetP;
    w.workGCode = kMachineCoordinateG;
    selectWorkCoordinate(words, address, def);
    if (w.currentWorkOffsetNumber >= 0) {
        // The whole shift is saved before the axes named in the block are zeroed, so the next
        // ordinary selection can restore it.
        w.suspendedLocalShiftXYZ = w.localShiftXYZ;
        w.localShiftRestorePending = 1;
        const wchar_t xyz[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i)
            if (words.present(xyz[i]))
                posAt(w.localShiftXYZ, i) = 0.0;
        // Rotary offsets are not applied here, so the programmed A, B and C values keep the frame
        // of the row before.
        ncSelectWorkOffset(words, address, def, 0, kMachineCoordinateG);
    }
    m.machineCoordMove = 1;
    ncBlockState().machineCoordMove = 1; // a block without motion keyword then runs the rapid move
    std::fill(std::begin(ncBlockState().bareAxisFlags), std::end(ncBlockState().bareAxisFlags), 0);
    return 0;
}

long kwSelectWork54(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 54); }
long kwSelectWork55(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 55); }
long kwSelectWork56(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 56); }
long kwSelectWork57(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 57); }
long kwSelectWork58(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 58); }
long kwSelectWork59(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return selectNumbered(words, a, d, 59); }

long kwSelectWork5X(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    WorkOffsetState& w = ncWorkOffsets();
    if (!fixtureOffsetSelecting())
        endFixtureOffset();
    w.workGCode = ncDefCodeValue(def, w.workGCode);
    if (defMatchName(def, L"unmodal")) {
        // The previous row must be stored before the selection below overwrites it; the one-shot
        // flag makes ncRestoreOneShotWorkOffset return to it.
        w.previousWorkOffsetNumber = w.currentWorkOffsetNumber;
        w.previousExtendedP = w.extendedWorkOffsetP;
        w.workOffsetOneShot = 1;
    }
    selectWorkCoordinate(words, address, def);
    if (w.currentWorkOffsetNumber >= 0)
        ncSelectWorkOffset(words, address, def, 1, 59);
    return 0;
}

long kwSelectWork5Fxo(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    WorkOffsetState& w = ncWorkOffsets();
    ModalState& m = ncModal();
    // Row and flag are read before the selection, which may change both; they tell a first fixture
    // selection from a change between fixture rows.
    const double remembered = w.currentWorkOffsetNumber;
    const bool wasActive = m.fixtureOffsetActive != 0;
    w.workGCode = ncDefCodeValue(def, w.workGCode);
    selectWorkCoordinate(words, address, def);
    if (!m.fixtureOffsetActive)
        return 0;
    double& base = fixtureBaseRow();
    if (w.currentWorkOffsetNumber < 0) {
        // The cancel: the row in force before the fixture offset goes back, no longer turned
        // with the tables.
        m.fixtureOffsetActive = 0;
        // The row saved at the first fixture selection goes back; without one, the row in force
        // before this block is used.
        w.currentWorkOffsetNumber = wasActive && base >= 0 ? base : remembered;
        base = -1;
        ncSelectWorkOffset(words, nullptr, nullptr, 1, -1);
        return 0;
    }
    // Only the first fixture selection saves the base. Going from row 3 to fixture row 20 and then
    // 21 keeps 3, so the cancel returns to 3 and not to 20.
    if (!wasActive)
        base = remembered;
    ncSelectWorkOffset(words, address, def, 1, 54);
    return 0;
}

// Recomputes the linear offsets for the present table angles while a fixture offset holds. It
// passes 0 for applyRotary, so the programmed rotary values stay as they are, and does nothing
// without a selected row.
void ncFollowFixtureFrame(const BlockWords& words)
{
    if (ncModal().fixtureOffsetActive && ncWorkOffsets().currentWorkOffsetNumber >= 0)
        ncSelectWorkOffset(words, nullptr, nullptr, 0, -1);
}
