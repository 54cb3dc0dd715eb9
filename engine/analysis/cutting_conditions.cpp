// The cutting-condition check of cutting moves. A tool's cutting conditions hold a
// recommended feed (with one for finishing), a recommended spindle speed, a lowest and a
// highest value of each, and whether its feeds are per revolution; a value that is not
// positive is not given. The feed and the speed are compared with a tolerance of 1e-4.
#include "analysis/cutting_conditions.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "analysis/load_analysis.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "motion/motion_state.h"
#include "sl_types.h"
#include "stockengine/tool_frame.h"
#include "gui_load.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace {

constexpr double kTolerance = 1e-4;
constexpr int32_t kCheckFunction = 0x1A3;

// Where the tool record keeps its cutting conditions.
enum ConditionSlot : int { kFeed = 0, kFinishingFeed = 1, kSpindle = 2 };
enum RangeSlot : int { kFeedLowest = 0, kFinishingFeedLowest = 2, kSpindleLowest = 4 };
constexpr int16_t kFeedPerRevolution = 1;

struct Range {
    double lowest = 0.0, highest = 0.0;
    bool given() const { return lowest > 0.0 || highest > 0.0; }
    bool holds(double value) const { return lowest <= value + kTolerance && highest >= value - kTolerance; }
};

Range rangeAt(const tagToolList& tool, int slot)
{
    return {tool.cutConditionValues[slot], tool.cutConditionValues[slot + 1]};
}

bool equal(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// The messages given in the running block: a move cut in many steps, or into several
// works, repeats its check for every one of them.
struct ReportedInBlock {
    int32_t blockCounter = -1;
    int64_t blockPosition = -1;
    unsigned codes = 0;
};

ReportedInBlock& reportedInBlock()
{
    static ReportedInBlock reported;
    return reported;
}

// True the first time the code is met in the running block.
bool firstInBlock(long code)
{
    ReportedInBlock& r = reportedInBlock();
    const int32_t counter = engRunState().blockCounter;
    const int64_t position = prgIsEmpty() ? -1 : prgCurrentBlockText();
    if (counter != r.blockCounter || position != r.blockPosition)
        r = ReportedInBlock{counter, position, 0};
    const unsigned bit = 1u << (kMsgFeedOffRecommendation - code);
    if (r.codes & bit)
        return false;
    r.codes |= bit;
    return true;
}

struct Report {
    const tagToolList& tool;
    const wchar_t* blockText;
    double feed, speed;
};

// The detail is the block, then the tool with the values it was checked with.
long report(const Report& r, long code, int site)
{
    if (!firstInBlock(code))
        return 0;
    if (r.blockText)
        ncSetErrorBlockText(r.blockText);
    else
        ncSetErrorText(L"");
    wchar_t values[96];
    std::swprintf(values, 96, L"T%ld F = %.3lf S = %.3lf", static_cast<long>(r.tool.number), r.feed, r.speed);
    const std::wstring& block = msgDetailText();
    ncSetErrorText((block.empty() ? std::wstring(values) : block + L" : " + values).c_str());
    return msgReport(code, 0, msgLocation(kCheckFunction, site), 0);
}

// The feed in the unit of the tool's recommendations.
double comparedFeed(const tagToolList& tool, double feedPerRev, double spindleSpeed, double feed)
{
    const bool programPerRevolution = (ncModal().feedPerRevMode & 1) != 0;
    if (tool.cutConditionFlag2 == kFeedPerRevolution) {
        if (programPerRevolution)
            return feedPerRev;
        return spindleSpeed > 0.0 ? feed / spindleSpeed : 0.0;
    }
    return programPerRevolution ? feedPerRev * spindleSpeed : feed;
}

void checkFeed(const Report& r, bool finishing)
{
    const tagToolList& tool = r.tool;
    double recommended = tool.cutCondition[kFeed];
    if (finishing && tool.cutCondition[kFinishingFeed] > 0.0)
        recommended = tool.cutCondition[kFinishingFeed];
    Range range = rangeAt(tool, kFeedLowest);
    if (finishing && rangeAt(tool, kFinishingFeedLowest).given())
        range = rangeAt(tool, kFinishingFeedLowest);
    const double e = r.feed;
    if (recommended > 0.0 && !range.given()) {
        if (!equal(e, recommended))
            report(r, kMsgFeedOffRecommendation, 0xA);
    } else if (recommended > 0.0) {
        if (equal(e, recommended))
            return;
        if (range.holds(e))
            report(r, kMsgFeedWithinRange, 0x8);
        else
            report(r, kMsgFeedOffRecommendation, 0x9);
    } else if (range.given() && !range.holds(e)) {
        report(r, kMsgFeedOffRecommendation, 0xB);
    }
}

long checkSpindle(const Report& r)
{
    const double recommended = r.tool.cutCondition[kSpindle];
    const Range range = rangeAt(r.tool, kSpindleLowest);
    const double s = r.speed;
    if (recommended > 0.0 && !range.given())
        return equal(s, recommended) ? 0 : report(r, kMsgSpindleOffRecommendation, 0xE);
    if (recommended > 0.0) {
        if (equal(s, recommended))
            return range.holds(s) ? 1 : 0;
        return range.holds(s) ? report(r, kMsgSpindleWithinRange, 0xC) : report(r, kMsgSpindleOffRecommendation, 0xD);
    }
    if (range.given())
        return range.holds(s) ? 1 : report(r, kMsgSpindleOffRecommendation, 0xF);
    return 0;
}

} // namespace

