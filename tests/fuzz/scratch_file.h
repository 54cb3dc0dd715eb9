// One private temporary file per fuzz target that each input is written to, removed when
// the target ends; the readers under test take paths, not memory.
#pragma once
#include "plat_files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "plat_text.h"

class ScratchFile {
public:
    explicit ScratchFile(const wchar_t* prefix)
    {
        std::wstring folder;
        if (!platTempFolder(&folder) || !platMakeTempFile(folder, prefix, &m_path))
            std::abort();
    }
    ~ScratchFile() { platRemoveFile(m_path.c_str()); }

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
