// Bounded wide-string copies with the safe-copy semantics the GUI and engine code expect:
// the destination is always terminated, and the result says whether the text fitted.
#pragma once

// Results of the copies.
constexpr int kTxStrOk = 0;
constexpr int kTxStrInvalid = 22;   // null or unterminated destination, null source
constexpr int kTxStrTooLong = 34;   // did not fit (append without truncation)
constexpr int kTxStrTruncated = 80; // did not fit and was cut

// Count value that makes unisncat_s cut a text that does not fit.
constexpr unsigned kTxStrTruncate = ~0u;

// Copies as much of source as fits (the count is ignored); kTxStrTruncated when cut.
int unisncpy_s(wchar_t* destination, unsigned destinationSize, const wchar_t* source, unsigned count);
// Appends at most count characters of source. With kTxStrTruncate a text that does not
// fit is cut; otherwise it empties the destination and gives kTxStrTooLong.
int unisncat_s(wchar_t* destination, unsigned destinationSize, const wchar_t* source, unsigned count);
// The character unchanged.
wchar_t _uniconv(wchar_t character);
