// Synchronised tapping of the TOSNUC machines: a spindle start that switches the feed to
// per revolution, and a spindle stop that switches it back to per minute. The look-ahead
// pass leaves spindle and feed mode alone.
#include "core/run_state.h"
#include "handlers/nc_handlers.h"

namespace {

long startTapping(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, kwHandler spindle)
{
    if (ncInPreScan())
        return 0;
    const long result = spindle(words, address, def);
    kwSelectMpr(words, address, def);
    return result;
}

} // namespace

long tosnucSynctapOn(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(words, address, def, kwSpindleClw);
}

long kwTosnucSynctapClw(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(words, address, def, kwSpindleClw);
}

long tosnucSynctapCcw(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(words, address, def, kwSpindleCcw);
}

long tosnucSynctapOff(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const long result = kwSpindleOff(words, address, def);
    kwSelectMpm(words, address, def);
    return result;
}
