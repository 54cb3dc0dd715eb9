// Status codes of the geometry kernel: 0 is success, every failure a documented negative
// value. Callers compare against these names, never against bare numbers.
#pragma once

constexpr long kSlOk = 0;
constexpr long kSlErrGeneral = -1;        // null argument, bad value, failed test
constexpr long kSlErrOpenRead = -5;       // a file cannot be opened for reading
constexpr long kSlErrNoMemory = -6;
constexpr long kSlErrOpenFile = -7;       // an input or output file cannot be opened
constexpr long kSlErrHashNoRecord = -50;
constexpr long kSlErrHashFull = -51;
constexpr long kSlErrHashDuplicate = -52; // key already present in a unique table
constexpr long kSlErrHashNotFound = -53;
constexpr long kSlErrNoStack = -60;
constexpr long kSlErrNoAlias = -75;
constexpr long kSlErrAliasDuplicate = -76;
constexpr long kSlErrNoBitmem = -80;
constexpr long kSlErrOutsideGrid = -800;  // a point outside a grid's range
