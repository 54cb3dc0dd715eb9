// Decimal number scanner for NC and definition-file text: C-locale digits, an optional
// fraction and an exponent that may itself have a fraction ("2E0.5").
#include "sl_text_items.h"

#include <cmath>

namespace {

thread_local wchar_t* slScanCursor = nullptr;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Takes the character that ended a number; the cursor never moves past the terminator.
wchar_t consume()
{
    const wchar_t c = *slScanCursor;
    if (c != 0)
        ++slScanCursor;
    return c;
}

double digits()
{
    double v = 0;
    while (isDigit(*slScanCursor))
        v = v * 10 + (*slScanCursor++ - L'0');
    return v;
}

double fraction()
{
    double f = 0, divisor = 1;
    while (isDigit(*slScanCursor)) {
        f = f * 10 + (*slScanCursor++ - L'0');
        divisor *= 10;
    }
    return f / divisor;
}

double sign()
{
    double s = 1;
    if (*slScanCursor == L'-') {
        s = -1;
        ++slScanCursor;
    }
    if (*slScanCursor == L'+') {
        s = 1;
        ++slScanCursor;
    }
    return s;
}

double exponent()
{
    const double s = sign();
    double e = digits();
    if (consume() == L'.') {
        e += fraction();
        consume();
    }
    return e * s;
}

} // namespace

void slSetScanCursor(wchar_t* position) { slScanCursor = position; }
wchar_t* slGetScanCursor() { return slScanCursor; }

double slScanDouble()
{
    if (!slScanCursor)
        return 0;
    const double s = sign();
    double value = digits();
    wchar_t c = consume();
    if (c == L'.') {
        value += fraction();
        c = consume();
    } else if (c != L'E' && c != L'e') {
        return value * s;
    }
    value *= s;
    if (c == L'E' || c == L'e')
        value *= std::pow(10.0, exponent());
    return value;
}

double slAtod(wchar_t* text)
{
    slScanCursor = text;
    return slScanDouble();
}

double slAtod2(wchar_t* text, double* first)
{
    if (first)
        *first = 0;
    if (!text)
        return 0;
    slScanCursor = text;
    const double a = slScanDouble();
    if (*slScanCursor == 0 || !isDigit(*slScanCursor))
        return a;
    const bool subtract = slScanCursor[-1] == L'-';
    const double b = slScanDouble();
    if (first)
        *first = a;
    return subtract ? a - b : a + b;
}
