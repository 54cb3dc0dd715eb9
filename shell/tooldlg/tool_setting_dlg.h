// The tool setting dialog: the tools, holders, attachments and D, H and P offsets of one
// channel's tool data in an owner-data list over the engine's view, filters by kind, the
// channel's tool file opened and saved, rows deleted, offsets derived from the tools, and
// new items from the kind page; a double click opens the row's editor. Every change goes
// to the engine at once: closing undoes nothing.
#pragma once
#include <array>
#include <set>
#include <vector>

#include "gui_tools.h"
#include "form_dialog.h"
#include "tooldlg/tool_setting_tabs.h"
#include "toolparts/tool_services.h"

class CToolSetting : public TxDynamic<CToolSetting, CTxFormDialog, "CToolSetting"> {
public:
    static constexpr UINT IDD = 704;
    static constexpr UINT kChannel = 1666, kOpenFile = 1475, kSaveFile = 1476, kPath = 1022, kDelete = 1549,
                          kDeleteAll = 1702, kList = 1968, kShowTools = 2233, kShowHolders = 2234,
                          kShowAttachments = 2444, kShowD = 2235, kShowH = 2236, kShowP = 2237, kPages = 2313,
                          kNewD = 1719, kNewH = 1720, kNewP = 1721, kDerive = 2558, kSwap = 2440, kExportNamed = 2289,
                          kMount = 1551, kReadOffsets = 2528;
    static constexpr int kKeepOpen = 2;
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

    // Before a library of that kind (1 tools, 2 holders, 3 attachments) is left: when it
    // changed, the user saves it, leaves it or cancels (kKeepOpen); 1 otherwise. The
    // library is read again with the view flag after a save.
    int QuerySaveLibrary(long kind, long viewFlag);
    // The library changed since it was last saved (tools, holders, attachments).
    std::array<bool, 3> m_wLibModified{};

    // The view item of a list row of the channel shown; null past the shown rows.
    const tagToolViewItem* RowItem(int row);
    // The cell as the list shows it.
    std::wstring CellText(int row, int column);

    long m_nChannel = 0;
    uint32_t m_dwShowMode = kAllKinds;
    // A tool or an attachment can be picked to be mounted on the machine by hand (a machine
    // definition is loaded); the pick, read after the dialog ended: a tool above 0 and an
    // attachment of 0 or more of that channel.
    bool m_bAllowMount = false;
    long m_nMountChannel = 0, m_nMountTool = 0, m_nMountAttachment = -1;

private:
    static constexpr uint32_t kAllKinds = 0xff000000;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnClick(WPARAM list, LPARAM click);
    // The rows ticked, in list order; without any the selected row.
    std::vector<const tagToolViewItem*> ChosenItems();
    void SwapTools();
    void PickMountTool();
    void RebuildView();
    LRESULT OnItemStored(WPARAM number, LPARAM kind);
    void Refresh();
    void ApplyShowMode();
    void ResetCursor();
    void ShowPages();
    // The cell of the row's picture in the kind pictures; -1, -1 for none.
    static void PictureOf(const tagToolViewItem& item, int& row, int& column);
    std::wstring InsertText(const tagToolViewItem& item) const;
    void DeleteRows(bool all);
    void DeriveOffsets(int item);
    void AfterToolFile(long channel);
    void ToolsChanged();
    // Length and diameter offsets from a text file with one of the user's formats.
    void ReadOffsetsFromText();
    // The library questions, then the holder check and the views freed; false when the
    // user keeps the dialog open.
    bool Close();
    void LoadLibraries();
    void ExportNamedTools();
    void SaveLibraryAs(long kind, long viewFlag);
    struct TxEditorTarget Target();

    const TxToolServices& m_services;
    std::array<int, kMaxChannels> m_nCursorRow;
    std::array<const tagToolViewItem*, kMaxChannels> m_pCursorItem{};
    // The kind pages.
    CToolSettingTabMill m_tabMill;
    CToolSettingTabBite m_tabBite;
    CTxImageList m_kindPictures;
    std::set<const tagToolViewItem*> m_checked; // the rows ticked; cleared with every new view
    std::vector<std::wstring> m_arKindNames, m_arDirectionNames, m_arHandNames, m_arCodeNames;
};
