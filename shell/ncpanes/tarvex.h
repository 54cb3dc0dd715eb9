// The editor view of one NC program tab. It draws its whole client area itself: a mark
// column (execution arrow, breakpoints, bookmarks), an optional line-number gutter and the
// program's text with syntax colours and the selection, tab stops every 4 columns and
// double-width East-Asian characters. The text stays in the engine's program store; the
// view reads and edits it through the document's line cache (CNcBuffer), which tells it of
// every change with a hint that shifts the positions the view keeps.
//
// Positions are (column, line), both from 0; the column is a display column.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image_list.h"
#include "settings_store.h"
#include "view.h"
#include "ncpanes/nc_buffer.h"

// What the view asks of the pane that holds it (the channel's NC pane).
class TxNcViewHost {
public:
    virtual ~TxNcViewHost() = default;
    // The view got the focus: its pane is the active one.
    virtual void NotifyActive() = 0;
    // Searches the manager's find text from (program, line, charIndex) and selects the hit.
    virtual void FindText(int program, int line, int charIndex, bool backward) = 0;
    // Opens the find dialog with text as the search text (empty: keep the dialog's text);
    // true when it is shown.
    virtual bool ShowFindDialog(const std::wstring& text) = 0;
    virtual void ShowExecLine() = 0;
    virtual void ShowLine(int program, int line, bool highlight, bool searchToolPath) = 0;
    virtual void ClearBreakpoints() = 0;
    virtual void ClearBookmarks() = 0;
    // The document reads its program from the store again (after a renumbering).
    virtual void ReloadDocument() = 0;
    // Asks for the renumbering settings; true on OK.
    virtual bool AskRenumbering() = 0;
    // Shows a message by its number (information box); and the engine's message list.
    virtual void ShowMessage(UINT messageId) = 0;
    virtual void ShowErrorList() = 0;
    // Repaints the 3D views (a tool-path search found the line's position).
    virtual void RedrawViews() = 0;
    // Opens the editor settings page or the NC code list.
    virtual void OpenEditorSettings() = 0;
    virtual void OpenCodeList() = 0;
    // The main window's own shortcuts for a key the view's table does not take; true when taken.
    virtual bool TranslateMainKey(WPARAM key, bool ctrl, bool shift) = 0;
};

// The application's state words as the view's commands read them.
class TxNcUiState {
public:
    virtual ~TxNcUiState() = default;
    virtual uint32_t BusyFlags() const = 0;
    virtual uint32_t ViewFlags() const = 0;
    virtual uint32_t ModeFlags() const = 0;
};

// Editor settings shared by every editor view. The program keeps them in its option record,
// which shares its copy with the views (Share); without one the views use their own.
struct TxNcEditorSettings {
    static constexpr int kPairs = 9;
    static constexpr COLORREF kNone = 0xFFFFFFFF;
    // Fixed-pitch faces a Debian desktop has (fonts-dejavu-core, fonts-wqy-microhei): the
    // editor lines its columns up by characters.
    static constexpr const wchar_t* kDefaultFont = L"DejaVu Sans Mono";
    static constexpr const wchar_t* kDefaultChineseFont = L"WenQuanYi Micro Hei Mono";
    std::wstring fontName = kDefaultFont;
    std::wstring fontNameChinese = kDefaultChineseFont; // the Chinese interface's
    int fontSize = 10;                          // 6 to 24 points
    // Text and background colours; kNone: none (the editor's own); the system's colours
    // where the defaults name them.
    std::array<COLORREF, kPairs> fore;
    std::array<COLORREF, kPairs> back;
    int showOption = 1; // bit 1: line numbers (bit 0 kept as stored)
    int findOption = 2;

    TxNcEditorSettings();
    static TxNcEditorSettings& Shared();
    // The settings every view reads from now on; null: the views' own again.
    static void Share(TxNcEditorSettings* settings);
};

