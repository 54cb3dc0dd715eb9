// The library browser of the tool setting dialog: the entries of one part of one library
// (milling tools or turning inserts of the tool library), searched by name; an entry opens
// in its editor for the dialog's channel, starting from the library's values.
#pragma once
#include <string>
#include <vector>

#include "gui_tools.h"
#include "form_dialog.h"
#include "toolparts/tool_services.h"

class CToolSettingLib : public TxDynamic<CToolSettingLib, CTxFormDialog, "CToolSettingLib"> {
public:
    static constexpr UINT IDD = 741, kOpen = 1679, kList = 2401, kName = 1022, kSearch = 2425, kShowAll = 1086,
                          kPath = 1027;

    // subset 1: milling tools, 0: turning inserts, of library type `library`.
    CToolSettingLib(long channel, long library, int subset, CWnd* parent,
                    const TxToolServices& services = TxNoToolServices());

    BOOL OnInitDialog() override;
    ~CToolSettingLib() override;
    void OnButton(UINT id) override;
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
    void Search(bool everything);
    void ShowRows();

    const TxToolServices& m_services;
    long m_nChannel;
    long m_nLibrary;
    int m_nSubset;
    tagToolView* m_pView = nullptr;
    std::vector<std::wstring> m_arKindNames, m_arHandNames, m_arCodeNames;
};
