// The FANUC hook's providers of variable groups for the macro debugger: one range filter
// for every block of numbers in which the dispatcher's tables hold variables.
#pragma once
#include "macro/variable_list_slots.h"

bool fanucCommonRangeFilters(VariableRangeFilters& filters);
bool fanucSystemRangeFilters(VariableRangeFilters& filters);
// The classic store's system groups: the thousands from #2001-#3000 on that hold a system
// row, five-digit names, in number order.
bool classicSystemRangeFilters(VariableRangeFilters& filters);
// Puts both providers into the engine's variable-list slots.
void fanucInstallVariableListProviders();
