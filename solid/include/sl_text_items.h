// Line-oriented text input: splitting a line into blank-separated items (double quotes
// group blanks, a comment character ends the line), keyword-table lookup and a decimal
// number scanner that reads C-locale numbers whatever the process locale.
#pragma once
#include "sl_types.h"

// First character of text that is not in delims; null when none (or a null argument).
// When delims holds the blank, U+3000 counts as a blank too.
SL_API wchar_t* slChrnscn(wchar_t* text, const wchar_t* delims);
SL_API wchar_t* slNcChrnscn(wchar_t* text, const wchar_t* delims);
// Copies one item of source into destination (which must hold it): up to a delimiter,
// or through a closing double quote when delims holds the blank. Returns the position in
// source after the item, or null when source ended.
SL_API wchar_t* slChrscncpy(wchar_t* source, const wchar_t* delims, wchar_t* destination);
SL_API wchar_t* slNcChrscncpy(wchar_t* source, const wchar_t* delims, wchar_t* destination);

// The splitters change the caller's line in place (tabs become blanks, the line ends at
// its first line feed) and fill items[0..127]; an item longer than kSlItemChars - 1
// characters is cut to fit.
SL_API int slGetItem(wchar_t* line, tagSLitem* items, wchar_t comment);
SL_API int slNcGetItem(wchar_t* line, tagSLitem* items, wchar_t comment);
// As slGetItem; the comment text after the comment character goes to rest (256 characters).
SL_API int slGetItem2(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* rest);
// Items separated by runs of any of delims; no comment or quote stripping.
SL_API int slGetItem3(wchar_t* line, tagSLitem* items, const wchar_t* delims);
// As slGetItem without comments; single quotes group blanks and are removed, the line
// ends at `end` (when not zero).
SL_API int slGetItemExt(wchar_t* line, tagSLitem* items, wchar_t end);

// Index of the first row whose keyword equals word exactly (case-sensitive), or -1.
SL_API long slWhichWord(tagSLdeflang* table, wchar_t* word);
// Keyword of the first row with that code, or null.
SL_API const wchar_t* slWhichWord2(tagSLdeflang* table, long code);

// Scan position of slScanDouble, one per thread (readers on worker threads scan their
// own lines). A scan that reaches the end of its text leaves the position on the
// terminating zero, so further scans give 0.
SL_API void slSetScanCursor(wchar_t* position);
SL_API wchar_t* slGetScanCursor();
SL_API double slScanDouble();
SL_API double slAtod(wchar_t* text);
// "a-b" or "a+b": returns the sum or difference and stores a in first (0 when the text
// holds one number only).
SL_API double slAtod2(wchar_t* text, double* first);
