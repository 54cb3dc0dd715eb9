// Entry points of the motion, modal and compensation keyword handlers that the NC keyword table binds.
// The list lives in nc_handler_list.inc.
#pragma once
#include "core/nc_word_defs.h"

#define NC_HANDLER(name) long name(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
#include "handlers/nc_handler_list.inc"
#undef NC_HANDLER
