// The machining report's items: what each column computes from an entry, its heading,
// and the selection of shown columns (positions) per report kind.
#pragma once
#include <string>
#include <vector>

#include "handlers/report_state.h"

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
// The items of the report variant in force: 30, or 33 in the customer variant (its
// process sheet adds the rapid and total times as clocks and a remark column).
const std::vector<ReportItem>& reportItems();
void reportSetCustomerVariant(bool on);
bool reportCustomerVariant();
// The name of the report section being built (the customer variant's sheet).
std::wstring& reportSheetName();
// Chooses and orders the kind's columns by the items named, separated by blanks or commas;
// an item is named by its name or its heading (with or without the unit), whose blanks it
// keeps. An unknown word is warned (-3993) and skipped. keepWhenNoneKnown: a text without a
// known item leaves the columns as they were.
void reportChooseItems(long kind, const wchar_t* text, bool keepWhenNoneKnown = false);
// Sets the run's report grouping from the option bits of the process report.
void reportApplyGrouping(long options);
// The customer variant's sections: each report build adds one; ending the process report
// drops them.
void reportAddSection();
void reportClearSections();
// The item of the name or, else, the first of the heading (with or without its unit; each
// exact but for case), or -1.
int reportFindItem(const std::wstring& name);
// The item named by the longest run of words from words[first] on (a run of item names is
// not a heading), with the run's length in taken; -1 and 1 when the word names none.
int reportFindItemAt(const std::vector<std::wstring>& words, size_t first, size_t* taken);


// The selection of one report kind.
struct ReportSelection {
    std::vector<int> positions; // per item of either variant: its column, or -1 when hidden
    long options = 0;
    int decimals = 4;
};
ReportSelection& reportSelection(long kind);
// Cell text of an item for an entry row (row number from 1) or, with row 0, the total row
// of the summed figures, with the selection's decimals and cell options.
std::wstring reportItemCell(int item, const ReportEntry& entry, int row, const ReportSelection& selection);
// The item's column heading under the selection's options.
std::wstring reportItemHeading(int item, const ReportSelection& selection);
// The shown items in column order.
std::vector<int> reportShownItems(const ReportSelection& selection);
// The items whose position is 0 or more (one position per item), in column order; equal
// positions keep item order.
std::vector<int> itemsInColumnOrder(const std::vector<int>& positions);
// Item names compare exactly but without regard to case.
bool sameItemName(const std::wstring& a, const std::wstring& b);
