// The word definitions the machine definition builds and the block parser searches: one
// AddressDefinition per declared address letter, its KeywordDefinitions (one per binding,
// newest first) and the G and M modal groups, plus the handler form every keyword
// handler of the interpreter shares.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct AddressDefinition;
struct KeywordDefinition;
class BlockWords; // ncdata/block_words.h

// The words of the block being run, for a caller that runs a handler (or a helper that reads
// words) outside the dispatch of a block's words: a modal default, a controller's hook.
const BlockWords& ncCurrentBlockWords();
// The block-word store, above core, installs its live words as the library loads.
void ncInstallCurrentBlockWords(const BlockWords& words);

// A keyword handler: the block's words (read-only), the address whose word selected the
// definition, and the definition. The address and the definition are null when the
// interpreter runs a handler as a modal default.
using kwHandler = long (*)(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);

constexpr double kNcValueNotSet = -999999.999999;
constexpr int kKeywordOptionCount = 6;
constexpr int kKeywordOptionChars = 16;
constexpr int kModalGroupsG = 31;
constexpr int kModalGroupsM = 34;
constexpr int kModalGroupMaxMembers = 64;
constexpr int kModalMemberChars = 31;

// Kinds of a keyword definition.
constexpr int16_t kDefKindCode = 1;    // the word has a number
constexpr int16_t kDefKindAnyValue = 2; // bare letter, or a band of values

struct ModalGroup {
    kwHandler handler = nullptr; // the last definition of the group that ran
    AddressDefinition* address = nullptr;
    KeywordDefinition* def = nullptr;
    int32_t index = 0;
    double value = 0.0;
    std::vector<std::wstring> members; // word texts such as G00, at most 64
};

struct KeywordDefinition {
    KeywordDefinition* next = nullptr; // older definition of the same address
    double value = kNcValueNotSet;
    int16_t kind = kDefKindAnyValue;
    ModalGroup* group = nullptr;
    kwHandler handler = nullptr;
    int16_t state = 0;     // 0 not selected, 1 selected by a word, 3 forced
    int16_t exclusive = 0; // low flag half (8): the block belongs to this keyword
    int16_t runFirst = 0;  // high flag half (0x10)
    int16_t callFlags = 0; // 1 call, 2 neutral, 4 end of sub-program
    int32_t keywordRow = -1; // row of the NC keyword table that bound it; -1 for the default
    std::array<std::array<wchar_t, kKeywordOptionChars + 1>, kKeywordOptionCount> options{};
};

struct AddressDefinition {
    AddressDefinition* next = nullptr;
    wchar_t letter = 0;
    KeywordDefinition* defs = nullptr;
    int32_t maxIntDigits = 0;
    int32_t maxDecDigits = 0;
    double lastValue = 0.0;
};

// Position 1 to 6 of the first option of def that equals text ignoring case; 0 when none.
int defMatchName(const KeywordDefinition* def, const wchar_t* text);
