// The FANUC dialect's answers to the work-coordinate requests: which work-offset row a
// G53/G54…G59/G54.1/G54.2 selection means, and which row holds the common (external) offset.
#include "macro/fanuc_cnc.h"

#include <algorithm>
#include <cmath>

#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/work_offsets.h"

namespace {

constexpr int kMachineRow = 0;
constexpr int kExternalRow = 1;
constexpr int kFirstWorkRow = 2;       // G54
constexpr int kFirstExtendedRow = 8;   // G54.1 P1
constexpr int kExtendedCount = 300;
constexpr int kFirstG542Row = 308;     // G54.2 P1
constexpr int kG542Count = 8;
// The unit of a number written without a decimal point.
constexpr double kLeastInputIncrement = 0.001;

// The P word of the block, or kNoPWord when it is absent.
constexpr double kNoPWord = -1.0;
double blockP(const BlockWords& words)
{
    const BlockWord* p = words.word(L'P');
    return (p && p->present) ? p->value : kNoPWord;
}

bool isCode(double g, double code) { return std::fabs(g - code) < 1e-6; }

// G54-G59 of a J set: P, else J; out of 0-27 selects nothing, 0 counts as 1.
void selectWorkSet(const BlockWords& words, WorkOffsetState& w, double g, double p)
{
    const BlockWord* j = words.word(L'J');
    const double set = p >= 0 ? std::trunc(p) : ncWorkSetNumber(j && j->present ? j : nullptr);
    if (set < 0 || set > kYasnacWorkSets)
        return;
    w.currentWorkOffsetNumber = yasnacWorkRecord(static_cast<int32_t>(std::max(1.0, set)),
                                                 static_cast<int32_t>(std::round(g) - 54));
}

} // namespace

double ncWorkSetNumber(const BlockWord* j)
{
    if (!j)
        return 0.0;
    return std::trunc(j->hasPoint ? j->value : j->value / kLeastInputIncrement + 0.5);
}

void CNCFanucBase::SelectWorkCoordinate(void*, void*)
{
    WorkOffsetState& w = ncWorkOffsets();
    const double g = w.workGCode;
    const double p = blockP(ncCurrentBlockWords());
    w.currentWorkOffsetNumber = -1;
    w.extendedWorkOffsetP = 0;
    if (dialect().meldasWorkRecords) {
        const double first = isCode(g, 54.1) && p >= 1 && p <= dialect().extendedWorkCount
                                 ? kMeldasFirstExtendedRecord + std::floor(p) - 1
                                 : -1;
        const bool plain = g >= 53 && g <= 59 && isCode(g, std::round(g));
        w.currentWorkOffsetNumber = plain ? std::round(g) - 53 : first;
        return;
    }
    if (dialect().yasnacWorkSets && g >= 54 && g <= 59 && isCode(g, std::round(g))) {
        selectWorkSet(ncCurrentBlockWords(), w, g, p);
        return;
    }
    if (isCode(g, 53)) {
        w.currentWorkOffsetNumber = kMachineRow;
    } else if (g >= 54 && g <= 59 && isCode(g, std::round(g))) {
        w.currentWorkOffsetNumber = kFirstWorkRow + (std::round(g) - 54);
    } else if (isCode(g, 54.1) && p >= 1 && p <= std::min(dialect().extendedWorkCount, kExtendedCount)) {
        w.currentWorkOffsetNumber = kFirstExtendedRow + std::floor(p) - 1;
        if (dialect().fullWorkSystems)
            w.extendedWorkOffsetP = std::floor(p);
    } else if (isCode(g, 54.2) && dialect().fullWorkSystems && p >= 0 && p <= kG542Count) {
        // A fixture offset; P0 selects no row, which cancels it.
        ncModal().fixtureOffsetActive = 1;
        if (p >= 1) {
            w.currentWorkOffsetNumber = kFirstG542Row + std::floor(p) - 1;
            w.extendedWorkOffsetP = std::floor(p);
        }
    }
}

void CNCFanucBase::SetWorkCoordIndex()
{
    ncWorkOffsets().currentWorkOffsetNumber = dialect().meldasWorkRecords ? -1 : kExternalRow;
}
