// The group-code reader of ASCII DXF files, shared by every DXF reader of the system: the
// lines of a file whatever their ends (CR LF, LF or CR alone), code page 932, each group a
// code line and a value line. A DXF file is outside input: a line longer than 1024
// characters or a token longer than 255 ends the reading as a failure.
#pragma once
#include <memory>
#include <string>

#include "sl_types.h"

class SL_API SLdxfGroupReader {
public:
    SLdxfGroupReader();
    ~SLdxfGroupReader();
    SLdxfGroupReader(const SLdxfGroupReader&) = delete;
    SLdxfGroupReader& operator=(const SLdxfGroupReader&) = delete;

    bool open(const wchar_t* path);
    // The next line's first word (codes, numbers, keywords); false at the end or for a
    // malformed line.
    bool word(std::wstring* out);
    // The next line without its surrounding blanks, so that a name like "Layer 1" stays whole.
    bool name(std::wstring* out);
    bool pair(std::wstring* code, std::wstring* value) { return word(code) && word(value); }

private:
    class Lines;
    std::unique_ptr<Lines> m_lines;
    std::wstring m_line;
};

// A C-locale decimal, finite; magnitudes up to 1e-10 read as 0.
SL_API bool slDxfToNumber(const std::wstring& token, double* value);
// A C-locale integer of magnitude below 2^40.
SL_API bool slDxfToInteger(const std::wstring& token, long long* value);
