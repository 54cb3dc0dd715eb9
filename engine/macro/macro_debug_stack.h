// The macro debugger's call stack, the variables the current block refers to, the step and
// trace switches and the part-trace file. The records are the engine's; the panes read them
// between blocks, after the refresh message or while the run is stopped.
#pragma once
#include <cstdint>
#include <string>

#include "macro/macro_value_record.h"

constexpr size_t kMdbgStackLineChars = 256;
constexpr size_t kMdbgStackBlockChars = 511;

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
    wchar_t name[16] = {};
    int16_t previousKind = 0; // before the last block
    double previousValue = 0.0;
    tagMDBGStackVar* next = nullptr;
};

// Identification of the current controller.
int32_t guiGetMacroID();
const wchar_t* guiGetMacroName();
const wchar_t* guiGetMacroVarNullString();

// Call stack: the current level's block, each outer level's calling block, and the open
// loops of every level, innermost first.
void guiSetMacroStacks();
tagMDBGStack* guiGetMacroStacks();
void guiResetMacroStacks();
// 0, or -1 (selection cleared) when there is no entry of that index.
int guiSetMacroStackObj(int32_t index);
// The selected entry's block, with its identifier; null when none is selected.
const wchar_t* guiGetMacroStackObj(int32_t* identifier);

// The evaluator hands every numbered variable it reads to mdbgAddStackVar while collecting.
bool mdbgCollecting();
int mdbgAddStackVar(const wchar_t* name, int32_t number);
tagMDBGStackVar** guiGetMacroStackVars();
void guiResetMacroStackVars();
// The variables the block text refers to, by the current controller's own means.
void mdbgCollectBlockVars(const wchar_t* blockText);
// The evaluator run at every variable character and "[" outside comments: the collect
// operation of the classes whose statements it evaluates.
void mdbgEvaluateBlockReferences(const wchar_t* blockText, wchar_t variableChar);

// Stepping: 1 when the mode was set; step out gives 0 where there is nothing to leave.
int guiMdbgSetStepOver();
int guiMdbgSetStepOut();
void guiMdbgSetTrace(int16_t level);
bool mdbgTraceOn();
// The part-trace file at the path stored for text files: 0, or -1 when it cannot be opened.
int guiMdbgOpenPartTrace();
void guiMdbgClosePartTrace();
void guiMdbgResetPartTrace();
// Appends text to the part-trace file while trace is on and the file is open.
void mdbgPartTraceWrite(const std::wstring& text);
// A message text: written only below the trace level that writes programs.
void mdbgPartTraceMessage(const std::wstring& text);

// The stack and its variables after a block (rebuilt, re-read, the new block collected),
// and after an interpreter reset; whether the stack pane asked for them at all.
void mdbgRefreshStack(bool markChanges);
void mdbgResetStack();
bool mdbgStackShown();
