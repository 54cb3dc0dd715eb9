// Lookup, read, write and naming over the entries of a macro variable table.
#include "macro/variable_tables.h"

#include <algorithm>
#include <cwchar>

namespace {

// Variable numbers outside 32 bits are served by no entry.
bool toNumber(int64_t number, uint32_t& out)
{
    // Tested before the cast, which would otherwise turn 4294967296 into variable 0.
    if (number < 0 || number > static_cast<int64_t>(UINT32_MAX))
        return false;
    out = static_cast<uint32_t>(number);
    return true;
}

} // namespace

bool CVariableNumberRange::IndexOf(uint32_t number, uint32_t& index) const
{
    if (!Contains(number))
        return false;
    index = number - first_;
    return true;
}

bool CVariableNumberRange::GetBounds(uint32_t& first, uint32_t& last) const
{
    // Succeeds for an empty range too, with last one below first, so callers must go by GetCount
    // and not by the bounds alone.
    first = first_;
    last = first_ + count_ - 1;
    return true;
}

bool CVariableNumberArray::Contains(uint32_t number) const
{
    return std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

bool CVariableNumberArray::IndexOf(uint32_t number, uint32_t& index) const
{
    // A linear search; for a duplicate number the first position counts, and that position is also
    // the index into the entry's values.
    auto it = std::find(numbers_.begin(), numbers_.end(), number);
    if (it == numbers_.end())
        return false;
    index = static_cast<uint32_t>(it - numbers_.begin());
    return true;
}

int32_t CNCSystemVariables::GetVariableCount() const
{
    // Summed in 64 bits and capped, so large ranges cannot overflow the result. A number held by
    // two entries counts twice.
    int64_t sum = 0;
    for (const VariableEntry& e : entries_)
        sum += e.numbers->GetCount();
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

bool CNCSystemVariables::ReadByNumber(int64_t number, vardats& value)
{
    uint32_t n = 0, index = 0;
    if (!toNumber(number, n))
        return false;
    // An entry that holds the number but cannot read it passes the request on, so the order of
    // adding entries ranks those that overlap.
    for (VariableEntry& e : entries_)
        if (e.numbers->IndexOf(n, index) && e.values->ReadValue(index, value))
            return true;
    return false;
}

bool CNCSystemVariables::WriteByNumber(int64_t number, const vardats& value)
{
    uint32_t n = 0, index = 0;
    if (!toNumber(number, n))
        return false;
    for (VariableEntry& e : entries_)
        if (e.numbers->IndexOf(n, index) && e.values->WriteValue(index, value))
            return true;
    return false;
}

// Tells whether some entry holds the number, not whether it can be read; ReadByNumber may still
// fail for it.
bool CNCSystemVariables::Exists(int64_t number) const
{
    uint32_t n = 0, index = 0;
    if (!toNumber(number, n))
        return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const VariableEntry& e) { return e.numbers->IndexOf(n, index); });
}

std::wstring CNCSystemVariables::GetVariableName(int64_t number, const wchar_t* givenPrefix) const
{
    const std::wstring format = GetNameFormat();
    if (format.empty())
        return L"";
    // The format has to take the prefix as a wide string first and the number as a long second.
    wchar_t text[64];
    // The format is the table's own constant, never program text.
    std::swprintf(text, 64, format.c_str(), givenPrefix ? givenPrefix : prefix.c_str(), static_cast<long>(number));
    return text;
}

void CNCSystemVariables::ClearAll()
{
    for (VariableEntry& e : entries_)
        e.values->ClearAll();
}

VariableEntry& CNCSystemVariables::Add(std::unique_ptr<CVariableNumber> numbers, std::unique_ptr<CTxVariables> values,
                                       bool writable, uint8_t listable)
{
    // Set before the move below, which leaves this pointer empty.
    values->writable = writable ? 1 : 0;
    entries_.push_back(VariableEntry{std::move(numbers), std::move(values), L"", 0, listable});
    // The reference points into a vector, so it is valid just until the next entry is added; set
    // the name or order at once.
    return entries_.back();
}

VariableEntry& CNCSystemVariables::AddRange(uint32_t first, uint32_t count, std::unique_ptr<CTxVariables> values,
                                            bool writable, uint8_t listable)
{
    return Add(std::make_unique<CVariableNumberRange>(first, count), std::move(values), writable, listable);
}

void CNCSystemVariablesByNumber::AddCustomRange()
{
    // 0 means "not set", so a custom range cannot start at variable 0.
    if (customFirst == 0 || customLast == 0 || customLast < customFirst)
        return;
    // Both ends belong to the range: 500 to 999 makes 500 values.
    const auto count = static_cast<uint32_t>(customLast - customFirst + 1);
    AddRange(static_cast<uint32_t>(customFirst), count, std::make_unique<CTxVarCustomVariable>(count, true), true);
}
