// Axis value store and stroke-over check. Axis i of the store is row i + 1 of the
// machine definition's axis records.
#include "motion/axis_values.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cwchar>
#include <string>

#include "core/message_list.h"
#include "core/program_text.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"

namespace {

bool validAxis(int index) { return index >= 0 && index < kMachineAxes; }

// Axis index of each reference code, found once per run reset: every interpolation step
// asks for X, Y and Z. A definition read resets the run, and a hit is checked against
// the axis table, so a cleared definition is never answered from the cache. Each entry
// holds the index plus two (0: not looked up yet, 1: no axis), so the table starts out
// zero and needs no initialisation guard on the way of every step.
constexpr int kCachedReferences = 128;
std::array<int8_t, kCachedReferences> g_referenceIndices{};
constexpr int8_t kIndexBias = 2;
std::array<int, 3> g_indicesOfXYZ{-1, -1, -1};

int scanForReference(int32_t reference)
{
    const auto& records = mchDef().axes.axisRecords;
    int found = -1;
    for (int n = 1; n <= kMachineAxes; ++n)
        if (records[n].letter && records[n].reference == reference)
            found = n - 1;
    return found;
}

using AxisRecords = decltype(MchAxes::axisRecords);

bool axisHasReference(const AxisRecords& records, int index, int32_t reference)
{
    const AxisRecord& r = records[static_cast<size_t>(index + 1)];
    return r.letter && r.reference == reference;
}

int cachedIndexOfReference(const AxisRecords& records, int32_t reference)
{
    if (reference < 0 || reference >= kCachedReferences)
        return scanForReference(reference);
    int8_t& cached = g_referenceIndices[static_cast<size_t>(reference)];
    const int index = cached - kIndexBias;
    if (cached == 0 || (index >= 0 && !axisHasReference(records, index, reference))) {
        const int found = scanForReference(reference);
        cached = static_cast<int8_t>(found + kIndexBias);
        return found;
    }
    return index;
}

void setTarget(int index, double value)
{
    AxisValueStore& s = axisValues();
    s.previous[index] = s.target[index];
    s.target[index] = value;
    s.moved[index] = std::fabs(s.previous[index] - value) >= s.axisMoveTolerance;
}

} // namespace

constinit AxisValueStore g_axisValues;

void axisValuesReset()
{
    const double keep = axisValues().axisMoveTolerance;
    axisValues() = AxisValueStore{};
    axisValues().axisMoveTolerance = keep;
    g_referenceIndices.fill(0);
    g_indicesOfXYZ.fill(-1);
}

void axisValuesIncrements(int n)
{
    if (n <= 0)
        return;
    AxisValueStore& s = axisValues();
    for (int i = 0; i < kMachineAxes; ++i)
        s.increment[i] = (s.target[i] - s.current[i]) / n;
    for (int i = 0; i < kFurtherValues; ++i)
        s.furtherIncrement[i] = (s.furtherTarget[i] - s.furtherCurrent[i]) / n;
}

void axisValuesAddTarget(double delta, int index)
{
    if (validAxis(index))
        setTarget(index, axisValues().target[index] + delta);
}

void axisValuesSetFurtherTarget(double value, int slot)
{
    if (slot < 0 || slot >= kFurtherValues)
        return;
    AxisValueStore& s = axisValues();
    const size_t k = static_cast<size_t>(slot);
    s.furtherPrevious[k] = s.furtherTarget[k];
    s.furtherTarget[k] = value;
    s.moved[kMachineAxes + k] = std::fabs(s.furtherPrevious[k] - value) >= s.axisMoveTolerance;
}

constinit std::array<uint8_t, kMachineAxes> g_overTravelMarks{};

bool vmGetAxisLimits(int axis, double* lower, double* upper)
{
    if (!validAxis(axis))
        return false;
    const AxisRecord& r = mchDef().axes.axisRecords[axis + 1];
    if (!r.limitSet)
        return false;
    *lower = r.limitMin;
    *upper = r.limitMax;
    return true;
}

bool axisBeyondStroke(int axis, double value) { return axisRangeBeyondStroke(axis, value, value); }

namespace {

// The tolerance is the machine's precision: the least input increment, but no coarser than a
// thousandth, as a definition that reads integers as whole mm (an increment of 1) still
// positions to a thousandth and must not let its axes run a unit past the limit.
double strokeTolerance()
{
    constexpr double kCoarsestTolerance = 0.001;
    return std::min(mchDef().machine.dimension[0], kCoarsestTolerance);
}

bool rangeBeyondLimits(const AxisRecord& r, double tolerance, double lowest, double highest)
{
    if (!r.limitSet)
        return false;
    // Compared with a hair of slack so that an over-travel of exactly the tolerance is not
    // lost to the rounding of the subtraction.
    constexpr double kSlack = 1e-9;
    return highest - r.limitMax >= tolerance - kSlack || r.limitMin - lowest >= tolerance - kSlack;
}

} // namespace

