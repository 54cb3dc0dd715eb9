// Splitting the command line into parameters and switches.
#include "command_line_info.h"

#include "plat_text.h"

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL)
{
    if (flag || !param || !m_strFileName.empty())
        return;
    m_strFileName = param;
    m_nShellCommand = FileOpen;
}

void TxParseCommandLine(const std::vector<std::wstring>& arguments, CCommandLineInfo& info)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // A lone "-" names nothing as a switch and stays a plain parameter.
        const bool flag = argument.size() > 1 && argument[0] == L'-';
        info.ParseParam(argument.c_str() + (flag ? 1 : 0), flag ? TRUE : FALSE, i + 1 == arguments.size());
    }
}

std::vector<std::wstring> TxArgumentsFromMain(int argc, const char* const* argv)
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc && argv; ++i)
        arguments.push_back(platFromUtf8(argv[i] ? argv[i] : ""));
    return arguments;
}
