// The causes the grids have reported this run.
#include "gridstock/run_reports.h"

#include <cwchar>
#include <set>
#include <string>
#include <utility>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "tools/cut_warnings.h"
#include "txl_tool.h"
#include "txl_types.h"

namespace {

std::set<std::pair<long, int64_t>>& reported()
{
    static std::set<std::pair<long, int64_t>> causes;
    return causes;
}

} // namespace

bool grdFirstReportThisRun(long code, int64_t key) { return reported().insert({code, key}).second; }

void grdForgetRunReports() { reported().clear(); }

void grdReportToolWithoutProfile(const tagToolList& tool, int32_t location)
{
    if (!grdFirstReportThisRun(kMsgNoCuttingTool, tool.number))
        return;
    const wchar_t* kind = tool.kind == kToolFaceMill ? L"a face mill" : L"a chamfer tool";
    const std::wstring name = toolDetailText(static_cast<int>(tool.number));
    wchar_t detail[200];
    std::swprintf(detail, 200, L"%ls is %ls: the height grid has no outline to cut with it, so its moves remove no material",
                  name.c_str(), kind);
    ncSetErrorText(detail);
    msgReport(kMsgNoCuttingTool, 0, location, 0);
}
