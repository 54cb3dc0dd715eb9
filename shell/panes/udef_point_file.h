// CUdefPointFile: the user's named points (at most 15) that the engine marks in the 3D view,
// kept between sessions in "userdefpoint.xml" in the per-user data folder. One object serves
// one read (into the engine) or one write (from it); the document goes to the file when the
// object is destroyed after a write. Sections and keys this program does not know stay.
#pragma once
#include <string>

#include "tx_xml.h"

class CUdefPointFile {
public:
    static constexpr int kMostPoints = 15;

    // folder: the per-user data folder, ending with a path separator.
    explicit CUdefPointFile(const std::wstring& folder);
    virtual ~CUdefPointFile();
    CUdefPointFile(const CUdefPointFile&) = delete;
    CUdefPointFile& operator=(const CUdefPointFile&) = delete;

    // The file's points to the engine: 1, or 0 when the file is no readable document (the
    // engine keeps its points). A count above what the engine holds is read as its most.
    int Load();
    // The engine's points into the document: 1 (also when the engine gave none), or 0 when
    // the file is no readable document (then nothing is written).
    int Save();
    const std::wstring& Path() const { return m_path; }

private:
    bool LoadDocument();

    CTxXML m_xml;
    std::wstring m_path;
};
