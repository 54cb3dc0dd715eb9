// Recording the holes the cycles drill, and the hole-check report's rows and CSV file.
#include "analysis/hole_check.h"
#include "core/program_text.h"

#include "analysis/csv_writer.h"
#include "analysis/hole_list.h"
#include "analysis/hole_report.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "core/work_offset_state.h"
#include "cycles/hole_cycles.h"
#include "gui_hole.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "stockengine/tool_frame.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kHoleReportFunction = 0x1E3;
constexpr int kHoleCheckSite = 2;

// The run message of each check flag of a pass.
struct FlagMessage {
    long flag;
    long code;
};
constexpr FlagMessage kFlagMessages[] = {
    {kHoleChkRequiredTool, -5043}, {kHoleChkTapFirst, -5040},    {kHoleChkThreadShort, -5044},
    {kHoleChkThreadDeep, -5140},   {kHoleChkDirection, -5041},   {kHoleChkSameTool, -5042},
    {kHoleChkBackNoHole, -5050},   {kHoleChkBackTooWide, -5051}, {kHoleChkBackRLevel, -5052},
    {kHoleChkBackSmaller, -5053},
};

void reportChecks(long flags)
{
    if (flags <= 0)
        return;
    for (const FlagMessage& m : kFlagMessages)
        if (flags & m.flag)
            msgReport(m.code, 0, msgLocation(kHoleReportFunction, kHoleCheckSite), 0);
}

} // namespace

void holeRecordFromMove(const txpos& start, const txpos& end)
{
    const MofCycleMarks& marks = mofCycleMarks();
    const PathMotion& path = motPathMotion();
    HoleProcess p;
    p.cycleText = marks.cycleText;
    p.start = start;
    p.end = end;
    p.toolNumber = static_cast<int32_t>(path.cutting.toolNumber);
    const tagToolList* tool = toolCurrentTool();
    if (tool) {
        p.toolNumber = tool->number;
        p.toolName = tool->name;
        p.toolDiameter = tool->dia;
    }
    p.rLevel = marks.rLevel;
    p.zLevel = marks.zLevel;
    const HoleCycleState& cycle = ncHoleCycleState();
    p.initialLevel = cycle.cycleInitialLevel;
    p.peckDepth = cycle.peckDepth > 0.0 ? cycle.peckDepth : 0.0;
    p.backBoring = static_cast<int16_t>(cycle.backBoringCopy);
    // only the cycles that shift the tool off the axis at the bottom know a shift
    p.backBoringShift = cycle.qShift ? cycle.shiftAmount : 0.0;
    p.feed = path.feedRate;
    p.spindleSpeed = path.spindleSpeed;
    // as a message names its block: the block's offset past the buffer start
    p.blockPosition = static_cast<int64_t>(prgCurrentBlockOffset()) + 1;
    long flags = 0;
    // Holes are listed in the work's coordinates, where they were cut: a conversational datum
    // shift moves the program's zero, not the work's.
    const txpos& shift = ncCoordinateShift().datumXyz;
    const txpos workOrigin{path.frameOrigin.x - shift.x, path.frameOrigin.y - shift.y, path.frameOrigin.z - shift.z};
    holHoleList().Add(p, workOrigin, static_cast<int32_t>(path.workOffsetNumber), tool, stkToolToMachine(), &flags);
    // Without a tool record the tool's hole rules are unknown: nothing to check against.
    if (tool)
        reportChecks(flags);
}

void holResetHoles() { holHoleList().Reset(); }

bool holeFilterIndices(long filter, std::vector<size_t>* indices)
{
    bool (*keeps)(const HoleRecord&) = nullptr;
    switch (filter) {
    case kHoleFilterAll: keeps = [](const HoleRecord&) { return true; }; break;
    case kHoleFilterOneProcess: keeps = [](const HoleRecord& h) { return h.processes.size() == 1; }; break;
    case kHoleFilterSeveralProcesses: keeps = [](const HoleRecord& h) { return h.processes.size() > 1; }; break;
    case kHoleFilterFlagged: keeps = [](const HoleRecord& h) { return h.checkFlags > 0; }; break;
    default: return false;
    }
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    indices->clear();
    for (size_t i = 0; i < holes.size(); ++i)
        if (keeps(holes[i]))
            indices->push_back(i);
    return true;
}

bool holeReportOf(long filter, std::vector<CsvRow>* rows)
{
    std::vector<size_t> indices;
    if (!holeFilterIndices(filter, &indices))
        return false;
    std::vector<HoleRecord> holes;
    for (const size_t i : indices)
        holes.push_back(holHoleList().Holes()[i]);
    *rows = holeReportRows(holes);
    return true;
}

long holeWriteCsvReport(const std::wstring& path, long filter)
{
    std::vector<CsvRow> rows;
    if (!holeReportOf(filter, &rows))
        return kEngFailed;
    return csvWriteFile(path.c_str(), rows);
}

void guiSetHoleCheck(int16_t on)
{
    CEngineLockGuard guard;
    uint32_t& switches = runOptions().simSwitches;
    switches = on ? switches | kSimHoleCheck : switches & ~kSimHoleCheck;
}

int16_t guiGetHoleCheck() { return (runOptions().simSwitches & kSimHoleCheck) ? 1 : 0; }

long guiCheckHoleReport()
{
    CEngineLockGuard guard;
    return holHoleList().Holes().empty() ? 0 : 1;
}

long guiBatchHoleCheckReport(const wchar_t* path)
{
    if (!path || !*path)
        return kEngErrOpen;
    CEngineLockGuard guard;
    const long result = holeWriteCsvReport(path, kHoleFilterAll);
    if (result < 0) {
        ncSetErrorText(path);
        msgReport(kMsgWriteFailed, result, msgLocation(kHoleReportFunction, 1), kMsgNoBlockPosition);
    }
    return result;
}
