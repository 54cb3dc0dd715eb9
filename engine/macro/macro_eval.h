// The macro expression evaluator: tokenizer, bracket pass and a table-driven
// shift-reduce evaluation of each bracket-free chain. Variables are read from the current
// controller through the read-variable request; the syntax is whatever is installed.
#pragma once
#include <cstdint>

#include "core/macro_value_record.h"
#include "core/engine_status.h"

constexpr int kMacroTokenPool = 255;
constexpr int kMacroTextBuffer = 256;
constexpr int kMacroAtanForms = 10;

// Status codes of the evaluator's messages.
constexpr long kMsgMacroSqrtNegative = -2501;
constexpr long kMsgMacroBracket = -2502;
constexpr long kMsgMacroDivideByZero = -2504;
constexpr long kMsgMacroBracketDepth = -2508;
constexpr long kMsgMacroFunctionArgument = -2513;
constexpr long kMsgMacroAtanForm = -2514;
// Error code of a failed operation (division, function argument).
constexpr int32_t kMacroOperationFailed = -90;

struct tagMacroToken {
    tagMacroToken* next = nullptr;
    tagMacroToken* content = nullptr; // first token of an unevaluated bracket group
    int16_t kind = 0;
    int16_t subcode = 0;
    int32_t variableNumber = -1;
    int32_t textLength = 0;
    double value = 0.0;
    const wchar_t* text = nullptr;
    const wchar_t* position = nullptr;
    int16_t integerForm = 0;
    int16_t defined = 0;
};

struct tagMacroEvalResult {
    int16_t kind = 0;
    double value = 0.0;
    const wchar_t* endOfText = nullptr;
    int32_t variableNumber = -1;
    int32_t lastVariableRead = -1;
    int32_t operationCount = 0;
    int32_t errorCode = 0;
    wchar_t variableName[16] = {};
    int16_t integerForm = 0;
    int16_t defined = 0;
    int16_t complete = 0;
};

tagMacroEvalResult macroEvaluate(const wchar_t* text, long count, double roundingUnit, tagMacroEvalResult* result,
                                 int16_t strict);
// Resets the module state of one evaluation; callers running the stages themselves call it first.
void macroPrepareEvaluation(double roundingUnit, int16_t strict);
const wchar_t* macroTokenize(const wchar_t* text, long count);
tagMacroEvalResult* macroParseEvaluate(tagMacroEvalResult* result);
// The head of the token chain of the last tokenisation.
tagMacroToken* macroTokenHead();

struct MacroDateTimeEntry {
    int32_t kind = 0; // 0 date (yyyymmdd), 1 time (hhmmss)
    int16_t defined = 0;
    double value = 0.0;
};
void macGetDateTimeValue(MacroDateTimeEntry* entry);
