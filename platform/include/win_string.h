// The Win32 string comparison the system compares its keywords and names with, on wide
// (UTF-32) text.
#pragma once

// Equal only when every character is the same (letter case included); otherwise ordered by
// code point, a prefix first. Negative, 0 or positive as first sorts before, with or after
// second; a null text sorts before any text.
int lstrcmpW(const wchar_t* first, const wchar_t* second);
