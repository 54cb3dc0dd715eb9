// Axis lookups over the machine definition's axis table and paths, the values of the
// additional (parallel) axes, the start and reference values of the axes, and the axis
// set-up keywords.
#include "handlers/axis_paths.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/skip_move.h"
#include "handlers/work_offsets.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "core/engine_status.h"

namespace {

constexpr double kAxisMoveTolerance = 0.001;
constexpr double kClampedMoveLimit = 0.001;
constexpr long kMsgClampedAxisMoved = -2033;
constexpr long kLocationClampedAxisMoved = 107;
constexpr int32_t kFirstAddAxisKeyword = 151;
constexpr int32_t kVirtualAxisKeyword = 5800;
constexpr uint8_t kDiameterMode = 1;
constexpr uint8_t kRadiusMode = 2;
constexpr int kReferenceSetStart = 100; // the axes' initial values
constexpr wchar_t kSlotCodes[kAxisSlots] = {kAxisCodeX, kAxisCodeY, kAxisCodeZ, kAxisCodeA, kAxisCodeB,
                                            kAxisCodeC, kAxisCodeU, kAxisCodeV, kAxisCodeW};

bool inFamily(int32_t keyword, wchar_t axisCode)
{
    switch (axisCode) {
    case kAxisCodeX: return keyword == 110 || keyword == 122 || keyword == 137 || keyword == 138 || keyword == 140;
    case kAxisCodeY: return keyword == 111 || keyword == 123 || keyword == 146 || keyword == 147 || keyword == 141;
    case kAxisCodeZ: return keyword == 112 || keyword == 124 || keyword == 148 || keyword == 149 || keyword == 142;
    case kAxisCodeA: return keyword == 116 || keyword == 125 || keyword == 131;
    case kAxisCodeB: return keyword == 117 || keyword == 126 || keyword == 132;
    case kAxisCodeC: return keyword == 118 || keyword == 127 || keyword == 133;
    default: return false;
    }
}

const AxisRecord& axisRecord(int number) { return mchDef().axes.axisRecords[static_cast<size_t>(number)]; }

const MachinePath* pathRecord(int path)
{
    return path >= 0 && path <= ncLastPath() && path < kMchMachinePaths ? &mchDef().machine.paths[static_cast<size_t>(path)]
                                                                         : nullptr;
}

// Calls f(axis number) for the axes of a path, up to the first entry below 1.
template <class F>
void forPathAxes(int path, int limit, F f)
{
    const MachinePath* p = pathRecord(path);
    if (!p)
        return;
    for (int i = 0; i < limit && i < kMchAxisCount; ++i) {
        const int n = p->axes[static_cast<size_t>(i)];
        if (n < 1 || n > kMchAxisCount)
            return;
        f(n);
    }
}

// An additional axis that keeps a programmed value of its own.
bool keepsProgramValue(const AxisRecord& a) { return a.letter && a.isAdditional; }

// Slot (and work-offset column) of a base axis keyword: X, Y, Z, A, B, C as 0 to 5; -1 else.
int baseAxisSlot(int32_t keyword)
{
    switch (keyword) {
    case 110: case 137: return 0;
    case 111: case 146: return 1;
    case 112: case 148: return 2;
    case 116: return 3;
    case 117: return 4;
    case 118: return 5;
    default: return kNoIndex;
    }
}

// Column of U, V or W in a work-offset row (their slots too), -1 for another letter.
int uvwColumn(wchar_t letter)
{
    return letter == L'U' ? 6 : letter == L'V' ? 7 : letter == L'W' ? 8 : -1;
}

struct OffsetTerms {
    double g92 = 0.0, g52 = 0.0, common = 0.0;
};

// The work-offset column and the shifts that apply to an additional axis. With lettersABC a
// Z-parallel axis lettered A, B or C takes that column of the row, and one with another
// letter keeps its column; without it such an axis has none.
OffsetTerms chooseTerms(const AxisRecord& a, AxisRunRecord& run, const std::array<double, kWorkOffsetColumns>& commonRow,
                        bool lettersABC)
{
    WorkOffsetState& w = ncWorkOffsets();
    const int cur = static_cast<int>(w.currentWorkOffsetNumber);
    const bool parallel = a.reference == kAxisCodeX || a.reference == kAxisCodeY || a.reference == kAxisCodeZ;
    OffsetTerms t;
    if (!parallel) {
        run.workOffsetRef = nullptr;
        return t;
    }
    const int uvw = uvwColumn(a.letter);
    if (uvw >= 0) {
        run.workOffsetRef = cur >= 0 && cur < kWorkOffsetRows ? &w.rows[static_cast<size_t>(cur)].coords[static_cast<size_t>(uvw)] : nullptr;
        t.g92 = posAt(ncCoordinateShift().coordinateShiftUVW, uvw - 6);
        t.g52 = posAt(w.localShiftUVW, uvw - 6);
        t.common = commonRow[static_cast<size_t>(uvw)];
        return t;
    }
    const int abc = a.letter == L'A' ? 3 : a.letter == L'B' ? 4 : a.letter == L'C' ? 5 : -1;
    if (a.reference == kAxisCodeZ && lettersABC) {
        if (abc >= 0)
            run.workOffsetRef = cur >= 0 && cur < kWorkOffsetRows ? &w.rows[static_cast<size_t>(cur)].coords[static_cast<size_t>(abc)] : nullptr;
        return t;
    }
    run.workOffsetRef = nullptr;
    return t;
}

double offsetsOf(const AxisRunRecord& run, const OffsetTerms& t)
{
    return run.additionalOffset + (run.workOffsetRef ? *run.workOffsetRef : 0.0) + t.g92 + t.g52 + t.common;
}

// The common row's columns as a path refresh adds them (none for a machine-coordinate block).
std::array<double, kWorkOffsetColumns> commonColumns(const BlockWords& words)
{
    std::array<double, kWorkOffsetColumns> columns{};
    const int common = ncCommonWorkOffsetRow(words);
    if (common >= 0 && common < kWorkOffsetRows && !ncModal().machineCoordMove)
        columns = ncWorkOffsets().rows[static_cast<size_t>(common)].coords;
    return columns;
}

txpos offsetShift() { return ncModal().machineCoordMove ? txpos{0, 0, 0} : ncCoordinateOffsetXYZ(); }

void bookkeeping(int number)
{
    AxisValues& v = ncAxisValues();
    const size_t k = static_cast<size_t>(number - 1);
    v.prePrevious[k] = v.previous[k];
    v.axisMoved[static_cast<size_t>(number)] = std::fabs(v.previous[k] - v.current[k]) >= kAxisMoveTolerance ? 1 : 0;
    v.previous[k] = v.current[k];
}

void keepFollowWatching(AxisValues& v)
{
    v.followWatching = !v.moveWarningGiven &&
                       std::any_of(v.records.begin(), v.records.end(), [](const auto& r) { return (r.warnOnMove & 1) != 0; });
}

// A clamped axis that the block moves is reported once a run; the move still happens.
bool followCheckAxis(size_t k, double from, double to)
{
    AxisValues& v = ncAxisValues();
    if ((v.records[k].warnOnMove & 1) == 0 || v.moveWarningGiven || std::fabs(to - from) < kClampedMoveLimit)
        return false;
    ncReportBlockMessage(kMsgClampedAxisMoved, kLocationClampedAxisMoved);
    v.moveWarningGiven = 1;
    keepFollowWatching(v);
    return true;
}

void checkClampedMove(int number)
{
    const AxisValues& v = ncAxisValues();
    const size_t k = static_cast<size_t>(number - 1);
    followCheckAxis(k, v.previous[k], v.current[k]);
}

void addParallelShift(int number)
{
    const AxisRecord& a = axisRecord(number);
    if (a.rotatesTool)
        return;
    AxisValues& v = ncAxisValues();
    const double value = v.current[static_cast<size_t>(number - 1)];
    if (a.reference == kAxisCodeX)
        v.parallelAxisShift.x += value;
    else if (a.reference == kAxisCodeY)
        v.parallelAxisShift.y += value;
    else if (a.reference == kAxisCodeZ)
        v.parallelAxisShift.z += value;
}

// The word the words given lay over the block's for an axis letter (a reference return's
// zero travel), else null.
const BlockWord* laidAxisWord(const BlockWords& words, wchar_t letter)
{
    const WordOverlay* overlay = words.overlay();
    if (!overlay)
        return nullptr;
    for (int n = 0; n < overlay->count; ++n)
        if (overlay->letters[n] == letter)
            return words.word(letter);
    return nullptr;
}

// The block's own word of an axis letter as the block's handlers read it (its target, once
// a refresh mirrored it), else null for a letter beyond Z.
const BlockWord* blockAxisWord(wchar_t letter)
{
    return letter >= L' ' && letter < L' ' + kPrimaryWordCount ? ncCurrentBlockWords().word(letter) : nullptr;
}

// The axis takes its word: one laid over the block's words is read as given; the block's own
// is read as the block's handlers read it, and its mirrored value becomes the block's target
// for the word, which the block's later handlers (and a later refresh) read.
void takeAxisWord(int number, const BlockWords& words, const std::array<double, kWorkOffsetColumns>& commonRow,
                  bool incremental)
{
    const AxisRecord& a = axisRecord(number);
    const BlockWord* laid = laidAxisWord(words, a.letter);
    const BlockWord* own = laid ? nullptr : blockAxisWord(a.letter);
    const BlockWord* w = laid ? laid : own;
    if (!w || w->present != 1)
        return;
    AxisValues& v = ncAxisValues();
    const size_t k = static_cast<size_t>(number - 1);
    AxisRunRecord& run = v.records[k];
    const ModalState& m = ncModal();
    double value = w->value;
    if (run.mirrorOn) {
        value = run.mirrorCenter - value;
        if (own)
            ncSetBlockTarget(a.letter, value);
    }
    v.program[k] = incremental && !m.machineCoordMove ? v.program[k] + value : value;
    const OffsetTerms t = chooseTerms(a, run, commonRow, true);
    v.current[k] = m.machineCoordMove ? v.program[k] : offsetsOf(run, t) + v.program[k];
}

// Queues the current position of every path after f(path) has run for it; its record is
// put in the mode given, or without one in the mode in force.
template <class F>
void forEveryPath(F f, int withOffsets, std::optional<bool> incremental = std::nullopt)
{
    int32_t& current = ncCurrentPath();
    const int32_t remembered = current;
    for (int32_t i = 0; i <= ncLastPath(); ++i) {
        current = i;
        f(i);
        mofPutCurrentPos(withOffsets, incremental.value_or(ncModal().incrementalMode == 1));
    }
    if (remembered >= 0 && remembered <= ncLastPath())
        current = remembered;
}

void setDiameterMode(uint8_t mode)
{
    if (ncInPreScan())
        return;
    ncRewriteWord(L'X')->diameterMode = mode;
    ncRewriteWord(L'U')->diameterMode = mode;
}

bool isBase(const AxisRecord& a, int coordinate)
{
    const int32_t kw = a.keywordCode;
    switch (coordinate) {
    case 0: return (kw == 110 || kw == 137) && a.letter != L'U';
    case 1: return (kw == 111 || kw == 146) && a.letter != L'V';
    default: return (kw == 112 || kw == 148) && a.letter != L'W';
    }
}

int baseCoordinate(const AxisRecord& a)
{
    for (int c = 0; c < 3; ++c)
        if (isBase(a, c))
            return c;
    return kNoIndex;
}

// Code 201: the work-offset table's coordinate columns spread to the axis's own column.
// Into the table the settings hold (the user's table, which each run copies at its reset).
void spreadWorkOffsetColumns(WorkOffsetTable& rows, int number)
{
    const AxisRecord& a = axisRecord(number);
    if (a.keywordCode == kVirtualAxisKeyword)
        return;
    int column = baseAxisSlot(a.keywordCode);
    if (column < 0)
        column = uvwColumn(a.letter);
    if (column < 0)
        return;
    for (WorkOffsetRow& row : rows)
        row.axisValues[static_cast<size_t>(number - 1)] = row.coords[static_cast<size_t>(column)];
}


// The status items X to W show the programmed positions: a base axis's from the modal
// state, an additional axis's its own programmed value; a letter in diameter mode doubles.
void connectStatusPositions()
{
    static constexpr wchar_t kLetters[kStatusAxisCount + 1] = L"XYZABCUVW";
    NcStatusInputs& in = ncStatusInputs();
    ModalState& m = ncModal();
    const double* base[6] = {&m.programPos.x, &m.programPos.y, &m.programPos.z,
                             &m.programRotary.x, &m.programRotary.y, &m.programRotary.z};
    for (int i = 0; i < kStatusAxisCount; ++i) {
        in.axes[i] = {i < 6 ? base[i] : nullptr, nullptr, &ncBlockWords().at(kLetters[i]).diameterMode};
        for (int n = 1; i >= 6 && n <= kMchAxisCount && !in.axes[i].current; ++n)
            if (axisRecord(n).letter == kLetters[i] && keepsProgramValue(axisRecord(n)))
                in.axes[i].current = &ncAxisValues().program[static_cast<size_t>(n - 1)];
    }
}

} // namespace

