// The tool magazine of one channel: its tool records, holders, stations and the error
// list of the last tool-file read, and the tool file reader that fills it.
#pragma once
#include <cstdint>

#include "txl_holder.h"
#include "txl_tool.h"
#include "win_types.h"

struct tagAttachList;

// Receives the tool-file lines the reader does not take; its result is ignored.
using TxlReadProc = long (*)(long itemCount, tagSLitem* items, wchar_t* comment);
// Supplies further text for the writer; returns the next state, negative to stop.
using TxlWriteProc = long (*)(wchar_t* buffer, unsigned long capacity, long state);

struct tagToolStation {
    int32_t number;
    int32_t value;
    tagToolList* tool;
    tagHolderList* holder;
    tagAttachList* attachment;
    tagToolStation* next;
};

// One error of the last read: the record or holder number and the error code.
struct ID_List {
    int32_t id;
    ID_List* next;
    int32_t code;
    wchar_t letter = 0; // the letter the entry is named with when its code gives none
};

struct tagToolMagazine {
    wchar_t path[MAX_PATH];
    tagToolStation* stationList;
    tagToolList* toolList;
    TxlReadProc readProc;
    TxlWriteProc writeProc;
    tagHolderList* holderList;
    tagHolderList* masterHolderList;
    ID_List* errorList;
};

TXL_API tagToolMagazine* txlCreateToolMagazine();
TXL_API tagToolMagazine* txlDestroyToolMagazine(tagToolMagazine* magazine);
TXL_API void txlSetUserProcToolMagazine(tagToolMagazine* magazine, TxlReadProc readProc, TxlWriteProc writeProc);
TXL_API ID_List* txlFreeErrorTool(ID_List* list);

TXL_API tagToolList* txlExistToolList(tagToolMagazine* magazine, long number, wchar_t letter);
TXL_API tagToolList* txlGetToolAttr(tagToolMagazine* magazine, long number);
TXL_API tagToolList* txlGetToolAttrByComment(tagToolMagazine* magazine, const wchar_t* text);
TXL_API tagToolList* txlGetToolList(tagToolMagazine* magazine, long number, wchar_t letter);

TXL_API tagToolList* txlMallocNewToolList();
TXL_API tagToolList* txlFreeToolList(tagToolList* head);
TXL_API tagToolList* txlDeleteToolList(tagToolList* head, tagToolList* record);
TXL_API tagToolList* txlSortToolList(tagToolList* head);

TXL_API tagToolStation* txlGetToolStation(tagToolMagazine* magazine, long number);
TXL_API tagToolStation* txlAddToolStation(tagToolMagazine* magazine, long number);
TXL_API long txlDeleteToolStation(tagToolMagazine* magazine, long number);
TXL_API long txlAllDeleteToolStation(tagToolMagazine* magazine);
TXL_API long txlSetStationToollist(tagToolMagazine* magazine, long stationNumber, long toolNumber);
TXL_API long txlSetStationAttachment(tagToolMagazine* magazine, long stationNumber, long value);

TXL_API wchar_t txlIsMillTool(const tagToolList* record);
TXL_API long txlIsTurnTool(const tagToolList* record);
TXL_API long txlGetTaperMillType(const tagToolList* record);

// Reads a tool file into the magazine (replacing its tools and holders unless append is
// set); holderDia and holderLength size the default holder 0.
TXL_API long txlBuildToolMagazine(tagToolMagazine* magazine, const wchar_t* path, double holderDia,
                                  double holderLength, bool append);
// One tool line, as a tool file holds it, read into a new record of its own (the caller's, to
// free or to put into a magazine); null when the line makes no tool, with the reader's code
// of the fault in status.
TXL_API tagToolList* txlReadToolLine(const wchar_t* line, long* status);
// The magazine takes the tool record with a station of its own: a tool of that number it
// held goes, with its station, so nothing may still have that station mounted.
TXL_API long txlPutTool(tagToolMagazine* magazine, tagToolList* tool);
// Writes the magazine as a tool file (replacing the file only once it is complete).
// With changeLengths, milling tools in use are written with the length baseLength plus
// their allowance. kTxlOk, kTxlErrArgument, kTxlErrCreate (read-only target, missing
// folder or a failed write; the old file stays) or kTxlErrOpen (the target is locked).
TXL_API long txlRestoreToolMagazine(tagToolMagazine* magazine, const wchar_t* path, wchar_t changeLengths,
                                    double baseLength);
