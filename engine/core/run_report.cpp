// Run report file: opened for appending at the first line, kept open between lines, and
// closed and reopened when a reader needs to see what was written.
#include "core/run_report.h"

#include <memory>
#include <string>

#include "core/message_list.h"
#include "core/run_options.h"
#include "plat_files.h"
#include "tx_file.h"

namespace {

constexpr int kReportCodePage = 932;

std::wstring g_path;
std::unique_ptr<CTxFile> g_file;

bool reportToMessages() { return (runOptions().reportSwitches & kReportToMessages) != 0; }

bool openForAppending()
{
    if (g_file)
        return true;
    // the file class writes through a temporary copy, so a missing folder shows only here
    const std::wstring folder = platFolderOf(g_path);
    if (g_path.empty() || (!folder.empty() && !platIsDirectory(folder.c_str())))
        return false;
    auto file = std::make_unique<CTxFile>(kReportCodePage);
    if (!file->Open(g_path.c_str(), std::ios::out | std::ios::app))
        return false;
    g_file = std::move(file);
    return true;
}

} // namespace

void runlogSetReportPath(const wchar_t* path)
{
    runlogClose();
    g_path = path ? path : L"";
}

const wchar_t* runlogReportPath() { return g_path.c_str(); }

long runlogWriteLine()
{
    std::wstring& line = ncPendingMessageText();
    if (reportToMessages()) {
        msgReport(0, 0, 0, 0, line);
    } else {
        if (!openForAppending())
            return kEngErrOpen;
        g_file->WriteTextStr(line + L"\n");
    }
    line.clear();
    return 0;
}

long runlogReopen()
{
    if (reportToMessages()) {
        msgLogClose(); // the log reopens for appending at its next line
        return 0;
    }
    runlogClose();
    return openForAppending() ? 0 : kEngErrOpen;
}

namespace {

void emptyFile(const std::wstring& path)
{
    CTxFile file(kReportCodePage);
    if (!path.empty() && platPathExists(path.c_str()) && !platIsDirectory(path.c_str()) && file.OpenWrite(path.c_str()))
        file.Close();
}

} // namespace

void runlogStartAnew()
{
    const uint32_t switches = runOptions().reportSwitches;
    if ((switches & kReportNewAtReset) && !reportToMessages()) {
        runlogClose();
        emptyFile(g_path);
    }
    if (switches & kMessageLogNewAtReset) {
        msgLogClose();
        emptyFile(msgLogFileName());
    }
}

void runlogClose()
{
    if (g_file)
        g_file->Close();
    g_file.reset();
}