AxisValues& ncAxisValues()
{
    static AxisValues values;
    return values;
}

void ncAxisFollowCheck(const double* current, const double* target, int count)
{
    if (!ncAxisValues().followWatching)
        return;
    for (int k = 0; k < std::min(count, kAxisCount); ++k)
        if (followCheckAxis(static_cast<size_t>(k), current[k], target[k]))
            return;
}

bool ncAxisFollowWatching() { return ncAxisValues().followWatching; }

namespace {

// A base X, Y or Z axis shows the modal, skip and compensation positions of its coordinate;
// a base A, B or C axis its rotary positions (the programmed one as end and work position);
// an additional axis its own programmed and current values.
void bindAxisValueRefs(int number)
{
    const AxisRecord& a = axisRecord(number);
    AxisValues& v = ncAxisValues();
    const size_t k = static_cast<size_t>(number - 1);
    AxisRunRecord& run = v.records[k];
    if (!a.letter)
        return;
    if (a.isAdditional) {
        run.endPositionRef = run.workPositionRef = &v.program[k];
        run.machinePositionRef = &v.current[k];
        return;
    }
    ModalState& m = ncModal();
    if (a.reference >= kRefX && a.reference <= kRefZ) {
        const int c = a.reference - kRefX;
        SkipPosition& skip = ncSkipPosition();
        run.endPositionRef = &posAt(m.programPos, c);
        run.machinePositionRef = &posAt(m.machinePos, c);
        run.workPositionRef = &posAt(m.workPos, c);
        run.skipPositionWorkRef = {&posAt(skip.absolute, c), &posAt(skip.program, c)};
        run.skipPositionProgramRef = &posAt(skip.program, c);
        run.toolLengthCompRef = &posAt(m.toolLengthCompValue, c);
    } else if (a.reference >= kRefA && a.reference <= kRefC) {
        const int c = a.reference - kRefA;
        run.endPositionRef = run.workPositionRef = &posAt(m.programRotary, c);
        run.machinePositionRef = &posAt(m.machineRotary, c);
    }
}

} // namespace

