// Regular-expression text filters of the program loader (DNC words). Matching runs on
// PCRE2 with a match limit, so a pathological pattern or a long line costs bounded work
// and never recursion depth.
#pragma once
#include <string>

// True when pattern compiles.
bool dncRegexValid(const std::wstring& pattern);
// Replaces every match of pattern in text; false (and out untouched) when the pattern
// does not compile or the match limit was hit.
bool dncRegexReplace(const std::wstring& pattern, const std::wstring& replacement, const std::wstring& text,
                     std::wstring* out);
