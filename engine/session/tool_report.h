// The tool report: a summary of the run (files, times, lengths) and one section per tool
// loaded during the run, appended line by line to the run report.
#pragma once

// Location number of the tool report's messages.
constexpr long kToolReportFunction = 395;
// A line of the report could not be written.
constexpr long kMsgToolReportWrite = -3918;

// 0, or -1 when a line could not be written or the run report could not be reopened.
long toolWriteReport();
