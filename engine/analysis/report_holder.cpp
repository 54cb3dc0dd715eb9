// The holder-optimisation report's rows: per checked tool the holders the options ask for.
#include "analysis/report_holder.h"

#include <algorithm>
#include <numeric>

#include "analysis/holder_opt.h"
#include "gui_holder_opt.h"
#include "tx_format.h"

namespace {

// The values index both kHeadings and the itemOrder of the options, so all three have to keep the
// same order.
enum Item { kNo, kTool, kOwnHolder, kHolder, kHolderName, kRequired, kLength, kMargin, kResult };
constexpr const wchar_t* kHeadings[kOptHolderReportItems] = {
    L"No", L"Tool", L"Own holder", L"Holder", L"Holder name", L"Required(mm)", L"Length(mm)", L"Margin(mm)", L"Result"};
constexpr double kNeedsNothing = 0.01; // mm: a holder that never neared the stock

// The items shown, in their column order.
std::vector<int> shownItems(const OptHolderState& s)
{
    std::vector<int> items;
    for (int k = 0; k < kOptHolderReportItems; ++k)
        if (s.itemOrder[k] >= 0)
            items.push_back(k);
    // Items with equal positions stay in the order of the enum. Positions 1, -1, 0 for the first
    // three items give the third, then the first.
    std::stable_sort(items.begin(), items.end(), [&](int a, int b) { return s.itemOrder[a] < s.itemOrder[b]; });
    return items;
}

// The candidates of the tool the report lists, each once: its own holder, the best ones
// (the shortest required stick-out first), then the given holders.
std::vector<const HolderCandidate*> reported(const OptHolderState& s, const HolderTool& t)
{
    // The pointers refer into the tool's own candidates, so they hold only while that list is
    // unchanged. Comparing them is what keeps a candidate from being listed twice.
    std::vector<const HolderCandidate*> out;
    const auto add = [&](const HolderCandidate* c) {
        if (c && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    };
    // Gives the first candidate with that holder number, or null if the tool was not checked with
    // it; add ignores null.
    const auto byHolder = [&](int32_t holder) -> const HolderCandidate* {
        for (const HolderCandidate& c : t.candidates)
            if (c.holder == holder)
                return &c;
        return nullptr;
    };
    if (s.reportFlags[0])
        add(byHolder(t.ownHolder));
    if (s.reportFlags[1]) {
        // Sorts indices so that the candidates stay in place. Required lengths of 12, 8 and 10
        // with reportBest 2 list the second and third candidates. An own holder already listed
        // still uses up one of these places.
        std::vector<size_t> order(t.candidates.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return t.candidates[a].required < t.candidates[b].required; });
        for (size_t i = 0; i < order.size() && static_cast<int32_t>(i) < s.reportBest; ++i)
            add(&t.candidates[order[i]]);
    }
    // Flags 2 to 4 switch the given holders 0 to 2.
    for (int k = 0; k < 3; ++k)
        if (s.reportFlags[2 + k])
            add(byHolder(s.reportHolders[k]));
    return out;
}

std::wstring cell(int item, size_t row, const OptHolderState& s, const HolderTool& t, const HolderCandidate& c)
{
    // The default case is the verdict: 35 required with a length of 40 is OK, 45 is NG, and 0.01
    // or less is OK whatever the length.
    switch (item) {
    case kNo: return TxFormatString(L"%ld", static_cast<long>(row));
    case kTool: return TxFormatString(L"T%ld", static_cast<long>(t.tool));
    case kOwnHolder: return TxFormatString(L"%ld", static_cast<long>(t.ownHolder));
    case kHolder: return TxFormatString(L"%ld", static_cast<long>(c.holder));
    case kHolderName: return c.name;
    case kRequired: return TxFormatString(L"%.4f", c.required);
    case kLength: return TxFormatString(L"%.4f", c.ownLength);
    case kMargin: return TxFormatString(L"%.4f", s.marginZ);
    // the tool's own stick-out keeps the holder off the stock
    default: return c.required <= kNeedsNothing || c.required <= c.ownLength ? L"OK" : L"NG";
    }
}

} // namespace

std::vector<CsvRow> reportHolderRows()
{
    const OptHolderState& s = optHolderData();
    const std::vector<int> items = shownItems(s);
    // The heading row is there even without tools; a tool with nothing to report adds no row.
    std::vector<CsvRow> rows(1);
    for (const int item : items)
        rows[0].push_back(kHeadings[item]);
    for (const HolderTool& t : s.tools)
        for (const HolderCandidate* c : reported(s, t)) {
            CsvRow row;
            for (const int item : items)
                row.push_back(cell(item, rows.size(), s, t, *c));
            rows.push_back(std::move(row));
        }
    return rows;
}
