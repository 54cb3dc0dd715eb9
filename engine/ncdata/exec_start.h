// Where a run starts: the program named by the user or the one with a given number, else
// the top of the loaded text.
#pragma once
#include <string>

struct ExecStart {
    int selector = -1; // 1: by program name, 0: by sequence number
    std::wstring programName;
    double sequenceNumber = -999999.999999;
};

ExecStart& runExecStart();
// Puts the cursor and the read pointer on the chosen program, or on the top of the text.
void prgSetExecStart();
