// Wide text at the operating-system boundary: Linux file names and environment values
// are bytes, taken to be UTF-8; the system's wide text is UTF-32 `wchar_t`.
#pragma once
#include <string>

// UTF-32 to UTF-8. Values that are not Unicode scalar values become U+FFFD.
std::string platToUtf8(const std::wstring& text);
std::string platToUtf8(const wchar_t* text);

// UTF-8 to UTF-32. Malformed or truncated sequences become U+FFFD, one per bad byte.
std::wstring platFromUtf8(const std::string& bytes);