long motCheckCuttingCondition(const tagToolList* tool, long axisClass, const wchar_t* blockText, double feedPerRev,
                              double spindleSpeed, double feed)
{
    if (loadState().settings & kLoadAnalysisOn)
        return axisClass; // the analysis runs its tools at the feeds it measures
    if (!tool)
        return 0;
    const Report r{*tool, blockText, comparedFeed(*tool, feedPerRev, spindleSpeed, feed), spindleSpeed};
    checkFeed(r, axisClass != 0);
    return checkSpindle(r);
}

void anlResetCuttingConditionState() { reportedInBlock() = ReportedInBlock{}; }

bool anlCuttingConditionsAsked(const tagToolList* tool, int16_t motionType)
{
    return motionType == kMotionTypeCutting && tool && engStartup().flag(kFlagCuttingConditions);
}

void anlCheckCuttingMove(const tagToolList* tool, int16_t motionType, long axisClass)
{
    if (!anlCuttingConditionsAsked(tool, motionType))
        return;
    const std::wstring block = prgIsEmpty() ? std::wstring() : prgBlockTextAt(prgCurrentBlockText(), kMsgDetailChars);
    const ModalState& m = ncModal();
    motCheckCuttingCondition(tool, axisClass, block.c_str(), m.feedPerRev, m.spindleSpeedModal, m.feedModal);
}

namespace {

constexpr double kAxisEpsilon = 1e-10;
constexpr double kRadialEpsilon = 1e-7;
constexpr double kPlungeAngle = 89.9; // degrees from across the axis

} // namespace

long wrkClassifyMoveAxis(const txpos& start, const txpos& end, const tagSLm4x4s& m, uint8_t* oblique)
{
    uint8_t dummy = 0;
    uint8_t& out = oblique ? *oblique : dummy;
    out = 1;
    const txpos d{end.x - start.x, end.y - start.y, end.z - start.z};
    double a = d.x * m.m[8] + d.y * m.m[9] + d.z * m.m[10] + m.m[11];
    if (std::fabs(a) < kAxisEpsilon)
        a = 0.0;
    const double r1 = d.x * m.m[0] + d.y * m.m[1] + d.z * m.m[2] + m.m[3];
    const double r2 = d.x * m.m[4] + d.y * m.m[5] + d.z * m.m[6] + m.m[7];
    const double h = std::sqrt(r1 * r1 + r2 * r2);
    const double angle = std::fabs(h) < kRadialEpsilon ? 90.0 : std::atan2(std::fabs(a), h) * 180.0 / kPi;
    if (motStepState().rotaryMove)
        return 0;
    if (a == 0.0) {
        out = 0;
        return 0;
    }
    if (angle > kPlungeAngle) {
        out = 0;
        return a < 0 ? 1 : -1;
    }
    return 0;
}

void anlCheckCuttingMoveBetween(const tagToolList* tool, int16_t motionType, const txpos& start, const txpos& end)
{
    if (anlCuttingConditionsAsked(tool, motionType))
        anlCheckCuttingMove(tool, motionType, wrkClassifyMoveAxis(start, end, stkToolToMachine(), nullptr));
}
