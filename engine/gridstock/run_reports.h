// Reports the grids give once a run for each cause: a tool the grid cannot cut with says so
// at its first move, not at every move of the program.
#pragma once
#include <cstdint>

// True the first time this run that the message code is asked for with this key (a tool
// number, a tool kind); false after.
bool grdFirstReportThisRun(long code, int64_t key);
class tagToolList;
// A tool without a grid profile (a face mill, a chamfer tool, a ball or flat taper, a
// user-defined tool whose outline gives no levels) reaching a height grid: the grid has no
// outline to cut with it, so its moves are refused; said once a run for each tool, naming
// it and why.
void grdReportToolWithoutProfile(const tagToolList& tool, int32_t location);
// At a run's start: every cause may be reported again.
void grdForgetRunReports();
