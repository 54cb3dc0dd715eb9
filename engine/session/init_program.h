// The machine definition's initial program, run once before every run, and the
// case-insensitive comparison of a keyword's option names.
#pragma once
#include <array>
#include <string>

struct InitProgramSettings {
    std::wstring name;      // at most 64 characters; empty: none
    int namingKind = 0;     // 0 the name is a program number, 1 a program name
    bool modalSnapshotTaken = false;
};

// A definition keyword record's six option names (17 characters each).
struct DefinitionOptionNames {
    std::array<std::wstring, 6> names;
};

InitProgramSettings& initProgramSettings();
// Runs the definition's initial program before a run; reportMissing reports a name that no
// program of the text carries (-2512).
void ncRunInitProgram(bool reportMissing);
int defMatchName(const DefinitionOptionNames& record, const wchar_t* text);
