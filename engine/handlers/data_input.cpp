// Programmable data input (G10): the controller sets work and tool offsets from the block.
#include "core/controller_select.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"

long kwProgrammableDataInput(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    ncBlockConsumed() = 1; // the axis words of the block are data, not a move
    if (ncInPreScan())
        return 0;
    cncSetDataByG10(address, def);
    return 0;
}