void ncResetAxisValues()
{
    AxisValues& v = ncAxisValues();
    v = AxisValues{};
    for (int n = 1; n <= kAxisCount; ++n) {
        v.records[static_cast<size_t>(n - 1)].warnOnMove = axisRecord(n).letter && axisRecord(n).initialClamp == 2 ? 1 : 0;
        bindAxisValueRefs(n);
    }
    keepFollowWatching(v);
}

// Only the axes that keep a programmed value of their own read the axis mirror: a base axis
// earlier in the table would otherwise take the mirror meant for the additional one. A word
// v is mirrored to mirrorCenter - v, so the mirror keeps twice the centre: the axis mirrors
// about the programmed point, as X, Y and Z do.
void ncMirrorAdditionalAxis(const BlockWords& words, bool on)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return;
    for (int n = 1; n <= kAxisCount; ++n) {
        const AxisRecord& a = axisRecord(n);
        const BlockWord* w = keepsProgramValue(a) ? words.word(a.letter) : nullptr;
        if (!w || w->present != 1)
            continue;
        AxisValues& v = ncAxisValues();
        const size_t k = static_cast<size_t>(n - 1);
        const ModalState& m = ncModal();
        const double centre = m.incrementalMode == 1 ? v.program[k] + w->value : w->value;
        v.records[k].mirrorOn = on ? 1 : 0;
        v.records[k].mirrorCenter = on ? 2.0 * centre : 0.0;
        return;
    }
}

