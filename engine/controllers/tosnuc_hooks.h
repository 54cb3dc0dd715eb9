// The TOSNUC hooks: TOSNUC_M (the fullest), TOSNUC600 (its own variable map, no created
// variables) and TOSNUC520 (no statements and no variables), one dispatcher with three profiles.
#pragma once
#include <string>

#include "controllers/tosnuc_variables.h"

constexpr long kControllerTosnucM = 11, kControllerTosnuc520 = 12, kControllerTosnuc600 = 13;

long tosnucMHook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long tosnuc520Hook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long tosnuc600Hook(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);

// The machine's option N0201-2_11 (the G57-G59 sets, G198/G199, P-named macro calls).
bool tosnucOptionG57();
// Message locations: each hook's own function number.
int32_t tosnucFunctionNumber();
// Request 6000: one statement at the text; the result is where the block parser goes on.
const wchar_t* tosnucExecuteStatement(const wchar_t* text, void* value, long count);
// The program name the last "O" or "$" word gave.
const std::wstring& tosnucProgramName();
// The 600: the assignments of the last G74 block, run again into the arguments of a modal
// call just made; G67 and a full reset forget them.
void tosnucRunG74Assignments();
void tosnucClearG74Assignments();
// The end of a block: the 600 keeps the assignments of a G74 block.
void tosnucStatementsEndOfBlock();
// The next statement request is the first of a block.
void tosnucStatementsNewBlock();