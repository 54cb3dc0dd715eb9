// Bodies of the motion, modal and compensation handlers that are not built yet: each
// reports itself through the message reporter and returns kNcHandlerNotBuilt. A handler
// that gets built moves out of this list into its own file.
#include "nc_handlers.h"
#include "nc_keyword_table.h"

#define NC_WIDEN(text) L##text
#define NC_WIDE_NAME(name) NC_WIDEN(#name)

#define NC_HANDLER(name)                                                                \
    long name(AddressDefinition* address, KeywordDefinition*)                           \
    {                                                                                   \
        return ncHandlerNotBuilt(NC_WIDE_NAME(name), address);                            \
    }
#include "handlers_not_built.inc"
#undef NC_HANDLER
