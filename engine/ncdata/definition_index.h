// The parser's word definitions laid out flat in the order the address list gives them
// (address by address, each address's definitions newest first), with the value and kind
// that select them, so that the search for a word's definition and the passes over the
// selected ones read a short array instead of walking the lists. The index follows the
// definitions' serial: it is rebuilt whenever the set changes and holds no pointer into a
// set it was not built from.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/nc_word_defs.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

struct IndexedDefinition {
    KeywordDefinition* def = nullptr;
    AddressDefinition* address = nullptr;
    double value = 0.0;
    int16_t kind = 0;
};

struct IndexedAddress {
    AddressDefinition* address = nullptr;
    int32_t first = 0; // its definitions are entries [first, end) of the index
    int32_t end = 0;
    int32_t codesFirst = 0; // its codes are codes [codesFirst, codesEnd)
    int32_t codesEnd = 0;
    int32_t anyFirst = 0; // its any-value definitions are anyValue [anyFirst, anyEnd)
    int32_t anyEnd = 0;
};

struct DefinitionIndex {
    bool built = false;
    uint64_t serial = 0;
    const AddressDefinition* list = nullptr;
    std::vector<IndexedDefinition> entries;
    std::vector<IndexedAddress> addresses;
    // per address, each code value once with the first entry that has it, by value
    std::vector<std::pair<double, int32_t>> codes;
    // per address, the entries of its any-value definitions in list order
    std::vector<int32_t> anyValue;
    // the first address of each letter from " " to "Z" in list order; -1 none
    std::array<int16_t, kPrimaryWordCount> firstOfLetter = noLetters();

    static constexpr std::array<int16_t, kPrimaryWordCount> noLetters()
    {
        std::array<int16_t, kPrimaryWordCount> none{};
        none.fill(-1);
        return none;
    }
    // Appends address and its definitions.
    void Add(AddressDefinition* address);
    // The entry of address, or null when it is not an address of the indexed list.
    const IndexedAddress* Find(const AddressDefinition& address) const;
    // The first address of letter c in list order, as the list walk finds it; null when none.
    AddressDefinition* FirstOfLetter(wchar_t c) const;
    // The first entry of address whose code equals value; -1 when none.
    int32_t FindCode(const IndexedAddress& address, double value) const;
};

// The index of the parser's current definitions (rebuilt first when they changed). Every
// word of a block asks: the check is inline over a constant-initialised index.
namespace definition_index_detail {
extern constinit DefinitionIndex g_index;
void rebuild(DefinitionIndex& index, const ParserDefinitions& defs);
} // namespace definition_index_detail

inline const DefinitionIndex& ncDefinitionIndex()
{
    using namespace definition_index_detail;
    const ParserDefinitions& defs = ncParserDefinitions();
    if (!g_index.built || defs.serial != g_index.serial || defs.ncFunctionBindings != g_index.list)
        rebuild(g_index, defs);
    return g_index;
}
