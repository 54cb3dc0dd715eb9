// File-name helpers over the shared path object (fixed-size, zero-terminated outputs cut
// to fit), the local last-write time of a file, and a string tokenizer.
#pragma once
#include "sl_types.h"

#include <string>

// Status results: 0, or -1 for a null argument or a path that is empty without its quotes.
SL_API long slChangeFileExtent(const wchar_t* path, wchar_t* out /* 260 characters */, const wchar_t* extension);
SL_API long slChangeFileName(wchar_t* path, wchar_t* out, unsigned outSize, wchar_t* name);
SL_API long slGetFileName(wchar_t* path, wchar_t* folder, unsigned folderSize, wchar_t* name, unsigned nameSize);
// The extension without its dot (empty when there is none); an empty path leaves it alone.
SL_API long slGetExtentName(wchar_t* path, wchar_t* extension, unsigned size);
// The path in double quotes; a cut result loses its closing quote.
SL_API long slMakePathForWrite(wchar_t* out, unsigned outSize, wchar_t* path);

// Last-write time of the first file matching path (wildcards allowed) in local time;
// false when none matches (the outputs are then unchanged). Null outputs are skipped.
SL_API bool TxGetFileLocalTime(const wchar_t* path, int* year, int* month, int* day, int* hour, int* minute,
                               int* second);

// Next token of text at or after *position: consecutive delimiters are skipped; when no
// token is left, out is empty and *position becomes -1.
SL_API void TxNextToken(std::wstring* out, const std::wstring& text, const std::wstring& delimiters, int* position);
