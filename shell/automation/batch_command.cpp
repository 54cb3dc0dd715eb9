// One batch line as a command: its text, number, status and arguments, the reset, parse and
// run phases the runner drives, and the argument rules every command shares.
#include "automation/batch_command.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "automation/batch_command_table.h"
#include "plat_text.h"
#include "tx_file_path.h"

namespace TXBATCH {
namespace {

// The engine takes paths of at most this many characters; a longer one is refused, not cut.
constexpr size_t kMaxPathChars = 259;

std::wstring argumentName(size_t i) { return L"argument " + std::to_wstring(i + 1); }

// A path as written, with either separator, made absolute against the batch folder and
// normalised. Empty when the text is empty.
std::wstring absolutePath(const std::wstring& folder, std::wstring text)
{
    for (wchar_t& c : text)
        if (c == L'\\')
            c = L'/';
    if (text.empty())
        return text;
    std::filesystem::path path(platToUtf8(text));
    if (path.is_relative())
        path = std::filesystem::path(platToUtf8(folder)) / path;
    return platFromUtf8(path.lexically_normal().string());
}

bool isNumberChar(wchar_t c) { return std::iswdigit(c) || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E'; }

} // namespace

std::wstring BatchEchoLine(int line, const std::wstring& text)
{
    return std::to_wstring(line) + L".  " + text;
}

CBCommand::CBCommand(int index, int line, const std::vector<std::wstring>& words, BatchState& batch)
    : commandIndex(index), lineNumber(line), batch_(batch)
{
    if (!words.empty())
        lineText = words[0];
    if (words.size() > 1)
        comment = words[1];
    if (words.size() > 2)
        args.assign(words.begin() + 2, words.end());
}

int CBCommand::ParseArgs()
{
    errorCode = 0;
    return kStatusReady;
}

int CBCommand::Execute() { return FinishAsBase(); }

int CBCommand::FinishAsBase()
{
    if (status == kStatusReady)
        return kResultDone;
    if (status == kStatusFailed) {
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + L"(" + message + L")");
        Host().Post(kPostEngineRunEnd, 0);
        return kResultError;
    }
    return kResultSyntaxError;
}

int CBCommand::Run()
{
    switch (status) {
    case kStatusBlank:
        return kResultNothing;
    case kStatusSkipped:
        return kResultSkipped;
    case kStatusSyntaxError:
    case kStatusFailed:
        Echo(BatchEchoLine(lineNumber, lineText));
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + L"(" + message + L")");
        Host().Post(kPostEngineRunEnd, 0);
        return status == kStatusFailed ? kResultError : kResultSyntaxError;
    case kStatusNotApplicable:
        Echo(BatchEchoLine(lineNumber, lineText));
        // the line and why it does not run here ("PREC is not available in this edition")
        Host().ReportError(errorCode, BatchEchoLine(lineNumber, lineText) + (message.empty() ? L"" : L": " + message));
        Host().Post(kPostEngineRunEnd, 0);
        return kResultError;
    default:
        Echo(BatchEchoLine(lineNumber, lineText));
        Host().Post(kPostEngineRunEnd, 0);
        return Execute();
    }
}

int CBCommand::SyntaxError(const std::wstring& reason)
{
    errorCode = kBatchSyntaxError;
    message = reason;
    return kStatusSyntaxError;
}

bool CBCommand::NeedArgs(size_t count)
{
    if (args.size() >= count)
        return true;
    SyntaxError(std::wstring(BatchLongName(commandIndex)) + L" needs " + std::to_wstring(count) + L" argument" +
                (count == 1 ? L"" : L"s") + L", " + std::to_wstring(args.size()) + L" given");
    return false;
}

bool CBCommand::ReadNumber(size_t i, double* out)
{
    const std::wstring& text = args.at(i);
    // wcstod alone would also take "inf", "nan" and hexadecimal forms
    bool plain = !text.empty();
    for (const wchar_t c : text)
        plain = plain && isNumberChar(c);
    wchar_t* end = nullptr;
    const double value = plain ? std::wcstod(text.c_str(), &end) : 0.0;
    if (!plain || end != text.c_str() + text.size()) {
        SyntaxError(argumentName(i) + L" is not a number: " + text);
        return false;
    }
    if (!std::isfinite(value)) {
        SyntaxError(argumentName(i) + L" is beyond the range of a number: " + text);
        return false;
    }
    *out = value;
    return true;
}

