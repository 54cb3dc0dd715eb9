// The batch result file: while it is open, every error message of the run becomes one
// numbered line; a run without errors leaves the default text alone in it.
#pragma once
#include <cstdint>

// Opens (on) or closes (off) the result file. 0, or -1 when it cannot be opened.
long batchResultFileSwitch(int16_t on);
// Adds the message as the next line of an open result file.
void batchResultFileLog(const wchar_t* text, const wchar_t* detail, const wchar_t* causeDetail);
// The program path with the second extension while a result file is open, else empty.
const wchar_t* batchResultSecondPath();
