// Paths relative to a list file's folder and back, copying a file into a folder, and the
// library's process-wide switches. Both '/' and '\' separate path elements on input.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <system_error>

#include "plat_text.h"
#include "txl_paths.h"

namespace fs = std::filesystem;

namespace {

uint8_t g_latheMachine = 0;

std::wstring Slashed(const wchar_t* path)
{
    std::wstring text(path);
    std::replace(text.begin(), text.end(), L'\\', L'/');
    return text;
}

// "X:/..." written on another system: the drive is its root name.
bool HasDriveRoot(const std::wstring& path)
{
    return path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'/';
}

bool IsAbsolute(const std::wstring& path)
{
    return (!path.empty() && path[0] == L'/') || HasDriveRoot(path);
}

std::wstring RootName(const std::wstring& path)
{
    return HasDriveRoot(path) ? path.substr(0, 2) : std::wstring();
}

fs::path ToPath(const std::wstring& text)
{
    return fs::path(platToUtf8(text));
}

std::wstring FromPath(const fs::path& path)
{
    return platFromUtf8(path.string());
}

// The leading part that exists on disk becomes its real path; the rest is normalised.
std::wstring Canonical(const std::wstring& path)
{
    if (HasDriveRoot(path))
        return FromPath(ToPath(path).lexically_normal());
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(ToPath(path), error);
    return FromPath(error ? ToPath(path).lexically_normal() : canonical);
}

void CopyOut(wchar_t* dst, unsigned long dstSize, const std::wstring& text)
{
    if (dstSize == 0)
        return;
    const size_t n = std::min<size_t>(text.size(), dstSize - 1);
    std::wmemcpy(dst, text.data(), n);
    dst[n] = L'\0';
}

std::wstring RelativePath(const std::wstring& base, const std::wstring& target)
{
    if (base.empty() || target.empty() || !IsAbsolute(base) || !IsAbsolute(target))
        return std::wstring();
    const std::wstring folder = base.substr(0, base.find_last_of(L'/') + 1);
    const std::wstring from = Canonical(folder), to = Canonical(target);
    if (RootName(from) != RootName(to))
        return target;
    const std::wstring relative = FromPath(ToPath(to).lexically_relative(ToPath(from)));
    if (relative.empty() || relative.compare(0, 2, L"..") == 0)
        return target;
    return relative;
}

} // namespace

long txlGetRelativePath(wchar_t* dst, unsigned long dstSize, const wchar_t* base, const wchar_t* target)
{
    if (!dst || !base || !target)
        return kTxlErrArgument;
    // Inputs longer than 511 characters are cut first.
    std::wstring baseText = Slashed(base).substr(0, 511), targetText = Slashed(target).substr(0, 511);
    CopyOut(dst, dstSize, RelativePath(baseText, targetText));
    return kTxlOk;
}

long txlGetCombinePath(wchar_t* dst, unsigned long dstSize, const wchar_t* base, const wchar_t* path)
{
    if (!dst || !base || !path)
        return kTxlErrArgument;
    const std::wstring baseText = Slashed(base), pathText = Slashed(path);
    if (IsAbsolute(pathText)) {
        CopyOut(dst, dstSize, pathText);
        return kTxlOk;
    }
    std::wstring joined = baseText;
    if (!joined.empty() && joined.back() != L'/')
        joined += L'/';
    CopyOut(dst, dstSize, joined + pathText);
    return kTxlOk;
}

long txlCopyFile(const wchar_t* src, const wchar_t* dstFolder, const wchar_t* name)
{
    if (!src || !dstFolder || !name)
        return kTxlErrArgument;
    std::error_code error;
    const fs::path folder = ToPath(Slashed(dstFolder));
    if (!fs::is_directory(folder, error))
        fs::create_directories(folder, error);
    if (!fs::copy_file(ToPath(Slashed(src)), folder / ToPath(name), fs::copy_options::none, error))
        return kTxlErrCreate;
    return kTxlOk;
}

// Numbers in tool files and libraries are always read and written in the C locale, so a
// user locale with a decimal comma cannot corrupt them; the call is kept for the engine.
void txlSetLocale() {}

void txlSetMcLatheOnOff(uint8_t on)
{
    g_latheMachine = on;
}

uint8_t txlGetMcLatheOnOff()
{
    return g_latheMachine;
}
