// The macro debugger's requests to a FANUC-family hook: the variables a block refers to, the
// local, common and system variables handed to a callback, a pane's edit of one, and the
// common variables #500-#999 saved to and loaded from a text file.
#pragma once
#include <cstdint>
#include <string>

#include "macro/macro_debug_requests.h"

class CNCFanucBase;

constexpr long kCncWriteCommonFile = 7024;
constexpr long kCncReadCommonFile = 7025;

// Serves 7020 to 7026; false for any other request.
bool fanucServeDebuggerRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, long extra);

// The common-variable file: one line per variable, a value that reads back bit for bit or "<null>".
void fanucWriteCommonFile(CNCFanucBase& cnc, const wchar_t* path);
void fanucReadCommonFile(CNCFanucBase& cnc, const wchar_t* path);
// What one line of that file sets: false for a null line, else the leading number (0 when none).
bool fanucCommonFileLineValue(const std::string& line, double& value);
