// The machining report as rows of cell texts, and its CSV file.
#pragma once
#include "analysis/csv_writer.h"
#include "gui_report.h"

// The shown columns' headings of the kind.
CsvRow reportHeadings(long kind);
// Entry rows oldest first, then the total row.
std::vector<CsvRow> reportBuildRows(long kind);
// The headings and the rows as CSV; 0 or the writer's negative code.
long reportWriteCsv(long kind, const wchar_t* path);
// The holder-optimisation report's headings and rows as CSV; 0 or the writer's code.
long reportWriteCsvColumns(const wchar_t* path);
