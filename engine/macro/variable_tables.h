// Macro variable tables: ordered entries that tie a set of variable numbers to a value
// object. Reads take the first entry that can read a number, writes the first writable one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "macro/macro_debug_lists.h"
#include "macro/macro_values.h"

class CVariableNumber {
public:
    virtual ~CVariableNumber() = default;
    virtual bool Contains(uint32_t number) const = 0;
    virtual bool IndexOf(uint32_t number, uint32_t& index) const = 0;
    virtual uint32_t GetCount() const = 0;
    virtual uint32_t NumberAt(uint32_t index) const = 0;
    // True only for a run of GetCount consecutive numbers from first on.
    virtual bool GetBounds(uint32_t& first, uint32_t& last) const = 0;
};

class CVariableNumberRange : public CVariableNumber {
public:
    CVariableNumberRange(uint32_t first, uint32_t count) : first_(first), count_(count) {}
    // Unsigned comparison: numbers below first wrap to large offsets and are outside.
    bool Contains(uint32_t number) const override { return number - first_ < count_; }
    bool IndexOf(uint32_t number, uint32_t& index) const override;
    uint32_t GetCount() const override { return count_; }
    uint32_t NumberAt(uint32_t index) const override { return first_ + index; }
    bool GetBounds(uint32_t& first, uint32_t& last) const override;

private:
    uint32_t first_;
    uint32_t count_;
};

class CVariableNumberArray : public CVariableNumber {
public:
    explicit CVariableNumberArray(std::vector<uint32_t> numbers) : numbers_(std::move(numbers)) {}
    bool Contains(uint32_t number) const override;
    bool IndexOf(uint32_t number, uint32_t& index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(numbers_.size()); }
    uint32_t NumberAt(uint32_t index) const override { return index < numbers_.size() ? numbers_[index] : 0; }
    bool GetBounds(uint32_t&, uint32_t&) const override { return false; }

private:
    std::vector<uint32_t> numbers_;
};

struct VariableEntry {
    std::unique_ptr<CVariableNumber> numbers;
    std::unique_ptr<CTxVariables> values;
    std::wstring name;
    int32_t order = 0;
    uint8_t listable = 1;
};

// Every number held by a list of entries, as sorted runs of consecutive numbers, so that
// whether a run of numbers meets any of them is one binary search.
class HeldNumbers {
public:
    explicit HeldNumbers(const std::vector<VariableEntry>& entries);
    // Whether any of the count numbers from first on (wrapping past the largest) is held.
    bool Meets(uint32_t first, uint32_t count) const;

private:
    void AddRun(uint32_t first, uint32_t count);
    bool MeetsUnwrapped(uint32_t low, uint32_t high) const;
    std::vector<std::pair<uint32_t, uint32_t>> runs_; // inclusive [low, high], disjoint
};

// A named view of a table's variables for the macro debugger.
class CVariableFilter {
public:
    explicit CVariableFilter(std::wstring name) : name(std::move(name)) {}
    virtual ~CVariableFilter() = default;
    virtual bool AcceptsEntry(const VariableEntry& entry) const = 0;
    virtual bool AcceptsNumber(uint32_t number) const = 0;
    // Whether the filter accepts some number of some entry it accepts; held holds every
    // number of the entries.
    virtual bool AcceptsAnyOf(const std::vector<VariableEntry>& entries, const HeldNumbers& held) const;
    // Whether any of the count numbers from first on (wrapping past the largest) is accepted.
    virtual bool AcceptsAnyInRange(uint32_t first, uint32_t count) const;
    std::wstring name;
};

class CVariableNumberRangeFilter : public CVariableFilter {
public:
    CVariableNumberRangeFilter(std::wstring name, uint32_t first, uint32_t count)
        : CVariableFilter(std::move(name)), range(first, count) {}
    bool AcceptsEntry(const VariableEntry&) const override { return true; }
    bool AcceptsNumber(uint32_t number) const override { return range.Contains(number); }
    // Every entry is accepted, so any held number in the range keeps the filter.
    bool AcceptsAnyOf(const std::vector<VariableEntry>& entries, const HeldNumbers& held) const override;
    bool AcceptsAnyInRange(uint32_t first, uint32_t count) const override;
    CVariableNumberRange range;
};