bool axisRangeBeyondStroke(int axis, double lowest, double highest)
{
    return validAxis(axis) && rangeBeyondLimits(mchDef().axes.axisRecords[axis + 1], strokeTolerance(), lowest, highest);
}

bool axisRangesBeyondStroke(const std::array<int, 3>& axes, const double lowest[3], const double highest[3])
{
    const AxisRecords& records = mchDef().axes.axisRecords;
    const double tolerance = strokeTolerance();
    for (size_t i = 0; i < axes.size(); ++i) {
        const int axis = axes[i];
        if (validAxis(axis) && !axisOverTravelMarks()[static_cast<size_t>(axis)] &&
            rangeBeyondLimits(records[axis + 1], tolerance, lowest[i], highest[i]))
            return true;
    }
    return false;
}

long axisBeyondStrokeCode() { return vmHolderOptimisationMode() ? kMsgAxisBeyondStrokeHolderOpt : kMsgAxisBeyondStroke; }

void axisReportBeyondStroke(int axis, double value)
{
    wchar_t number[32];
    std::swprintf(number, 32, L" [AxisNo : %d]", axis + 1);
    const std::wstring block = prgIsEmpty() ? L"" : prgBlockTextAt(prgCurrentBlockText(), 512);
    ncSetErrorBlockText((block + number).c_str());
    const AxisRecord& r = mchDef().axes.axisRecords[axis + 1];
    const std::wstring name = !r.name.empty() ? r.name
                              : r.letter      ? std::wstring(1, r.letter)
                                              : L"axis " + std::to_wstring(axis + 1);
    msgReport(axisBeyondStrokeCode(), 0, kLocationStrokeReport, 0, name, value, r.limitMin,
              r.limitMax, block);
}

namespace {

// The high bit of each byte of the word that is not zero.
constexpr uint64_t nonZeroBytes(uint64_t w)
{
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    return (((w & kLow7) + kLow7) | w) & ~kLow7;
}

// The axes (0-14) that moved and carry no over-travel mark, as the high bit of their byte in
// two words (axes 0-7, then 8-14): every step asks, and a step moves two or three of them.
std::array<uint64_t, 2> movedUnmarkedAxes(const AxisValueStore& s)
{
    uint8_t moved[16] = {}, marked[16] = {};
    std::memcpy(moved, s.moved.data(), kMachineAxes);
    std::memcpy(marked, axisOverTravelMarks().data(), kMachineAxes);
    std::array<uint64_t, 2> bits{};
    for (size_t w = 0; w < bits.size(); ++w) {
        uint64_t m = 0, k = 0;
        std::memcpy(&m, moved + 8 * w, 8);
        std::memcpy(&k, marked + 8 * w, 8);
        bits[w] = nonZeroBytes(m) & ~nonZeroBytes(k);
    }
    return bits;
}

} // namespace

void axisCheckStrokeOver()
{
    const AxisValueStore& s = axisValues();
    const std::array<uint64_t, 2> pending = movedUnmarkedAxes(s);
    if ((pending[0] | pending[1]) == 0)
        return;
    const AxisRecords& records = mchDef().axes.axisRecords;
    const double tolerance = strokeTolerance();
    for (size_t w = 0; w < pending.size(); ++w)
        for (uint64_t bits = pending[w]; bits != 0; bits &= bits - 1) {
            const int i = static_cast<int>(8 * w) + std::countr_zero(bits) / 8;
            if (!rangeBeyondLimits(records[i + 1], tolerance, s.current[i], s.current[i]))
                continue;
            axisOverTravelMarks()[i] = 1;
            axisReportBeyondStroke(i, s.current[i]);
        }
}

int axisIndexOfReference(int32_t reference) { return cachedIndexOfReference(mchDef().axes.axisRecords, reference); }

std::array<int, 3> axisIndicesOfXYZ()
{
    // the three as last found, while each axis still has its reference
    const AxisRecords& records = mchDef().axes.axisRecords;
    std::array<int, 3>& xyz = g_indicesOfXYZ;
    if (xyz[0] >= 0 && xyz[1] >= 0 && xyz[2] >= 0 && axisHasReference(records, xyz[0], kRefX) &&
        axisHasReference(records, xyz[1], kRefY) && axisHasReference(records, xyz[2], kRefZ))
        return xyz;
    xyz = {cachedIndexOfReference(records, kRefX), cachedIndexOfReference(records, kRefY),
           cachedIndexOfReference(records, kRefZ)};
    return xyz;
}
