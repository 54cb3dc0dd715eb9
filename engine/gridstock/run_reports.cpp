// The causes the grids have reported this run.
#include "gridstock/run_reports.h"

#include <set>
#include <utility>

namespace {

std::set<std::pair<long, int64_t>>& reported()
{
    static std::set<std::pair<long, int64_t>> causes;
    return causes;
}

} // namespace

bool grdFirstReportThisRun(long code, int64_t key) { return reported().insert({code, key}).second; }

void grdForgetRunReports() { reported().clear(); }
