/*
 * Checks how the arguments of main reach a command-line object: TxArgumentsFromMain turns count
 * and array into a list, and TxParseCommandLine feeds it to ParseParam without the program's name.
 * The recording subclass notes a call and then hands it to the base class, so both the calls and
 * the shell command they lead to can be compared.
 */
#include "command_line_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call, as a program's own command-line class sees them.
class CRecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override
    {
        calls.push_back(std::wstring(flag ? L"switch " : L"param ") + param + (last ? L" (last)" : L""));
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    std::vector<std::wstring> calls;
};

TEST(CommandLineInfo, OnlyADashMarksASwitchAndPathsStayParameters)
{
    char program[] = "txshell", batch[] = "-BATCH", path[] = "/abs/job.txb", file[] = "/abs/m.mch",
         dash[] = "-", last[] = "-batchmode";
    char* argv[] = {program, batch, path, file, dash, last};
    CRecordingInfo info;
    TxParseCommandLine(TxArgumentsFromMain(6, argv), info);
    EXPECT_EQ(info.calls, (std::vector<std::wstring>{L"switch BATCH", L"param /abs/job.txb", L"param /abs/m.mch",
                                                     L"param -", L"switch batchmode (last)"}));
    // The base class opens the first plain parameter.
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, L"/abs/job.txb");

    CRecordingInfo empty;
    // A count of 1 leaves just the program's name, so ParseParam is not called and the command
    // stays FileNew.
    TxParseCommandLine(TxArgumentsFromMain(1, argv), empty);
    EXPECT_TRUE(empty.calls.empty());
    EXPECT_EQ(empty.m_nShellCommand, CCommandLineInfo::FileNew);
}

} // namespace
