// The V variables of the TOSNUC dialects: numbers after "V", letter variables (VA, or a lone
// letter), names bound to numbers by DS, the system rows, and the variables a TOSNUC_M
// program creates by using a number nothing else holds.
#pragma once
#include <cstdint>
#include <string>

#include "core/macro_value_record.h"
#include "core/engine_status.h"

enum class TosnucProfile : int8_t { M, T520, T600 };

// Created variables a program may hold at once: a loop over new numbers cannot exhaust memory.
constexpr size_t kTosnucDynamicLimit = 10000;
constexpr int kTosnucNameSlots = 230;
constexpr size_t kTosnucNameChars = 7;
// The number of the current G57 H set (read-only).
constexpr int64_t kTosnucG57hNumberVariable = 1101;

// V9001-V9026: the letter variables VA-VZ.
constexpr int64_t kTosnucLetterVariables = 9001;
// Builds the variable map of the profile; called by the hook's initialise.
void tosnucBuildVariables(TosnucProfile profile);
TosnucProfile tosnucProfile();

// Read and write by V number; false when no variable holds the number (a write to a
// read-only row is also false).
bool tosnucReadVariable(int64_t number, vardats& value);
bool tosnucWriteVariable(int64_t number, const vardats& value);
// Whether the block's assignments are held back: on TOSNUC_M until the block's end (or the
// call it makes) when a word of the block calls a macro by its code or a modal call after
// moves is open and the block holds words; on the 600 its locals become the next call's
// arguments in a block with G72, G74 or G75 or while a modal call is open.
bool tosnucHasDeferredCall();
// Whether the block holds the G code.
bool tosnucBlockHasG(double code);
// A deferred write: locals and commons wait in the pending copy (which the block's reads see);
// system rows and created variables are written at once.
void tosnucMVarWritePending(int64_t number, const vardats& value);
// Writes the pending copy where the program now runs (the called level after a call) and
// empties it.
void tosnucFlushPendingWrites();
void tosnucDropPendingWrites();
// Every local from V1 and every common undefined, every created variable 0 and defined.
void tosnucClearVariables();
void tosnucFreeDynamicVars();
size_t tosnucDynamicVarCount();
// The number of the current G57 H set, read as V1101.
double& tosnucG57hNumber();

// The name table: "I" clears it, "F" finds a name's number (-1 none), "S" binds a name to a
// number text in 0-230 (a number below 1 unbinds); -1 for a refused name or a full table.
long tosnucVarName(wchar_t operation, const std::wstring& name, const std::wstring& numberText);
long tosnucFindVarName(const std::wstring& name);
// The V number a variable name stands for: "V12", "VA" or "A", a bound name; -1 for none.
int64_t tosnucVariableNumber(const std::wstring& name);
// An expression as the evaluator reads it: letter variables and bound names become "V"
// numbers, and the dots around relation words become blanks (".EQ." as " EQ ").
std::wstring tosnucExpressionText(const std::wstring& text);
