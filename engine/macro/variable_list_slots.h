// The two variable-list slots through which a controller hook offers the macro debugger its
// groups of variables: slot 1 the common variables, slot 2 the system variables.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "macro/variable_tables.h"

using VariableRangeFilters = std::vector<std::unique_ptr<CVariableNumberRangeFilter>>;
using VariableListProvider = std::function<bool(VariableRangeFilters&)>;

// Slot 1 or 2; any other index gets slot 1.
VariableListProvider& ncVariableListSlot(int slot);
