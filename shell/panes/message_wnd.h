// CMessageWnd: the docking pane that lists the engine's messages. The engine keeps the
// messages; the pane is a virtual list that asks for each row, a toolbar whose three
// category buttons show the counts and filter the list, and the commands that step
// through the messages, show one in the views or in the message dialog, and clear them.
#pragma once
#include <string>

#include "coldetail/col_detail_dlg.h"
#include "gui_types.h"
#include "dockable_pane.h"
#include "dockable_toolbar.h"
#include "list_ctrl_ex.h"

// Commands of the pane.
constexpr UINT ID_MESSAGE_SHOW_OBJECT = 32990;
constexpr UINT ID_MESSAGE_PREVIOUS = 32991;
constexpr UINT ID_MESSAGE_NEXT = 32992;
constexpr UINT ID_MESSAGE_CLEAR = 32993;
constexpr UINT ID_MESSAGE_SHOW_POSITION = 33013;
constexpr UINT ID_MESSAGE_HIDE_POSITION = 33065;
constexpr UINT ID_MESSAGE_KIND_MESSAGES = 33125;
constexpr UINT ID_MESSAGE_KIND_ERRORS = 33126;
constexpr UINT ID_MESSAGE_KIND_WARNINGS = 33127;
constexpr UINT ID_MESSAGE_SHOW = 33134;

constexpr UINT IDC_MESSAGE_LIST = 32772;
constexpr UINT IDR_MESSAGE_TOOLBAR = 574;

// Category names on the toolbar (string ids).
constexpr UINT IDS_MESSAGE_KIND_MESSAGES = 21094;
constexpr UINT IDS_MESSAGE_KIND_ERRORS = 301;
constexpr UINT IDS_MESSAGE_KIND_WARNINGS = 302;

// Message-kind masks of the three categories (kind k has bit 1 << k).
constexpr int kMessageMaskMessages = 0x19; // plain text and both information kinds
constexpr int kMessageMaskErrors = 0x4;
constexpr int kMessageMaskWarnings = 0x2;
constexpr int kMessageMaskAll = 0x1F;

// What the pane needs of the frame and the application, so that it does not depend on
// the frame class.
class CMessageWndHost {
public:
    virtual ~CMessageWndHost() = default;
    virtual DWORD GetUiBusyFlags() const = 0;
    // Stores the busy word as given; the pane frees bits 16-31 while its dialog runs and
    // puts the word back afterwards.
    virtual void SetUiBusyFlags(DWORD flags) = 0;
    virtual DWORD GetUiViewFlags() const = 0;
    // Sends 11054 (wParam, lParam) to the main frame: with wParam 1 the NC panes show the
    // block of the located message object (lParam: object kind), with 0 they refresh.
    virtual void SendNcPaneUpdate(WPARAM wParam, LPARAM lParam) = 0;
    virtual void RedrawViews() = 0;
    // The user ended the program from the message dialog: the frame marks its close as
    // pending and WM_CLOSE is posted to the main window.
    virtual void CloseAfterMessage() = 0;
    // What a collision detail opened from the message dialog may ask of the program.
    virtual TxColDetailServices ColDetailServices() { return {}; }
};

// The text of a message's row: "T<tool> <address> <program> : " (each part only when
// present) before the message text, and "    ==> <detail>" after it when there is one.
std::wstring TxMessageRowText(const tagMessage& message);

class CMessageWnd : public TxDynamic<CMessageWnd, CTxDockablePane, "CMessageWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Null: an idle application (busy and view words 0) that ignores the requests.
    void SetHost(CMessageWndHost* host);

    // Re-reads the category counts and the length of the list from the engine.
    void UpdateMessages();
    // Every message goes, from the engine's list too, and no row stays selected.
    void RemoveAll();
    // Shows message row: its position in the views for an information message, else the
    // message dialog.
    void ShowMessage(int row);
    // A row picked by a double click: shown as the list's own double click does.
    void PickMessage(int row);
    // The toolbar's tooltip: "name : count" of each category, at most 79 characters.
    std::wstring GetToolTipText() const;

    CTxListCtrlEx& GetListCtrl() { return m_wndList; }
    CTxDockableToolBar& GetToolBar() { return m_wndToolBar; }
    int GetShowMask() const { return m_nShowMask; }
    int GetShownCount() const { return m_nShownCount; }
    // The category buttons (messages, errors, warnings) and each one's text: its count and name.
    static std::vector<UINT> CategoryButtons();
    std::wstring CategoryText(UINT id) const;
    // What the window's pane offers above its rows: the category buttons, then the commands
    // that step through the messages, show or hide a message's place and clear the list;
    // each button's text (a category's with its count).
    static std::vector<UINT> PaneButtons();
    std::wstring PaneButtonText(UINT id) const;
    // A row clicked in the window's pane selects it, as a click in the list does; the row
    // the pane shows selected, kNoMessageSelected for none.
    static constexpr int kNoMessageSelected = -1;
    void SelectMessage(int row);
    int SelectedMessage() const;
    int GetTotalCount() const { return m_nTotalCount; }
    bool IsMessageSelected() const { return m_bMessageSelected; }
    bool IsSelectedWithoutPosition() const { return m_bSelectedNoPosition; }
    // The state the pane's update handlers give command id.
    bool IsCommandEnabled(UINT id) const;

protected:
    void AdjustLayout() override;

private:
    int OnCreate(LPCREATESTRUCT create);
    LRESULT OnListCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnListDblClk(WPARAM wParam, LPARAM lParam);

    void OnShowObject();
    void OnStep(UINT id);
    void OnClear();
    void OnShowPosition();
    void OnHidePosition();
    void OnToggleKind(UINT id);
    void OnShowSelected();
    void OnUpdateCommand(CCmdUI* ui);
    void OnUpdateKind(CCmdUI* ui);

    CMessageWndHost& Host() const;
    bool IsOwnList(WPARAM wParam) const;
    // The selection state of row as a click sets it.
    void TakeSelection(int row);
    // Locates the message object of row for the NC panes; true when it was found.
    bool ShowMessageObject(int row);
    void RecalcColumnWidth();
    void SetCategoryTexts();

    CMessageWndHost* m_pHost = nullptr;
    CTxDockableToolBar m_wndToolBar;
    CTxListCtrlEx m_wndList;
    int m_nShowMask = kMessageMaskAll;
    int m_nShownCount = 0;
    int m_nTotalCount = 0;
    int m_aLastCounts[3] = {0, 0, 0};
    // Which category buttons may be used: 0x1 messages, 0x2 warnings (errors always).
    int m_nButtonEnable = 7;
    bool m_bMessageSelected = false;
    bool m_bSelectedHasPosition = false;
    bool m_bSelectedNoPosition = false;
};
