// "U" lines of the tool file: "U<n> v1 v2 ..." sets user parameter record n (1 to 75).
// Numbers are read in the C locale; a malformed line is ignored.
#include "tools/tool_user_lines.h"

#include <locale.h>

#include <cwchar>

namespace {

// A whole item as a number in the C locale; false when it is not one.
bool scanCDouble(const wchar_t* text, double* out)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    wchar_t* end = nullptr;
    const double v = wcstod_l(text, &end, c);
    if (end == text || *end != L'\0')
        return false;
    *out = v;
    return true;
}

std::array<UserParamRecord, kUserParamRecords> g_records;

// The record number after "U", or 0 when the item is not a "U" line of a record.
long recordNumber(const wchar_t* item)
{
    if (item[0] != L'U' && item[0] != L'u')
        return 0;
    double n = 0.0;
    if (!scanCDouble(item + 1, &n) || n < 1 || n > kUserParamRecords || n != static_cast<long>(n))
        return 0;
    return static_cast<long>(n);
}

} // namespace

std::array<UserParamRecord, kUserParamRecords>& toolUserParams() { return g_records; }

long toolReadUserLine(long itemCount, tagSLitem* items, wchar_t*)
{
    if (itemCount < 1 || !items)
        return 0;
    const long n = recordNumber(items[0].text);
    if (n == 0)
        return 0;
    UserParamRecord& r = g_records[static_cast<size_t>(n - 1)];
    r = UserParamRecord{};
    for (long i = 1; i < itemCount && i <= kUserParamValues; ++i)
        if (!scanCDouble(items[i].text, &r.values[static_cast<size_t>(i - 1)]))
            r.values[static_cast<size_t>(i - 1)] = 0.0;
    r.set = 1;
    return 0;
}

void toolClearUserLineTables() { g_records.fill(UserParamRecord{}); }
