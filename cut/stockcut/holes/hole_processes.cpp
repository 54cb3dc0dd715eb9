// Recording one hole-making pass as a process of its hole and checking it against the
// hole's earlier processes and the tool's hole rules (required tools, the same tool twice,
// a tap's thread allowance, the pass direction, back boring).
#include <cmath>
#include <cwchar>
#include <new>

#include "sl_matrix.h"
#include "sl_vec.h"
#include "stockcut/holes/hole_records.h"

namespace {

// Files a hole-making pass under its hole and reports what is questionable about it as a set of
// flags. txlAddHoleList finds or makes the hole, appends a process to its chain and then runs the
// checks, which compare the new process with those before it and with the rules stored in the
// tool. The order matters: several checks walk the chain until they meet the new process, so it
// must be linked first. Flags are returned for this pass and also gathered on the hole.
constexpr double kTiny = 1e-10;
constexpr double kDirectionSlack = 0.001;
constexpr double kThreadSlack = 0.001;
constexpr int kRequiredTools = 3;
constexpr int16_t kRuleAny = 1;
constexpr int16_t kRuleAll = 2;

// The first and third values of a tap's hole condition.
double ThreadPitch(const tagToolList* t) { return t->param3; }
double ThreadFactor(const tagToolList* t) { return t->param5; }

bool IsDrill(const tagHoleProc* p) { return p->tool && p->tool->kind == kToolDrill; }

bool HoleHasTool(const tagHole* hole, int32_t number)
{
    for (const tagHoleProc* p = hole->processes; p; p = p->next)
        if (p->toolNo == number)
            return true;
    return false;
}

long SameToolFlags(const tagHole* hole, const tagHoleProc* added, const tagToolList* tool)
{
    // With sameHole 0 every repeat of the tool is flagged. Otherwise only a pass ending higher
    // than an earlier one is: after -20, a pass to -15 is flagged and one to -25 is not.
    for (const tagHoleProc* p = hole->processes; p != added; p = p->next)
        if (p->toolNo == added->toolNo && (tool->sameHole == 0 || added->zLevel > p->zLevel))
            return kHoleChkSameTool;
    return 0;
}

long ThreadFlags(const tagHole* hole, const tagHoleProc* added, const tagToolList* tool)
{
    if (!(ThreadFactor(tool) > 0))
        return 0;
    const tagHoleProc* deepest = nullptr;
    // Looks for the lowest drill pass made before this one; without any there is nothing to
    // measure the thread against.
    for (const tagHoleProc* p = hole->processes; p != added; p = p->next)
        if (IsDrill(p) && (!deepest || p->zLevel < deepest->zLevel))
            deepest = p;
    if (!deepest)
        return 0;
    const double allowance = ThreadFactor(tool) * ThreadPitch(tool);
    // A drill to -30 with edgeLength 3 counts as -27. With factor 2 and pitch 1.5 the allowance is
    // 3, so a tap to -25 leaves 2 and is short, one to -24 fits, and one to -20 leaves 7 and is
    // deep.
    const double gap = added->zLevel - (deepest->zLevel + deepest->tool->edgeLength);
    if (allowance - gap > kTiny)
        return kHoleChkThreadShort;
    return std::fabs(gap - allowance) > kThreadSlack ? kHoleChkThreadDeep : 0;
}

long RequiredToolFlags(const tagHole* hole, const tagToolList* tool, bool firstProcess, int32_t previousTool)
{
    int count = 0;
    // The list ends at its first number that is not positive, so 5, 0, 7 names one tool.
    while (count < kRequiredTools && tool->cutConditionNos[count] > 0)
        ++count;
    // A tool without requirements passes, except a tap that opens the hole.
    if (count == 0)
        return tool->kind == kToolTap && firstProcess ? kHoleChkTapFirst : 0;
    bool met = false;
    const int16_t rule = tool->cutConditionFlag1;
    if (rule == kRuleAny || rule == kRuleAll) {
        int found = 0;
        for (int i = 0; i < count; ++i)
            found += HoleHasTool(hole, tool->cutConditionNos[i]) ? 1 : 0;
        met = rule == kRuleAny ? found > 0 : found == count;
    } else {
        // Under other rule values, one of the listed tools must have made the pass immediately
        // before. For the first process previousTool is -1, which no listed number equals.
        for (int i = 0; i < count; ++i)
            met = met || tool->cutConditionNos[i] == previousTool;
    }
    return met ? 0 : kHoleChkRequiredTool;
}

long DirectionFlags(txpos start, txpos end, int16_t backBoring, const tagSLm4x4s& matrix)
{
    const txpos d = slvec::Sub(end, start);
    if (!(slvec::Length(d) > kTiny))
        return 0;
    const txpos u = slvec::Unit(d);
    // The pass should run against the matrix's Z axis, or along it when back boring. Each
    // component may differ by less than 0.001; a pass without length has no direction to check.
    const txpos e = slMultiM3x3(txpos{0, 0, backBoring ? 1.0 : -1.0}, &matrix);
    const txpos diff = slvec::Sub(e, u);
    for (const double c : {diff.x, diff.y, diff.z})
        if (std::fabs(c) >= kDirectionSlack)
            return kHoleChkDirection;
    return 0;
}

// A drill's depth is raised by its edgeLength, so that it compares with the depths of other tools.
double Bottom(const tagHoleProc* p) { return p->zLevel + (IsDrill(p) ? p->tool->edgeLength : 0.0); }

long BackBoringFlags(const tagHole* hole, const tagHoleProc* added, const tagToolList* tool, double shift)
{
    const tagHoleProc* lowest = nullptr;
    // Only ordinary passes count. Of two equally deep ones the later wins, since its diameter is
    // the one left at the bottom.
    for (const tagHoleProc* p = hole->processes; p != added; p = p->next)
        if (p->backBoring == 0 && (!lowest || Bottom(p) <= Bottom(lowest) + kTiny))
            lowest = p;
    if (!lowest)
        return kHoleChkBackNoHole;
    if (tool->kind != kToolBackBore || !lowest->tool)
        return 0;
    long flags = 0;
    const double rp = lowest->tool->dia / 2, rs = tool->shankDia / 2, rt = tool->dia / 2;
    // The shifted tool has to pass through the hole on both sides. With hole radius 10, shank
    // radius 6, tool radius 12 and shift 3, both sides need 9 and fit; a shift of 5 would need 11
    // on the shank side.
    if (rp - (rs + shift) < kTiny || rp - (rt - shift) < kTiny)
        flags |= kHoleChkBackTooWide;
    if (added->rLevel > Bottom(lowest))
        flags |= kHoleChkBackRLevel;
    if (rp > rt)
        flags |= kHoleChkBackSmaller;
    return flags;
}

} // namespace

