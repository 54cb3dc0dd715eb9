// Process-level services: a stopwatch, named accumulating counters written to a text
// file, local date and time texts in fixed formats, the cancel flag and progress
// callback of long-running readers, and the runtime locale.
#pragma once
#include "sl_types.h"

#include <cstddef>
#include <cstdint>

// Stopwatch on a monotonic clock, in nanoseconds.
class SL_API SLtimecounter {
public:
    SLtimecounter();
    ~SLtimecounter();
    void Start();
    void End();
    double GetSeconds() const;
    int32_t GetMilliSeconds() const;

private:
    int64_t start_;
    int64_t end_;
};

struct tagCounter {
    double total;  // accumulated seconds
    wchar_t* name; // owned; null or empty when unnamed
    int64_t start; // monotonic nanoseconds of the last slBeforeCntr
    int64_t end;   // of the last slAfterCntr
};

SL_API tagCounter* slCreateCntr();
SL_API tagCounter* slDestroyCntr(tagCounter* c);
SL_API void slSetNameCntr(tagCounter* c, const wchar_t* name);
SL_API void slBeforeCntr(tagCounter* c);
SL_API void slAfterCntr(tagCounter* c);
SL_API void slGetSecondCntr(tagCounter* c, double* seconds);
// Appends "Time:%f" (unnamed) or "name:%f" and a line feed to the file; C-locale number.
SL_API void slOutPutCntr(tagCounter* c, const wchar_t* path);

// Current local date and time, cut to `size` characters with the terminator; 0, or -1
// for a null buffer or when the local time cannot be had.
SL_API long slGetDate(wchar_t* buffer, size_t size);
SL_API long slGetDateIges(wchar_t* buffer, size_t size);
SL_API long slGetDateToday(wchar_t* buffer, size_t size);
SL_API long slGetDateTodaySec(wchar_t* buffer, size_t size);
SL_API long slGetDateTodaySecEx(wchar_t* buffer, size_t size);

typedef void (*SLprogressCallback)(int done, int total);
// Registers the cancel flag and progress callback that long-running readers poll.
SL_API void slInitProcess(int* cancel, SLprogressCallback progress);
// Sets the runtime locale of all categories to the user's default. The kernel's own
// number scanning and writing stay in the C locale whatever this sets.
SL_API void slSetLocale();
