// CWrkJigLIB: the library of named, numbered shapes of one item kind (stocks, jigs or
// chucks) that a set-up takes instead of typing the dimensions again. One XML file per
// machine definition holds the three kinds side by side, each in sections of its own
// prefix; a library reads and writes only its kind and keeps the others' sections as they
// are. A file that cannot be read is never written, so a damaged library is not lost.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tx_gui_xml.h"
#include "win_types.h"

class CWrkJigLIB {
public:
    static constexpr int kWork = 1, kJig = 2, kChuck = 3;
    static constexpr size_t kParams = 13;

    struct WRKJIGLIBDATA {
        int32_t nId = -1; // -1: an empty entry
        int32_t nForm = 0;
        std::wstring strFile;
        std::wstring strComment;
        std::array<double, kParams> dParam{};
        int32_t nJawForm = 0; // chucks only
        std::wstring strJawFile;
        std::array<double, kParams> dJawParam{};
    };

    // kind: kWork, kJig or kChuck.
    CWrkJigLIB(std::wstring path, int kind);
    // Writes the kind back when entries changed; the file is saved when the document did.
    ~CWrkJigLIB();
    CWrkJigLIB(const CWrkJigLIB&) = delete;
    CWrkJigLIB& operator=(const CWrkJigLIB&) = delete;

    // 1 when the file was read (its entries of the kind taken), 0 when it is missing or
    // damaged (Damaged tells which; the entries are then left as they were).
    int Read();
    // The engine's stock samples as the entries; FALSE when the engine has none.
    BOOL FillFromSamples();
    // The entries into the document (saved by the destructor); 0.
    int Write();
    // index -1: the first entry numbered entry.nId; k >= 0: the (k+1)-th entry whose shape
    // code is entry.nForm. True with the entry copied, false when none matches.
    bool GetItem(int index, WRKJIGLIBDATA& entry) const;
    // Appends the entry; one with the same number is replaced only when the user agrees. 0.
    int AddItem(const WRKJIGLIBDATA& entry);
    // Removes the first entry of the number; the library counts as changed either way.
    void DeleteItem(int32_t id);
    // The number of entries whose shape code is form.
    int CountOfForm(int32_t form) const;
    // The smallest number from 1 upwards that no entry has.
    int32_t NextFreeId() const;

    // The file exists but is no library this program can read, or its count is impossible.
    bool Damaged() const { return m_bDamaged; }
    bool IsModified() const { return m_bModified != 0; }
    const std::wstring& Path() const { return m_strPath; }
    const std::vector<WRKJIGLIBDATA>& Entries() const { return m_arrData; }

private:
    void ReadEntry(const std::wstring& section, WRKJIGLIBDATA& entry);
    void WriteEntry(const std::wstring& section, const WRKJIGLIBDATA& entry);
    void LoadDocument();
    // The section emptied of its keys, appended when missing.
    void ClearSection(const wchar_t* name);

    CTxGuiXML m_xml;
    std::wstring m_strPath;
    std::wstring m_strKind;
    int m_nKind;
    int m_bModified = 0;
    int m_bLoaded = 0;
    bool m_bDamaged = false;
    std::vector<WRKJIGLIBDATA> m_arrData;
};

// Where the library of a machine definition lies: "<stem of machineFile>.wlib" in folder
// (the per-user folder when folder is empty) when byMachine, else folder is the one file.
std::wstring TxWrkJigLibPath(const std::wstring& machineFile, bool byMachine, const std::wstring& folder,
                             const std::wstring& userFolder);
