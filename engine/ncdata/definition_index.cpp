// The flat index of the parser's word definitions, rebuilt when their serial moves on.
#include "ncdata/definition_index.h"

#include <algorithm>

#include "core/engine_status.h"
#include "ncdata/parser_context.h"

namespace definition_index_detail {

// Flattens the linked lists of addresses and definitions into arrays and answers lookups by code,
// address and letter from them. A rebuild empties the arrays and calls Add for each address in
// list order, so entry numbers follow the list walk. Add leaves each address's slice of codes
// sorted, which the binary search in FindCode depends on. Slices and entries refer to one another
// by position, so they stay valid while the vectors grow.
constinit DefinitionIndex g_index;

void rebuild(DefinitionIndex& index, const ParserDefinitions& defs)
{
    index.built = true;
    index.serial = defs.serial;
    index.list = defs.ncFunctionBindings;
    index.entries.clear();
    index.addresses.clear();
    index.codes.clear();
    index.anyValue.clear();
    // Add fills a slot only while it is negative, so a slot left from the previous set would keep
    // a stale position.
    index.firstOfLetter.fill(-1);
    for (AddressDefinition* a = defs.ncFunctionBindings; a; a = a->next)
        index.Add(a);
}

} // namespace definition_index_detail

void DefinitionIndex::Add(AddressDefinition* address)
{
    IndexedAddress& at = addresses.emplace_back();
    at.address = address;
    at.first = static_cast<int32_t>(entries.size());
    at.codesFirst = static_cast<int32_t>(codes.size());
    at.anyFirst = static_cast<int32_t>(anyValue.size());
    for (KeywordDefinition* d = address->defs; d; d = d->next) {
        const auto entry = static_cast<int32_t>(entries.size());
        entries.push_back({d, address, d->value, d->kind});
        // a value that equals nothing (NaN) cannot be found and is left out of the order
        if (d->kind == kDefKindCode && d->value == d->value)
            codes.emplace_back(d->value, entry);
        else if (d->kind == kDefKindAnyValue)
            anyValue.push_back(entry);
    }
    at.end = static_cast<int32_t>(entries.size());
    at.anyEnd = static_cast<int32_t>(anyValue.size());
    // by value, the first entry of equal values (-0 and 0 are equal) kept
    const auto from = codes.begin() + at.codesFirst;
    // Sorting starts at this address's slice, leaving earlier slices alone. Codes 41, 40, 41 at
    // entries 5, 6, 7 become (40, 6), (41, 5), (41, 7), and the unique step then drops (41, 7).
    std::sort(from, codes.end(), [](const auto& x, const auto& y) {
        return x.first < y.first || (!(y.first < x.first) && x.second < y.second);
    });
    const auto last = std::unique(from, codes.end(), [](const auto& x, const auto& y) { return x.first == y.first; });
    codes.erase(last, codes.end());
    at.codesEnd = static_cast<int32_t>(codes.size());
    const int slot = static_cast<int>(address->letter) - 32;
    if (slot >= 0 && slot < kPrimaryWordCount && firstOfLetter[slot] < 0)
        firstOfLetter[slot] = static_cast<int16_t>(addresses.size() - 1);
}

int32_t DefinitionIndex::FindCode(const IndexedAddress& address, double value) const
{
    const auto first = codes.begin() + address.codesFirst;
    const auto end = codes.begin() + address.codesEnd;
    const auto it = std::lower_bound(first, end, value, [](const auto& x, double v) { return x.first < v; });
    // The bound may be a larger code, so equality is tested; a NaN value fails it and gives
    // kNoIndex.
    return it != end && it->first == value ? it->second : kNoIndex;
}

const IndexedAddress* DefinitionIndex::Find(const AddressDefinition& address) const
{
    const int slot = static_cast<int>(address.letter) - 32;
    if (slot >= 0 && slot < kPrimaryWordCount && firstOfLetter[slot] >= 0) {
        const IndexedAddress& first = addresses[firstOfLetter[slot]];
        if (first.address == &address)
            return &first;
    }
    // A later address sharing its letter, or one whose letter has no slot, is found only by this
    // scan, by identity.
    for (const IndexedAddress& a : addresses)
        if (a.address == &address)
            return &a;
    return nullptr;
}

AddressDefinition* DefinitionIndex::FirstOfLetter(wchar_t c) const
{
    const int slot = static_cast<int>(c) - 32;
    if (slot < 0 || slot >= kPrimaryWordCount || firstOfLetter[slot] < 0)
        return nullptr;
    return addresses[firstOfLetter[slot]].address;
}

