// The tool setting dialog: the tools, holders, attachments and D, H and P offsets of one
// channel's tool data in an owner-data list over the engine's view, filters by kind, the
// channel's tool file opened and saved, rows deleted, offsets derived from the tools, and
// new items from the kind page; a double click opens the row's editor. Every change goes
// to the engine at once: closing undoes nothing.
#pragma once
#include <array>

#include "gui_tools.h"
#include "mfc/form_dialog.h"
#include "tooldlg/tool_services.h"

class CToolSetting : public TxDynamic<CToolSetting, CTxFormDialog, "CToolSetting"> {
public:
    static constexpr UINT IDD = 704;
    static constexpr UINT kChannel = 1666, kOpenFile = 1475, kSaveFile = 1476, kPath = 1022, kDelete = 1549,
                          kDeleteAll = 1702, kList = 1968, kShowTools = 2233, kShowHolders = 2234,
                          kShowAttachments = 2444, kShowD = 2235, kShowH = 2236, kShowP = 2237, kPages = 2313,
                          kNewD = 1719, kNewH = 1720, kNewP = 1721, kDerive = 2558, kFirstMillKind = 1706;
    static constexpr int kMaxChannels = 12;
    // The derive menu's items: D offsets from the tools' radii (creating missing ones, or
    // only into existing ones), H offsets from their lengths.
    enum DeriveItem { kDeriveDAll, kDeriveDExisting, kDeriveHAll, kDeriveHExisting };

    explicit CToolSetting(CWnd* parent = nullptr, const TxToolServices& services = TxNoToolServices());

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;
    void OnCancel() override;
    void OnOK() override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // The view item of a list row of the channel shown; null past the shown rows.
    const tagToolViewItem* RowItem(int row);
    // The cell as the list shows it.
    std::wstring CellText(int row, int column);
    // The kind keys of the kind page's buttons, in order.
    static const std::vector<int32_t>& MillKindButtons();

    long m_nChannel = 0;
    uint32_t m_dwShowMode = kAllKinds;

private:
    static constexpr uint32_t kAllKinds = 0xff000000;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnItemStored(WPARAM number, LPARAM kind);
    void Refresh();
    void ApplyShowMode();
    void ResetCursor();
    void DeleteRows(bool all);
    void DeriveOffsets(int item);
    void AfterToolFile(long channel);
    void ToolsChanged();
    void Close();
    struct TxEditorTarget Target();

    const TxToolServices& m_services;
    std::array<int, kMaxChannels> m_nCursorRow;
    std::array<const tagToolViewItem*, kMaxChannels> m_pCursorItem{};
    std::vector<std::wstring> m_arKindNames;
};
