// The lookups of the word definitions, and the words of the block being run as the block-word
// store installs them.
#include "core/nc_word_defs.h"

#include <cwctype>

namespace {

constinit const BlockWords* g_currentBlockWords = nullptr;

bool equalsIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    return *a == *b;
}

} // namespace

void ncInstallCurrentBlockWords(const BlockWords& words) { g_currentBlockWords = &words; }

const BlockWords& ncCurrentBlockWords() { return *g_currentBlockWords; }

int defMatchName(const KeywordDefinition* def, const wchar_t* text)
{
    if (!def || !text)
        return 0;
    for (int i = 0; i < kKeywordOptionCount; ++i)
        if (equalsIgnoringCase(def->options[i].data(), text))
            return i + 1;
    return 0;
}
