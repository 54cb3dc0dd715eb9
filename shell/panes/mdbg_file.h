// CMdbgFile: the macro debugger's layout kept between sessions in "mdbg.xml" in the per-user
// data folder, one section per controller macro dialect ("Macro" and the dialect id). For each
// list it keeps the number of column pairs and, for the two watch lists, their expressions in
// order. One object serves one exchange; the document goes to the file when the object is
// destroyed after a change. A file that is no readable document is neither read nor written.
#pragma once
#include "afx_collections.h"
#include "tx_xml.h"

class CMdbgFile {
public:
    // The lists by type: 0 locals, 1 common variables, 2 system variables, 3 and 4 the watches.
    static constexpr int kWatchFirst = 3;

    // folder: the per-user data folder, ending with a path separator.
    CMdbgFile(const std::wstring& folder, long dialectId);
    virtual ~CMdbgFile();
    CMdbgFile(const CMdbgFile&) = delete;
    CMdbgFile& operator=(const CMdbgFile&) = delete;

    // The list's key prefix; false for a type that is no list.
    static bool GetTypeCode(int type, CString& code);

    // columns: the stored count (0 when missing); entries, when given, get the stored entries
    // up to the first empty or missing one. False when the document was not loaded or the type
    // is no list.
    bool MdbgLoadListColumns(int type, int& columns, CStringArray* entries);
    // Replaces the list's stored entries (when given) and column count. False as for loading.
    bool MdbgSaveListColumns(int type, int columns, const CStringArray* entries);

    bool Loaded() const { return m_bLoaded; }
    const CString& Path() const { return m_strPath; }
    const CString& Section() const { return m_strSection; }

private:
    CTxXML m_xml;
    CString m_strPath;
    CString m_strSection;
    bool m_bLoaded = false;
};
