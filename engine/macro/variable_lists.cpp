// The variable tables' services for the macro debugger and for named variables: filters,
// pruning, the sorted variable list with its group separators, and access by name.
#include <algorithm>
#include <set>

#include "macro/variable_tables.h"

namespace {

// Looks up named variables and builds the rows of a debugger list, both over the table's entries
// and filters. A read or write by name takes the first entry with that name and uses the array
// index to reach one value in it. For a list, the caller picks a filter by position; each number
// that filter accepts is read once, then the rows are sorted and marked with group separators.
// Pruning gathers the numbers of the entries into HeldNumbers and drops filters that match none.
// This shifts the positions of the filters left, so positions must be taken after pruning.
bool elementIndex(const VariableEntry& e, int32_t arrayIndex, uint32_t& index)
{
    // The array index is looked up as a number of the entry: numbers 0 to 4 accept index 3, while
    // numbers 100 to 104 do not hold 3 and the lookup fails.
    const auto n = static_cast<uint32_t>(std::max(arrayIndex, 0));
    // The second test guards against an entry that has more numbers than its value object has
    // values.
    return e.numbers->IndexOf(n, index) && index < e.values->GetCount();
}

// A separator marks the first row of a group that follows a group of two or more rows.
void markGroups(std::vector<tagMDBGVarItem>& rows)
{
    // 0 stands for "no row yet", which is why ListVariables counts its group keys from 1. Keys 1,
    // 1, 2, 3 put a separator on the third row alone: the fourth follows a group of one row.
    int32_t previous = 0;
    int32_t run = 0;
    for (tagMDBGVarItem& row : rows) {
        // Rows from an earlier call may carry old marks, and new rows may have been sorted between
        // them.
        row.groupSeparator = 0;
        if (previous != 0 && previous == row.groupKey) {
            ++run;
        } else if (run != 0) {
            row.groupSeparator = 1;
            run = 0;
        }
        previous = row.groupKey;
    }
}

} // namespace

bool CVariableStringNumberRangeFilter::AcceptsEntry(const VariableEntry& entry) const
{
    return entry.numbers->GetCount() > 1 && entry.name.find(match) != std::wstring::npos;
}

// "A10" comes before "A2", since digits compare as characters, and "AB" before "ABC". Equal names
// give false, as a sort needs.
bool compareFilterNames(const CVariableFilter& a, const CVariableFilter& b)
{
    const size_t n = std::min(a.name.size(), b.name.size());
    const int c = a.name.compare(0, n, b.name, 0, n);
    return c != 0 ? c < 0 : a.name.size() < b.name.size();
}

bool CNCSystemVariables::ReadByName(const std::wstring& name, vardats& value, int32_t arrayIndex)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const VariableEntry& e) { return e.name == name; });
    if (it == entries_.end())
        return false;
    uint32_t index = 0;
    // If this entry cannot be read, later entries of the same name are not tried, unlike a read by
    // number.
    if (elementIndex(*it, arrayIndex, index) && it->values->ReadValue(index, value)) {
        AfterReadByName(value);
        return true;
    }
    value.kind = 0;
    value.value = 0.0;
    value.integerForm = 0;
    return true;
}

bool CNCSystemVariables::WriteByName(const std::wstring& name, const vardats& value, int32_t arrayIndex)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const VariableEntry& e) { return e.name == name; });
    if (it == entries_.end())
        return false;
    uint32_t index = 0;
    if (elementIndex(*it, arrayIndex, index))
        it->values->WriteValue(index, value);
    return true;
}

// Appends in filter order, so with an empty vector the place of a name is the filterIndex that
// ListVariables expects.
void CNCSystemVariables::GetFilterNames(std::vector<std::wstring>& names) const
{
    for (const auto& f : filters_)
        names.push_back(f->name);
}

HeldNumbers::HeldNumbers(const std::vector<VariableEntry>& entries)
{
    for (const VariableEntry& e : entries) {
        uint32_t first = 0, last = 0;
        // An entry without bounds is added number by number; the sort and merge below join its
        // duplicates.
        if (e.numbers->GetBounds(first, last)) {
            AddRun(first, e.numbers->GetCount());
            continue;
        }
        for (uint32_t i = 0; i < e.numbers->GetCount(); ++i)
            AddRun(e.numbers->NumberAt(i), 1);
    }
    std::sort(runs_.begin(), runs_.end());
    // Merge overlapping runs so that the highs ascend with the lows.
    size_t kept = 0;
    // Merges in place: kept never passes the run being read. Runs 1-5, 3-9 and 10-12 become 1-9
    // and 10-12; runs that merely touch may stay apart, as the search tests for overlap.
    for (const auto& run : runs_) {
        if (kept != 0 && run.first <= runs_[kept - 1].second)
            runs_[kept - 1].second = std::max(runs_[kept - 1].second, run.second);
        else
            runs_[kept++] = run;
    }
    runs_.resize(kept);
}

void HeldNumbers::AddRun(uint32_t first, uint32_t count)
{
    if (count == 0)
        return;
    // The sum wraps in 32 bits. First 4294967294 with count 4 gives last 1, stored as the runs
    // 4294967294-4294967295 and 0-1.
    const uint32_t last = first + (count - 1);
    if (first <= last) {
        runs_.emplace_back(first, last);
    } else {
        runs_.emplace_back(first, UINT32_MAX);
        runs_.emplace_back(0, last);
    }
}

bool HeldNumbers::Meets(uint32_t first, uint32_t count) const
{
    if (count == 0)
        return false;
    const uint32_t last = first + (count - 1);
    if (first <= last)
        return MeetsUnwrapped(first, last);
    return MeetsUnwrapped(first, UINT32_MAX) || MeetsUnwrapped(0, last);
}

