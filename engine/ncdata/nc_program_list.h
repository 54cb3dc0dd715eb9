// What the program-name index needs of the engine's program list: the program headers of
// the run text. Unless another list is installed, the run text's program index is the list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EngineProgramEntry {
    std::wstring name;    // named programs
    double number = 0.0;  // numbered programs
    int64_t header = 0;   // text position of the header block
    bool shown = true;    // false inside a hidden macro-library part
    wchar_t letter = 0;   // the header's program letter, where the list knows it
};

using EngineProgramListFn = std::vector<EngineProgramEntry> (*)();

// The program-name settings of the machine definition.
struct ProgramNameSettings {
    std::wstring address; // empty: none set
    int mode = 0;         // 0 numbered programs, 1 named programs
};

// Null puts the run text's program index back.
void ncSetEngineProgramList(EngineProgramListFn fn);
std::vector<EngineProgramEntry> ncEngineProgramList();
ProgramNameSettings& ncProgramNameSettings();
// The text of an entry as the name index lists it; empty when it gives none.
std::wstring ncProgramEntryText(const EngineProgramEntry& entry);
