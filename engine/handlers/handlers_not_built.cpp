// Bodies of the motion, modal and compensation handlers that are not built yet: each
// reports the keyword by its name as the program writes it and returns kEngOperationFailed.
// A handler that gets built moves out of this list into its own file.
#include "core/nc_keyword_table.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"

#define NC_HANDLER(name)                                                                \
    long name(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) \
    {                                                                                   \
        return ncKeywordNotBuilt(words, address, def);                                  \
    }
#include "handlers/handlers_not_built.inc"
#undef NC_HANDLER