bool CBCommand::ReadInteger(size_t i, long* out)
{
    const std::wstring& text = args.at(i);
    wchar_t* end = nullptr;
    const long value = text.empty() || std::iswspace(text[0]) ? 0 : std::wcstol(text.c_str(), &end, 10);
    if (!end || end != text.c_str() + text.size()) {
        SyntaxError(argumentName(i) + L" is not an integer: " + text);
        return false;
    }
    *out = value;
    return true;
}

bool CBCommand::ReadPath(size_t i, std::wstring* out)
{
    *out = absolutePath(batch_.folder, args.at(i));
    if (out->empty())
        return SyntaxError(argumentName(i) + L" is an empty path"), false;
    if (out->size() > kMaxPathChars)
        return SyntaxError(argumentName(i) + L" is a path longer than 259 characters"), false;
    return true;
}

bool CBCommand::ReadInputPath(size_t i, std::wstring* out)
{
    std::wstring path;
    if (!ReadPath(i, &path))
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(platToUtf8(path), error))
        return SyntaxError(L"file not found: " + path), false;
    *out = path;
    return true;
}

bool CBCommand::ReadWorkOrInputPath(size_t i, std::wstring* out)
{
    if (!ReadPath(i, out))
        return false;
    for (const std::wstring& saved : batch_.savedWorks)
        if (saved == *out)
            return true;
    return ReadInputPath(i, out);
}

bool CBCommand::ReadOutputPath(size_t i, std::wstring* out)
{
    std::wstring path;
    if (!ReadPath(i, &path))
        return false;
    CTxFilePath file;
    if (!file.CreateFolder(path.c_str()))
        return SyntaxError(L"folder cannot be made: " + file.GetDirectory()), false;
    *out = path;
    return true;
}

bool CBCommand::ReadPoint(size_t from, txpos* out)
{
    double v[3];
    for (size_t i = 0; i < 3; ++i)
        if (!ReadNumber(from + i, &v[i]))
            return false;
    *out = {v[0], v[1], v[2]};
    return true;
}

bool CBCommand::ReadOptionalPoint(size_t from, txpos* out, int16_t* given)
{
    *out = {};
    *given = 0;
    if (args.size() < from + 3)
        return true;
    if (!ReadPoint(from, out))
        return false;
    *given = 1;
    return true;
}

bool CBCommand::ReadItemNumber(size_t i, long max, const wchar_t* what, long* index)
{
    long number = 0;
    if (!ReadInteger(i, &number))
        return false;
    if (number < 0 || number > max)
        return SyntaxError(std::wstring(what) + L" number outside 0 to " + std::to_wstring(max) + L": " + args[i]), false;
    *index = number > 0 ? number - 1 : 0;
    return true;
}

int CBCommand::NotAvailable()
{
    errorCode = kBatchNotAvailable;
    message = std::wstring(BatchLongName(commandIndex)) + L" is not available in this edition";
    return kStatusNotApplicable;
}

bool CBCommand::WordIs(const std::wstring& word, const wchar_t* lower)
{
    std::wstring folded = word;
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(c));
    return folded == lower;
}

int CBCommand::Fail(long number, const std::wstring& detail)
{
    Host().ReportError(number, detail);
    return FailReported(detail, number);
}

int CBCommand::FailReported(const std::wstring& detail, long number)
{
    errorCode = number;
    message = detail;
    status = kStatusFailed;
    displayStatus = kStatusNotApplicable;
    return FinishAsBase();
}

void CBCommand::Echo(const std::wstring& text) const
{
    if (batch_.flags & kBatchFlagEcho)
        Host().Echo(text);
}

int CBCAppliedCommand::Execute()
{
    if (status != kStatusReady)
        return FinishAsBase();
    displayStatus = kStatusRunning;
    return Apply();
}

void CBOnOffCommand::Reset()
{
    CBCommand::Reset();
    on = 0;
}

int CBOnOffCommand::ParseOnOff()
{
    if (args.empty()) {
        on = 1;
        return CBCommand::ParseArgs();
    }
    if (!WordIs(args[0], L"on") && !WordIs(args[0], L"off"))
        return SyntaxError(L"on or off expected: " + args[0]);
    on = WordIs(args[0], L"on") ? 1 : 0;
    return CBCommand::ParseArgs();
}

int CBOnOffCommand::FinishSwitch()
{
    if (status == kStatusReady)
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + (on ? L" on" : L" off"));
    return FinishAsBase();
}

} // namespace TXBATCH
