// Numbers and lines of a project file as text. Numbers are read and written in the C
// locale whatever the user's locale; what does not parse reads as 0, so a damaged number
// never stops a load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using TxPrjValues = std::vector<std::wstring>;

// Decimal value after leading blanks, up to the first non-digit; 0 without digits.
// Values beyond 32 bits are held at the nearest limit.
int32_t PrjParseLong(const std::wstring& text);
// Decimal floating value after leading blanks, up to the first character that does not
// belong to it; 0 when none.
double PrjParseDouble(const std::wstring& text);
// The number a field holds (a blank field holds 0); false for a field that holds no number
// or one beyond the range of a double.
bool PrjReadDouble(const std::wstring& text, double* value);
// Fixed-point with the given number of decimals.
std::wstring PrjFormatDouble(double value, int digits);
// The fields joined by single blanks.
std::wstring PrjJoinFields(const TxPrjValues& fields);
// The text without one pair of surrounding double quotes.
std::wstring PrjStripQuotes(const std::wstring& text);
