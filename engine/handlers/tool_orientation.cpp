// TOOL_ORIENTATION: turns the tool about its own axis to an angle (the R word, or the
// controller's RS variable) and counts the time of the head rotation.
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"

long kwToolOrientation(AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    // The orientation record needs the machine's tool-direction orientation object, which
    // the kinematics do not model yet: without one nothing is put, whatever the angle.
    ncMachineFunctions().auxTimeTotal += ncDefinitionMinutes(mchDef().rates.indexHeadRotateTime);
    return 0;
}
