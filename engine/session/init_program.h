// The machine definition's initial program, run once before every run, and the two
// case-insensitive name comparisons the handlers use.
#pragma once
#include <array>
#include <string>

struct InitProgramSettings {
    std::wstring name;      // at most 64 characters; empty: none
    int namingKind = 0;     // 0 programs are numbered, 1 named
    std::wstring machineName;
    std::array<std::wstring, 2> aliases;
    bool modalSnapshotTaken = false;
};

// A definition keyword record's six option names (17 characters each).
struct DefinitionOptionNames {
    std::array<std::wstring, 6> names;
};

InitProgramSettings& initProgramSettings();
void ncRunInitProgram();
bool mchIsMachineName(const wchar_t* text);
int defMatchName(const DefinitionOptionNames& record, const wchar_t* text);
