// The project file's first line: the format mark and version written, and every older form
// read.
#include "project/prj_header.h"

#include "project/prj_values.h"
#include "tx_file.h"

#include <ctime>
#include <cwchar>
#include <vector>

namespace {

// Builds and recognises the first line of a project file. WriteProjectHeader joins a mark that
// depends on the type, a separator, an optional comment and the local time. ReadProjectHeader
// takes one line from an open file and passes it to RecognizeProjectHeader, which picks the format
// by the line's beginning and reads a version number only for the forms that carry one.
constexpr const wchar_t* kMarkOldest = L"# /_/_/_/ P r o j e c t - f i l e ";
constexpr const wchar_t* kMarkOldestLong = L"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e ";
constexpr const wchar_t* kMarkNew = L"# /_/_/_/ New P r o j e c t - f i l e ";
constexpr const wchar_t* kMarkType2 = L"# /_/_/_/ TARVEX_PROJECT_FILE ";
constexpr const wchar_t* kVersionWord = L"PROJECT_VERSION ";
constexpr const wchar_t* kSeparator = L"_/_/_/_/";
constexpr size_t kPieceBuffer = 128;

bool startsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// One strftime piece; empty when it does not fit its buffer.
std::wstring timePiece(const std::tm& local, const wchar_t* pattern)
{
    wchar_t buffer[kPieceBuffer];
    // A zero result leaves the buffer's content undefined, so it must not be read then.
    if (std::wcsftime(buffer, kPieceBuffer, pattern, &local) == 0)
        return {};
    return buffer;
}

std::wstring weekdayPiece(const std::tm& local)
{
    static const wchar_t* const kDays[] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};
    if (local.tm_wday < 0 || local.tm_wday > 6)
        return {};
    return std::wstring(L"(") + kDays[local.tm_wday] + L")";
}

std::wstring versionText(int type, int minor)
{
    return std::wstring(kVersionWord) + std::to_wstring(type) + L"." + std::to_wstring(minor) + L" ";
}

// The version named after "PROJECT_VERSION "; 2.0 when it is missing or has one piece.
void readVersion(const std::wstring& line, TxPrjHeaderInfo* info)
{
    // These defaults stand at each early return below.
    info->type = 2;
    info->minor = 0;
    const size_t word = line.find(kVersionWord);
    if (word == std::wstring::npos)
        return;
    const size_t start = word + std::wcslen(kVersionWord);
    // The number must be followed by a blank, which versionText writes for this reason; without
    // one the version stays 2.0.
    const size_t end = line.find(L' ', start);
    if (end == std::wstring::npos)
        return;
    std::vector<std::wstring> pieces;
    for (size_t at = start; at < end;) {
        // When no dot is left, find returns npos and the minimum makes the end of the number the
        // end of the piece. "2.1" gives "2" and "1"; doubled dots add no empty piece.
        const size_t dot = std::min(line.find(L'.', at), end);
        if (dot > at)
            pieces.push_back(line.substr(at, dot - at));
        at = dot + 1;
    }
    if (pieces.size() < 2)
        return;
    info->type = PrjParseLong(pieces[0]);
    info->minor = PrjParseLong(pieces[1]);
}

} // namespace

bool WriteProjectHeader(std::wstring* text, int type, int minor, const wchar_t* comment)
{
    text->clear();
    // Type 1 is known by its mark alone and its minor number is not written. Type 2 gets mark and
    // version, and other types start directly with the version word.
    if (type == 1)
        *text += kMarkNew;
    else if (type == 2)
        *text += std::wstring(kMarkType2) + versionText(type, minor);
    else
        *text += versionText(type, minor);
    *text += kSeparator;
    if (comment)
        *text += std::wstring(L" ") + comment;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had, the header simply goes without date, weekday and time.
    if (localtime_r(&now, &local)) {
        *text += timePiece(local, L" %Y-%m-%d");
        *text += weekdayPiece(local);
        *text += timePiece(local, L" %H:%M");
    }
    *text += L"\n";
    return true;
}

TxPrjHeaderInfo RecognizeProjectHeader(const std::wstring& whole)
{
    const std::wstring line = whole.substr(0, kPrjHeaderExamined);
    TxPrjHeaderInfo info;
    // Both marks must be tested, as neither is a prefix of the other.
    if (startsWith(line, kMarkOldest) || startsWith(line, kMarkOldestLong)) {
        // The oldest-form flag makes CTxProjectHolder::Load put a backup beside the file.
        info = {1, 0, true};
    } else if (startsWith(line, kMarkNew)) {
        info = {1, 0, false};
    } else if (startsWith(line, kMarkType2) || startsWith(line, kVersionWord)) {
        readVersion(line, &info);
    }
    // A line that matches no form returns the initial type -1, which Load refuses.
    return info;
}

bool ReadProjectHeader(CTxFile& file, int* type, int* minor, bool* oldestForm)
{
    std::wstring line;
    if (!file.m_stream.is_open() || !file.ReadLine(line))
        return false;
    // An unrecognised line still counts as read: the function returns true and the type tells the
    // difference.
    const TxPrjHeaderInfo info = RecognizeProjectHeader(line);
    if (type)
        *type = info.type;
    if (minor)
        *minor = info.minor;
    if (oldestForm)
        *oldestForm = info.oldestForm;
    return true;
}
