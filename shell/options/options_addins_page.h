// The options sheet's add-ins page: which add-in library serves which file kind, one ticked
// library per kind, and the folder the libraries are taken from. At the sheet's OK the
// bindings go to the add-in manager at once and, with the folder, into the settings file;
// a new folder is scanned at the next start.
#pragma once
#include <string>
#include <vector>

#include "automation/addin_manager.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_ADDINS = 658;

class CAddInsSetting : public TxDynamic<CAddInsSetting, CTxPropertyPage, "CAddInsSetting"> {
public:
    static constexpr UINT kList = 1118, kAdvanced = 1140, kFolder = 1022, kFolderLabel = 1117, kNote = 2293,
                          kNextStart = 2271;

    // manager: the application's, or null when add-ins are not available.
    explicit CAddInsSetting(CTxAddInManager* manager = nullptr);
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;
    void OnBrowse(UINT id) override;
    void OnButton(UINT id) override;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    LRESULT OnListDoubleClick(WPARAM list, LPARAM row);

    // A tick on the row's check box: the entry bound, the others of its kind unbound.
    void ToggleEntry(int row);
    const std::vector<CTxAddInData>& Entries() const { return m_entries; }

private:
    CTxAddInManager* m_pManager;
    std::vector<CTxAddInData> m_entries;
    std::wstring m_strFolder;
    int m_nSelected = -1;
};
