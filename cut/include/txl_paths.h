// Path functions (relative and combined paths, copying into a folder) and the library's
// process-wide switches (locale, lathe machine).
#pragma once
#include <cstdint>

#include "txl_types.h"

TXL_API long txlGetRelativePath(wchar_t* dst, unsigned long dstSize, const wchar_t* base, const wchar_t* target);
TXL_API long txlGetCombinePath(wchar_t* dst, unsigned long dstSize, const wchar_t* base, const wchar_t* path);
TXL_API long txlCopyFile(const wchar_t* src, const wchar_t* dstFolder, const wchar_t* name);
TXL_API void txlSetLocale();
TXL_API void txlSetMcLatheOnOff(uint8_t on);
TXL_API uint8_t txlGetMcLatheOnOff();
