// The macro debugger's call stack, the variables the current block refers to, the step and
// trace switches and the part-trace file: what the engine itself calls of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_macro_debugger.h"

// The evaluator hands every numbered variable it reads to mdbgAddStackVar while collecting.
bool mdbgCollecting();
int mdbgAddStackVar(const wchar_t* name, int32_t number);
// The variables the block text refers to, by the current controller's own means.
void mdbgCollectBlockVars(const wchar_t* blockText);
// The evaluator run at every variable character and "[" outside comments: the collect
// operation of the classes whose statements it evaluates.
void mdbgEvaluateBlockReferences(const wchar_t* blockText, wchar_t variableChar);

bool mdbgTraceOn();
// Appends text to the part-trace file while trace is on and the file is open.
void mdbgPartTraceWrite(const std::wstring& text);
// A message text: written only below the trace level that writes programs.
void mdbgPartTraceMessage(const std::wstring& text);

// The stack and its variables after a block (rebuilt, re-read, the new block collected),
// and after an interpreter reset; whether the stack pane asked for them at all.
void mdbgRefreshStack(bool markChanges);
void mdbgResetStack();
// The stack, its variables and the pane's interest in them go with the engine: the next
// engine's pane starts with nothing until a stop rebuilds them.
void mdbgFreeStack();
bool mdbgStackShown();
// The blocks that opened a call level's loops, innermost first, for a dialect that keeps its
// own open levels: true when the selected dialect answered. The dialect installs it when
// the engine starts (the dialects sit above the macro layer); else the flow levels answer.
using MdbgDialectOpenLoops = bool (*)(int32_t level, std::vector<int64_t>& blocks);
void mdbgSetDialectOpenLoops(MdbgDialectOpenLoops openLoops);
