// The line the optimised program writes for one block the run executed. The program it
// writes is flat: the blocks of called programs stand in place of their calls, so the
// call words (M98 and M99 with their P and L, the program number O) are left out, and a
// program's own statements (assignments, loops, jumps, macro calls) are not written; a
// word whose value names a variable (#n) or is a bracketed expression is written with its
// value. With the
// keep-calls option the blocks of the main program are written whole and nothing of the
// called programs.
#pragma once
#include <functional>
#include <string>

// The value of a bracketed expression (a word's whole value, "[...]" or "-[...]"), false
// when it cannot be evaluated.
using OptExpressionReader = std::function<bool(const std::wstring& expression, double* value)>;

struct OptTextForm {
    bool keepCalls = false;
    bool withDot = true;          // values with a decimal point, else counts of the increment
    double leastIncrement = 0.001;
    OptExpressionReader evaluate; // without it an expression is kept as written
};

// The value of variable n, false when it is undefined.
using OptVariableReader = std::function<bool(long number, double* value)>;

// The block's line; empty when nothing of it is written. unresolved (may be null) is set
// when a word's value is an expression the line keeps as written (one that cannot be
// evaluated, or an undefined variable).
std::wstring optBlockOutputText(const std::wstring& block, int callLevel, const OptTextForm& form,
                                const OptVariableReader& readVariable, bool* unresolved = nullptr);
// A variable's value as the output writes it.
std::wstring optFormatValue(double value, const OptTextForm& form);
// The line with its F word given the value (appended when it has none).
std::wstring optReplaceFeed(const std::wstring& line, const std::wstring& feedText);
