// The NC keyword table: every keyword a machine-definition line may start with, its code
// (setting lines are dispatched by it), the handler a binding calls, its flags and call
// class. One constant table; lookups go by exact, case-sensitive keyword.
#pragma once
#include <cstdint>

#include "core/engine_status.h"
#include "core/nc_word_defs.h"

struct NcKeywordRow {
    const wchar_t* keyword; // null in the end row
    int32_t code;
    kwHandler handler;
    int32_t flags; // low half 8: exclusive; high half 0x10: run first
    int32_t callClass;
};

constexpr int kNcKeywordRowCount = 579;
constexpr int32_t kKeywordFlagExclusive = 8;
constexpr int32_t kKeywordFlagRunFirst = 0x100000;

// The table, ended by a row with a null keyword. Its rows bind handlers above core: the
// library installs them as it loads.
const NcKeywordRow* ncKeywordTable();
void ncInstallKeywordTable(const NcKeywordRow* rows);
// Row index of the first row whose keyword equals keyword exactly, or -1.
int mchFindKeyword(const NcKeywordRow* table, const wchar_t* keyword);
// True when lines of this code are settings (they never bind a handler).
bool mchIsSettingCode(int32_t code);
