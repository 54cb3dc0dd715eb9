// Tool and holder libraries: the definition blocks that dialogs and libraries exchange,
// their library lines, and the library object with its entry list and file.
#pragma once
#include <cstdint>

#include "txl_holder.h"
#include "txl_tool.h"

constexpr long kTxlLibraryMaxEntries = 9999;
constexpr long kTxlLibraryTools = 1;
constexpr long kTxlLibraryHolders = 2;
constexpr long kTxlLibraryAttachments = 3;

// One point entry of a user-defined insert profile: letter 0 for a coordinate, else the
// letter of the value; 'N' marks an unused entry.
struct tagToolPoint {
    int16_t letter;
    double value;
};

// A milling tool or turning insert definition; values p0, p1, ... (p0 diameter, p1 length,
// p2 cutting length, the others by kind).
struct tagToolData {
    wchar_t comment[64];
    int32_t kind;
    int32_t flagB;
    int32_t hand;
    int32_t biteSideLetter;
    int32_t biteSub;
    int32_t biteParamCount;
    int32_t biteParam2Count;
    double biteParams[kTxlBiteSlots];
    double biteParams2[kTxlBiteSlots];
    int32_t pointCount;
    tagToolPoint* points; // owned
    int32_t valueCount;
    double* values;       // owned
    int16_t bad;          // a keyword or value out of range was read
};

struct tagAttachParam;

struct tagLibList {
    tagLibList* next;
    int32_t number;
    tagToolData* toolData;
    tagHolderData* holderData;
    tagAttachParam* attachParam;
};

struct tagLibrary {
    wchar_t path[260];
    int32_t kind;
    tagLibList* head;
};

// Sizes the definition's values to count zeros: kTxlOk, kTxlErrArgument or kTxlErrNoMemory.
TXL_API long txlCreateToolParams(tagToolData* data, long count);
TXL_API long txlCreateToolUdefPoints(tagToolData* data, long count);
// Derived values of the kind (drill edge, profile sizes, ball taper diameter).
TXL_API long txlUpdateToolData(tagToolData* data);
// Copies count values into the definition of a milling kind that has values.
TXL_API long txlSetToolParam(tagToolData* data, long kind, const double* values, long count);
TXL_API void txlFreeToolData(tagToolData* data);
TXL_API void txlFreeHolderData(tagHolderData* data);

// Library lines ("/T ..." tools, "/H ..." holders); a reader returns kTxlOk when it took
// the line, a writer appends the line (without its line end for tools).
TXL_API long txlReadLibraryToolLine(wchar_t* line, tagToolData* data);
TXL_API long txlReadLibraryHolderLine(wchar_t* line, tagHolderData* data);

TXL_API tagLibrary* txlCreateLibrary(long kind);
TXL_API tagLibrary* txlDestroyLibrary(tagLibrary* library);
TXL_API tagLibList* txlGetLibraryList(tagLibrary* library, long number);
TXL_API tagLibList* txlAddLibraryList(tagLibrary* library, long number);
TXL_API long txlDeleteLibraryList(tagLibrary* library, long number);
TXL_API long txlAllDeleteLibraryList(tagLibrary* library);
TXL_API long txlGetLibraryDataCnt(tagLibrary* library);
// Loads the file: entries numbered 1, 2, ... in file order. kTxlErrTooManyEntries after
// 9999 entries (those stay), kTxlErrOpen when the file cannot be read.
TXL_API long txlLoadLibrary(tagLibrary* library, const wchar_t* path);
// Writes the entries in ascending number (the file order of a load); the list is kept.
TXL_API long txlSaveLibrary(tagLibrary* library, const wchar_t* path);
