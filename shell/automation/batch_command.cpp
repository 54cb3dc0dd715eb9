// One batch line as a command: its text, number, status and arguments, the reset, parse and
// run phases the runner drives, and the argument rules every command shares.
#include "automation/batch_command.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "automation/batch_command_table.h"
#include "plat_text.h"
#include "tx_format.h"
#include "tx_file_path.h"

namespace TXBATCH {
namespace {

// The engine takes paths of at most this many characters; a longer one is refused, not cut.
constexpr size_t kMaxPathChars = 259;

// Messages count arguments from 1 while args counts from 0, so index 0 reads "argument 1".
std::wstring argumentName(size_t i) { return L"argument " + std::to_wstring(i + 1); }

// A path as written, with either separator, made absolute against the batch folder and
// normalised. Empty when the text is empty.
std::wstring absolutePath(const std::wstring& folder, std::wstring text)
{
    // Done before the path object is built, because on POSIX a backslash is an ordinary character
    // of a file name.
    for (wchar_t& c : text)
        if (c == L'\\')
            c = L'/';
    // Joining an empty text would yield the batch folder itself, and ReadPath could no longer tell
    // that the argument was empty.
    if (text.empty())
        return text;
    std::filesystem::path path(platToUtf8(text));
    if (path.is_relative())
        path = std::filesystem::path(platToUtf8(folder)) / path;
    // Normalising works on the text alone and does not touch the disk: folder /jobs/a with
    // ..\tools\b.txt gives /jobs/tools/b.txt.
    return platFromUtf8(path.lexically_normal().string());
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

size_t skipDigits(const std::wstring& text, size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// Where the decimal number at the start of the text ends (after leading white space, a
// sign, digits, a point and an exponent), 0 when it begins with none. Only this form is a
// number: "inf", "nan" and hexadecimal are words.
size_t decimalPrefix(const std::wstring& text, bool fraction)
{
    size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        ++at;
    const size_t digits = at;
    at = skipDigits(text, at);
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "-" and "." are not.
    size_t mantissaDigits = at - digits;
    if (fraction && at < text.size() && text[at] == L'.') {
        const size_t after = skipDigits(text, at + 1);
        mantissaDigits += after - at - 1;
        at = after;
    }
    if (mantissaDigits == 0)
        return 0;
    if (fraction && at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-'))
            ++exponent;
        // An exponent counts only if it has digits: "2e+3" ends at 4, but "2e+" ends at 1 and
        // leaves "e+" as a tail.
        if (const size_t end = skipDigits(text, exponent); end > exponent)
            at = end;
    }
    return at;
}

bool onlySpaceFrom(const std::wstring& text, size_t at)
{
    for (; at < text.size(); ++at)
        if (!std::iswspace(text[at]))
            return false;
    return true;
}

std::wstring valueText(double value) { return TxFormatString(L"%.15g", value); }

} // namespace

std::wstring BatchEchoLine(int line, const std::wstring& text)
{
    return std::to_wstring(line) + L".  " + text;
}

// The words arrive as the whole line, its comment, then the arguments; a shorter list leaves the
// missing parts empty.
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

// The status is returned, not stored. Overrides call this last, when their own arguments have been
// accepted, which also clears an earlier error code.
int CBCommand::ParseArgs()
{
    errorCode = 0;
    return kStatusReady;
}

int CBCommand::Execute() { return FinishAsBase(); }

// Maps the status to a run result: ready is done, failed echoes the message and posts the end of
// the run, and any other status counts as a syntax error.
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

// Execute is reached only through the default branch, so a command that was refused while parsing
// never acts. Blank and skipped lines return without an echo or a post.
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

// Records the reason and hands back the status, so a parser can return the call directly. The
// readers below call it and return false, after which their caller needs only to return
// kStatusSyntaxError.
int CBCommand::SyntaxError(const std::wstring& reason)
{
    errorCode = kBatchSyntaxError;
    message = reason;
    return kStatusSyntaxError;
}

// Needed before reading an argument that may be absent, since the readers use args.at, which
// throws beyond the end.
bool CBCommand::NeedArgs(size_t count)
{
    if (args.size() >= count)
        return true;
    SyntaxError(std::wstring(BatchLongName(commandIndex)) + L" needs " + std::to_wstring(count) + L" argument" +
                (count == 1 ? L"" : L"s") + L", " + std::to_wstring(args.size()) + L" given");
    return false;
}

// A number is read as far as it goes, as the C library reads it: what follows is ignored
// and a word reads 0. Either is said in a warning, since the user meant something else;
// a command that needs a positive value then refuses the 0 by its own range check.
bool CBCommand::ReadNumber(size_t i, double* out)
{
    const std::wstring& text = args.at(i);
    const size_t end = decimalPrefix(text, true);
    // Only the accepted prefix is converted. Given all of "0x1F", wcstod would read it as
    // hexadecimal 31; the prefix "0" gives 0 and the rest is warned of.
    const double value = end ? std::wcstod(text.substr(0, end).c_str(), nullptr) : 0.0;
    // A number too large for a double, such as 1e999, converts to infinity and is refused with the
    // output left unchanged.
    if (!std::isfinite(value)) {
        SyntaxError(argumentName(i) + L" is beyond the range of a number: " + text);
        return false;
    }
    WarnOfTail(i, end, valueText(value));
    *out = value;
    return true;
}

bool CBCommand::ReadInteger(size_t i, long* out)
{
    const std::wstring& text = args.at(i);
    // No fraction is accepted here, so "2.7" reads as 2 with a warning about the tail.
    const size_t end = decimalPrefix(text, false);
    // wcstol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    const long value = end ? std::wcstol(text.substr(0, end).c_str(), nullptr, 10) : 0;
    if (errno == ERANGE) {
        SyntaxError(argumentName(i) + L" is beyond the range of an integer: " + text);
        return false;
    }
    WarnOfTail(i, end, std::to_wstring(value));
    *out = value;
    return true;
}

// An end of 0 means that no number was found. "12 " passes silently, "12mm" warns that 12 was
// read, and "abc" warns that 0 is used.
void CBCommand::WarnOfTail(size_t i, size_t end, const std::wstring& read)
{
    const std::wstring& text = args[i];
    const std::wstring quoted = argumentName(i) + L" \"" + text + L"\"";
    if (end == 0)
        warnings.push_back(quoted + L" is not a number; 0 is used");
    else if (!onlySpaceFrom(text, end))
        warnings.push_back(quoted + L" read as " + read + L"; the characters after the number are ignored");
}

bool CBCommand::ReadPath(size_t i, std::wstring* out)
{
    *out = absolutePath(batch_.folder, args.at(i));
    if (out->empty())
        return SyntaxError(argumentName(i) + L" is an empty path"), false;
    // The length is measured after the path was made absolute, so a short relative name can still
    // be refused in a deep batch folder.
    if (out->size() > kMaxPathChars)
        return SyntaxError(argumentName(i) + L" is a path longer than 259 characters"), false;
    return true;
}

bool CBCommand::ReadInputPath(size_t i, std::wstring* out)
{
    // Read into a local first, because ReadPath writes its output even when it refuses the path;
    // the caller's string changes only on success.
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
    // A work in the batch's saved list is accepted without looking at the disk. The comparison is
    // exact text, so the list must hold paths in the same absolute, normalised form.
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
    // The folder is made as soon as the argument is read, so one that cannot be made is a syntax
    // error before the command runs.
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
    // One or two leftover words do not make a point: they are passed over and given stays 0, so
    // callers must test given rather than the coordinates.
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

// Only the word is folded, so the text it is compared with must already be in lower case.
bool CBCommand::WordIs(const std::wstring& word, const wchar_t* lower)
{
    std::wstring folded = word;
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(c));
    return folded == lower;
}

// Tells the host as well; FailReported does the rest and suits a failure the host has been told of
// already.
int CBCommand::Fail(long number, const std::wstring& detail)
{
    Host().ReportError(number, detail);
    return FailReported(detail, number);
}

int CBCommand::FailReported(const std::wstring& detail, long number)
{
    errorCode = number;
    message = detail;
    // Set before FinishAsBase, which chooses the error result and the echo by this status.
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
    // Apply can therefore count on arguments that were parsed and accepted.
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
    // The bare command means on.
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
    // The echo shows the new state only for a command that is still ready; after a failure
    // FinishAsBase echoes the reason instead.
    if (status == kStatusReady)
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + (on ? L" on" : L" off"));
    return FinishAsBase();
}

} // namespace TXBATCH
