// The rotary-axis objects of the machine's axes and the single-axis solver: the angle that
// brings the tool onto a direction, as a turn from where the axis stands.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "mchdef/mch_definition.h"
#include "core/engine_status.h"

namespace {

constexpr int kAxes = 15;

struct AxisObjects {
    std::array<CRotateAxis, kAxes> rotaryAxis{}; // per axis, valid where present is set
    std::array<bool, kAxes> present{};
};

AxisObjects& axisObjects()
{
    static AxisObjects objects;
    return objects;
}

void reportFailedSolve(int site, const txpos* target)
{
    std::wstring detail;
    if (target) {
        char text[160];
        std::snprintf(text, sizeof text, " [Target : (%f, %f, %f)]", target->x, target->y, target->z);
        detail.assign(text, text + std::char_traits<char>::length(text));
    }
    kinReportWithBlockText(kMsgRotarySolveFailed, (static_cast<long>(site) << 24) | kLocationRotarySolve, detail);
}

int32_t axisIndexOfCode(int32_t code)
{
    const KinEngineValues& e = kinEngine();
    switch (std::abs(code)) {
    case kAxisCodeRotA: return e.kinAxisIndexA;
    case kAxisCodeRotB: return e.kinAxisIndexB;
    case kAxisCodeRotC: return e.kinAxisIndexC;
    default: return kNoIndex;
    }
}

} // namespace

int32_t kinRotaryAxisIndex(int32_t reference)
{
    const auto& records = mchDef().axes.axisRecords;
    int32_t found = -1;
    for (int n = 1; n < static_cast<int>(records.size()); ++n)
        if (records[n].letter && records[n].reference == reference)
            found = n - 1;
    return found;
}

txpos kinToolVector()
{
    const auto& v = kinCurrentRecord().toolVector;
    return {v[0], v[1], v[2]};
}

CRotateAxis kinPlainRotaryAxis(int32_t code)
{
    CRotateAxis axis;
    axis.code = code;
    axis.initialise();
    return axis;
}

const CRotateAxis* kinRotaryAxisObject(int32_t axisIndex)
{
    const AxisObjects& o = axisObjects();
    return axisIndex >= 0 && axisIndex < kAxes && o.present[axisIndex] ? &o.rotaryAxis[axisIndex] : nullptr;
}

void kinBuildRotaryAxes()
{
    AxisObjects& o = axisObjects();
    o = AxisObjects{};
    const MchAxes& axes = mchDef().axes;
    for (int n = 1; n <= kAxes && n < static_cast<int>(axes.axisRecords.size()); ++n) {
        const int32_t reference = axes.axisRecords[n].reference;
        if (!axes.axisRecords[n].letter || reference < kRefA || reference > kRefC)
            continue;
        CRotateAxis& axis = o.rotaryAxis[n - 1];
        axis.code = reference;
        if (const auto slant = axes.slantAxes.find(n); slant != axes.slantAxes.end()) {
            axis.slant = true;
            axis.angles = {slant->second.angles[0], slant->second.angles[1], slant->second.angles[2]};
        }
        axis.initialise();
        o.present[n - 1] = true;
    }
}

void kinDropSlantAxes()
{
    for (CRotateAxis& axis : axisObjects().rotaryAxis)
        if (axis.slant) {
            axis.slant = false;
            axis.angles = {0, 0, 0};
            axis.initialise();
        }
}

void kinReportWithBlockText(long code, long location, const std::wstring& detail)
{
    // The look-ahead and the modal replay meet the block before the run that shows it does,
    // and the reset's search run only counts it: the run reports it, once.
    if (ncInPreScan() || ncInInitialModal())
        return;
    const SearchRunStatementScope toldByTheRun;
    const std::wstring block = prgIsEmpty() ? std::wstring() : prgBlockTextAt(prgCurrentBlockText(), 512);
    ncSetErrorBlockText((block + detail).c_str());
    msgReport(code, 0, location, 0);
}

namespace {

KinM4 builder(int32_t axisIndex, double t, KinM4 (*plain)(double))
{
    const CRotateAxis* axis = kinRotaryAxisObject(axisIndex);
    return axis ? axis->rotation(t) : plain(t);
}

// The move of the first candidate, turned by whole turns where that brings the axis inside
// its stroke limits (kept as it is when no turn does).
double withinStrokeLimits(const KinRotaryCandidates& r)
{
    if (!r.limited)
        return r.move[0];
    constexpr int kMostTurns = 1000; // limits further out than that are no stroke of a rotary axis
    double s = r.move[0] + r.offset;
    for (int n = 0; n < kMostTurns && r.lower - s >= r.tolerance; ++n)
        s += 360.0;
    for (int n = 0; n < kMostTurns && s - r.upper >= r.tolerance; ++n)
        s -= 360.0;
    if (r.lower - s >= r.tolerance)
        s = r.move[0] + r.offset;
    return s - r.offset;
}

} // namespace

KinM4 kinBuilderA(double t) { return builder(kinEngine().kinAxisIndexA, t, kinM4x4RotX); }
KinM4 kinBuilderB(double t) { return builder(kinEngine().kinAxisIndexB, t, kinM4x4RotY); }
KinM4 kinBuilderC(double t) { return builder(kinEngine().kinAxisIndexC, t, kinM4x4RotZ); }

double normaliseAngle(double x, double low)
{
    if (!std::isfinite(x))
        return low;
    double v = low + std::fmod(x - low, 360.0);
    if (v < low)
        v += 360.0;
    const double nearest = std::round(v);
    return std::fabs(v - nearest) < 1e-10 ? nearest : v;
}

double kinSolveSingleAxis(int32_t code, const txpos& target)
{
    const int32_t index = axisIndexOfCode(code);
    if (index < 0) {
        reportFailedSolve(1, nullptr);
        return 0.0;
    }
    const CRotateAxis plain = kinPlainRotaryAxis(std::abs(code));
    const CRotateAxis* axis = kinRotaryAxisObject(index);
    CRotateAngleCalculator calculator(axis ? axis : &plain, nullptr);
    if (!calculator.solve(target)) {
        reportFailedSolve(2, &target);
        return 0.0;
    }
    const bool found = calculator.count() > 0 && calculator.solution(0).firstValid;
    const double angle = found ? calculator.solution(0).first : 0.0;
    return withinStrokeLimits(kinFillCandidate(code, angle, angle));
}