bool ncSetAxisClamp(int number, bool on)
{
    if (number < 1 || number > kAxisCount || !axisRecord(number).letter)
        return false;
    int16_t& word = ncAxisValues().records[static_cast<size_t>(number - 1)].warnOnMove;
    word = static_cast<int16_t>(on ? word | 1 : word & ~1);
    keepFollowWatching(ncAxisValues());
    return true;
}

int ncAxisCount() { return mchDef().axes.axisCount; }
int32_t ncLastPath() { return mchDef().machine.lastPath; }

int ncGetAxisIndexes(int* x, int* y, int* z, int* a, int* b, int* c, int* u, int* v, int* w)
{
    int* out[kAxisSlots] = {x, y, z, a, b, c, u, v, w};
    int found = 0;
    int index[kAxisSlots];
    for (int& i : index)
        i = -1;
    AxisValues& values = ncAxisValues();
    values.axisSlotCodes.fill(0);
    for (int j = 0; j < ncAxisCount() && j < kAxisCount; ++j) {
        const AxisRecord& r = axisRecord(j + 1);
        if (r.auxiliary != 0)
            continue;
        const int slot = r.isAdditional ? uvwColumn(r.letter) : baseAxisSlot(r.keywordCode);
        if (slot < 0)
            continue;
        index[slot] = j;
        ++found;
    }
    for (int s = 0; s < kAxisSlots; ++s) {
        if (index[s] == -1 && found < kAxisSlots)
            index[s] = found++;
        if (index[s] >= 0 && index[s] < kAxisSlots)
            values.axisSlotCodes[static_cast<size_t>(index[s])] = kSlotCodes[s];
        if (out[s])
            *out[s] = index[s];
    }
    return found;
}

