// The program's built-in string table: texts by string id, as resource strings are
// loaded. The program enters its table at start-up; a later entry for an id replaces
// the earlier one.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "win_types.h"

struct TxStringEntry {
    UINT id;
    const wchar_t* text;
};

void AfxAddStrings(std::span<const TxStringEntry> entries);
// An id entered twice with different texts: every window that uses it shows the later
// text, so one of them shows the wrong words.
struct TxStringClash {
    UINT id;
    std::wstring earlier;
    std::wstring later;
};
// The clashes seen so far, in the order they were entered.
std::vector<TxStringClash> TxStringClashes();
// TRUE with the text when the id is in the table; FALSE with an empty text otherwise.
BOOL AfxLoadString(UINT id, std::wstring& text);
// The text of an id; empty when the table lacks it.
std::wstring TxLoadString(UINT id);
