// Texts of the machine-model pane by string id.
#pragma once
#include <string>

#include "win_types.h"

constexpr UINT IDS_VM_PANE_TITLE = 160;
constexpr UINT IDS_VM_NUMBER_REFUSED = 40120;
constexpr UINT IDS_VM_WHOLE_REFUSED = 40121;
constexpr UINT IDS_VM_NAME_REFUSED = 40122;

// The pane's text of the id: its own labels first, then the program's string table.
std::wstring VmText(UINT id);