int ncFindPathAxis(wchar_t axisCode)
{
    const MachinePath* p = pathRecord(ncCurrentPath());
    if (!p)
        return kNoIndex;
    int result = -1;
    for (int i = 0; i < kMchAxisCount; ++i) {
        const int n = p->axes[static_cast<size_t>(i)];
        if (n < 0)
            break;
        const int paired = p->pairedAxes[static_cast<size_t>(i)];
        if (n >= 1 && n <= kMchAxisCount && inFamily(axisRecord(n).keywordCode, axisCode))
            result = n - 1;
        if (paired >= 1 && paired <= kMchAxisCount && inFamily(axisRecord(paired).keywordCode, axisCode))
            result = paired - 1;
    }
    return result;
}

int ncFindAxisByLetter(wchar_t letter)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return kNoIndex;
    for (int n = 1; n <= kMchAxisCount; ++n)
        if (axisRecord(n).letter == letter)
            return n - 1;
    return kNoIndex;
}

int ncFindRotaryAxis(const BlockWords& words, int* index, int16_t onlyIfWord)
{
    int found = -1;
    forPathAxes(ncCurrentPath(), ncAxisCount(), [&found](int n) {
        const AxisRecord& a = axisRecord(n);
        if (found < 0 && keepsProgramValue(a) && a.rotatesTool)
            found = n - 1;
    });
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    if (onlyIfWord == 1) {
        const BlockWord* w = words.word(axisRecord(found + 1).letter);
        if (!w || w->present != 1)
            return 0;
    }
    return 1;
}

int ncAdditionalAxisWordPresent(const BlockWords& words)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return 0;
    for (int n = 1; n <= kMchAxisCount; ++n) {
        const AxisRecord& a = axisRecord(n);
        if (a.letter && a.isAdditional && words.present(a.letter))
            return 1;
    }
    return 0;
}

