// Path decomposition by Windows rules on either separator.
#include "tx_file_path.h"

#include <cwctype>
#include <filesystem>
#include <system_error>

#include "plat_text.h"

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Length of the root name: "C:" or a network prefix "\\server".
size_t rootNameLength(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0])) &&
        path[0] < 0x80)
        return 2;
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        size_t end = 2;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        return end;
    }
    return 0;
}

// Position of the extension's dot in name, or npos.
size_t extensionStart(const std::wstring& name)
{
    if (name == L"." || name == L"..")
        return std::wstring::npos;
    const size_t dot = name.rfind(L'.');
    return dot == 0 ? std::wstring::npos : dot;
}

} // namespace

bool CTxFilePath::SetPath(const wchar_t* text)
{
    m_path.clear();
    if (!text)
        return false;
    std::wstring path(text);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    if (path.empty())
        return false;
    m_path = path;
    return true;
}

size_t CTxFilePath::FileNameStart() const
{
    const size_t root = rootNameLength(m_path);
    size_t start = m_path.size();
    while (start > root && !isSeparator(m_path[start - 1]))
        --start;
    return start;
}

std::wstring CTxFilePath::GetDirectory() const
{
    const size_t root = rootNameLength(m_path);
    size_t end = FileNameStart();
    // Drop the separators before the file name, but keep the root directory.
    while (end > root + 1 && isSeparator(m_path[end - 1]))
        --end;
    return m_path.substr(0, end) + L'/';
}

std::wstring CTxFilePath::GetFileName() const
{
    return m_path.substr(FileNameStart());
}

std::wstring CTxFilePath::GetStem() const
{
    const std::wstring name = GetFileName();
    return name.substr(0, extensionStart(name));
}

std::wstring CTxFilePath::GetExtension() const
{
    const std::wstring name = GetFileName();
    const size_t dot = extensionStart(name);
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

void CTxFilePath::ReplaceExtension(std::wstring* out, const wchar_t* extension) const
{
    if (!out || !extension)
        return;
    std::wstring path = m_path.substr(0, m_path.size() - GetExtension().size());
    if (*extension && *extension != L'.')
        path += L'.';
    *out = path + extension;
}

namespace {

namespace fs = std::filesystem;

fs::path native(const std::wstring& path) { return fs::path(platToUtf8(path)); }

// Either separator as '/', so that the file system's rules read stored Windows paths too.
std::wstring slashed(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

bool isAbsolute(const std::wstring& path)
{
    const size_t root = rootNameLength(path);
    if (root == 2) // a drive counts with a separator after it
        return path.size() > 2 && isSeparator(path[2]);
    return root > 0 || (!path.empty() && path[0] == L'/');
}

} // namespace

std::wstring CTxFilePath::GetAbsolutePath(const wchar_t* baseFolder, const wchar_t* path)
{
    if (!baseFolder || !*baseFolder || !SetPath(path))
        return {};
    if (isAbsolute(m_path))
        return m_path;
    std::wstring joined = baseFolder;
    if (joined.back() != L'\\' && joined.back() != L'/')
        joined += L'/';
    joined += m_path;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(native(joined), error);
    return error ? std::wstring() : platFromUtf8(resolved.string());
}

std::wstring CTxFilePath::GetRelativePath(const wchar_t* baseFolder, const wchar_t* path)
{
    if (!baseFolder || !*baseFolder || !SetPath(path))
        return {};
    const std::wstring base = baseFolder;
    if (!isAbsolute(m_path) || !isAbsolute(base) || rootNameLength(base) != rootNameLength(m_path) ||
        base.substr(0, rootNameLength(base)) != GetRootName())
        return m_path;
    const fs::path relative = native(slashed(m_path)).lexically_relative(native(slashed(base)));
    return relative.empty() ? m_path : platFromUtf8(relative.string());
}

bool CTxFilePath::Exists(const wchar_t* path)
{
    if (!SetPath(path) || isSeparator(m_path.back()))
        return false;
    std::error_code error;
    return fs::exists(native(m_path), error);
}

bool CTxFilePath::CreateFolder(const wchar_t* path)
{
    if (!SetPath(path))
        return false;
    std::wstring folder = GetDirectory();
    while (folder.size() > 1 && isSeparator(folder.back()))
        folder.pop_back();
    std::error_code error;
    fs::create_directories(native(folder), error);
    return !error && fs::is_directory(native(folder), error);
}

std::wstring CTxFilePath::GetRootName() const { return m_path.substr(0, rootNameLength(m_path)); }

std::wstring CTxFilePath::GetExtensionNoDot() const
{
    const std::wstring extension = GetExtension();
    return extension.empty() ? extension : extension.substr(1);
}

std::wstring CTxFilePath::GetPathWithoutExtension() const
{
    const size_t start = FileNameStart();
    if (start == 0)
        return GetStem();
    return m_path.substr(0, start) + GetStem();
}

std::wstring CTxFilePath::AddFileNameSuffix(const wchar_t* suffix) const
{
    return m_path.substr(0, FileNameStart()) + GetStem() + (suffix ? suffix : L"") + GetExtension();
}

std::wstring CTxFilePath::GetSiblingPath(const wchar_t* name) const { return GetDirectory() + (name ? name : L""); }
