// The common-variable file of the FANUC family: #500-#999, one line each, saved beside a
// batch run's program and loaded back by the macro debugger.
#pragma once
#include <string>

class CNCFanucBase;

// One line per variable, a value that reads back bit for bit or "<null>"; false when the
// file cannot be written.
bool fanucWriteCommonFile(CNCFanucBase& cnc, const wchar_t* path);
void fanucReadCommonFile(CNCFanucBase& cnc, const wchar_t* path);
// What one line of that file sets: false for a null line, else the leading number (0 when none).
bool fanucCommonFileLineValue(const std::string& line, double& value);
