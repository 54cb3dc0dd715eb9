// The causes the grids have reported this run.
#include "gridstock/run_reports.h"

#include <set>
#include <string>
#include <utility>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "tools/cut_profile.h"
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

// One insert both tests and records: a first call with (kMsgNoCuttingTool, 7) adds the pair and
// gives true, a second finds it and gives false until grdForgetRunReports empties the set. The
// same key under another code counts separately.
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

// Why the grid has nothing to cut with: what follows the tool's name in the report.
std::wstring whyNoOutline(const tagToolList& tool)
{
    // A fault in a user-defined outline decides the wording first; kNone leaves the switch for the
    // sentence built from the tool's kind.
    switch (toolUserOutlineFault(tool)) {
    case UserOutlineFault::kNoPoints:
        return L" is a user-defined tool whose outline gives the height grid no point to cut with";
    case UserOutlineFault::kTooManyLevels:
        return L" is a user-defined tool whose outline takes more than " + std::to_wstring(kUserOutlineMostLevels) +
               L" levels (an arc takes at least 5), too fine for the height grid to cut with";
    case UserOutlineFault::kNone: break;
    }
    return L" is " + kindName(tool.kind) + L": the height grid has no outline to cut with it";
}

} // namespace

void grdReportToolWithoutProfile(const tagToolList& tool, int32_t location)
{
    // Tested before any text is built, so a repeated move costs one set lookup and leaves the
    // error text alone. The key is the tool's number, so two tools of one kind are each reported.
    if (!grdFirstReportThisRun(kMsgNoCuttingTool, tool.number))
        return;
    // The middle part brings its own leading space and no closing punctuation, since it is joined
    // between the tool's name and the consequence.
    const std::wstring detail =
        toolDetailText(static_cast<int>(tool.number)) + whyNoOutline(tool) + L", so its moves remove no material";
    ncSetErrorText(detail.c_str());
    msgReport(kMsgNoCuttingTool, 0, location, 0);
}
