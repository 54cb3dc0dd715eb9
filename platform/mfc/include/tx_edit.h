// Edit fields. CEdit keeps the text, the modified flag, the selection and where the caret
// was last scrolled into view; TypeText plays the user typing. The program's edits add:
// commit on Enter or focus loss with arithmetic input in numeric modes (CTxEdit), a path
// shown with its end in view (CTxFilePathEdit) and an own context menu (CTxPopupEdit).
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "control_wnd.h"

constexpr UINT UM_EDIT_COMMIT = WM_USER + 1100;      // 2124, wParam the control id
constexpr UINT UM_EDIT_CONTEXTMENU = WM_USER + 1101; // 2125, wParam the control id
constexpr UINT TPM_LEFTBUTTON = 0x0000;

class CEdit : public TxDynamic<CEdit, CControlWnd, "CEdit"> {
public:
    BOOL GetModify() const { return m_bModified; }
    void SetModify(BOOL modified = TRUE) { m_bModified = modified; }
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const wchar_t* text);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void ScrollCaret() { m_nCaretInView = m_nSelEnd; }
    // The caret position last scrolled into view, -1 when never.
    int CaretInView() const { return m_nCaretInView; }

    // The user replaces the text (a read-only edit keeps it): modified, caret at the end.
    void TypeText(const std::wstring& text);

private:
    BOOL m_bModified = FALSE;
    BOOL m_bReadOnly = FALSE;
    int m_nSelStart = 0, m_nSelEnd = 0;
    int m_nCaretInView = -1;
};

class CTxEdit : public TxDynamic<CTxEdit, CEdit, "CTxEdit"> {
public:
    // Enter commits unless m_bNoEnterCommit is set.
    BOOL PreTranslateMessage(MSG* msg) override;
    // When modified: a numeric edit's expression becomes its value (a text that does not
    // evaluate stays as typed), the flag is cleared and the owner gets UM_EDIT_COMMIT.
    virtual void Commit();
    // value with m_strFormat (made from m_nDecimals on first use), never "-0.0000".
    void FormatValue(double value, std::wstring& out);

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int m_bNoEnterCommit = 0;
    int m_nNumericMode = 0; // 0 text, 1 real number, 2 whole number
    int m_nDecimals = 4;
    std::wstring m_strFormat;
    int m_bTrimZeros = 0;

private:
    LRESULT OnKillFocus(WPARAM, LPARAM);
};

class CTxFilePathEdit : public TxDynamic<CTxFilePathEdit, CEdit, "CTxFilePathEdit"> {
public:
    // The text; with m_bCaretToEnd the caret goes to its end, scrolled into view unless
    // m_bNoScroll.
    void SetText(const wchar_t* text);

    int m_bNoScroll = 0;
    int m_bCaretToEnd = 1;
};

// A menu of commands as the program's menu resources give it: the first submenu pops up.
struct TxPopupMenu {
    std::wstring title;
    std::vector<std::pair<UINT, std::wstring>> commands; // id 0: a separator
    std::vector<UINT> checked{};                         // commands shown ticked
    std::vector<UINT> disabled{};                        // commands shown but not offered
    bool IsChecked(UINT id) const;
    bool IsDisabled(UINT id) const;
};
// Finds a menu resource by id; false when there is none.
using TxMenuResources = std::function<bool(UINT id, std::vector<TxPopupMenu>* submenus)>;
void TxSetMenuResources(TxMenuResources resources);

// A menu resource the program enters at start-up, as strings are entered: its sub-menus in
// order, each a title and its entries, by command id and text id.
struct TxMenuEntry {
    UINT id;
    UINT textId;
};
struct TxSubMenu {
    UINT titleId;
    std::span<const TxMenuEntry> entries;
};
struct TxMenuResource {
    UINT id;
    std::span<const TxSubMenu> submenus;
};
// Enters the menus (a later entry of the same id replaces the earlier one).
void AfxAddMenus(std::span<const TxMenuResource> menus);
// The sub-menus of menu resource id with their texts: those of TxSetMenuResources when it
// knows the id, else the entered ones; false when neither has it.
bool TxLoadMenu(UINT id, std::vector<TxPopupMenu>* submenus);
// Sub-menu index of menu resource id; false when there is no such sub-menu.
bool TxLoadSubMenu(UINT id, int index, TxPopupMenu* menu);
// Takes the entry of command id out of the menu; false when it had none.
bool TxRemoveMenuCommand(TxPopupMenu& menu, UINT id);

// Where a popup menu goes: the toolkit shows it and gives the chosen command (0: none).
// Headless nobody chooses, unless a test set a chooser.
using TxMenuTracker = std::function<UINT(const TxPopupMenu& menu, int x, int y)>;
void TxSetMenuTracker(TxMenuTracker tracker);
// Pops the menu up at the screen point through the tracker: the chosen command, 0 for none.
UINT TxTrackPopupMenu(const TxPopupMenu& menu, int x, int y);

class CTxPopupEdit : public TxDynamic<CTxPopupEdit, CEdit, "CTxPopupEdit"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // The menu resource of the own context menu; 0: the standard edit menu.
    uint16_t m_nMenuId = 0;
    // The standard edit menu was asked for (the own menu was not shown).
    int StandardMenus() const { return m_nStandardMenus; }

private:
    LRESULT OnContextMenu(WPARAM window, LPARAM point);
    int m_nStandardMenus = 0;
};