// Command numbers the view handles.
namespace ncview {
constexpr UINT kBackspace = 33030, kDelete = 33032;
constexpr UINT kDown = 33034, kScrollDown = 33035, kDownExtend = 33036;
constexpr UINT kEnd = 33037, kProgramEnd = 33038, kEndExtend = 33039, kProgramEndExtend = 33040;
constexpr UINT kFindNext = 33041, kFindPrev = 33042;
constexpr UINT kHome = 33043, kProgramStart = 33044, kHomeExtend = 33045, kProgramStartExtend = 33046;
constexpr UINT kOverwrite = 33047;
constexpr UINT kLeft = 33048, kWordLeft = 33049, kLeftExtend = 33050, kWordLeftExtend = 33051;
constexpr UINT kPageDown = 33052, kPageDownExtend = 33053, kPageUp = 33054, kPageUpExtend = 33055;
constexpr UINT kRight = 33056, kWordRight = 33057, kRightExtend = 33058, kWordRightExtend = 33059;
constexpr UINT kTab = 33060, kUntab = 33061;
constexpr UINT kUp = 33062, kScrollUp = 33063, kUpExtend = 33064;
constexpr UINT kCopy = 57634, kCut = 57635, kFind = 57636, kPaste = 57637, kSelectAll = 57642;
constexpr UINT kUndo = 57643, kRedo = 57644;
constexpr UINT kToggleBreak = 32834, kClearBreaks = 32835, kRenumber = 32836;
constexpr UINT kToggleBookmark = 33291, kPrevBookmark = 33292, kNextBookmark = 33293, kClearBookmarks = 33294;
constexpr UINT kExecHere = 33116, kToolPath = 33118, kEditorSettings = 33187, kCodeList = 33318;
// Messages the view shows.
constexpr UINT kMsgNoToolPath = 40029;
// Undo kinds of the view's edits.
constexpr int kEditPaste = 1, kEditReplace = 2, kEditCut = 3, kEditTyped = 4, kEditBackspace = 5;
constexpr int kEditIndent = 6, kEditDragMove = 7, kEditDelete = 9;
constexpr int kTimerSelect = 21;
} // namespace ncview

// The mark column's icons and the bitmap they come from.
constexpr UINT kMarkBitmap = 615;
constexpr int kMarkIconExec = 0, kMarkIconBreak = 1, kMarkIconBreakOff = 2, kMarkIconBookmark = 3, kMarkIconNone = 4;
constexpr int kMarkIconCount = 5;

class CTarvex : public TxDynamic<CTarvex, CView, "CTarvex">, public CNcBufferView {
public:
    // The mark column's icons, from bitmap 615: the execution arrow, a breakpoint, a
    // breakpoint switched off, a bookmark, a line of no defined state.
    static const CTxImageList& MarkImages();
    struct Pos {
        int col = 0, line = 0;
        bool operator==(const Pos&) const = default;
        auto operator<=>(const Pos& o) const { return line != o.line ? line <=> o.line : col <=> o.col; }
    };

    CTarvex();
    ~CTarvex() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Binds the view to its tab: attaches buffer to (channel, program) and becomes its
    // view. The window must exist (CreateHandle) for scroll bars and caret to follow.
    void AttachBuffer(CNcBuffer& buffer, int channel, int program);
    void DetachBuffer();
    CNcBuffer* GetBuffer() const { return m_pBuffer; }
    void SetHost(TxNcViewHost* host) { m_pHost = host; }
    static void SetUiState(const TxNcUiState* state);
    // Nothing is drawn while the document is not ready (it is reloading).
    void SetReady(bool ready) { m_bReady = ready; }

    // CNcBufferView
    void OnBufferChanged(const CNcContext* hint, int code, int line) override;
    void OnUndoGroupEnd(int editKind, const std::wstring& text) override;
    int GetHalfPageLines() const override;
    int GetTopLine() const override { return m_nTopLine; }
    void ScrollToLine(int topLine, bool immediately) override;
    void ClearFindHighlight() override { m_bShowSelWithoutFocus = 0; }