// Entries of more than one number whose name holds the match text.
class CVariableStringNumberRangeFilter : public CVariableNumberRangeFilter {
public:
    CVariableStringNumberRangeFilter(std::wstring name, uint32_t first, uint32_t count, std::wstring match)
        : CVariableNumberRangeFilter(std::move(name), first, count), match(std::move(match)) {}
    bool AcceptsEntry(const VariableEntry& entry) const override;
    // Entry by entry: only the entries whose name holds the match text count.
    bool AcceptsAnyOf(const std::vector<VariableEntry>& entries, const HeldNumbers& held) const override
    {
        return CVariableFilter::AcceptsAnyOf(entries, held);
    }
    std::wstring match;
};

// Entries of exactly one number.
class CVariableSingleFilter : public CVariableFilter {
public:
    using CVariableFilter::CVariableFilter;
    bool AcceptsEntry(const VariableEntry& entry) const override { return entry.numbers->GetCount() == 1; }
    bool AcceptsNumber(uint32_t) const override { return true; }
};

// Name order of filters: character by character over the shorter name, then shorter first.
bool compareFilterNames(const CVariableFilter& a, const CVariableFilter& b);

class CNCSystemVariables {
public:
    virtual ~CNCSystemVariables() = default;
    virtual std::wstring GetNameFormat() const { return L""; }
    virtual void Configure() {}
    virtual void Build() {}
    virtual void AfterBuild() {}
    // Appends the rows of the list's selected filter; false for a filter index past the list.
    virtual bool ListVariables(tagMDBGVar& list) { (void)list; return false; }
    int32_t GetVariableCount() const;

    bool ReadByNumber(int64_t number, vardats& value);
    bool WriteByNumber(int64_t number, const vardats& value);
    bool Exists(int64_t number) const;
    std::wstring GetVariableName(int64_t number, const wchar_t* prefix = nullptr) const;
    // Clears every entry's values as far as their class allows (a full reset).
    void ClearAll();
    // Adds an entry; the value object gets the writable flag given.
    VariableEntry& Add(std::unique_ptr<CVariableNumber> numbers, std::unique_ptr<CTxVariables> values,
                       bool writable, uint8_t listable = 1);
    VariableEntry& AddRange(uint32_t first, uint32_t count, std::unique_ptr<CTxVariables> values, bool writable,
                            uint8_t listable = 1);
    const std::vector<VariableEntry>& Entries() const { return entries_; }

    // Named variables: the first entry of that exact name, element = the array index (a
    // negative index counts as 0). False only when no entry has the name; a known name whose
    // element cannot be read reads vacant, and a refused write is still true.
    bool ReadByName(const std::wstring& name, vardats& value, int32_t arrayIndex);
    bool WriteByName(const std::wstring& name, const vardats& value, int32_t arrayIndex);
    virtual void AfterReadByName(vardats&) {}

    void GetFilterNames(std::vector<std::wstring>& names) const;
    // Drops the filters that accept no variable of the table.
    void PruneFilters();
    const std::vector<std::unique_ptr<CVariableFilter>>& Filters() const { return filters_; }

    std::wstring prefix = L"#";

protected:
    std::vector<VariableEntry> entries_;
    std::vector<std::unique_ptr<CVariableFilter>> filters_;
};

class CNCSystemVariablesByNumber : public CNCSystemVariables {
public:
    bool ListVariables(tagMDBGVar& list) override;
    // Every number of the entries with bounds, ascending and once each, one "%ld\n" a number.
    void DumpNumbers(std::wstring& out) const;
    // A range filter named "<first> - <last>" in the table's display names.
    void AddRangeFilter(uint32_t first, uint32_t last);
    // Appends a clearable custom array over customFirst..customLast when both are set.
    void AddCustomRange();
    int32_t customFirst = 0;
    int32_t customLast = 0;
};

// Creates a table and runs its build sequence.
template <class Table, class... Args>
std::unique_ptr<Table> ncBuildVariableTable(Args&&... args)
{
    auto table = std::make_unique<Table>(std::forward<Args>(args)...);
    table->Configure();
    table->Build();
    table->AfterBuild();
    table->PruneFilters();
    return table;
}
