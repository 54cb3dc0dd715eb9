// Small scanners over zero-terminated wide block text, and the number readers the block
// parser and the controller dialects use. Every copy takes its destination's capacity.
#pragma once
#include <cstddef>
#include <cstdint>

// Copies up to the first stop character, carriage returns becoming blanks.
void scanCopyUntil(wchar_t* dest, size_t destChars, const wchar_t* src, const wchar_t* stops);
// Copies at most n-1 characters up to the first stop character.
void scanCopyTokenN(wchar_t* dest, size_t n, const wchar_t* src, const wchar_t* stops);
size_t scanSpanUntil(const wchar_t* src, const wchar_t* stops);
// Copies at most 255 source characters up to a stop character, dropping comments (nested
// by depth) and writing one blank where the outermost comment ends. dest holds 256.
void scanCopyWithoutComments(wchar_t* dest, const wchar_t* src, const wchar_t* stops);
// Copies at most n characters of a name (dest holds n + 1); returns the length.
size_t scanNameToken(const wchar_t* src, wchar_t* dest, size_t n);
// At most 8 characters, "," also ending the name (dest holds 9).
size_t scanShortName(const wchar_t* src, wchar_t* dest);

struct PrefixRow {
    const wchar_t* text; // null ends the table
    size_t length;
    long value;
};
long scanMatchPrefixTable(const PrefixRow* table, const wchar_t* text);

long TxReplaceAll(wchar_t* text, size_t capacity, const wchar_t* pattern, const wchar_t* replacement);
void TxUnescapeText(const wchar_t* src, wchar_t* dest, size_t length);

// The engine-wide scan cursors of the number readers.
struct ScanCursors {
    const wchar_t* main = nullptr;
    const wchar_t* second = nullptr;
};
ScanCursors& scanCursors();

double scanReadNumber();
double scanReadNumber2();
double scanReadNumberAt(const wchar_t* position);
double scanReadNumberPair(const wchar_t* position, double* out);
long scanNumberTenths(const wchar_t* position);
long scanNumberTenThousandths(const wchar_t* position);
