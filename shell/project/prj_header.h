// The first line of a project file: the format mark and version a writer puts there and
// what a reader makes of every form older programs wrote.
#pragma once
#include <string>

class CTxFile;

// What a first line says about the file. Type -1 means it is no project file.
struct TxPrjHeaderInfo {
    int type = -1;
    int minor = -1;
    bool oldestForm = false;
};

// Only this much of a first line decides the format.
constexpr size_t kPrjHeaderExamined = 256;

// Builds the header line, line end included, into text (emptied first); the date and time
// are the current local ones. A null comment leaves the comment piece out.
bool WriteProjectHeader(std::wstring* text, int type, int minor, const wchar_t* comment);
TxPrjHeaderInfo RecognizeProjectHeader(const std::wstring& line);
// Reads the first line of the open file and recognises it; false, with the outputs
// untouched, when the file is not open or has no line. Each output may be null.
bool ReadProjectHeader(CTxFile& file, int* type, int* minor, bool* oldestForm);
