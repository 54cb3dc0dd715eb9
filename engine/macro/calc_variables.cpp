// The calculator's Q parameters, kept by number.
#include "macro/calc_variables.h"

#include <map>

namespace {

std::map<int32_t, double>& variables()
{
    static std::map<int32_t, double> store;
    return store;
}

} // namespace

double calcGetVariable(int32_t number) { return number < 0 ? 0.0 : variables()[number]; }

void calcSetVariable(int32_t number, double value)
{
    if (number >= 0)
        variables()[number] = value;
}

void calcClearVariables() { variables().clear(); }

void calcZeroVariables()
{
    for (auto& entry : variables())
        entry.second = 0.0;
}
