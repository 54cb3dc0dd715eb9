// Lookups in the NC keyword table, which the library installs as it loads: its rows bind the
// keywords to handlers above core.
#include "core/nc_keyword_table.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

constinit const NcKeywordRow* g_rows = nullptr;

// Codes whose lines are settings.
constexpr int32_t kSettingCodes[] = {
    1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 58, 59, 60, 61,
    62, 63, 64, 70, 72, 80, 90, 91, 92, 96, 98, 170, 350, 353, 356, 361, 364, 400, 410, 420,
    430, 1310, 1405, 1410, 3403, 3404, 3411, 3412, 3413, 5002, 5095, 5098, 5099, 5100, 5102,
    5103, 5106, 5107, 5610, 6000, 6001, 6003, 6004, 6066, 6081, 6082, 6200, 6201, 8451, 8706,
    9005, 9006, 9007, 9008, 9009, 9800, 9801, 9802, 9805, 9806, 9807, 9900, 9901, 9902};

} // namespace

void ncInstallKeywordTable(const NcKeywordRow* rows) { g_rows = rows; }

const NcKeywordRow* ncKeywordTable() { return g_rows; }

int mchFindKeyword(const NcKeywordRow* table, const wchar_t* keyword)
{
    if (!table || !keyword)
        return kNoIndex;
    for (int i = 0; table[i].keyword; ++i)
        if (std::wcscmp(table[i].keyword, keyword) == 0)
            return i;
    return kNoIndex;
}

bool mchIsSettingCode(int32_t code)
{
    return std::binary_search(std::begin(kSettingCodes), std::end(kSettingCodes), code);
}
