// The macro debugger's requests to a FANUC-family hook: the local and common variables handed
// to a callback, and the common variables #500-#999 saved to and loaded from a text file.
#pragma once
#include <cstdint>
#include <string>

class CNCFanucBase;

constexpr long kCncListLocalVariables = 7021;
constexpr long kCncListCommonVariables = 7022;
constexpr long kCncWriteCommonFile = 7024;
constexpr long kCncReadCommonFile = 7025;

// Called once per listed variable; -1 ends the list (7021) or the current block (7022).
using FanucVariableCallback = long (*)(int16_t* defined, void* attribute, int16_t* kind, const wchar_t* name,
                                       int32_t* number, double* value);

// Serves 7021, 7022, 7024 and 7025; false for any other request.
bool fanucServeDebuggerRequest(CNCFanucBase& cnc, long request, wchar_t* text, long extra);

// The common-variable file: one line per variable, a value that reads back bit for bit or "<null>".
void fanucWriteCommonFile(CNCFanucBase& cnc, const wchar_t* path);
void fanucReadCommonFile(CNCFanucBase& cnc, const wchar_t* path);
// What one line of that file sets: false for a null line, else the leading number (0 when none).
bool fanucCommonFileLineValue(const std::string& line, double& value);
