// The FANUC 7M hook: an older control without the custom-macro language. Ten R variables
// with assignment and accumulating terms, canned cycles G81-G89 run as programs 8100-8900,
// programs numbered in hundreds after L, and a conditional jump by DWELL7MJUMP.
#pragma once
#include <cstddef>

constexpr long kControllerFanuc7M = 3;
// The statement outcomes of the R statements: executed (parsing goes on at the position), and
// the value of the address word before the text.
constexpr int kOutcomeRAssigned = 10;
constexpr int kOutcomeRValue = 11;

long hookFanuc7M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// Reads one term "[+-]R[+-]d" at text + position, moving position past it: the digit, 0 when
// R has no digit, -1 without R. A target above 0 accumulates sign x R(digit) into R(target).
int hookFanuc7MParseRTerm(int target, const wchar_t* text, size_t& position, double& sign);
