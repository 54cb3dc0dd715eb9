// The GUI program's small string and number helpers: numbers written and read in the C
// locale, blanks trimmed, parts cut and texts replaced.
#pragma once
#include <string>

// The value with 4 decimals: fixed for 0 and for 1e-4 <= |value| < 1e12, scientific
// otherwise (1.5000, 5.0000e-05).
void FormatDoubleValue(std::wstring& out, double value);
// The number the text begins with (leading blanks skipped, the rest ignored); 0.0 when it
// begins with none or the number is out of range.
double TxParseDouble(const std::wstring& text);
// A whole number, or any number, that is the whole text (blanks around it allowed); false,
// the value untouched, when the text is not one.
bool TxParseWholeNumber(const std::wstring& text, long& value);
bool TxParseNumber(const std::wstring& text, double& value);
// "red:green:blue" with empty fields skipped: true with exactly three numbers.
bool TxParseRgb(const std::wstring& text, long (&rgb)[3]);
// Spaces and TABs at the start or the end removed.
void TxTrimLeftBlanks(std::wstring& text);
void TxTrimRightBlanks(std::wstring& text);
// Every trailing character that is in set removed.
void TxTrimRight(std::wstring& text, const std::wstring& set);
// The first count characters (all when the text is shorter).
void TxLeft(std::wstring& out, const std::wstring& text, size_t count);
// At most count characters from start, or all from start; start lies within the text.
void TxMid(std::wstring& out, const std::wstring& text, size_t start, size_t count);
void TxMid(std::wstring& out, const std::wstring& text, size_t start);
// Every occurrence replaced, the replacement never searched again; the number replaced.
int TxReplaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement);
// Every occurrence of the character made a space; the number replaced.
int TxBlankOutChar(std::wstring& text, wchar_t c);