long txlAddHoleList(tagHoleList* list, txpos start, txpos end, const tagToolList* tool, tagSLm4x4s matrix,
                    long workCoord, double value1, double value2, const wchar_t* cycleText, double rLevel,
                    double zLevel, long textPos, long extra, tagHole** holeOut, double cycleValue1,
                    double cycleValue2, long cycleValue3, int16_t cycleFlag, double cycleValue4, int16_t backBoring,
                    double shift)
{
    if (!list || !tool)
        return kTxlErrRefused;
    if (backBoring != 0 && tool->kind == kToolBackBore) {
        // Both ends move by edgeLength along the matrix's Z axis, and the process stores these
        // moved points: with an identity matrix and length 8, z -30 becomes -22.
        const txpos lift = slMultiM3x3(txpos{0, 0, tool->edgeLength}, &matrix);
        start = slvec::Add(start, lift);
        end = slvec::Add(end, lift);
    }
    const txpos toolAxis = slMultiM3x3(txpos{0, 0, backBoring ? 1.0 : -1.0}, &matrix);
    // Allocated before the hole is looked up, so running out of memory here cannot leave a new
    // hole without a process in the list.
    auto* process = new (std::nothrow) tagHoleProc{};
    if (!process)
        return kTxlErrRefused;
    tagHole* hole = txl::holes::FindOrMakeHole(list, start, end, backBoring, toolAxis);
    if (!hole) {
        delete process;
        return kTxlErrRefused;
    }
    if (holeOut)
        *holeOut = hole;
    if (static_cast<float>(tool->dia) > hole->maxToolDia)
        hole->maxToolDia = static_cast<float>(tool->dia);
    hole->workCoord = static_cast<int32_t>(workCoord);

    if (cycleText)
        std::wcsncpy(process->cycleText, cycleText, 7);
    process->startPos = start;
    process->endPos = end;
    process->toolNo = tool->number;
    // Only the pointer is kept, and later passes read it in their checks, so the tool must outlive
    // the list's processes.
    process->tool = tool;
    process->value1 = static_cast<float>(value1);
    process->value2 = static_cast<float>(value2);
    process->rLevel = static_cast<float>(rLevel);
    process->zLevel = static_cast<float>(zLevel);
    process->cycleValue1 = cycleValue1;
    process->cycleValue2 = cycleValue2;
    process->cycleValue3 = static_cast<int32_t>(cycleValue3);
    process->cycleFlag = cycleFlag;
    process->cycleValue4 = cycleValue4;
    process->backBoring = backBoring;
    process->matrix = matrix;
    process->textPos = static_cast<int32_t>(textPos);
    process->extra = static_cast<int32_t>(extra);

    long flags = 0;
    // Has to be read before the process is linked.
    const bool first = hole->processes == nullptr;
    int32_t previousTool = -1;
    if (first) {
        hole->processes = process;
    } else {
        // Appending at the end keeps the machining order, on which the previous tool and
        // txlCompareProcessHole depend.
        tagHoleProc* last = hole->processes;
        while (last->next)
            last = last->next;
        last->next = process;
        previousTool = last->tool ? last->tool->number : last->toolNo;
        flags |= SameToolFlags(hole, process, tool);
        flags |= ThreadFlags(hole, process, tool);
    }
    flags |= RequiredToolFlags(hole, tool, first, previousTool);
    flags |= DirectionFlags(start, end, backBoring, matrix);
    if (backBoring == 1)
        flags |= BackBoringFlags(hole, process, tool, shift);
    // The hole gathers the flags of all its passes, while the caller gets those of this one.
    hole->checkFlags |= static_cast<int32_t>(flags);
    list->modified = 1;
    return flags;
}
