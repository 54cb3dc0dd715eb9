// Reports the grids give once a run for each cause: a tool the grid cannot cut with says so
// at its first move, not at every move of the program.
#pragma once
#include <cstdint>

// True the first time this run that the message code is asked for with this key (a tool
// number, a tool kind); false after.
bool grdFirstReportThisRun(long code, int64_t key);
// At a run's start: every cause may be reported again.
void grdForgetRunReports();
