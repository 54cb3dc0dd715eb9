// The GUI program's small string helpers: numbers in the C locale, blanks trimmed, parts cut
// and texts replaced.
#include "foundation/string_helpers.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <sstream>

#include "plat_text.h"

namespace {

constexpr wchar_t kBlanks[] = L" \t";

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

void FormatDoubleValue(std::wstring& out, double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    const double size = std::fabs(value);
    const bool fixed = value == 0.0 || (size >= 1e-4 && size < 1e12);
    stream.precision(4);
    stream << (fixed ? std::fixed : std::scientific) << value;
    out = platFromUtf8(stream.str());
}

double TxParseDouble(const std::wstring& text)
{
    wchar_t* end = nullptr;
    errno = 0;
    const double value = cLocale() ? wcstod_l(text.c_str(), &end, cLocale()) : std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE)
        return 0.0;
    return value;
}

void TxTrimLeftBlanks(std::wstring& text) { text.erase(0, text.find_first_not_of(kBlanks)); }

void TxTrimRightBlanks(std::wstring& text) { TxTrimRight(text, kBlanks); }

void TxTrimRight(std::wstring& text, const std::wstring& set)
{
    const size_t last = text.find_last_not_of(set);
    text.erase(last == std::wstring::npos ? 0 : last + 1);
}

void TxLeft(std::wstring& out, const std::wstring& text, size_t count) { out = text.substr(0, count); }

void TxMid(std::wstring& out, const std::wstring& text, size_t start, size_t count) { out = text.substr(start, count); }

void TxMid(std::wstring& out, const std::wstring& text, size_t start) { out = text.substr(start); }

int TxReplaceAll(std::wstring& text, const std::wstring& find, const std::wstring& replacement)
{
    if (find.empty())
        return 0;
    int count = 0;
    for (size_t at = text.find(find); at != std::wstring::npos; at = text.find(find, at + replacement.size())) {
        text.replace(at, find.size(), replacement);
        ++count;
    }
    return count;
}

int TxBlankOutChar(std::wstring& text, wchar_t c)
{
    int count = 0;
    for (wchar_t& at : text)
        if (at == c) {
            at = L' ';
            ++count;
        }
    return count;
}

namespace {

// Whether only blanks follow the number that parse ended at.
bool onlyBlanksFrom(const wchar_t* start, const wchar_t* end)
{
    if (end == start)
        return false;
    while (std::iswspace(*end))
        ++end;
    return *end == 0;
}

} // namespace

bool TxParseWholeNumber(const std::wstring& text, long& value)
{
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(text.c_str(), &end, 10);
    if (!onlyBlanksFrom(text.c_str(), end))
        return false;
    value = parsed;
    return true;
}

bool TxParseNumber(const std::wstring& text, double& value)
{
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(text.c_str(), &end);
    if (!onlyBlanksFrom(text.c_str(), end))
        return false;
    value = parsed;
    return true;
}

bool TxParseRgb(const std::wstring& text, long (&rgb)[3])
{
    int count = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t colon = text.find(L':', at);
        const std::wstring field = text.substr(at, colon == std::wstring::npos ? std::wstring::npos : colon - at);
        if (!field.empty()) {
            if (count == 3)
                return false;
            rgb[count++] = std::wcstol(field.c_str(), nullptr, 10);
        }
        if (colon == std::wstring::npos)
            break;
        at = colon + 1;
    }
    return count == 3;
}
