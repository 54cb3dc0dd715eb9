// The report a batch leaves for the program that started it: one line
// "<errors>,<warnings>,<run result>\n". The caller names a path: a Unix socket of this
// user receives the line; any other path receives it as a file of mode 0600, written to a
// private temporary file beside it and renamed into place, so a reader never sees half a
// report and a link at the path is replaced, not followed.
#pragma once
#include <string>

// The line; negative counts are reported as 0.
std::string txBatchReportLine(long errors, long warnings, int runResult);
// Delivers the line; false (and *problem says why) when it could not be delivered.
bool txDeliverBatchReport(const std::wstring& target, const std::string& line, std::wstring* problem);