    // Layout and drawing.
    void OnDraw(CDC* dc) override;
    TxCursor CursorAt(CPoint point) override;
    void ResetView();
    void ApplyEditorSettings();
    void OnFontChanged();
    void EnsureVisible(Pos pos);
    void ScrollToColumn(int left);
    void UpdateVScroll(bool posOnly);
    void UpdateHScroll(bool posOnly);
    void InvalidateLines(int first, int last);
    int GetLineHeight();
    int GetCharWidth();
    int GetPageLines();
    int GetPageColumns();
    int GetMarkWidth() const { return m_nMarkSize + 4; }
    int GetGutterWidth() const { return m_nGutterWidth; }
    int GetMarkSize() const { return m_nMarkSize; }
    int GetLeftColumn() const { return m_nLeftCol; }
    int GetMaxWidth();

    // Caret and selection.
    Pos GetCaret() const { return m_caret; }
    Pos GetAnchor() const { return m_anchor; }
    Pos GetSelFrom() const { return m_selFrom; }
    Pos GetSelTo() const { return m_selTo; }
    int GetDesiredColumn() const { return m_nDesiredCol; }
    bool IsOverwrite() const { return m_bOverwrite != 0; }
    bool HasSelection() const { return !(m_selFrom == m_selTo); }
    void NormalizeSelection();
    bool IsInSelection(int index, int line);
    void SetSelection(Pos from, Pos to);
    void SelectRange(int line, int fromIndex, int toIndex);
    void CollapseToCaret();
    void PlaceCaret();
    void StartDragSelection();
    bool IsReadOnly();
    bool DeleteSelection();
    // The text of the ordered selection, lines joined by a line feed.
    std::wstring GetSelectedText();
    void GoToLine(int line, bool highlight);
    void SetShowSelWithoutFocus(bool on) { m_bShowSelWithoutFocus = on ? 1 : 0; }
    bool IsShowingSelWithoutFocus() const { return m_bShowSelWithoutFocus != 0; }
    void ToggleLineFlag(int32_t flag);

    // Typing one character (WM_CHAR) and the input method's committed text.
    void OnChar(UINT ch);
    void InsertCommittedText(const std::wstring& text);
    // The view's key table: the command for a key with its modifiers, or 0.
    static UINT KeyCommand(WPARAM key, bool ctrl, bool shift);
    BOOL PreTranslateMessage(MSG* msg) override;

