// Conditions written with relation symbols and bracketed groups, as the statements read them.
#pragma once
#include <string>

// The relation symbols of a condition as their operator words ("#1>=2" as "#1 GE 2").
std::wstring macroRelationWords(const std::wstring& condition);
// The index after the "]" that closes the "[" at open; npos when none closes it.
size_t macroClosingBracket(const std::wstring& text, size_t open);
