// The feed word of an optimised program's line: the line the block scanner wrote for a
// block, with the feed the optimisation chose.
#pragma once
#include <string>

// The line with its F word given the value (appended when it has none); a comment's text
// and a bracketed expression are one piece each, so an F inside them is not the feed.
std::wstring optReplaceFeed(const std::wstring& line, const std::wstring& feedText);
// The same for the first word of any address (an upper-case letter).
std::wstring optReplaceWord(const std::wstring& line, wchar_t address, const std::wstring& valueText);
// The line with its X, Y and Z words replaced by the text (a blank-separated list of axis
// words), put where the first of them stood, or at the end.
std::wstring optReplaceAxes(const std::wstring& line, const std::wstring& axesText);
// The value of the line's first word of that axis address; false without one or when it
// is not a plain number.
bool optAxisValue(const std::wstring& line, wchar_t axis, double* value);
