// Wide formatting over the C library's vswprintf. The system's "%s" and "%c" mean wide
// text, so each such conversion gets the 'l' length modifier; vswprintf has no counting
// mode, so lengths are found by formatting into a growing buffer.
#include "tx_format.h"

#include "small_buffer.h"

#include <cerrno>
#include <cstdarg>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <iomanip>
#include <locale.h>
#include <sstream>

namespace {

// Longest text the formatter produces; a longer one is reported as an error.
constexpr size_t kMaxFormattedChars = size_t(1) << 24;

bool isFlagOrWidth(wchar_t c)
{
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0' || c == L'*' || c == L'.' ||
           (c >= L'0' && c <= L'9');
}

// Adds 'l' to every "%s" and "%c" conversion that has no length modifier, also when it has
// flags, a width or a precision. "%%" is a literal percent sign and is kept as it is.
std::wstring rewriteFormat(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        while (isFlagOrWidth(p[1]))
            out += *++p;
        if (p[1] == L's' || p[1] == L'c')
            out += L'l';
    }
    return out;
}

// Numbers in files and texts always use '.' whatever locale the process runs under.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale ? locale : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

// Formats into buffer; -1 with errno 0 means it did not fit, -1 with errno set an error.
int formatInto(wchar_t* buffer, size_t count, const std::wstring& format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    errno = 0;
    const int written = std::vswprintf(buffer, count, format.c_str(), copy);
    va_end(copy);
    return written;
}

int countFormatted(const std::wstring& format, va_list args)
{
    SmallBuffer<wchar_t> buffer(512);
    for (;;) {
        const int written = formatInto(buffer.data(), buffer.size(), format, args);
        if (written >= 0)
            return written;
        if (errno != 0 || buffer.size() >= kMaxFormattedChars)
            return kTxFailed;
        buffer.Resize(buffer.size() * 2);
    }
}

} // namespace

int TxFormatV(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    if (!buffer || !format)
        return kTxFailed;
    const CLocaleScope cLocale;
    const std::wstring rewritten = rewriteFormat(format);
    va_list args;
    va_start(args, format);
    const int needed = countFormatted(rewritten, args);
    int written = -1;
    if (needed >= 0 && static_cast<size_t>(needed) < count)
        written = formatInto(buffer, count, rewritten, args);
    va_end(args);
    if (written < 0 && count > 0)
        buffer[0] = L'\0';
    return written;
}

int TxFormatLength(const wchar_t* format, ...)
{
    if (!format)
        return kTxFailed;
    const CLocaleScope cLocale;
    const std::wstring rewritten = rewriteFormat(format);
    va_list args;
    va_start(args, format);
    const int length = countFormatted(rewritten, args);
    va_end(args);
    return length;
}

std::wstring TxFormatLocalTime(const wchar_t* pattern)
{
    if (!pattern)
        return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    std::wostringstream text;
    text << std::put_time(&local, pattern);
    return text.str();
}

int TxCompareNoCase(const std::wstring& first, const std::wstring& second)
{
    const auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? c + (L'a' - L'A') : c; };
    for (size_t i = 0;; ++i) {
        const wchar_t a = lower(i < first.size() ? first[i] : L'\0');
        const wchar_t b = lower(i < second.size() ? second[i] : L'\0');
        // Full code points: wchar_t holds characters beyond 16 bits.
        if (a != b)
            return static_cast<int>(a) - static_cast<int>(b);
        if (a == L'\0')
            return 0;
    }
}

void TxToUpper(std::wstring& text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c -= L'a' - L'A';
}
