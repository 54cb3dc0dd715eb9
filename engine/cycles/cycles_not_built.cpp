// Bodies of the canned-cycle handlers that are not built yet: each reports the keyword by
// its name as the program writes it and returns kEngOperationFailed. A cycle that gets
// built moves out of this list into its own file.
#include "core/nc_keyword_table.h"
#include "cycles/nc_cycles.h"
#include "handlers/handler_support.h"

#define NC_CYCLE_HANDLER(name)                                                          \
    long name(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) \
    {                                                                                   \
        return ncKeywordNotBuilt(words, address, def);                                  \
    }
#include "cycles/cycles_not_built.inc"
#undef NC_CYCLE_HANDLER
