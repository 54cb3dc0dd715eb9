// Debugger output stand-in: standard error is what a Linux developer watches.
#include "plat_debug.h"
#include "plat_text.h"

#include <cstdio>

void OutputDebugStringW(const wchar_t* text)
{
    if (!text)
        return;
    std::fputs(platToUtf8(text).c_str(), stderr);
    std::fflush(stderr);
}
