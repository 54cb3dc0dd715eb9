// The machining report's items: what each column computes from an entry, its heading,
// and the selection of shown columns (positions) per report kind.
#pragma once
#include <string>
#include <vector>

#include "analysis/report_state.h"

// Report kinds of the item selection: the process report and the cutting history.
constexpr long kReportProcess = 0;
constexpr long kReportCuttingHistory = 1;

constexpr int kReportDecimalsMin = 2;
constexpr int kReportDecimalsMax = 4;

struct ReportItem {
    const wchar_t* name;    // the word of the output-item text
    const wchar_t* heading; // the column heading
    int width;              // column width in pixels
};
const std::vector<ReportItem>& reportItems();
// The item of the name (exact, case-insensitive), or -1.
int reportFindItem(const std::wstring& name);

// Cell text of an item for an entry row (row number from 1) or, with row 0, the total row
// of the summed figures.
std::wstring reportItemCell(int item, const ReportEntry& entry, int row, int decimals);

// The selection of one report kind.
struct ReportSelection {
    std::vector<int> positions; // per item: its column, or -1 when hidden
    long options = 0;
    int decimals = 4;
};
ReportSelection& reportSelection(long kind);
// The shown items in column order.
std::vector<int> reportShownItems(const ReportSelection& selection);
// The items whose position is 0 or more (one position per item), in column order; equal
// positions keep item order.
std::vector<int> itemsInColumnOrder(const std::vector<int>& positions);
// Item names compare exactly but without regard to case.
bool sameItemName(const std::wstring& a, const std::wstring& b);
