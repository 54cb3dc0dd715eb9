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

namespace {

std::wstring kindName(int32_t kind)
{
    switch (kind) {
    case kToolFaceMill: return L"a face mill";
    case kToolChamfer: return L"a chamfer tool";
    case kToolBallTaper: return L"a tapered ball end mill";
    case kToolFlatTaper: return L"a tapered flat end mill";
    default: return L"a tool of kind " + std::to_wstring(kind);
    }
}

} // namespace

void grdReportToolWithoutProfile(const tagToolList& tool, int32_t location)
{
    if (!grdFirstReportThisRun(kMsgNoCuttingTool, tool.number))
        return;
    const std::wstring name = toolDetailText(static_cast<int>(tool.number));
    wchar_t detail[200];
    std::swprintf(detail, 200, L"%ls is %ls: the height grid has no outline to cut with it, so its moves remove no material",
                  name.c_str(), kindName(tool.kind).c_str());
    ncSetErrorText(detail);
    msgReport(kMsgNoCuttingTool, 0, location, 0);
}
