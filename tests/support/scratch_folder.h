// Private temporary folders and files for tests, fuzz targets and benchmarks. Each folder
// is made fresh under the system's temporary folder, so test processes that ctest runs side
// by side never share one, and is removed with everything in it at the end.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "plat_files.h"
#include "plat_text.h"

// The whole file as bytes; empty when it cannot be read.
inline std::string readBytes(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file's contents with the bytes.
inline void writeBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream(platToUtf8(path), std::ios::binary | std::ios::trunc) << bytes;
}

// A new file with a unique name in the folder (prefix + random part) holding the bytes;
// its path, or an empty path when it could not be made.
inline std::wstring writeTempFile(const std::wstring& folder, const std::wstring& prefix, const std::string& bytes)
{
    std::wstring path;
    if (!platMakeTempFile(folder, prefix, &path))
        return {};
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
    if (!f)
        return {};
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// A new folder of its own (prefix + random part) under the system's temporary folder,
// removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tx-test-")
    {
        std::wstring temp;
        if (!platTempFolder(&temp))
            return;
        std::string pattern = platToUtf8(temp) + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()))
            folder_ = platFromUtf8(pattern) + L"/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(platToUtf8(folder_), ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/'; empty when it could not be made.
    const std::wstring& folder() const { return folder_; }
    std::wstring file(const std::wstring& name) const { return folder_ + name; }
    // The folder as a file-system path, without the trailing '/'.
    std::filesystem::path path() const { return std::filesystem::path(platToUtf8(folder_)).parent_path(); }

private:
    std::wstring folder_;
};

// One private temporary file that inputs are written to in turn (the readers under test
// take paths, not memory), removed when the object goes.
class ScratchFile {
public:
    explicit ScratchFile(const wchar_t* prefix)
    {
        std::wstring folder;
        if (!platTempFolder(&folder) || !platMakeTempFile(folder, prefix, &m_path))
            std::abort();
    }
    ~ScratchFile() { platRemoveFile(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::wstring& Path() const { return m_path; }
    const std::wstring& Write(const uint8_t* data, size_t size)
    {
        std::ofstream(platToUtf8(m_path), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_path;
    }

private:
    std::wstring m_path;
};
