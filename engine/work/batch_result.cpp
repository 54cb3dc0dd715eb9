// The batch result file of one customer's batch integration: named as the NC program with
// the result extension, written in code page 932, one "%3ld text detail detail" line per
// error message of the run.
#include "work/batch_result.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_work.h"
#include "tx_file.h"
#include "tx_file_path.h"
#include "core/engine_status.h"

namespace {

constexpr int kCodePage = 932;
constexpr size_t kExtensionChars = 15;
constexpr size_t kDefaultTextChars = 127;
constexpr size_t kLineChars = 1400; // number, 256 text and two 512 details
// A warning, so that the result file still tells only the program's own errors.
constexpr long kMsgCommonVariablesNotSaved = -3996;
constexpr int32_t kFnBatchResult = 348;

struct BatchResult {
    std::wstring resultExtension, defaultText, secondExtension;
    std::wstring secondPath;
    std::unique_ptr<CTxFile> file;
    long lines = 0;
};

BatchResult& state()
{
    static BatchResult result;
    return result;
}

std::wstring cut(const wchar_t* text, size_t chars) { return std::wstring(text ? text : L"").substr(0, chars); }

std::wstring programPathWith(const std::wstring& extension)
{
    wchar_t program[kRegistryPathChars];
    if (pathGetName(kPathNcProgram, 0, program) != 0)
        return L"";
    CTxFilePath path;
    path.SetPath(program);
    std::wstring out;
    path.ReplaceExtension(&out, extension.c_str());
    return out;
}

void closeResult(BatchResult& r)
{
    if (!r.file)
        return;
    if (r.lines == 0)
        r.file->WriteTextStr(r.defaultText);
    r.file->Close();
    r.file.reset();
    r.secondPath.clear();
}

} // namespace

long batchResultFileSwitch(int16_t on)
{
    BatchResult& r = state();
    closeResult(r);
    if (!on)
        return 0;
    const std::wstring path = programPathWith(r.resultExtension);
    auto file = std::make_unique<CTxFile>(kCodePage);
    if (path.empty() || !file->OpenWrite(path.c_str()))
        return kEngFailed;
    r.file = std::move(file);
    r.lines = 0;
    r.secondPath = programPathWith(r.secondExtension);
    // the controller saves its common variables beside the program as the run starts
    if (!r.secondPath.empty() && !cncWriteCommonVariables(r.secondPath.data()))
        msgReport(kMsgCommonVariablesNotSaved, 0, msgLocation(kFnBatchResult, 0), kMsgNoBlockPosition,
                  r.secondPath.c_str());
    return 0;
}

void batchResultFileLog(const wchar_t* text, const wchar_t* detail, const wchar_t* causeDetail)
{
    BatchResult& r = state();
    if (!r.file)
        return;
    wchar_t line[kLineChars];
    std::swprintf(line, kLineChars, L"%3ld %ls %ls %ls\n", ++r.lines, text ? text : L"", detail ? detail : L"",
                  causeDetail ? causeDetail : L"");
    r.file->WriteText(line);
}

const wchar_t* batchResultSecondPath() { return state().secondPath.c_str(); }

void guiBatchSetVandorDEBCom(const wchar_t* resultExtension, const wchar_t* defaultText,
                             const wchar_t* secondExtension)
{
    BatchResult& r = state();
    r.resultExtension = cut(resultExtension, kExtensionChars);
    r.defaultText = cut(defaultText, kDefaultTextChars);
    r.secondExtension = cut(secondExtension, kExtensionChars);
    r.secondPath.clear();
    msgBatchHook() = batchResultFileLog;
}

void guiBatchCutVandorDEBCom(int16_t on) { batchResultFileSwitch(on); }
