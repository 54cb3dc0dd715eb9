#include "analysis/hole_check.h"

#include "analysis/csv_writer.h"
#include "analysis/hole_list.h"
#include "analysis/hole_report.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gui_hole.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "txl_tool.h"
#include "work/tile_current_tool.h"

namespace {

constexpr long kMsgSaveCsvFailed = -1962;
constexpr int32_t kHoleReportFunction = 0x1E3;
constexpr long kUnknownFilter = -1;

} // namespace

void holRecordHole(const txpos& start, const txpos& end)
{
    const MofCycleMarks& marks = mofCycleMarks();
    const PathMotion& path = motPathMotion();
    HoleProcess p;
    p.cycleText = marks.cycleText;
    p.start = start;
    p.end = end;
    p.toolNumber = static_cast<int32_t>(path.cutting.toolNumber);
    if (const tagToolList* tool = tileCurrentTool()) {
        p.toolNumber = tool->number;
        p.toolName = tool->name;
        p.toolDiameter = tool->dia;
    }
    p.rLevel = marks.rLevel;
    p.zLevel = marks.zLevel;
    p.feed = path.feedRate;
    p.spindleSpeed = path.spindleSpeed;
    holHoleList().Add(p, path.frameOrigin, static_cast<int32_t>(path.workOffsetNumber));
}

void holResetHoles() { holHoleList().Reset(); }

long holeWriteCsvReport(const std::wstring& path, long filter)
{
    if (filter != kHoleFilterAll)
        return kUnknownFilter;
    return csvWriteFile(path.c_str(), holeReportRows(holHoleList().Holes()));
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
        return kCsvOpenFailed;
    CEngineLockGuard guard;
    const long result = holeWriteCsvReport(path, kHoleFilterAll);
    if (result < 0) {
        ncSetErrorText(path);
        msgReport(kMsgSaveCsvFailed, result, msgLocation(kHoleReportFunction, 1), kMsgNoBlockPosition);
    }
    return result;
}
