// A block parser stand-in for runs that only exercise the controller's statements: it
// drops a leading sequence word and offers the rest of the block to the controller as the
// parser's statement request does, going on after each statement that asks for it.
#pragma once
#include <cwctype>
#include <string>

#include "core/controller_select.h"
#include "ncdata/block_words.h"

inline void offerBlockStatements(const wchar_t* text)
{
    std::wstring block(text);
    wchar_t* p = block.data();
    while (*p == L' ')
        ++p;
    if (*p == L'N')
        for (++p; std::iswdigit(*p) || *p == L' ';)
            ++p;
    while (*p) {
        StatementValue value;
        auto* next = static_cast<wchar_t*>(cncExecuteStatement(p, &value, 0));
        if (ncStatement().ncStatementOutcome != 4 || !next)
            break;
        p = next + 1;
    }
}
