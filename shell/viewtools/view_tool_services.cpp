// Reading the numbers the user typed into the view tools' edits.
#include "viewtools/view_tool_services.h"

#include <charconv>
#include <cmath>
#include <string>

#include "tx_format.h"

namespace {

// The text's leading run that can belong to a number, as narrow characters.
std::string numberPrefix(const std::wstring& text, bool& negative)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
    negative = false;
    // The sign is taken off here because std::from_chars accepts no leading plus; the callers put
    // a minus back on the result.
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    std::string narrow;
    // Stopping at the first character outside ASCII keeps the narrowing cast free of loss.
    for (; at < text.size() && text[at] < 0x80; ++at)
        narrow.push_back(static_cast<char>(text[at]));
    return narrow;
}

} // namespace

std::wstring TxViewToolNumber(const TxViewToolServices& services, double value)
{
    return services.formatNumber ? services.formatNumber(value) : TxFormatString(L"%.3lf", value);
}

double TxLeadingNumber(const std::wstring& text)
{
    bool negative = false;
    const std::string digits = numberPrefix(text, negative);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // " -3.5 mm" arrives as "3.5 mm", reads as 3.5 and returns -3.5. Too large a number, such as
    // "1e999", is an error and gives 0; "inf" and "nan" parse without one, hence the finite test.
    if (error != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

long TxLeadingWholeNumber(const std::wstring& text)
{
    bool negative = false;
    const std::string digits = numberPrefix(text, negative);
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading stops at the first non-digit, so "12.7" gives 12, unrounded. A number too large for
    // long gives 0.
    if (error != std::errc())
        return 0;
    return negative ? -value : value;
}
