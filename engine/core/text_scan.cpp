// Text scanners and number readers. Numbers are read by our own scanner, so the user's
// locale never changes how a block's numbers are read.
#include "core/text_scan.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "core/program_text.h"

namespace {

// Copies, measures and rewrites zero-terminated text, and reads numbers through two shared
// cursors. The copiers stop through isStop, treat a null source as empty and terminate what they
// write. The number readers all go through readNumber, which moves the pointer it is given:
// scanReadNumber and scanReadNumber2 continue where their cursor was left, scanReadNumberAt and
// scanReadNumberPair set a cursor first, and the two scaled readers leave both cursors alone.
constexpr const wchar_t* kNameStops = L"\t\r ([=";
constexpr size_t kCommentFreeChars = 255;
constexpr size_t kShortNameChars = 8;

// Shared by all callers, so a position that is still needed must be saved before another reader
// runs.
ScanCursors g_cursors;

// The terminator stops a scan whatever the stop set is; with null stops it is the only stop.
bool isStop(wchar_t c, const wchar_t* stops)
{
    if (c == 0)
        return true;
    return stops && std::wcschr(stops, c) != nullptr;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads digits and an optional fraction; returns the value and whether a digit was seen.
double readDigits(const wchar_t*& p, bool allowFraction, bool* sawDigit)
{
    double value = 0.0;
    for (; isDigit(*p); ++p) {
        value = value * 10.0 + (*p - L'0');
        *sawDigit = true;
    }
    if (allowFraction && *p == L'.') {
        ++p;
        // Each further digit weighs a tenth of the one before: "12.5" reads 12, then adds 5 * 0.1.
        double scale = 0.1;
        for (; isDigit(*p); ++p, scale /= 10.0) {
            value += (*p - L'0') * scale;
            *sawDigit = true;
        }
    }
    return value;
}

// Takes an optional minus and then an optional plus; both may be absent, which leaves the sign
// positive.
double readSign(const wchar_t*& p)
{
    double sign = 1.0;
    if (*p == L'-') {
        sign = -1.0;
        ++p;
    }
    if (*p == L'+') {
        sign = 1.0;
        ++p;
    }
    return sign;
}

// Reads one number at p. The first character that does not belong to the number is
// consumed, except the terminating zero, past which the cursor never moves.
double readNumber(const wchar_t*& p, bool withExponent)
{
    if (!p)
        return 0.0;
    bool sawDigit = false;
    const double sign = readSign(p);
    double value = readDigits(p, true, &sawDigit);
    if (withExponent && (*p == L'E' || *p == L'e')) {
        ++p;
        bool sawExponent = false;
        const double exponentSign = readSign(p);
        const double exponent = readDigits(p, true, &sawExponent);
        // "1.5E2" gives 150. An E without digits leaves the exponent 0, so the value is multiplied
        // by 1.
        value *= std::pow(10.0, exponentSign * exponent);
    }
    // Skips the character that ended the number: reading "10Y20" leaves the cursor on "20", with
    // the Y already consumed.
    if (*p != 0)
        ++p;
    return sawDigit ? sign * value : 0.0;
}

} // namespace

void scanCopyUntil(wchar_t* dest, size_t destChars, const wchar_t* src, const wchar_t* stops)
{
    if (!dest || destChars == 0)
        return;
    size_t n = 0;
    // The stop test sees the original character, so a carriage return listed in stops ends the
    // copy instead of becoming a blank.
    for (; src && !isStop(src[n], stops) && n + 1 < destChars; ++n)
        dest[n] = src[n] == L'\r' ? L' ' : src[n];
    dest[n] = 0;
}

void scanCopyTokenN(wchar_t* dest, size_t n, const wchar_t* src, const wchar_t* stops)
{
    if (!dest || n == 0)
        return;
    size_t i = 0;
    for (; src && !isStop(src[i], stops) && i + 1 < n; ++i)
        dest[i] = src[i];
    dest[i] = 0;
}

size_t scanSpanUntil(const wchar_t* src, const wchar_t* stops)
{
    size_t n = 0;
    while (src && !isStop(src[n], stops))
        ++n;
    return n;
}

void scanCopyWithoutComments(wchar_t* dest, const wchar_t* src, const wchar_t* stops)
{
    const SyntaxChars& syntax = prgText().syntax;
    size_t out = 0;
    int depth = 0;
    for (size_t i = 0; src && !isStop(src[i], stops) && i < kCommentFreeChars; ++i) {
        const wchar_t c = src[i];
        // A thirdStop of zero means there is none; otherwise it ends the copy even inside a
        // comment.
        if (syntax.thirdStop && c == syntax.thirdStop)
            break;
        if (c == syntax.commentStart) {
            ++depth;
        } else if (c == syntax.commentEnd) {
            // Only the end that closes the outermost level writes the blank, so words on both
            // sides stay apart. With round brackets as comment signs, "G1(a(b)c)X2" becomes "G1
            // X2".
            if (--depth <= 0)
                dest[out++] = L' ';
        } else if (depth <= 0) {
            dest[out++] = c;
        }
    }
    dest[out] = 0;
}

size_t scanNameToken(const wchar_t* src, wchar_t* dest, size_t n)
{
    size_t i = 0;
    for (; src && i < n && !isStop(src[i], kNameStops); ++i)
        dest[i] = src[i];
    dest[i] = 0;
    return i;
}

size_t scanShortName(const wchar_t* src, wchar_t* dest)
{
    size_t i = 0;
    for (; src && i < kShortNameChars && !isStop(src[i], kNameStops) && src[i] != L','; ++i)
        dest[i] = src[i];
    dest[i] = 0;
    return i;
}

// The first matching row wins, so a longer prefix must stand before a shorter one that begins it.
// Empty or null text gives 0 and no match gives 1, so rows with those values cannot be told from
// these cases.
long scanMatchPrefixTable(const PrefixRow* table, const wchar_t* text)
{
    if (!text || !text[0])
        return 0;
    for (const PrefixRow* row = table; row && row->text; ++row)
        if (std::wcsncmp(text, row->text, row->length) == 0)
            return row->value;
    return 1;
}

long TxReplaceAll(wchar_t* text, size_t capacity, const wchar_t* pattern, const wchar_t* replacement)
{
    if (!text || !pattern || !replacement || !text[0] || !pattern[0])
        return 0;
    std::wstring result(text);
    const std::wstring from(pattern), to(replacement);
    long count = 0;
    // The search resumes behind the inserted text, so a replacement that contains the pattern,
    // such as "a" to "aa", does not loop forever.
    for (size_t at = result.find(from); at != std::wstring::npos; at = result.find(from, at + to.size())) {
        result.replace(at, from.size(), to);
        ++count;
    }
    // Capacity includes the terminator. A result that does not fit leaves the text untouched and
    // returns 0, just as if nothing had matched.
    if (count == 0 || result.size() + 1 > capacity)
        return 0;
    std::wmemcpy(text, result.c_str(), result.size() + 1);
    return count;
}

// Length limits the source characters read; as the output is never longer than that, dest needs
// length + 1.
void TxUnescapeText(const wchar_t* src, wchar_t* dest, size_t length)
{
    size_t out = 0;
    for (size_t i = 0; src && i < length && src[i]; ++i) {
        if (src[i] == L'\\' && i + 1 < length && src[i + 1]) {
            const wchar_t next = src[i + 1];
            const wchar_t* escapes = L"\"0\\nrt";
            // Stands index for index with escapes, so both must be extended together. A backslash
            // before any other character is copied as it is.
            const wchar_t* values = L"\"\0\\\n\r\t";
            if (const wchar_t* e = std::wcschr(escapes, next); e && next) {
                dest[out++] = values[e - escapes];
                ++i;
                continue;
            }
        }
        dest[out++] = src[i];
    }
    dest[out] = 0;
}

ScanCursors& scanCursors() { return g_cursors; }

double scanReadNumber() { return readNumber(g_cursors.main, true); }
double scanReadNumber2() { return readNumber(g_cursors.second, true); }

// Leaves the second cursor behind the number, so scanReadNumber2 can carry on from there.
double scanReadNumberAt(const wchar_t* position)
{
    g_cursors.second = position;
    return readNumber(g_cursors.second, true);
}

double scanReadNumberPair(const wchar_t* position, double* out)
{
    if (out)
        *out = 0.0;
    g_cursors.main = position;
    const double a = readNumber(g_cursors.main, true);
    const wchar_t* p = g_cursors.main;
    // readNumber has already consumed the sign, so it is looked up one place back; p != position
    // keeps that look inside the text. "10-5" returns 5 with 10 in out, while "10+X" returns 10
    // and leaves out at 0.
    if (p && p != position && isDigit(*p) && (p[-1] == L'+' || p[-1] == L'-')) {
        const bool minus = p[-1] == L'-';
        const double b = readNumber(g_cursors.main, true);
        if (out)
            *out = a;
        return minus ? a - b : a + b;
    }
    return a;
}

// Works on a local pointer and takes no exponent: "2.5" gives 25.
long scanNumberTenths(const wchar_t* position)
{
    const wchar_t* p = position;
    return std::lround(readNumber(p, false) * 10.0);
}

long scanNumberTenThousandths(const wchar_t* position)
{
    const wchar_t* p = position;
    return std::lround(readNumber(p, false) * 10000.0);
}
