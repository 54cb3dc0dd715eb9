// The NC keyword table's rows (in nc_keyword_rows.inc), which bind the keywords to their
// handlers, installed for the lookups of core.
#include "core/nc_keyword_table.h"

#include <iterator>

#include "core/nc_keyword_codes.h"
#include "cycles/nc_cycles.h"
#include "handlers/nc_handlers.h"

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

const bool g_installed = (ncInstallKeywordTable(kRows), true);

} // namespace
