// Look-ups in the keyword tables of the tool data (rows {keyword, code}, null-ended).
#pragma once
#include "txl_types.h"

namespace txl {

// Code of the first row whose keyword equals the text exactly, or -1 when absent.
long FindKeywordCode(const tagToolDefLang* table, const wchar_t* keyword);
// Keyword of the first row with that code, or null when absent.
const wchar_t* FindKeyword(const tagToolDefLang* table, long code);

} // namespace txl
