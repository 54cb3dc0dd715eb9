// The engine side of the macro debugger's variable and watch panes: the variable lists the
// controller object fills, two watch lists of expressions, and the refresh after each block
// that marks what changed and tells the frame. Rows point into the storage of the
// controller that filled them, so every list is dropped when the controller changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "macro/macro_debug_lists.h"

constexpr int16_t kMdbgWatchNewEntry = 0x10;
constexpr int16_t kMdbgWatchInvalid = 0x20;
constexpr int16_t kMdbgMarkedForDeletion = 0x02;
constexpr int kMdbgVarLists = 6;
constexpr int kMdbgWatchLists = 2;
constexpr size_t kMdbgWatchChars = 255;
// The message the frame gets after the debugger's lists were refreshed.
constexpr unsigned kMdbgRefreshMessage = 1528;

struct tagMDBGWatchRow {
    int16_t flags = 0;
    int16_t defined = 0;
    std::wstring text;
    double value = 0.0;
};

struct tagMDBGWatch {
    std::vector<tagMDBGWatchRow> rows; // the last one is the empty new-entry row
};

// Variable lists: 0 local, 1 common, 2 system (3 to 5 stay empty).
tagMDBGVar* guiGetMacroLocal();
tagMDBGVar* guiInitMacroVar(int type);
tagMDBGVar* guiGetMacroVar(int type);
int32_t guiGetMacroVarCount(int type);
bool guiSetMacroVarFilter(int type, int32_t filterIndex);
// Rows of the common (1) or system (2) variables numbered from..to, in number order.
void guiAddMacroVarFromTo(int type, int32_t from, int32_t to);
bool guiGetMacroVarFilter(int type, std::vector<std::wstring>& names);
// Marks a row; guiDeleteMacroVar removes the marked rows.
void guiSetDeleteFlagMacroVar(int type, int32_t row);
void guiDeleteMacroVar(int type);
void guiSetValueMacroVar(int type, int32_t row, double value, int vacant);
void guiSetValueMacroLocal(int32_t row, double value, int vacant);

// Watch lists 0 and 1.
tagMDBGWatch* guiInitMacroWatch(int index);
tagMDBGWatch* guiGetMacroWatch(int index);
void guiSetValueMacroWatch(int index, int32_t row, const std::wstring& text);
void guiSetDeleteFlagMacroWatch(int index, int32_t row);

// After each executed block: rows and watches re-read, changes marked, the frame told.
void mdbgUpdateStackVars();
// On an interpreter reset: shown values taken as they are, changes cleared.
void mdbgResetView(bool post);
