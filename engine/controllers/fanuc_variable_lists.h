// The FANUC hook's providers of variable groups for the macro debugger: one range filter
// for every block of numbers in which the dispatcher's tables hold variables.
#pragma once
#include "macro/variable_list_slots.h"

bool fanucCommonRangeFilters(VariableRangeFilters& filters);
bool fanucSystemRangeFilters(VariableRangeFilters& filters);
// Puts both providers into the engine's variable-list slots.
void fanucInstallVariableListProviders();
