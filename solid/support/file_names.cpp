// File-name helpers of txsolid over CTxFilePath, the local write time of a file, and
// the string tokenizer.
#include "sl_files.h"
#include "sl_geom_status.h"

#include "plat_text.h"
#include "tx_file_path.h"
#include "tx_string_copy.h"

#include <ctime>
#include <glob.h>
#include <sys/stat.h>

namespace {

// Splits, rebuilds and quotes paths, reads file times and cuts strings into tokens. The path
// functions check their pointers, parse the path with setPath where they need its parts, and write
// results through copyOut. They return 0 or an error code, while the file time function returns a
// bool and the tokenizer reports its end through the position.
bool setPath(CTxFilePath* p, const wchar_t* path) { return path && p->SetPath(path); }

void copyOut(wchar_t* out, unsigned size, const std::wstring& text)
{
    if (size > 0)
        unisncpy_s(out, size, text.c_str(), static_cast<unsigned>(text.size()));
}

} // namespace

long slChangeFileExtent(const wchar_t* path, wchar_t* out, const wchar_t* extension)
{
    CTxFilePath p;
    if (!out || !extension || !setPath(&p, path))
        return kSlErrGeneral;
    std::wstring replaced;
    p.ReplaceExtension(&replaced, extension);
    // No size is passed in, so the caller's buffer must hold 260 characters.
    copyOut(out, 260, replaced);
    return 0;
}

long slChangeFileName(wchar_t* path, wchar_t* out, unsigned outSize, wchar_t* name)
{
    CTxFilePath p;
    if (!out || !name || !setPath(&p, path))
        return kSlErrGeneral;
    // The two texts are joined as they are; any separator between them has to be part of one of
    // them.
    copyOut(out, outSize, p.GetDirectory() + name);
    return 0;
}

long slGetFileName(wchar_t* path, wchar_t* folder, unsigned folderSize, wchar_t* name, unsigned nameSize)
{
    CTxFilePath p;
    if (!folder || !name || !setPath(&p, path))
        return kSlErrGeneral;
    copyOut(folder, folderSize, p.GetDirectory());
    copyOut(name, nameSize, p.GetFileName());
    return 0;
}

long slGetExtentName(wchar_t* path, wchar_t* extension, unsigned size)
{
    if (!path || !extension)
        return kSlErrGeneral;
    CTxFilePath p;
    if (!p.SetPath(path))
        return 0;
    const std::wstring ext = p.GetExtension();
    // Drops the leading dot. The empty case is kept apart because substr(1) throws on an empty
    // string.
    copyOut(extension, size, ext.empty() ? ext : ext.substr(1));
    return 0;
}

long slMakePathForWrite(wchar_t* out, unsigned outSize, wchar_t* path)
{
    if (!out || !path)
        return kSlErrGeneral;
    copyOut(out, outSize, L"\"" + std::wstring(path) + L"\"");
    return 0;
}

bool TxGetFileLocalTime(const wchar_t* path, int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    if (!path)
        return false;
    // The path is a pattern, so wildcards work. Without sorting, the match used is simply the
    // first one delivered. The zeroed struct lets globfree run even after a failed glob.
    glob_t found{};
    const bool matched = glob(platToUtf8(path).c_str(), GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    struct stat info {};
    const bool statted = matched && stat(found.gl_pathv[0], &info) == 0;
    // Must come after stat, which still reads a path owned by the glob result.
    globfree(&found);
    std::tm local{};
    if (!statted || !localtime_r(&info.st_mtime, &local))
        return false;
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    const int values[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    int* outs[6] = {year, month, day, hour, minute, second};
    for (int i = 0; i < 6; ++i)
        if (outs[i])
            *outs[i] = values[i];
    return true;
}

// Start with position 0 and call until it becomes -1. Runs of delimiters are skipped, so no empty
// token is returned before the end: "a,,b" split at "," gives "a" with position 2, "b" with
// position 5, then an empty string with -1.
void TxNextToken(std::wstring* out, const std::wstring& text, const std::wstring& delimiters, int* position)
{
    if (!out || !position)
        return;
    const size_t from = *position < 0 ? std::wstring::npos : static_cast<size_t>(*position);
    const size_t begin = from == std::wstring::npos ? from : text.find_first_not_of(delimiters, from);
    if (begin == std::wstring::npos) {
        out->clear();
        *position = -1;
        return;
    }
    const size_t end = text.find_first_of(delimiters, begin);
    if (end == std::wstring::npos) {
        *out = text.substr(begin);
        *position = static_cast<int>(text.size()) + 1;
    } else {
        *out = text.substr(begin, end - begin);
        *position = static_cast<int>(end) + 1;
    }
}
