// The macro debugger's variable lists as the variable tables fill them: one row per listed
// variable, with the filter the pane selected.
#pragma once
#include "core/macro_value_record.h"
#include "gui_macro_debugger.h"

static_assert(kMdbgShortNameChars == kVardatsNameChars, "a row's short name is a variable record's name");