bool HeldNumbers::MeetsUnwrapped(uint32_t low, uint32_t high) const
{
    // Skips the runs that end below low, which works because the merged highs ascend. With runs
    // 1-9 and 20-25, asking for 10-19 lands on 20-25, whose low is above 19, so nothing is met.
    auto it = std::lower_bound(runs_.begin(), runs_.end(), low,
                               [](const std::pair<uint32_t, uint32_t>& run, uint32_t n) { return run.second < n; });
    return it != runs_.end() && it->first <= high;
}

// Goes entry by entry because AcceptsEntry may refuse some of them, which the merged numbers
// cannot show.
bool CVariableFilter::AcceptsAnyOf(const std::vector<VariableEntry>& entries, const HeldNumbers&) const
{
    for (const VariableEntry& e : entries) {
        if (!AcceptsEntry(e))
            continue;
        uint32_t first = 0, last = 0;
        if (e.numbers->GetBounds(first, last)) {
            // Handing over the whole run lets a range filter answer by arithmetic instead of
            // testing each number.
            if (AcceptsAnyInRange(first, e.numbers->GetCount()))
                return true;
            continue;
        }
        for (uint32_t i = 0; i < e.numbers->GetCount(); ++i)
            if (AcceptsNumber(e.numbers->NumberAt(i)))
                return true;
    }
    return false;
}

bool CVariableFilter::AcceptsAnyInRange(uint32_t first, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
        if (AcceptsNumber(first + i))
            return true;
    return false;
}

bool CVariableNumberRangeFilter::AcceptsAnyOf(const std::vector<VariableEntry>&, const HeldNumbers& held) const
{
    uint32_t first = 0, last = 0;
    range.GetBounds(first, last);
    return held.Meets(first, range.GetCount());
}

bool CVariableNumberRangeFilter::AcceptsAnyInRange(uint32_t first, uint32_t count) const
{
    // Two runs of numbers meet exactly when one's start lies in the other (unsigned
    // differences, so runs that wrap past the largest number are measured alike).
    uint32_t start = 0, last = 0;
    range.GetBounds(start, last);
    const uint32_t length = range.GetCount();
    // For a filter on 100-149 and a run of 20 from 90, first - start wraps to a huge value, but
    // start - first is 10, below 20, so they meet.
    return count != 0 && length != 0 && (first - start < length || start - first < count);
}

void CNCSystemVariables::PruneFilters()
{
    const HeldNumbers held(entries_);
    filters_.erase(std::remove_if(filters_.begin(), filters_.end(),
                                  [&](const std::unique_ptr<CVariableFilter>& f) { return !f->AcceptsAnyOf(entries_, held); }),
                   filters_.end());
}

bool CNCSystemVariablesByNumber::ListVariables(tagMDBGVar& list)
{
    // A negative index selects no filter and succeeds with the rows unchanged.
    if (list.filterIndex < 0)
        return true;
    if (static_cast<size_t>(list.filterIndex) >= filters_.size())
        return false;
    const CVariableFilter& filter = *filters_[static_cast<size_t>(list.filterIndex)];
    // Rows already in the list count as listed, so repeated calls add no number twice.
    std::set<uint32_t> listed;
    for (const tagMDBGVarItem& row : list.rows)
        listed.insert(static_cast<uint32_t>(row.number));
    for (size_t k = 0; k < entries_.size(); ++k) {
        VariableEntry& e = entries_[k];
        if (!filter.AcceptsEntry(e) || e.listable != 1)
            continue;
        for (uint32_t i = 0; i < e.numbers->GetCount(); ++i) {
            const uint32_t number = e.numbers->NumberAt(i);
            vardats value;
            // A number is marked as listed after a successful read, so a later entry can still
            // supply one that an earlier entry failed to read.
            if (!filter.AcceptsNumber(number) || listed.count(number) || !e.values->ReadValue(i, value))
                continue;
            listed.insert(number);
            tagMDBGVarItem row;
            row.flags = static_cast<int16_t>(kMdbgRowPresent | (e.values->writable ? kMdbgRowWritable : 0));
            row.number = static_cast<int32_t>(number);
            const std::wstring shortName = GetVariableName(number);
            // copy writes no terminator; the limit leaves the last character of the field
            // untouched.
            shortName.copy(row.shortName, kVardatsNameChars - 1);
            row.kind = value.kind;
            row.value = value.value;
            row.groupKey = static_cast<int32_t>(k + 1);
            list.rows.push_back(std::move(row));
        }
    }
    std::stable_sort(list.rows.begin(), list.rows.end(), [](const tagMDBGVarItem& a, const tagMDBGVarItem& b) {
        return a.number != b.number ? a.number < b.number : a.orderKey < b.orderKey;
    });
    // Must follow the sort, since groups are recognised by neighbouring rows.
    markGroups(list.rows);
    return true;
}

void CNCSystemVariablesByNumber::DumpNumbers(std::wstring& out) const
{
    std::set<uint32_t> numbers;
    for (const VariableEntry& e : entries_) {
        uint32_t first = 0, last = 0;
        if (!e.numbers->GetBounds(first, last))
            continue;
        for (uint32_t i = 0; i < e.numbers->GetCount(); ++i)
            numbers.insert(e.numbers->NumberAt(i));
    }
    for (uint32_t n : numbers)
        out += std::to_wstring(n) + L"\n";
}

void CNCSystemVariablesByNumber::AddRangeFilter(uint32_t first, uint32_t last)
{
    // Both ends are included: 100 to 149 gives a count of 50.
    filters_.push_back(std::make_unique<CVariableNumberRangeFilter>(
        GetVariableName(first) + L" - " + GetVariableName(last), first, last - first + 1));
}
