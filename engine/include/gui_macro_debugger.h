// The macro debugger's panes as the engine exports them: the call stack with the variables of
// the current block, the variable lists and watches, the step and trace switches and the
// part-trace file. The engine owns every record; the GUI reads them between blocks, after the
// refresh message or while the run is stopped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_types.h"

// The message the frame gets after the debugger's lists were refreshed.
constexpr unsigned kMdbgRefreshMessage = 1528;

// Flags of variable rows and watch rows.
constexpr int16_t kMdbgRowPresent = 0x01;
constexpr int16_t kMdbgMarkedForDeletion = 0x02;
constexpr int16_t kMdbgRowChanged = 0x04;
constexpr int16_t kMdbgRowWritable = 0x08;
constexpr int16_t kMdbgWatchNewEntry = 0x10;
constexpr int16_t kMdbgWatchInvalid = 0x20;

constexpr int kMdbgVarLists = 6;
constexpr int kMdbgWatchLists = 2;
constexpr size_t kMdbgWatchChars = 255;
constexpr size_t kMdbgShortNameChars = 16;
constexpr size_t kMdbgStackLineChars = 256;
constexpr size_t kMdbgStackBlockChars = 511;

// One row of a variable list.
struct tagMDBGVarItem {
    int16_t flags = 0;
    int16_t* liveKind = nullptr; // direct access when the controller gives it
    double* liveValue = nullptr;
    int32_t number = 0;
    std::wstring name;
    wchar_t shortName[kMdbgShortNameChars] = {};
    int16_t kind = 0; // defined flag as read
    double value = 0.0;
    int32_t orderKey = 0;
    int32_t groupKey = 0;
    uint8_t groupSeparator = 0; // first row of a group that follows a group of two or more rows
    int16_t shownKind = 0;
    double shownValue = 0.0;
    // The variable's value now: through the direct access when there is one, else read from
    // the current controller; false when it is vacant or cannot be read.
    GUI_API bool get_value(double& value) const;
};

// One variable list: 0 local, 1 common, 2 system (3 to 5 stay empty).
struct tagMDBGVar {
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t filterIndex = -1;
    std::vector<tagMDBGVarItem> rows;
};

struct tagMDBGWatchRow {
    int16_t flags = 0;
    int16_t defined = 0;
    std::wstring text;
    double value = 0.0;
};

struct tagMDBGWatch {
    std::vector<tagMDBGWatchRow> rows; // the last one is the empty new-entry row
};

struct tagMDBGStackEntry {
    int32_t id = 0;        // always 0
    int64_t position = -1; // of the block in the program text
    wchar_t text[kMdbgStackLineChars] = {};
};

struct tagMDBGStack {
    int32_t capacity = 0;
    int32_t count = 0;
    tagMDBGStackEntry* entries = nullptr;
};

// Flags of a stack variable.
constexpr int16_t kMdbgStackVarPresent = 0x01;
constexpr int16_t kMdbgStackVarChanged = 0x04;
constexpr int16_t kMdbgStackVarReferred = 0x40; // read by the block being collected

struct tagMDBGStackVar {
    int16_t flags = 0;
    int16_t kind = 0; // 0 vacant
    double value = 0.0;
    int32_t number = 0;
    wchar_t name[kMdbgShortNameChars] = {};
    int16_t previousKind = 0; // before the last block
    double previousValue = 0.0;
    tagMDBGStackVar* next = nullptr;
};

// Identification of the current controller.
GUI_API int32_t guiGetMacroID();
GUI_API const wchar_t* guiGetMacroName();
GUI_API const wchar_t* guiGetMacroVarNullString();

// Call stack: the current level's block, each outer level's calling block, and the open
// loops of every level, innermost first.
GUI_API void guiSetMacroStacks();
GUI_API tagMDBGStack* guiGetMacroStacks();
GUI_API void guiResetMacroStacks();
// 0, or -1 (selection cleared) when there is no entry of that index.
GUI_API int guiSetMacroStackObj(int32_t index);
// The selected entry's block, with its identifier; null when none is selected.
GUI_API const wchar_t* guiGetMacroStackObj(int32_t* identifier);
GUI_API tagMDBGStackVar** guiGetMacroStackVars();
GUI_API void guiResetMacroStackVars();

// Variable lists.
GUI_API tagMDBGVar* guiGetMacroLocal();
GUI_API tagMDBGVar* guiInitMacroVar(int type);
GUI_API tagMDBGVar* guiGetMacroVar(int type);
GUI_API int32_t guiGetMacroVarCount(int type);
GUI_API bool guiSetMacroVarFilter(int type, int32_t filterIndex);
// Rows of the common (1) or system (2) variables numbered from..to, in number order.
GUI_API void guiAddMacroVarFromTo(int type, int32_t from, int32_t to);
GUI_API bool guiGetMacroVarFilter(int type, std::vector<std::wstring>& names);
// Marks a row; guiDeleteMacroVar removes the marked rows.
GUI_API void guiSetDeleteFlagMacroVar(int type, int32_t row);
GUI_API void guiDeleteMacroVar(int type);
GUI_API void guiSetValueMacroVar(int type, int32_t row, double value, int vacant);
GUI_API void guiSetValueMacroLocal(int32_t row, double value, int vacant);

// Watch lists 0 and 1.
GUI_API tagMDBGWatch* guiInitMacroWatch(int index);
GUI_API tagMDBGWatch* guiGetMacroWatch(int index);
GUI_API void guiSetValueMacroWatch(int index, int32_t row, const std::wstring& text);
GUI_API void guiSetDeleteFlagMacroWatch(int index, int32_t row);

// Stepping: 1 when the mode was set; step out gives 0 where there is nothing to leave.
GUI_API int guiMdbgSetStepOver();
GUI_API int guiMdbgSetStepOut();
GUI_API void guiMdbgSetTrace(int16_t level);
// On: each initialisation of a FANUC-family controller empties the non-volatile commons
// (#500-#999 and their neighbours); off (the default): they keep their values.
GUI_API void guiSetInitNonvolvars(int16_t value);
// The part-trace file at the path stored for text files: 0, or -1 when it cannot be opened.
GUI_API int guiMdbgOpenPartTrace();
GUI_API void guiMdbgClosePartTrace();
GUI_API void guiMdbgResetPartTrace();

// The engine lock around the window's copy of these lists: a run rebuilds them between
// blocks, so a pane copies what it shows while it holds the lock and paints from its copy.
// The lock is recursive; a run lets a waiting window in at its next block. Each lock is
// paired with one unlock on the same thread (CMdbgEngineLock does that for a scope).
GUI_API void guiMdbgLockEngine();
GUI_API void guiMdbgUnlockEngine();

class CMdbgEngineLock {
public:
    CMdbgEngineLock() { guiMdbgLockEngine(); }
    ~CMdbgEngineLock() { guiMdbgUnlockEngine(); }
    CMdbgEngineLock(const CMdbgEngineLock&) = delete;
    CMdbgEngineLock& operator=(const CMdbgEngineLock&) = delete;
};