    // Mouse.
    Pos PointToPosition(CPoint point, bool rounded);
    // The selection drag's state, for the drop target and tests.
    bool IsSelecting() const { return m_bSelecting != 0; }
    bool IsDragSource() const { return m_bDragSource != 0; }
    bool ShowDropCaret(CPoint point);
    void HideDropCaret();
    void DragScroll(CPoint point);
    Pos GetDropPos() const { return m_dropPos; }
    // For a drop into the view that started the drag: the dragged range in order, and
    // whether pos lies inside it (such a drop only moves the caret there).
    void PrepareDragRange();
    bool IsInDragRange(Pos pos) const { return m_bDragSource && m_dragFrom < pos && pos < m_dragTo; }
    // The caret at pos, the selection collapsed there.
    void SetCaretTo(Pos pos) { CollapseAt(Snap(pos)); }
    // The selection's text for a drag out of the view (remembers the dragged range).
    std::wstring GetSelectionData();
    virtual void OnDragSourceDone(int effect);
    virtual int GetDragEffects() const { return 3; }
    // Enters the texts of the view's messages in the string table (once).
    static void AddStrings();
    // The editor's context menu: its items as (command, text).
    static std::vector<std::pair<UINT, std::wstring>> ContextMenuItems();

private:
    // Messages.
    int OnCreate(LPCREATESTRUCT create);
    LRESULT OnDestroyMsg(WPARAM, LPARAM);
    LRESULT OnSizeMsg(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnSysColorChange(WPARAM, LPARAM);
    LRESULT OnSetFocusMsg(WPARAM, LPARAM);
    LRESULT OnKillFocusMsg(WPARAM, LPARAM);
    LRESULT OnCharMsg(WPARAM, LPARAM);
    LRESULT OnKeyDownMsg(WPARAM, LPARAM);
    LRESULT OnVScrollMsg(WPARAM, LPARAM);
    LRESULT OnHScrollMsg(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnLButtonDblClk(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    LRESULT OnMouseWheel(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);

    // Caret commands.
    void OnCaretCommand(UINT id);
    void FinishCaretMove(bool extend, bool keepDesired);
    void OnScrollLine(UINT id);
    void OnSelectAll();
    // Editing commands.
    void OnOverwrite();
    void OnDeleteKey();
    void OnBackspace();
    void OnTab();
    void OnUntab();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUndo();
    void OnRedo();
    void OnUpdateCopyCut(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateUndo(CCmdUI* ui);
    void OnUpdateRedo(CCmdUI* ui);
    // Program commands.
    void OnProgramCommand(UINT id);
    void OnFindNext();
    void OnFindPrev();
    void OnUpdateStandard(CCmdUI* ui);
    void OnUpdateBookmarks(CCmdUI* ui);
    void OnUpdateRenumber(CCmdUI* ui);

    // Helpers.
    int LineCount() const;
    int LineWidth(int line) const;
    int LineFlags(int line) const;
    int ColToIndex(int line, int col) const;
    int IndexToCol(int line, int index) const;
    Pos Snap(Pos pos) const;
    void MoveCaretTo(Pos pos);
    void CollapseAt(Pos pos);
    void EnsureMetrics();
    void EnsureFont();
    void ForgetMetrics();
    bool UpdateGutterWidth();
    void CreateCaret();
    int RowOf(int line) const;
    bool IsBusy() const;
    bool IsBusyRun() const;
    bool StandardEnabled() const;
    void ScrollStepsTo(int top);
    void ReplayUndo(bool redo);
    void BlockLines(int& first, int& last);
    void SelectBlockLines(int first, int last);
    void IndentBlock(bool outdent);
    void SelectByMode(Pos anchor, Pos point, bool final);
    void SelectWords(Pos a, Pos p);
    void SelectLines(Pos a, Pos p, bool final);
    void DragSelectionOut();
    void DrawRow(CDC& dc, int line, const CRect& rowRect);
    void DrawMarks(CDC& dc, int line, const CRect& rect);
    void DrawGutter(CDC& dc, int line, const CRect& rect);
    void DrawText(CDC& dc, int line, const CRect& rect);
    int DrawRun(CDC& dc, const std::wstring& text, int from, int count, int x, const CRect& clip, COLORREF fore,
                COLORREF back);
    COLORREF Fore(int pair) const;
    COLORREF Back(int pair) const;

    CFont* m_pFont = nullptr;
    int m_bHasFocus = 0;
    int m_bCaretHidden = 0;
    int m_bOverwrite = 0;
    CNcBuffer* m_pBuffer = nullptr;
    int m_nTopLine = 0;
    int m_nLeftCol = 0;
    int m_nMaxWidth = -1;
    int m_nDesiredCol = -1;
    int m_nLineHeight = -1, m_nCharWidth = -1;
    int m_nPageLines = -1, m_nHalfPage = -1, m_nPageCols = -1;
    int m_bBulkEdit = 0;
    Pos m_selFrom, m_selTo;
    Pos m_selStart, m_selEnd;
    Pos m_selStartIdx, m_selEndIdx; // col holds the character index
    int m_bSelecting = 0, m_bWordSelect = 0, m_bLineSelect = 0, m_nTimerId = 0;
    int m_bMarginClick = 0;
    int m_nMarkSize = 16;
    int m_bShowLineNumbers = 0;
    int m_nGutterWidth = 0;
    int m_bMaybeDrag = 0, m_bDragSource = 0, m_bDropCaret = 0;
    Pos m_dragFrom, m_dragTo;
    Pos m_dropPos;
    int m_bShowSelWithoutFocus = 0;
    Pos m_caret;
    Pos m_savedCaret;
    Pos m_anchor;
    int m_nTabSize = 4;
    TxNcViewHost* m_pHost = nullptr;
    bool m_bReady = true;
    CPoint m_lastMouse;
};