txpos ncComputePathAdditionalAxes(const BlockWords& words, int path, bool incremental)
{
    const std::array<double, kWorkOffsetColumns> commonRow = commonColumns(words);
    const txpos shift = offsetShift();
    AxisValues& v = ncAxisValues();
    v.previousParallelShift = v.parallelAxisShift;
    if (!ncBlockState().additionalAxisWordSeen)
        return shift;
    v.parallelAxisShift = {0, 0, 0};
    v.additionalTravel.fill(0.0);
    forPathAxes(path, ncAxisCount(), [&](int n) {
        const AxisRecord& a = axisRecord(n);
        const size_t k = static_cast<size_t>(n - 1);
        const double old = v.current[k];
        if (keepsProgramValue(a)) {
            takeAxisWord(n, words, commonRow, incremental);
            checkClampedMove(n);
            bookkeeping(n);
        }
        addParallelShift(n);
        if (a.isAdditional && a.keywordCode >= kFirstAddAxisKeyword && a.keywordCode < kFirstAddAxisKeyword + kAddAxisKeywords)
            v.additionalTravel[static_cast<size_t>(a.keywordCode - kFirstAddAxisKeyword)] = std::fabs(v.current[k] - old);
    });
    motPathMotion().parallelShift = v.parallelAxisShift; // the moves that follow carry the tool tip with it
    return shift + v.parallelAxisShift;
}

txpos ncSyncPathAdditionalAxes(const BlockWords& words, int path)
{
    const std::array<double, kWorkOffsetColumns> commonRow = commonColumns(words);
    const txpos shift = offsetShift();
    AxisValues& v = ncAxisValues();
    v.previousParallelShift = v.parallelAxisShift;
    v.parallelAxisShift = {0, 0, 0};
    const bool machineCoordinates = ncModal().machineCoordMove != 0;
    forPathAxes(path, kMchAxisCount, [&](int n) {
        const AxisRecord& a = axisRecord(n);
        const size_t k = static_cast<size_t>(n - 1);
        if (keepsProgramValue(a)) {
            AxisRunRecord& run = v.records[k];
            const OffsetTerms t = chooseTerms(a, run, commonRow, false);
            v.current[k] = v.program[k] + (machineCoordinates ? 0.0 : offsetsOf(run, t));
        }
        addParallelShift(n);
        bookkeeping(n);
    });
    motPathMotion().parallelShift = v.parallelAxisShift; // the moves that follow carry the tool tip with it
    return shift + v.parallelAxisShift;
}

void ncInitPathAdditionalAxes(int path)
{
    AxisValues& v = ncAxisValues();
    const ModalState& m = ncModal();
    const ProcessSettings& settings = ncProcessSettings();
    const txpos terms = ncCoordinateOffsetXYZ() + ncPathToolState().toolOffset;
    WorkOffsetState& w = ncWorkOffsets();
    const int cur = static_cast<int>(w.currentWorkOffsetNumber);
    forPathAxes(path, kMchAxisCount, [&](int n) {
        const AxisRecord& a = axisRecord(n);
        const size_t k = static_cast<size_t>(n - 1);
        const int coordinate = a.reference == kAxisCodeX ? 0 : a.reference == kAxisCodeY ? 1 : a.reference == kAxisCodeZ ? 2 : -1;
        if (keepsProgramValue(a) && coordinate >= 0) {
            const double initial = settings.axisInitialValue[k];
            const double t = posAt(terms, coordinate);
            if (m.incrementalMode == 0 || m.machineCoordMove) {
                v.program[k] = initial;
                v.current[k] = t + initial;
            } else {
                v.program[k] += initial;
                v.current[k] = t + initial + v.current[k];
            }
            const int uvw = uvwColumn(a.letter);
            v.records[k].workOffsetRef =
                uvw >= 0 && cur >= 0 && cur < kWorkOffsetRows ? &w.rows[static_cast<size_t>(cur)].coords[static_cast<size_t>(uvw)] : nullptr;
        }
        bookkeeping(n);
    });
}

int32_t ncRefreshAllPathPositions(const BlockWords& words)
{
    return ncRefreshAllPathPositions(words, ncWordsIncremental(words));
}

int32_t ncRefreshAllPathPositions(const BlockWords& words, bool incremental)
{
    forEveryPath([&words, incremental](int path) { ncComputePathAdditionalAxes(words, path, incremental); },
                 ncModal().machineCoordMove ? 1 : 0, incremental);
    return ncLastPath();
}

void ncRefreshAfterAdditionalAxisWord(const BlockWords& words)
{
    ncRefreshAfterAdditionalAxisWord(words, ncWordsIncremental(words));
}

void ncRefreshAfterAdditionalAxisWord(const BlockWords& words, bool incremental)
{
    if (ncBlockState().additionalAxisWordSeen)
        ncRefreshAllPathPositions(words, incremental);
}

