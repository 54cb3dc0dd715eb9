// The NC code reference list: a table of the machine's NC codes (code, function, group,
// note) read from the XML file beside the machine definition (same name, ".xml"). The
// program only reads that file.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "list_ctrl_ex.h"
#include "form_dialog.h"

constexpr UINT IDD_NC_CODE_LIST = 821;
constexpr UINT IDC_NC_CODE_LIST = 2736;

class CNcCodeListFile {
public:
    // The fields of an entry, in the file's order.
    enum Field { kCode = 0, kFunction = 1, kGroup = 2, kNote = 3, kFields = 4 };
    struct Column {
        std::wstring title;
        bool shown = true;
        int position = 0;
        int width = 80;
    };
    struct NCCODELISTDATA {
        std::array<std::wstring, kFields> fields;
    };

    // The list file of a machine definition: its path without the extension and ".xml";
    // none for an empty machine path.
    explicit CNcCodeListFile(const std::wstring& machinePath);
    virtual ~CNcCodeListFile() = default;

    // True when the file exists and was read.
    bool Read();

    std::wstring m_strPath;
    bool m_bLoaded = false;
    int m_nSections = 0;
    std::array<Column, kFields> m_columns;
    int m_nFontSize = -1;
    std::vector<NCCODELISTDATA> m_entries;
};

class CNcCodeList : public TxDynamic<CNcCodeList, CTxFormDialog, "CNcCodeList"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    explicit CNcCodeList(const std::wstring& machinePath = {});
    BOOL OnInitDialog() override;

    // The text of a row and a list column (by the position it was inserted at).
    std::wstring CellText(int row, int column) const;
    CTxListCtrlEx& List() { return *FormList(IDC_NC_CODE_LIST); }
    CNcCodeListFile& File() { return m_file; }
    int RowCount() const { return m_nRows; }
    // The fields shown, in list-column order.
    std::vector<int> ShownFields() const;

private:
    struct Descriptor {
        int field;
        int position;
        bool shown;
    };
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);

    CNcCodeListFile m_file;
    int m_nRows = 0;
    // In insertion order: code, group, function, note.
    std::array<Descriptor, 4> m_descriptors{{{CNcCodeListFile::kCode, 0, true},
                                             {CNcCodeListFile::kGroup, 1, true},
                                             {CNcCodeListFile::kFunction, 2, true},
                                             {CNcCodeListFile::kNote, 3, true}}};
};
