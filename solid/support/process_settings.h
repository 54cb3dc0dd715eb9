// What long-running readers of txsolid poll (private to txsolid): the cancel flag and
// progress callback registered with slInitProcess.
#pragma once

// True when a cancel flag is registered and set.
bool slProcessCancelRequested();
// Calls the registered progress callback, if any.
void slProcessReportProgress(int done, int total);
