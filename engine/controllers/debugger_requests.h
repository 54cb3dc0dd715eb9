// The macro debugger's requests to a FANUC-family hook: the variables a block refers to, the
// local, common and system variables handed to a callback, a pane's edit of one, and the
// common variables #500-#999 saved to and loaded from a text file.
#pragma once
#include <cstdint>
#include <string>

#include "macro/common_variable_file.h"
#include "macro/macro_debug_requests.h"

class CNCFanucBase;

constexpr long kCncWriteCommonFile = 7024;
constexpr long kCncReadCommonFile = 7025;

// Serves 7020 to 7026 but the file's writing, which the dispatcher answers with whether it
// wrote the file; false for any other request.
bool fanucServeDebuggerRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, long extra);
