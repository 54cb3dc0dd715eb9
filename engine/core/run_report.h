// The run report: a text file of lines assembled in the trace line buffer by the report
// writers, or, when the report goes to the messages, plain messages instead.
#pragma once

#include "core/engine_status.h"

// The report file (the path registry names it).
void runlogSetReportPath(const wchar_t* path);
const wchar_t* runlogReportPath();
// Writes the assembled line and empties it; an open failure keeps the line.
long runlogWriteLine();
long runlogReopen();
// At a reset: the report file and the message log emptied as the report switches ask.
void runlogStartAnew();
void runlogClose();
