// The NC keyword table (rows in nc_keyword_rows.inc) and its lookups.
#include "core/nc_keyword_table.h"

#include "core/run_state.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "core/message_list.h"
#include "core/nc_keyword_codes.h"
#include "cycles/nc_cycles.h"
#include "handlers/nc_handlers.h"
#include "core/engine_status.h"

namespace {

const NcKeywordRow kRows[] = {
#define NC_KEYWORD(keyword, code, handler, flags, callClass) {keyword, code, handler, flags, callClass},
#include "session/nc_keyword_rows.inc"
#undef NC_KEYWORD
    {nullptr, 0, nullptr, 0, 0},
};
static_assert(std::size(kRows) == kNcKeywordRowCount + 1);

// The named keyword codes are generated from these rows; a row edited without regenerating
// them stops the build here.
constexpr NcKeywordCode kRowCodes[] = {
#define NC_KEYWORD(keyword, code, handler, flags, callClass) {keyword, code},
#include "session/nc_keyword_rows.inc"
#undef NC_KEYWORD
};
static_assert(ncKeywordCodesMatch(kRowCodes, std::size(kRowCodes)),
              "core/nc_keyword_codes.h is out of step with the keyword rows: run scripts/gen-keyword-codes");

// Codes whose lines are settings.
constexpr int32_t kSettingCodes[] = {
    1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 58, 59, 60, 61,
    62, 63, 64, 70, 72, 80, 90, 91, 92, 96, 98, 170, 350, 353, 356, 361, 364, 400, 410, 420,
    430, 1310, 1405, 1410, 3403, 3404, 3411, 3412, 3413, 5002, 5095, 5098, 5099, 5100, 5102,
    5103, 5106, 5107, 5610, 6000, 6001, 6003, 6004, 6066, 6081, 6082, 6200, 6201, 8451, 8706,
    9005, 9006, 9007, 9008, 9009, 9800, 9801, 9802, 9805, 9806, 9900, 9901, 9902};

bool equalsIgnoringCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    return *a == *b;
}

} // namespace

const NcKeywordRow* ncKeywordTable() { return kRows; }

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

int defMatchName(const KeywordDefinition* def, const wchar_t* text)
{
    if (!def || !text)
        return 0;
    for (int i = 0; i < kKeywordOptionCount; ++i)
        if (equalsIgnoringCase(def->options[i].data(), text))
            return i + 1;
    return 0;
}

long ncHandlerNotBuilt(const wchar_t* handlerName, const AddressDefinition* address)
{
    // the definition's initial modal block runs silently
    if (address && engRunState().runKind != kRunInitialModal) {
        ncSetErrorText(handlerName);
        msgReport(kEngOperationFailed, 0, 0, kMsgNoBlockPosition, handlerName);
    }
    return kEngOperationFailed;
}
