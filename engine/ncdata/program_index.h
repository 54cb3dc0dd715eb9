// Program index: the programs of the loaded text (main program and macro libraries) sorted
// by number, with their header positions. It is rebuilt when the text has changed since the
// last build; a number (or a name) that heads two programs makes the build fail.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_status.h"

constexpr long kMsgDuplicatePrograms = -2025;

struct ProgramIndexEntry {
    int64_t header = 0; // position of the program's header block
    double number = 0.0;
    std::wstring name;  // the header's text after its program letter
    bool named = false; // headed by a name (OSUB): found by its name, never by a number
    int16_t library = 0; // 1 for a program of a macro library
    wchar_t letter = 0;  // the header's program letter
};

// Builds the index; 0, or -2025 with the duplicates ("O100,O100") as the pending detail text.
long ncBuildProgramIndex();
bool ncProgramIndexCurrent();
void ncFreeProgramIndex();
const std::vector<ProgramIndexEntry>& ncProgramIndex();
// The entry of a program number (within 1e-4) or name, after building the index when the
// text changed; null when there is none or the index cannot be built.
const ProgramIndexEntry* ncFindProgram(double number);
const ProgramIndexEntry* ncFindIndexedProgramByName(const wchar_t* name);

// Text position of the program's header block, or -1 when the index has no such program.
int64_t ncFindProgramByName(const wchar_t* name);
int64_t ncFindProgramByNumber(double number);
// The header of the program that holds the position (the nearest header at or before it),
// or -1 when none stands before it or the index cannot be built.
int64_t ncProgramHeaderBefore(int64_t position);
