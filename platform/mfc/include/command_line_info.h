// The start-up command line as the application reads it: each argument in turn goes to
// ParseParam. Only "-" marks a switch, because "/" starts every absolute path; the switch
// is handed on without its "-". A program derives its own class to read its switches.
#pragma once
#include <string>
#include <vector>

#include "afx_object.h"
#include "win_types.h"

class CCommandLineInfo : public TxDynamic<CCommandLineInfo, CObject, "CCommandLineInfo"> {
public:
    enum { FileNew, FileOpen };

    // The base class takes the first plain parameter as the file to open and ignores switches.
    virtual void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    std::wstring m_strFileName;
};

// Hands every argument (the program name excluded) to info.ParseParam, in order.
void TxParseCommandLine(const std::vector<std::wstring>& arguments, CCommandLineInfo& info);
// The arguments after the program name, from UTF-8.
std::vector<std::wstring> TxArgumentsFromMain(int argc, const char* const* argv);
