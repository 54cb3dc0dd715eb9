// The grid-mode values of the GUI's work records: pitch and model memory as the set-up
// dialog shows and edits them.
#pragma once

#include "sl_types.h"

struct tagWrkJigInterface;
struct tagGUIPackParams;

// A record going to the work model: a pitch below 0.001 becomes 0.2, the pitch is cut to
// 4 decimals, and the model memory (MB) is clamped to 10 ... 2000 and becomes the grid
// model memory.
void wrkGridRecordIn(tagWrkJigInterface* record);
// A record going to the GUI: the grid pitch for a work loaded from a work file (else its own
// pitch) cut to 4 decimals, and the grid model memory in whole MB, rounded up.
void wrkGridRecordOut(tagWrkJigInterface* record);
// A value cut (not rounded) to 4 decimals: 0.123456 gives 0.1234.
double wrkCutTo4Decimals(double value);

// A work file's model info that could not be read: the path as the error text and the
// message posted; kEngFailed.
long wrkModelInfoFailed(const wchar_t* path, long result);
// The model's box into the block's trailing doubles (two points).
void wrkPutModelBox(tagGUIPackParams* params, const txpos& min, const txpos& max);
