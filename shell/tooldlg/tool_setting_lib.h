// The library browser of the tool setting dialog: the entries of one part of one library
// (milling tools, holders or milling attachments; turning inserts or turning attachments),
// searched by kind, name and D and L ranges and sorted by a click on a column's title; another
// library file of its type can be opened. An entry opens in its editor for the dialog's
// channel, starting from the library's values.
#pragma once
#include <string>
#include <vector>

#include "gui_tools.h"
#include "form_dialog.h"
#include "toolparts/tool_services.h"
#include "tooldlg/lib_list_search.h"

class CToolSettingLib : public TxDynamic<CToolSettingLib, CTxFormDialog, "CToolSettingLib"> {
public:
    static constexpr UINT IDD = 741, kOpen = 1679, kList = 2401, kName = 1022, kSearch = 2425, kShowAll = 1086,
                          kPath = 1027, kOpenFile = 1475, kKindLabel = 2421, kNameLabel = 1531, kDLabel = 2423,
                          kLLabel = 2424, kKind = 2422, kLowD = 1023, kHighD = 1024, kLowL = 1025, kHighL = 1026,
                          kDTo = 1004, kLTo = 1005;

    // subset 1: the milling side, 0: the turning side, of library type `library`.
    CToolSettingLib(long channel, long library, int subset, CWnd* parent,
                    const TxToolServices& services = TxNoToolServices());

    BOOL OnInitDialog() override;
    ~CToolSettingLib() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT) override { return false; }
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // The shown entry of a list row; null past the shown rows.
    const tagToolViewItem* RowItem(int row) const;
    std::wstring CellText(int row, int column) const;
    // Opens the row's entry in its editor.
    void OpenRow(int row);

    // The window the editors tell of stored tools (the tool setting dialog).
    CWnd* m_pOwner = nullptr;

private:
    LRESULT OnCellInfo(WPARAM, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM, LPARAM row);
    LRESULT OnHeaderClick(WPARAM, LPARAM column);
    void Search(bool everything);
    void ShowRows();
    void ShowLibraryInfo();
    void OpenLibraryFile();
    long ViewFlags() const { return m_nSubset == 1 ? 1 : 2; }
    bool HasSizes() const { return m_nLibrary == 2 || (m_nLibrary == 1 && m_nSubset == 1); }

    const TxToolServices& m_services;
    long m_nChannel;
    long m_nLibrary;
    int m_nSubset;
    tagToolView* m_pView = nullptr;
    TxLibListSearch m_search;
    std::vector<std::wstring> m_arKindNames, m_arHandNames, m_arCodeNames;
};
