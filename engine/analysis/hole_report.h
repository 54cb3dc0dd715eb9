// The hole-check report's items: what each column shows for one process of a hole, and
// the chosen columns in their order.
#pragma once
#include <string>
#include <vector>

#include "analysis/csv_writer.h"
#include "analysis/hole_list.h"

struct HoleReportItem {
    const wchar_t* name;    // the item's word in the item block
    const wchar_t* heading; // the column heading
};
const std::vector<HoleReportItem>& holeReportItems();
// The item of the name (case-insensitive), or -1.
int holeFindReportItem(const std::wstring& name);

// Per item its column, or -1 when the report leaves it out; every item is shown at first.
std::vector<int>& holeReportPositions();

// The heading row and one row per hole and process, in the chosen columns.
std::vector<CsvRow> holeReportRows(const std::vector<HoleRecord>& holes);
