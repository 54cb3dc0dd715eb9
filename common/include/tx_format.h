// Printf-style wide formatting for the system's format strings, which write "%s" and "%c"
// for wide strings and characters; numbers always come out in the C locale. Also the
// local-time text and the two case helpers of the settings code.
#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

#include "tx_status_codes.h"

// Formats into buffer (count characters, terminator included). Returns the characters
// written, or kTxFailed on a formatting error or when the text and its terminator do not fit;
// the buffer then holds an empty text.
int TxFormatV(wchar_t* buffer, size_t count, const wchar_t* format, ...);
// The length of the formatted text (terminator not counted), kTxFailed on a formatting error.
int TxFormatLength(const wchar_t* format, ...);

// The formatted text; empty for a null format or on a formatting error. Arguments are
// passed as C variadic arguments: strings as const wchar_t*, never as std::wstring.
template <typename... Args>
std::wstring TxFormatString(const wchar_t* format, Args... args)
{
    static_assert((std::is_scalar_v<Args> && ...), "pass numbers, characters and pointers (c_str() for strings)");
    if (!format)
        return {};
    const int length = TxFormatLength(format, args...);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    if (TxFormatV(text.data(), text.size() + 1, format, args...) <= 0)
        return {};
    return text;
}

// The current local time through a strftime-style pattern ("%Y%m%d", "%H%M%S").
std::wstring TxFormatLocalTime(const wchar_t* pattern);

// 0 when equal ignoring the case of A to Z; else the first difference (first - second).
int TxCompareNoCase(const std::wstring& first, const std::wstring& second);
// Upper-cases the letters a to z.
void TxToUpper(std::wstring& text);
