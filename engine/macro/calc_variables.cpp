// The calculator's Q parameters, kept by number.
#include "macro/calc_variables.h"

#include <algorithm>
#include <map>

#include "core/macro_value_record.h"
#include "core/store_journal.h"

namespace {

// Keeps the numbered parameters in one map that lives as long as the process. Reading by index
// creates a missing number with 0, and writes go through ncStoredMapEntry().
std::map<int32_t, double>& variables()
{
    static std::map<int32_t, double> store;
    return store;
}

} // namespace

double calcGetVariable(int32_t number) { return number < 0 ? 0.0 : variables()[number]; }

void calcSetVariable(int32_t number, double value)
{
    if (number < 0)
        return;
    ncStoredMapEntry(variables(), number) = value;
}

void calcReadVariableRecord(void* record, long number)
{
    auto* v = static_cast<vardats*>(record);
    if (!v)
        return;
    v->kind = 1;
    // The clamp comes before the cast, so a number below the 32-bit range becomes -1 and reads 0
    // instead of wrapping to another parameter.
    v->value = calcGetVariable(static_cast<int32_t>(std::clamp<long>(number, -1, 2147483647L)));
}

void calcFreeVariables() { variables().clear(); }

void calcZeroVariables()
{
    for (auto& entry : variables())
        entry.second = 0.0;
}
