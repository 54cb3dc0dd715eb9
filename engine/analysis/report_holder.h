// The holder-optimisation report: per checked tool the holders the report options ask for
// (the tool's own holder, the best candidates by required stick-out, up to three given
// holders), one row each, in the chosen items.
#pragma once
#include <vector>

#include "analysis/csv_writer.h"

// The heading row, then the rows.
std::vector<CsvRow> reportHolderRows();
