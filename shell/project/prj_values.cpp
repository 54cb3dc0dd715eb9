// Numbers and lines of a project file as text, in the C locale; a number that does not parse
// reads as 0, so a damaged value never stops a load.
#include "project/prj_values.h"

#include "tx_format.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

size_t skipBlanks(const std::wstring& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
    return at;
}

bool isNumberChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-';
}

} // namespace

int32_t PrjParseLong(const std::wstring& text)
{
    size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        value = std::min(value * 10 + (text[at] - L'0'), kLimit);
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool PrjReadDouble(const std::wstring& text, double* value)
{
    size_t at = skipBlanks(text);
    if (at < text.size() && text[at] == L'+')
        ++at;
    std::string narrow;
    for (; at < text.size() && isNumberChar(text[at]); ++at)
        narrow += static_cast<char>(text[at]);
    *value = 0.0;
    if (narrow.empty() && at == text.size())
        return true;
    // from_chars takes the longest prefix that is a number and ignores the rest; it refuses
    // a number beyond the range of a double.
    return std::from_chars(narrow.data(), narrow.data() + narrow.size(), *value).ec == std::errc();
}

double PrjParseDouble(const std::wstring& text)
{
    double value = 0.0;
    return PrjReadDouble(text, &value) ? value : 0.0;
}

std::wstring PrjFormatDouble(double value, int digits)
{
    return TxFormatString(L"%.*f", digits, value);
}

std::wstring PrjJoinFields(const TxPrjValues& fields)
{
    std::wstring text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += L' ';
        text += fields[i];
    }
    return text;
}

std::wstring PrjStripQuotes(const std::wstring& text)
{
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        return text.substr(1, text.size() - 2);
    return text;
}
