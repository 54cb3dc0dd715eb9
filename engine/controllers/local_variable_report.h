// The local macro variables #1-#33 of the current call level as five plain-text lines in the
// message list: what a program or macro was entered with, for the macro trace.
#pragma once
#include <string>
#include <vector>

// Writes nothing in a search run; the last line ends with finalLineBreaks line breaks.
// Items are named with the variable character.
void hookPrintLocalVariables(int finalLineBreaks = 1, wchar_t variableChar = L'#');
// The same layout for items a dialect names itself (OSP locals by name: "AA=5.000").
void hookPrintVariableItems(const std::vector<std::wstring>& items, int finalLineBreaks = 1);
