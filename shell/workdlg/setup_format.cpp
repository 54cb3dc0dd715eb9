// Set-up numbers in the C locale's form, whatever the user's locale.
#include "workdlg/setup_format.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

#include "tx_expression.h"


namespace {

constexpr double kShownAsZero = 0.5e-4; // below the last decimal shown

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

std::wstring TxSetupFormat(const char* format, double value)
{
    char buffer[64];
    const locale_t previous = uselocale(cLocale());
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return std::wstring(buffer, buffer + std::strlen(buffer));
}

std::wstring TxSetupNumberText(double value)
{
    if (std::fabs(value) < kShownAsZero)
        value = 0.0;
    const std::wstring formatted = TxSetupFormat("%.4f", value);
    std::string text(formatted.begin(), formatted.end());
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text += '0';
    return std::wstring(text.begin(), text.end());
}

double TxSetupNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    errno = 0;
    const double value = wcstod_l(text.c_str(), &end, cLocale());
    if (end == text.c_str() || errno == ERANGE || !std::isfinite(value))
        return 0.0;
    return value;
}

bool TxReadWholeNumber(const std::wstring& text, double& value)
{
    wchar_t* end = nullptr;
    errno = 0;
    const double read = wcstod_l(text.c_str(), &end, cLocale());
    if (end == text.c_str() || errno == ERANGE || !std::isfinite(read))
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    if (*end != 0)
        return false;
    value = read;
    return true;
}

double TxSetupTypedNumber(const std::wstring& text)
{
    CTxExpression expression;
    double value = 0;
    if (expression.Parse(text) && expression.Calculate(&value))
        return value;
    return TxSetupNumber(text);
}