void ncInitAllPathPositions(const BlockWords& words)
{
    connectStatusPositions();
    if (ncAxisCount() == 0)
        return;
    forEveryPath(
        [&words](int path) {
            ncInitPathAdditionalAxes(path);
            ncSyncPathAdditionalAxes(words, path);
        },
        0);
}

void ncResetAllPathsPosition()
{
    if (ncAxisCount() == 0)
        return;
    const int32_t runPath = ncCurrentPath();
    forEveryPath(
        [runPath](int path) {
            ProcessSettings& settings = ncProcessSettings();
            txpos start = ncSetAxisReferenceValues(path, settings, kReferenceSetStart);
            if (ncTurningMachine())
                start.x *= 0.5; // the lathe's X start is a diameter
            if (settings.initialToolFromMachine)
                start = start + settings.settingOrigin - ncCoordinateOffsetXYZ();
            if (path == runPath) { // the one modal record follows the path the run starts on
                ModalState& m = ncModal();
                m.programPos = m.machinePos = start;
            }
            mofPutSetPosition(start); // the path's first move starts there, without a move
        },
        0);
}

txpos ncSetAxisReferenceValues(int path, ProcessSettings& settings, int code)
{
    txpos sum{0, 0, 0};
    const int channel = path >= 0 && path < kMaxChannels ? path : 0;
    forPathAxes(path, kMchAxisCount, [&](int n) {
        const AxisRecord& a = axisRecord(n);
        const size_t k = static_cast<size_t>(n - 1);
        const int base = baseCoordinate(a);
        if (code >= 100 && code <= 104) {
            const double value = code == 100 ? settings.axisInitialValue[k] : settings.axisReferenceValue[static_cast<size_t>(code - 101)][k];
            const int32_t kw = a.keywordCode;
            if (kw == 110 || kw == 137)
                sum.x += value;
            else if (kw == 111)
                sum.y += value;
            else if (kw == 112)
                sum.z += value;
            return;
        }
        if (code == 201) {
            spreadWorkOffsetColumns(settings.workOffsets, n);
            return;
        }
        const bool initial = code == 200 || code == 202;
        const int point = code >= 203 && code <= 206 ? code - 203 : -1;
        if (base >= 0) {
            if (initial)
                settings.axisInitialValue[k] = posAt(settings.pathStartXYZ[static_cast<size_t>(channel)], base);
            for (int r = 0; r < kReferencePoints; ++r)
                if (code == 200 || point == r)
                    settings.axisReferenceValue[static_cast<size_t>(r)][k] = posAt(settings.referencePointXYZ[static_cast<size_t>(r)], base);
        } else if (initial && uvwColumn(a.letter) >= 0) {
            settings.axisInitialValue[k] = posAt(settings.pathStartUVW[static_cast<size_t>(channel)], uvwColumn(a.letter) - 6);
        }
    });
    return code >= 100 && code <= 104 ? sum : txpos{0, 0, 0};
}

void ncSetReferenceAxisValues(double x, double y, double z, int code)
{
    const int point = code == 101 ? 0 : code == 102 ? 1 : code == 103 ? 2 : 3;
    ProcessSettings& settings = ncProcessSettings();
    const double values[3] = {x, y, z};
    forPathAxes(0, kMchAxisCount, [&](int n) {
        const int base = baseCoordinate(axisRecord(n));
        if (base >= 0)
            settings.axisReferenceValue[static_cast<size_t>(point)][static_cast<size_t>(n - 1)] = values[base];
    });
}

long kwSetXAxisRadius(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    setDiameterMode(kRadiusMode);
    return 0;
}

long kwSetXAxisDia(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    setDiameterMode(kDiameterMode);
    return 0;
}

long kwChangeaddressOn(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    ParserSettings& s = ncParserSettings();
    s.addressChangeOn = 1;
    if (std::wstring(ncDefOption(def, 2)) == L"INTE_CROSS")
        s.addressChangeCross = 1;
    return 0;
}

long kwChangeaddressOff(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ParserSettings& s = ncParserSettings();
    s.addressChangeOn = 0;
    s.addressChangeCross = 0;
    return 0;
}
