// The failure statuses engine functions share: each code has one name, declared here once.
// A code keeps its meaning wherever it is returned, and the same code is the message number
// a failure reports. Codes that only one module returns are declared beside that module.
// The exported NC-data store names its own results (nc_data.h); of those, the bad argument
// (-200) and the protected program (-8) serve the whole engine, while -1 and -100 mean
// "not found" and "no name map" only there: elsewhere they are kEngFailed and kEngNoMemory.
#pragma once

#include "nc_data.h"

constexpr long kEngFailed = -1;         // refused, or nothing to act on
constexpr long kEngErrNoFile = -3;      // the file is missing or cannot be opened for reading
constexpr long kEngErrCreate = -4;      // the file can be neither opened nor created
constexpr long kEngErrOpen = -5;        // the file cannot be opened
constexpr long kEngErrWrite = -6;       // writing the file failed
constexpr long kEngErrRead = -7;        // reading the file failed
constexpr long kEngErrOtherBody = -10;  // a work or stock file of another body kind
constexpr long kEngNoMemory = -100;
constexpr long kEngErrNotWorkFile = -1705; // not a work or stock file of this engine
// An engine operation failed or is not built in this engine (its message: "An engine
// operation failed.").
constexpr long kEngOperationFailed = -9998;

// Message numbers that more than one folder reports.
constexpr long kMsgProgramIndexFailed = -1052; // the program index (macro library) cannot be built
constexpr long kMsgOpenNcFailed = -1996;       // the NC program file cannot be opened
constexpr long kMsgSaveNcFailed = -1997;       // the NC program file cannot be saved
