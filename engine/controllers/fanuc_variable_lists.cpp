// Range filters of the FANUC hook over the dispatcher's own variable tables.
#include "controllers/fanuc_variable_lists.h"

#include <algorithm>
#include <cwchar>

#include "controllers/fanuc_dispatcher.h"
#include "macro/fanuc_cnc.h"

namespace {

// The format must take exactly two long values, first and last: 1 and 99 with five digits give
// #00001 - #00099.
std::wstring rangeName(const wchar_t* format, uint32_t first, uint32_t last)
{
    wchar_t text[48];
    std::swprintf(text, 48, format, static_cast<long>(first), static_cast<long>(last));
    return text;
}

// True when some number of the entry lies in [first, last].
bool overlaps(const VariableEntry& e, uint32_t first, uint32_t last)
{
    // When the set can give its bounds, comparing the two intervals is enough: 2001 to 2032 meets
    // 2001 to 3000, as 2001 <= 3000 and 2032 >= 2001. Otherwise the numbers are tried one by one.
    uint32_t low = 0, high = 0;
    if (e.numbers->GetBounds(low, high))
        return low <= last && high >= first;
    for (uint32_t i = 0; i < e.numbers->GetCount(); ++i) {
        const uint32_t n = e.numbers->NumberAt(i);
        if (n >= first && n <= last)
            return true;
    }
    return false;
}

bool anyOverlaps(const CNCSystemVariables& table, uint32_t first, uint32_t last)
{
    return std::any_of(table.Entries().begin(), table.Entries().end(),
                       [&](const VariableEntry& e) { return overlaps(e, first, last); });
}

void addFilter(VariableRangeFilters& filters, const wchar_t* format, uint32_t first, uint32_t last)
{
    // The filter takes a first number and a count, not a last number; 100 to 199 is a count of
    // 100.
    filters.push_back(std::make_unique<CVariableNumberRangeFilter>(rangeName(format, first, last), first,
                                                                   last - first + 1));
}

} // namespace

bool fanucCommonRangeFilters(VariableRangeFilters& filters)
{
    filters.clear();
    // Each hundred the volatile block (#100-#199, or #1-#80 below the first hundred) or the
    // non-volatile block overlaps.
    const FanucDialect& d = fanucListedState().dialect();
    // The last number is included: 100 + 100 - 1 = 199.
    const uint32_t volatileLast = d.volatileCommonFirst + d.volatileCommonCount - 1;
    if (d.volatileCommonFirst < 100)
        addFilter(filters, L"#%0.5ld - #%0.5ld", 1, 99);
    // A hundred is offered whole even if a block covers just part of it: a non-volatile block from
    // 500 to 531 gives the filter 500 to 599. Hundreds that touch neither block are left out.
    for (uint32_t first = 100; first < 1000; first += 100)
        if ((first <= volatileLast && first + 99 >= d.volatileCommonFirst) ||
            (first + 99 >= d.nonVolatileFirst && first <= d.nonVolatileLast))
            addFilter(filters, L"#%0.5ld - #%0.5ld", first, first + 99);
    return true;
}

bool fanucSystemRangeFilters(VariableRangeFilters& filters)
{
    // Cleared before the table is looked at, so a controller without a table gets an empty list
    // and not the rows of the one shown before.
    filters.clear();
    const CNcFanucSystemVariables* table = fanucListedState().systemVariables();
    if (!table)
        return true;
    // Both ends are included. The range from 3000 to 5000 stands last because it has a chunk size
    // of its own; the sort below brings the filters into order.
    const uint32_t ranges[][2] = {{2001, 3000}, {5001, 20000}, {101001, 116000}, {3000, 5000}};
    for (const auto& range : ranges) {
        // 5000 - 3000 + 1 = 2001 numbers, so this range gives one filter while the others go by
        // thousands.
        const uint32_t chunk = range[0] == 3000 ? 2001 : 1000;
        for (uint32_t first = range[0]; first <= range[1]; first += chunk) {
            // Keeps a chunk from running past its range if the table above is changed; as the
            // ranges stand, each chunk already ends within its range.
            const uint32_t last = std::min(first + chunk - 1, range[1]);
            if (anyOverlaps(*table, first, last))
                addFilter(filters, L"#%0.6ld - #%0.6ld", first, last);
        }
    }
    // The names are padded to six digits, so their text order is also their number order.
    std::sort(filters.begin(), filters.end(),
              [](const auto& a, const auto& b) { return compareFilterNames(*a, *b); });
    return true;
}

bool classicSystemRangeFilters(VariableRangeFilters& filters)
{
    filters.clear();
    const CNCFanucBase& cnc = fanucListedState();
    const CNcFanucSystemVariables* table = cnc.systemVariables();
    if (!table)
        return true;
    // the clock rows #3011 and #3012 are no system rows of the classic store
    auto isClockRow = [](const VariableEntry& e) {
        // Only an entry lying wholly within 3011 to 3012 counts as a clock row. If the thousand
        // from 3001 holds nothing else, it gets no filter.
        uint32_t low = 0, high = 0;
        return e.numbers->GetBounds(low, high) && low >= 3011 && high <= 3012;
    };
    const auto thousands = static_cast<uint32_t>(cnc.dialect().classicListThousands);
    // The upper limit is excluded: with three thousands it is 5001, and the filters start at 2001,
    // 3001 and 4001.
    for (uint32_t first = 2001; first < 2001 + 1000 * thousands; first += 1000) {
        const uint32_t last = first + 999;
        if (std::any_of(table->Entries().begin(), table->Entries().end(),
                        [&](const VariableEntry& e) { return !isClockRow(e) && overlaps(e, first, last); }))
            addFilter(filters, L"#%0.5ld - #%0.5ld", first, last);
    }
    return true;
}

// Which system list goes into slot 2 depends on the listed controller's dialect, so the listed
// controller must be set before this call, as kCncInitialise does. Each initialisation fills both
// slots anew.
void fanucInstallVariableListProviders()
{
    ncVariableListSlot(1) = fanucCommonRangeFilters;
    if (fanucListedState().dialect().classicListThousands > 0)
        ncVariableListSlot(2) = classicSystemRangeFilters;
    else
        ncVariableListSlot(2) = fanucSystemRangeFilters;
}
