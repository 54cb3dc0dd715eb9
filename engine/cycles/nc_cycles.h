// Entry points of the canned-cycle keyword handlers that the NC keyword table binds.
// The list lives in nc_cycle_list.inc.
#pragma once
#include "core/nc_word_defs.h"

#define NC_CYCLE_HANDLER(name) long name(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
#include "cycles/nc_cycle_list.inc"
#undef NC_CYCLE_HANDLER
