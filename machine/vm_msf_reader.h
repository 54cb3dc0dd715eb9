// Working state of the machine-file reader: the line being read, its items and the
// block state the keyword handlers share. One load runs at a time.
#pragma once
#include "vm_internal.h"

constexpr int kMsfLineChars = 256;     // at most 255 characters of a line are kept
constexpr int kMsfPendingMembers = 99; // axis-component entries of one axis block

struct MsfPendingMember {
    long id;
    txpos pivot;
};

struct MsfLegacyAxisRef {
    bool defined;
    long axisNumber;
    long direction;
    double strokeMin, strokeMax;
    txpos pivot;
};

struct MsfPendingAxis {
    long number;  // main axis 0..14, or special axis 0..15
    bool special;
    long direction; // -1 undefined
    double frameAngles[3];
    double strokeMin, strokeMax;
    bool strokeCheck;
    wchar_t name[64];
};

struct MsfReaderState {
    tagVmMchStructures* vm;
    long format;
    tagExtInterfaces* ext;
    wchar_t line[kMsfLineChars];
    tagSLitem items[kSlItemsPerLine];
    long itemCount;
    long row;
    long lineNumber;
    // A handler's stopping status that the load-error entry does not record.
    bool quietStop;
    // Component block.
    bool compOpen;
    tagVmCompNode* current;
    bool idGiven, parentGiven;
    long closedCount;
    long specialAxisNumber;
    MsfPendingAxis stationAxis;
    txpos stationPivot;
    // Axis block.
    bool axisOpen;
    MsfPendingAxis axis;
    MsfPendingMember members[kMsfPendingMembers];
    long memberCount;
    MsfLegacyAxisRef legacy[3];
};

extern MsfReaderState g_msf;
extern tagSLdeflang g_msfKeywords[];

// Contexts of the keyword rows, by row index.
enum MsfContext : unsigned char { kMsfTop, kMsfBlock, kMsfComponent, kMsfAxis };
MsfContext MsfRowContext(long row);
// Keyword of a stock-touch direction code (1..12); null for any other code.
const wchar_t* vmTouchDirectionName(long code);
void MsfResetLegacyRefs();
