// The tool report: the run's summary lines and one section per tool loaded during the run,
// appended to the run report line by line, stopping at the first line that cannot be written.
#include "session/tool_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "gui_tools.h"
#include "handlers/report_state.h"
#include "motion/move_accounting.h"
#include "core/run_report.h"
#include "stockengine/stock_engine.h"
#include "time_convert.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "tx_format.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "work/work_placement.h"
#include "core/engine_status.h"

namespace {

constexpr const wchar_t* kNumberFormat = L"%16.4lf";
// simulation switch (settings type 1) that adds each tool's tool-life use to the report
constexpr uint32_t kSimToolLifeReport = 0x8000000;

// Writes the report's lines; after a failed line it writes nothing more.
struct LineWriter {
    long status = 0;
    bool Write(const std::wstring& text)
    {
        if (status != 0)
            return false;
        ncPendingMessageText() = text;
        const long written = runlogWriteLine();
        if (written == 0)
            return true;
        status = written;
        ncPendingMessageText().clear();
        msgReport(kMsgToolReportWrite, written, msgLocation(kToolReportFunction, 1), kMsgNoBlockPosition);
        return false;
    }
};

std::wstring label(long id)
{
    const wchar_t* text = langGetGuiText(id);
    return text ? text : L"";
}

std::wstring time(double minutes)
{
    std::wstring out;
    timeFormatValueWithUnit(minutes, &out, kNumberFormat);
    return out;
}

std::wstring length(double value) { return TxFormatString(kNumberFormat, value); }

std::wstring registeredFileName(int32_t kind)
{
    wchar_t path[kRegistryPathChars] = {};
    if (pathGetName(kind, 0, path) != 0)
        return L"";
    wchar_t name[kRegistryPathChars] = {};
    pathGetFileName(name, kRegistryPathChars, path);
    return name;
}

std::wstring fileSummary()
{
    return registeredFileName(kPathNcProgram) + L" / " + registeredFileName(kPathMachineDefinition) + L" / " +
           registeredFileName(kPathToolFile);
}

bool writeHeader(LineWriter& out)
{
    const ReportFigures run = reportRunFiguresNow();
    return out.Write(L"\n" + label(9112)) && out.Write(label(9113) + fileSummary()) &&
           out.Write(label(9114) + L" " + time(run.rapidTime + run.cutTime + run.otherTime)) &&
           out.Write(label(9115) + L" " + time(run.cutTime)) && out.Write(label(9116) + L" " + time(run.rapidTime)) &&
           out.Write(label(9117) + L" " + time(run.otherTime)) &&
           out.Write(label(9118) + L" " + length(run.cutLength)) &&
           out.Write(label(9119) + L" " + length(run.rapidLength));
}

// What the report entries of the tool covered; an entry belongs to the tool it opened with.
ReportFigures toolFigures(const std::vector<ReportEntry>& entries, int32_t number)
{
    std::vector<ReportEntry> mine;
    for (const ReportEntry& e : entries)
        if (!e.tools.empty() && e.tools.front() == number)
            mine.push_back(e);
    return reportSum(mine);
}

// The share of its tool life the tool has cut, or nothing when the report leaves it out.
bool toolLifeUsed(const tagToolList& tool, double& used)
{
    const double life = tool.cutConditionValues[kToolLifeCondition];
    if (!(runOptions().simSwitches & kSimToolLifeReport) || std::fabs(life) <= 1e-10)
        return false;
    used = motToolCutLength(tool.number) / life;
    return true;
}

bool writeTool(LineWriter& out, const tagToolList& tool, const std::vector<ReportEntry>& entries)
{
    const ReportFigures f = toolFigures(entries, tool.number);
    if (!(out.Write(L":::::") && out.Write(tool.GetReportString()) &&
          out.Write(label(738) + L"      " + time(f.rapidTime + f.cutTime)) &&
          out.Write(label(736) + L"      " + time(f.cutTime)) && out.Write(label(9122) + L"    " + time(f.rapidTime)) &&
          out.Write(label(734) + L"      " + length(f.cutLength)) &&
          out.Write(label(9124) + L"    " + length(f.rapidLength))))
        return false;
    double used = 0.0;
    if (toolLifeUsed(tool, used) && !out.Write(label(753) + L"    " + length(used)))
        return false;
    if (!engTileStockMode() && !out.Write(label(727) + L"      " + length(toolOptimEdgeLength(tool))))
        return false;
    return out.Write(label(728) + L"    " + length(toolOptimLength(tool)));
}

bool reported(const tagToolList& tool) { return tool.letter == L'T' && tool.inUse != 0 && tool.number != -1; }

} // namespace

long toolWriteReport()
{
    LineWriter out;
    if (!writeHeader(out))
        return kEngFailed;
    const std::vector<ReportEntry> entries = reportSettledEntries();
    const tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    for (const tagToolList* tool = magazine ? magazine->toolList : nullptr; tool; tool = tool->next)
        if (reported(*tool) && !writeTool(out, *tool, entries))
            return kEngFailed;
    // the leaning-holder check of the 3-axis grid adds its part when it recorded a run
    // (nothing otherwise); its failure is the report's
    const auto addPart = stkSlots().addToolReport;
    const int32_t check = addPart ? addPart() : 0;
    const long reopened = runlogReopen();
    if (reopened != 0) {
        msgReport(kMsgToolReportWrite, reopened, msgLocation(kToolReportFunction, 1), kMsgNoBlockPosition);
        return kEngFailed;
    }
    return check < 0 ? check : 0;
}

long guiToolReport()
{
    CEngineLockGuard guard;
    return toolWriteReport();
}
