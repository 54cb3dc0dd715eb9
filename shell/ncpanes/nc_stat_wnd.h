// The NC pane of one channel: a tab per NC program of the channel, each a document over the
// engine's program store with its editor view, and below them the channel's status list.
// Every tab added, loaded, saved or removed is mirrored in the store; the pane moves the
// executing-line mark, breakpoints and bookmarks of its programs in step with the engine.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dockable_pane.h"
#include "window_peer.h"
#include "ncpanes/nc_doc.h"
#include "ncpanes/nc_drop_target.h"
#include "ncpanes/nc_tab_ctrl.h"
#include "ncpanes/tarvex.h"

class CNcDataManager;
class CNcStatManager;
struct tagStatTarvex;

// Status list colours.
constexpr COLORREF kNcStatBack = RGB(58, 110, 165);
constexpr COLORREF kNcStatText = RGB(220, 220, 220);
constexpr COLORREF kNcStatSelBack = RGB(180, 180, 180);
constexpr COLORREF kNcStatSelText = RGB(120, 0, 0);
constexpr COLORREF kNcStatHighlight = RGB(200, 0, 0);

constexpr UINT IDC_NC_TABS = 33295;
constexpr UINT IDC_NC_STAT_LIST_FIRST = 32778;

class CNcStatWnd : public TxDynamic<CNcStatWnd, CTxDockablePane, "CNcStatWnd">, public TxNcViewHost {
public:
    CNcStatWnd();
    ~CNcStatWnd() override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;

    // The pane of channel under the manager; FALSE when the engine gives no status view.
    BOOL Create(const wchar_t* title, CWnd* parent, UINT id, int channel, CNcStatManager* manager);

    int GetChannel() const { return m_nChannel; }
    CNcTabCtrl& Tabs() { return m_wndTabs; }
    CNcStatListCtrl& StatusList() { return m_wndList; }
    int GetTabCount() const { return static_cast<int>(m_files.size()); }
    CNcDoc* GetDoc(int index) const;
    CTarvex* GetView(int index) const;
    CNcOleDropTarget* GetDropTarget(int index) const;
    // The user chose a tab.
    void SelectTab(int index);
    // The current tab's line cache, or null.
    CNcBuffer* GetActiveBuffer() const;
    // The status rows as they stand now: names, values and the list's colours (a value the
    // engine marks stands out).
    std::vector<TxDockRow> StatusRows() const;

    // Program tabs: 0 on success, the store's error, or -1.
    long InsertTab(int index, const wchar_t* path, int isMaclib);
    long LoadFile(int index, const wchar_t* path, int isMaclib);
    long OpenFiles(int mode, const std::vector<std::wstring>& files);
    long SaveAs(int index);
    void RemoveProgramTab(int index);
    void RenumberTabs();
    void ResetToSingleProgram(bool all);
    void RebuildTabs(int selectIndex);
    void UpdateTabLabels();
    void ClearDocsReady();
    void SetSelectionWithoutFocus(bool on);
    // A tab edited since its program was loaded.
    bool IsAnyTabModified() const;

    // The executing line, marks and search across the channel's programs.
    void ShowExecLine() override;
    void ResetExecLine();
    void ReturnExecLineToStart();
    void ShowLine(int program, int line, bool highlight, bool searchToolPath) override;
    void ClearBookmarks() override;
    void ClearBreakpoints() override;
    int BreakAtFoundLines();
    void FindText(int program, int line, int charIndex, bool backward) override;
    void SetFindFlags(int flags) { m_nFindFlags = flags; }
    void RefreshStatusList();
    // Counts the refreshes of the status list: what shows it reads the rows again.
    unsigned long StatusRevision() const { return m_nStatusRevision; }

    // TxNcViewHost
    void NotifyActive() override;
    bool ShowFindDialog(const std::wstring& text) override;
    void ReloadDocument() override;
    bool AskRenumbering() override;
    void ShowMessage(UINT messageId) override;
    void ShowErrorList() override;
    void RedrawViews() override;
    void OpenEditorSettings() override;
    void OpenCodeList() override;
    bool TranslateMainKey(WPARAM key, bool ctrl, bool shift) override;

private:
    struct FileInfo {
        std::unique_ptr<CNcDoc> doc;
        std::unique_ptr<CTarvex> view;
        std::unique_ptr<CNcOleDropTarget> drop; // goes before its view
    };
    int OnCreate(LPCREATESTRUCT create);
    LRESULT OnListCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnListRightClick(WPARAM wParam, LPARAM lParam);
    void OnRefreshStatus();
    void AdjustLayout() override;
    // A tab for a program the store already holds.
    long AddTabFor(int index, int isMaclib);
    void AfterLoad();
    void CollapseOtherSelections(int keep);
    FileInfo& File(int index) const;
    uint32_t Busy() const;
    const tagStatTarvex* StatView() const;

    CNcTabCtrl m_wndTabs;
    CNcStatManager* m_pManager = nullptr;
    CNcDataManager* m_pDataManager;
    int m_nChannel = -1;
    std::vector<std::unique_ptr<FileInfo>> m_files;
    // Tabs removed while the window may still hold their views: kept, drawing nothing,
    // until the pane goes.
    std::vector<std::unique_ptr<FileInfo>> m_retired;
    int m_bRebuilding = 0;
    int m_nFindFlags = 1;
    struct FindStart {
        int program = -1, line = 0, charIndex = 0;
    } m_findStart;
    CNcStatListCtrl m_wndList;
    const tagStatTarvex* m_pStatView = nullptr;
    unsigned long m_nStatusRevision = 0;
};
