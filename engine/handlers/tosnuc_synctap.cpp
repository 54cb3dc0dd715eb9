// Synchronised tapping of the TOSNUC machines: a spindle start that switches the feed to
// per revolution, and a spindle stop that switches it back to per minute. The look-ahead
// pass leaves spindle and feed mode alone.
#include "core/run_state.h"
#include "handlers/nc_handlers.h"

namespace {

long startTapping(AddressDefinition* address, KeywordDefinition* def, KeywordHandler spindle)
{
    if (ncInPreScan())
        return 0;
    const long result = spindle(address, def);
    kwSelectMpr(address, def);
    return result;
}

} // namespace

long kwTosnucSynctapOn(AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(address, def, kwSpindleClw);
}

long kwTosnucSynctapClw(AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(address, def, kwSpindleClw);
}

long kwTosnucSynctapCcw(AddressDefinition* address, KeywordDefinition* def)
{
    return startTapping(address, def, kwSpindleCcw);
}

long kwTosnucSynctapOff(AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const long result = kwSpindleOff(address, def);
    kwSelectMpm(address, def);
    return result;
}
