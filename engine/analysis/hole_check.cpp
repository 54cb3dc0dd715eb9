#include "analysis/hole_check.h"

#include "analysis/csv_writer.h"
#include "analysis/hole_list.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gui_hole.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "tx_format.h"
#include "txl_tool.h"
#include "work/tile_current_tool.h"

namespace {

constexpr long kMsgSaveCsvFailed = -1962;
constexpr int32_t kHoleReportFunction = 0x1E3;
constexpr long kUnknownFilter = -1;

std::wstring number(double v) { return TxFormatString(L"%.4f", v + 0.0); }

const CsvRow kHeading = {L"No",   L"X",    L"Y",    L"Z", L"I", L"J", L"K", L"Work", L"Process",
                         L"Tool", L"Tool name", L"Cycle", L"Z level", L"R level", L"F", L"S"};

CsvRow processRow(const HoleRecord& hole, size_t index)
{
    const HoleProcess& p = hole.processes[index];
    const txpos top = HoleList::Entrance(hole);
    const txpos work{top.x - hole.workShift.x, top.y - hole.workShift.y, top.z - hole.workShift.z};
    return {TxFormatString(L"%ld", static_cast<long>(hole.id)),
            number(work.x),
            number(work.y),
            number(work.z),
            number(hole.direction.x),
            number(hole.direction.y),
            number(hole.direction.z),
            hole.workCoord >= 0 ? TxFormatString(L"%ld", static_cast<long>(hole.workCoord)) : L"",
            TxFormatString(L"%ld", static_cast<long>(index + 1)),
            TxFormatString(L"T%ld", static_cast<long>(p.toolNumber)),
            p.toolName,
            p.cycleText,
            number(p.zLevel),
            number(p.rLevel),
            number(p.feed),
            number(p.spindleSpeed)};
}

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
    std::vector<CsvRow> rows{kHeading};
    for (const HoleRecord& hole : holHoleList().Holes())
        for (size_t i = 0; i < hole.processes.size(); ++i)
            rows.push_back(processRow(hole, i));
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
        return kCsvOpenFailed;
    CEngineLockGuard guard;
    const long result = holeWriteCsvReport(path, kHoleFilterAll);
    if (result < 0) {
        ncSetErrorText(path);
        msgReport(kMsgSaveCsvFailed, result, msgLocation(kHoleReportFunction, 1), kMsgNoBlockPosition);
    }
    return result;
}
