#include "list_ctrl_ex.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A parent that answers row 0 only and notes every notification.
class CListParent : public TxDynamic<CListParent, CWnd, "CListParent"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnMessage<&CListParent::OnCellInfo>(UM_LIST_CELLINFO),
            msgmap::OnMessage<&CListParent::OnClick>(UM_LIST_CLICK),
            msgmap::OnMessage<&CListParent::OnDblClk>(UM_LIST_DBLCLK),
        };
        static constexpr TxMessageMap map{&CWnd::GetThisMessageMap, entries};
        return &map;
    }
    LRESULT OnCellInfo(WPARAM list, LPARAM lParam)
    {
        auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
        lastList = list;
        if (cell->nItem == 0) {
            cell->strText = L"first";
            cell->nImage = 2;
        }
        return 0;
    }
    LRESULT OnClick(WPARAM, LPARAM lParam)
    {
        const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
        seen.push_back("click " + std::to_string(click->nItem) + "," + std::to_string(click->nSubItem));
        return 0;
    }
    LRESULT OnDblClk(WPARAM, LPARAM row)
    {
        seen.push_back("double " + std::to_string(row));
        return 0;
    }

    WPARAM lastList = 0;
    std::vector<std::string> seen;
};

TEST(ListCtrlEx, CellsComeFromTheParentAndAreResetForEachQuery)
{
    CListParent parent;
    CTxListCtrlEx list;
    list.Create(&parent, 32772);
    list.SetItemCountEx(3);
    list.SelectItem(1);
    const TXLISTCELLINFO& first = list.GetCellInfo(0, 0);
    EXPECT_EQ(first.strText, L"first");
    EXPECT_EQ(first.nImage, 2);
    EXPECT_FALSE(first.bSelected);
    EXPECT_EQ(parent.lastList, reinterpret_cast<WPARAM>(&list));
    const TXLISTCELLINFO& second = list.GetCellInfo(1, 0);
    EXPECT_EQ(second.strText, L"");
    EXPECT_EQ(second.nImage, -1);
    EXPECT_EQ(second.clrBack, kTxListColorUnset);
    EXPECT_TRUE(second.bSelected);
    list.EnableWindow(FALSE);
    EXPECT_FALSE(list.GetCellInfo(0, 0).bEnabled);
    CImageList pictures;
    list.m_pCellImages = &pictures;
    EXPECT_EQ(list.GetCellInfo(0, 0).pImageList, &pictures) << "the parent is told the list's pictures";
    list.EnableWindow(TRUE);
    list.m_bReadOnly = TRUE;
    EXPECT_FALSE(list.GetCellInfo(0, 0).bEnabled) << "read-only after the parent answered";
}

TEST(ListCtrlEx, ClicksSelectRowsAndShrinkingDropsTheSelection)
{
    CListParent parent;
    CTxListCtrlEx list;
    list.Create(&parent, 32772);
    list.SetItemCountEx(10);
    list.Click(7, 0);
    EXPECT_EQ(list.GetSelectedItem(), 7);
    list.Click(10, 0); // below the last row
    EXPECT_EQ(list.GetSelectedItem(), -1);
    list.Click(4, 0);
    list.m_bDblClkNotify = TRUE;
    list.DoubleClick(4);
    EXPECT_EQ(parent.seen, (std::vector<std::string>{"click 7,0", "click -1,-1", "click 4,0", "double 4"}));

    list.SetItemCountEx(4);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_FALSE(list.SelectItem(4));
    EXPECT_TRUE(list.SelectItem(3));
}

TEST(ListCtrlEx, EnsureVisibleScrollsTheRowOntoThePage)
{
    CTxListCtrlEx list;
    list.SetClientSize(200, 4 * CTxListCtrlEx::kRowHeight);
    list.SetItemCountEx(20);
    EXPECT_EQ(list.GetCountPerPage(), 4);
    EXPECT_TRUE(list.HasVerticalScrollBar());
    struct Case {
        int row;
        int top;
    };
    const Case cases[] = {{2, 0}, {10, 7}, {8, 7}, {3, 3}, {19, 16}};
    for (const Case& c : cases) {
        EXPECT_TRUE(list.EnsureVisible(c.row));
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.row;
    }
    EXPECT_FALSE(list.EnsureVisible(20));
    list.SetItemCountEx(3);
    EXPECT_FALSE(list.HasVerticalScrollBar());
    EXPECT_LE(list.GetTopIndex(), 2);
    EXPECT_EQ(list.InsertColumn(5, L"Message"), 0);
    EXPECT_TRUE(list.SetColumnWidth(0, 196));
    EXPECT_FALSE(list.SetColumnWidth(1, 10));
    EXPECT_EQ(list.GetColumnWidth(0), 196);
}

// A parent whose column c cells have edit kind kinds[c]; it answers the begin of an edit
// with beginAnswer and notes every edit's end.
class CEditParent : public TxDynamic<CEditParent, CWnd, "CEditParent"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnMessage<&CEditParent::OnCellInfo>(UM_LIST_CELLINFO),
            msgmap::OnMessage<&CEditParent::OnBegin>(UM_LIST_BEGINEDIT),
            msgmap::OnMessage<&CEditParent::OnEnd>(UM_LIST_ENDEDIT),
            msgmap::OnMessage<&CEditParent::OnColumn>(UM_LIST_COLUMNCHANGE),
        };
        static constexpr TxMessageMap map{&CWnd::GetThisMessageMap, entries};
        return &map;
    }
    LRESULT OnCellInfo(WPARAM, LPARAM lParam)
    {
        auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
        cell->strText = text;
        cell->clrBack = 0x123456;
        if (cell->nSubItem < static_cast<int>(kinds.size()))
            cell->nEditKind = kinds[static_cast<size_t>(cell->nSubItem)];
        return 0;
    }
    LRESULT OnBegin(WPARAM, LPARAM lParam)
    {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        EXPECT_EQ(info->hdr.code, LVN_BEGINLABELEDITW);
        EXPECT_GE(info->item.cchTextMax, 2048);
        EXPECT_EQ(std::wstring(info->item.pszText), text) << "the cell's text to start from";
        ++begins;
        return beginAnswer;
    }
    LRESULT OnEnd(WPARAM, LPARAM lParam)
    {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        EXPECT_EQ(info->hdr.code, LVN_ENDLABELEDITW);
        ends.push_back(info->item.pszText ? std::wstring(info->item.pszText) : L"<null>");
        if (onEnd)
            onEnd();
        return 0;
    }
    LRESULT OnColumn(WPARAM, LPARAM lParam)
    {
        auto* change = reinterpret_cast<TXLISTCOLUMNCHANGE*>(lParam);
        change->bAllow = change->nNewColumn != refusedColumn;
        return 0;
    }

    std::vector<int> kinds{kListEditText, kListEditCombo, kListEditDropList, kListEditColor};
    std::wstring text = L"old";
    LRESULT beginAnswer = 1;
    int begins = 0;
    int refusedColumn = -1;
    std::vector<std::wstring> ends;
    std::function<void()> onEnd; // what the parent does on hearing an end
};

struct EditFixture {
    EditFixture()
    {
        list.Create(&parent, 32772);
        for (int c = 0; c < 4; ++c)
            list.InsertColumn(c, L"c", 60);
        list.SetClientSize(300, 5 * CTxListCtrlEx::kRowHeight);
        list.SetItemCountEx(50);
        list.SelectItem(0);
    }
    CEditParent parent;
    CTxListCtrlEx list;
};

// How an edit starts, by the parent's answer and a typed character, and how it ends, by
// the key and the editor.
TEST(ListCtrlEx, InPlaceEditsStartAsTheParentSaysAndEndWithTheirKey)
{
    const struct {
        const char* what;
        LRESULT answer;
        wchar_t typed;
        bool opens;
        const wchar_t* start;
    } starts[] = {
        {"1 with a letter: just the letter", 1, L'k', true, L"k"},
        {"1 without: the text", 1, 0, true, L"old"},
        {"2 with a letter: the text, the letter dropped", 2, L'k', true, L"old"},
        {"0 refuses", 0, L'k', false, nullptr},
        {"anything else refuses", 3, 0, false, nullptr},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.parent.beginAnswer = c.answer;
        EXPECT_EQ(f.list.BeginEditCell(3, 0, c.typed), c.opens ? TRUE : FALSE);
        const TxListEditorState* open = f.list.OpenEditor(TxListEditor::Text);
        EXPECT_EQ(open != nullptr, c.opens);
        if (open) {
            EXPECT_EQ(open->text, c.start);
        }
    }

    const struct {
        const char* what;
        TxListEditor editor;
        int column;
        bool cancel;
        int key;
        std::vector<std::wstring> ends;
    } endings[] = {
        {"text committed by Enter", TxListEditor::Text, 0, false, 13, {L"new"}},
        {"text cancelled by Esc: a null text", TxListEditor::Text, 0, true, 27, {L"<null>"}},
        {"combo cancelled: a null text", TxListEditor::Combo, 1, true, 27, {L"<null>"}},
        {"colour committed: its decimal value", TxListEditor::Color, 3, false, 13, {L"1193046"}},
        {"colour cancelled: no word", TxListEditor::Color, 3, true, 27, {}},
    };
    for (const auto& c : endings) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        const BOOL opened = c.editor == TxListEditor::Text    ? f.list.BeginEditCell(2, c.column)
                            : c.editor == TxListEditor::Combo ? f.list.BeginComboCell(2, c.column)
                                                              : f.list.BeginColorCell(2, c.column);
        ASSERT_TRUE(opened);
        if (c.editor == TxListEditor::Text)
            f.list.OpenEditor(TxListEditor::Text)->text = L"new";
        f.list.EndEdit(c.editor, c.cancel, c.key);
        EXPECT_EQ(f.parent.ends, c.ends);
        EXPECT_EQ(f.list.GetLastEditKey(), c.key);
        EXPECT_EQ(f.list.OpenEditor(c.editor), nullptr);
        f.list.EndEdit(c.editor, false, 0); // a later focus loss ends nothing
        EXPECT_EQ(f.parent.ends, c.ends);
    }
}

// A parent that hears an end and at once moves on, opening the next cell's editor or ending
// every edit: the editor that ended is gone by then and tells once; the next one stays open.
TEST(ListCtrlEx, AParentMayOpenOrEndEditorsWhileHearingAnEnd)
{
    const struct {
        const char* what;
        TxListEditor editor;
        int column;
    } cases[] = {
        {"text", TxListEditor::Text, 0},
        {"combo", TxListEditor::Combo, 1},
        {"colour", TxListEditor::Color, 3},
    };
    const auto begin = [](CTxListCtrlEx& list, TxListEditor editor, int row, int column) {
        return editor == TxListEditor::Text    ? list.BeginEditCell(row, column)
               : editor == TxListEditor::Combo ? list.BeginComboCell(row, column)
                                               : list.BeginColorCell(row, column);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        ASSERT_TRUE(begin(f.list, c.editor, 2, c.column));
        bool movedOn = false;
        f.parent.onEnd = [&] {
            if (std::exchange(movedOn, true))
                return;
            f.list.EndAllEdits();
            EXPECT_TRUE(begin(f.list, c.editor, 3, c.column));
        };
        f.list.EndEdit(c.editor, false, 13);
        EXPECT_EQ(f.parent.ends.size(), 1u);
        const TxListEditorState* next = f.list.OpenEditor(c.editor);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->row, 3);
        EXPECT_EQ(f.list.GetLastEditKey(), 13);
    }
}

// A list that notes the commits its text editor sends it.
class CCommitNotingList : public TxDynamic<CCommitNotingList, CTxListCtrlEx, "CCommitNotingList"> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_EDIT_COMMIT)
            commits.push_back(wParam);
        return CTxListCtrlEx::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> commits;
};

// The text editor commits as a plain edit does, with its id, and the list turns that into
// the cell's end of edit; a cancel and the other editors send no commit; a stray commit
// (another id, or no editor open) ends nothing.
TEST(ListCtrlEx, ATextEditCommitsThroughTheEditorsCommitMessage)
{
    CEditParent parent;
    CCommitNotingList list;
    list.Create(&parent, 32772);
    for (int c = 0; c < 4; ++c)
        list.InsertColumn(c, L"c", 60);
    list.SetClientSize(300, 5 * CTxListCtrlEx::kRowHeight);
    list.SetItemCountEx(50);

    ASSERT_TRUE(list.BeginEditCell(4, 0));
    list.OpenEditor(TxListEditor::Text)->text = L"typed";
    TxSendTo(&list, UM_EDIT_COMMIT, kListEditorId + 1, 0);
    EXPECT_TRUE(parent.ends.empty()) << "not the editor's id";
    TxSendTo(&list, UM_EDIT_COMMIT, kListEditorId, 0); // the editor lost the focus
    EXPECT_EQ(parent.ends, (std::vector<std::wstring>{L"typed"}));
    EXPECT_EQ(list.OpenEditor(TxListEditor::Text), nullptr);
    TxSendTo(&list, UM_EDIT_COMMIT, kListEditorId, 0);
    EXPECT_EQ(parent.ends.size(), 1u) << "no editor open: nothing ends";

    ASSERT_TRUE(list.BeginEditCell(4, 0));
    list.EndEdit(TxListEditor::Text, false, 13);
    EXPECT_EQ(list.GetLastEditKey(), 13) << "Enter's key kept through the commit";
    ASSERT_TRUE(list.BeginEditCell(4, 0));
    list.EndEdit(TxListEditor::Text, true, 27);
    ASSERT_TRUE(list.BeginComboCell(4, 1));
    list.EndEdit(TxListEditor::Combo, false, 13);
    EXPECT_EQ(list.commits, (std::vector<WPARAM>{kListEditorId + 1, kListEditorId, kListEditorId, kListEditorId}))
        << "the Enter commit only; not the cancel or the combo";
    EXPECT_EQ(parent.ends, (std::vector<std::wstring>{L"typed", L"old", L"<null>", L"old"}));
}

// Where no editor opens: the wrong kind, a narrow column, a column or row off the list, a
// disabled list; scrolling commits an open edit with key 0.
TEST(ListCtrlEx, EditorsOpenOnlyOnEditableCellsAndCommitWhenTheListScrolls)
{
    EditFixture f;
    EXPECT_FALSE(f.list.BeginComboCell(1, 0)) << "a text cell";
    EXPECT_FALSE(f.list.BeginEditCell(1, 1)) << "a combo cell";
    EXPECT_FALSE(f.list.BeginColorCell(1, 2));
    EXPECT_FALSE(f.list.BeginEditCell(1, 4)) << "no such column";
    EXPECT_FALSE(f.list.BeginEditCell(50, 0)) << "no such row";
    f.list.SetColumnWidth(0, 4);
    EXPECT_FALSE(f.list.BeginEditCell(1, 0)) << "4 pixels wide";
    f.list.SetColumnWidth(0, 5);
    f.list.EnableWindow(FALSE);
    EXPECT_FALSE(f.list.BeginEditCell(1, 0)) << "disabled";
    f.list.EnableWindow(TRUE);
    EXPECT_EQ(f.parent.begins, 0) << "the parent is asked only for a cell that may open";

    ASSERT_TRUE(f.list.BeginEditCell(40, 0));
    EXPECT_EQ(f.list.GetTopIndex(), 36) << "the row was scrolled onto the page";
    f.list.OpenEditor(TxListEditor::Text)->text = L"typed";
    f.list.Scroll(-3);
    EXPECT_EQ(f.parent.ends, (std::vector<std::wstring>{L"typed"}));
    EXPECT_EQ(f.list.GetLastEditKey(), 0);
    EXPECT_FALSE(f.list.AnyEditorOpen());
}

// A combo opens on its item equal to the text, the later of two equal ones; without one on
// the first item, the text in its field; a drop list commits its chosen item.
TEST(ListCtrlEx, AComboEditorOpensOnTheLastItemEqualToTheText)
{
    const std::vector<std::wstring> items{L"mm", L"old", L"inch", L"old"};
    const struct {
        const wchar_t* text;
        int selection;
    } cases[] = {{L"old", 3}, {L"inch", 2}, {L"yard", 0}};
    for (const auto& c : cases) {
        EditFixture f;
        f.parent.text = c.text;
        f.list.m_aComboColumns = {2};
        f.list.m_aComboItems = {&items};
        ASSERT_TRUE(f.list.BeginComboCell(0, 2));
        const TxListEditorState* open = f.list.OpenEditor(TxListEditor::Combo);
        EXPECT_EQ(open->items, items);
        EXPECT_EQ(open->selection, c.selection) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(open->text, c.text);
        f.list.OpenEditor(TxListEditor::Combo)->selection = 2;
        f.list.EndAllEdits();
        EXPECT_EQ(f.parent.ends, (std::vector<std::wstring>{L"inch"}));
    }
    EditFixture f;
    f.list.m_aComboColumns = {2};
    f.list.m_aComboItems = {&items};
    f.list.RemoveColumnEditor(2);
    ASSERT_TRUE(f.list.BeginComboCell(0, 2));
    EXPECT_TRUE(f.list.OpenEditor(TxListEditor::Combo)->items.empty()) << "a column without a list";
}

// Keys in focus-column mode: a letter starts a text edit with it, Enter edits the current
// cell, a refused column change keeps the column.
TEST(ListCtrlEx, KeysEditTheCurrentCellInFocusColumnMode)
{
    EditFixture f;
    f.list.OnChar(L'x');
    EXPECT_FALSE(f.list.AnyEditorOpen()) << "not in focus-column mode";
    f.list.m_bCellFocus = TRUE;
    f.list.OnChar(L'x');
    ASSERT_NE(f.list.OpenEditor(TxListEditor::Text), nullptr);
    EXPECT_EQ(f.list.OpenEditor(TxListEditor::Text)->text, L"x");
    f.list.EndAllEdits();
    f.parent.refusedColumn = 2;
    f.list.SetCurrentColumn(2, FALSE);
    EXPECT_EQ(f.list.m_nFocusColumn, 0);
    f.list.SetCurrentColumn(1, FALSE);
    EXPECT_EQ(f.list.m_nFocusColumn, 1);
    f.list.OnChar(L'\r');
    ASSERT_NE(f.list.OpenEditor(TxListEditor::Combo), nullptr) << "Enter opens the current cell's combo";
}

// Tab walks the editable cells row by row; past the last (first) row it deselects and
// leaves the Tab to the dialog.
TEST(ListCtrlEx, TabWalksTheEditableCellsAndLeavesTheLastOneToTheDialog)
{
    EditFixture f;
    f.parent.kinds = {kListEditNone, kListEditText, kListEditNone, kListEditDropList};
    f.list.SetItemCountEx(2);
    EXPECT_FALSE(f.list.OnTab(false)) << "without m_bTabEdit";
    f.list.m_bTabEdit = 1;
    const struct {
        bool shift;
        BOOL consumed;
        int row;    // selected afterwards
        int column; // the editor's, or -1 for none
    } steps[] = {
        {false, TRUE, 0, 1}, {false, TRUE, 0, 3}, {false, TRUE, 1, 1}, {false, TRUE, 1, 3},
        {false, FALSE, -1, -1}, // past the last row
    };
    for (const auto& step : steps) {
        EXPECT_EQ(f.list.OnTab(step.shift), step.consumed);
        EXPECT_EQ(f.list.GetSelectedItem(), step.row);
        const TxListEditorState* text = f.list.OpenEditor(TxListEditor::Text);
        const TxListEditorState* combo = f.list.OpenEditor(TxListEditor::Combo);
        const TxListEditorState* open = text ? text : combo;
        EXPECT_EQ(open ? open->column : -1, step.column);
        EXPECT_FALSE(text && combo) << "the edit left behind commits";
    }
    f.list.SelectItem(0);
    f.list.m_nFocusColumn = 1;
    EXPECT_FALSE(f.list.OnTab(true)) << "Shift+Tab on row 0's first editable cell";
    EXPECT_EQ(f.list.GetSelectedItem(), -1);
}

// A cell's own colours where it sets them, the system's otherwise; a selected row's cell
// with bNoHighlight keeps its normal colours; the current editable cell is cyan.
TEST(ListCtrlEx, CellColoursFollowTheCellsStateAndItsOwnColours)
{
    CTxListCtrlEx list;
    list.SetItemCountEx(5);
    list.SelectItem(2);
    list.m_bCellFocus = TRUE;
    list.m_nFocusColumn = 1;
    const auto cell = [](int row, int column, bool selected) {
        TXLISTCELLINFO c;
        c.nItem = row;
        c.nSubItem = column;
        c.bSelected = selected;
        return c;
    };
    TXLISTCELLINFO own = cell(0, 0, false);
    own.clrBack = 0x112233;
    own.clrText = 0x445566;
    TXLISTCELLINFO noHighlight = cell(2, 0, true);
    noHighlight.bNoHighlight = TRUE;
    noHighlight.clrBack = 0x112233;
    TXLISTCELLINFO selected = cell(2, 0, true);
    selected.clrSelBack = 0x00FF00;
    TXLISTCELLINFO current = cell(2, 1, true);
    TXLISTCELLINFO currentEditable = current;
    currentEditable.nEditKind = kListEditText;
    TXLISTCELLINFO disabled = cell(3, 0, false);
    disabled.bEnabled = FALSE;
    disabled.clrBack = 0x112233;
    const struct {
        const char* what;
        TXLISTCELLINFO info;
        TxListCellColors colours;
    } cases[] = {
        {"plain", cell(0, 0, false), {CTxListCtrlEx::kWindow, CTxListCtrlEx::kWindowText}},
        {"its own", own, {0x112233, 0x445566}},
        {"selected but not highlighted", noHighlight, {0x112233, CTxListCtrlEx::kWindowText}},
        {"selected, its own back", selected, {0x00FF00, CTxListCtrlEx::kHighlightText}},
        {"the current cell", current, {~CTxListCtrlEx::kHighlight & 0xFFFFFF, ~CTxListCtrlEx::kHighlightText & 0xFFFFFF}},
        {"the current editable cell", currentEditable, {RGB(0, 255, 255), RGB(0, 0, 0)}},
        {"disabled", disabled, {0x112233, CTxListCtrlEx::kGrayText}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(list.CellColors(c.info) == c.colours) << c.what;
    list.SetFocused(false);
    EXPECT_TRUE(list.CellColors(cell(2, 0, true)) ==
                (TxListCellColors{CTxListCtrlEx::kButtonFace, CTxListCtrlEx::kWindowText}))
        << "selected in a list without the focus";
}

// Widths by weight, the header's column order and its drag.
TEST(ListCtrlEx, ColumnWidthsByWeightAndTheHeaderDragOrder)
{
    EditFixture f;
    f.list.SetItemCountEx(3); // no scroll bar
    f.list.SetClientSize(304, 100);
    f.list.SetColumnWidthRatio({1, 1, 1});
    EXPECT_EQ(f.list.GetColumnWidth(0), 100);
    EXPECT_EQ(f.list.GetColumnWidth(2), 100);
    f.list.SetClientSize(300, 100);
    f.list.SetColumnWidthRatio({1, 2});
    EXPECT_EQ(f.list.GetColumnWidth(0), 98);
    EXPECT_EQ(f.list.GetColumnWidth(1), 198);
    f.list.SetColumnWidthRatio({});
    EXPECT_EQ(f.list.GetColumnWidth(0), 98);

    EXPECT_FALSE(f.list.DragHeader(0, 2)) << "without the header-drag style";
    f.list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    ASSERT_TRUE(f.list.BeginEditCell(0, 0));
    EXPECT_TRUE(f.list.DragHeader(0, 2));
    EXPECT_EQ(f.list.GetColumnOrderArray(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(f.parent.ends.size(), 1u) << "the drag committed the edit";
    EXPECT_FALSE(f.list.DragHeader(0, 4));
    EXPECT_FALSE(f.list.SetColumnOrderArray({0, 0, 1, 2}));
    EXPECT_TRUE(f.list.SetColumnOrderArray({3, 2, 1, 0}));

    CTxNoTrackListCtrl fixed;
    fixed.InsertColumn(0, L"a", 50);
    fixed.InsertColumn(1, L"b", 50);
    fixed.m_nNoTrackColumn = 1;
    EXPECT_FALSE(fixed.TrackColumn(1, 80));
    EXPECT_TRUE(fixed.TrackColumn(0, 80));
    EXPECT_EQ(fixed.GetColumnWidth(0), 80);
    EXPECT_EQ(fixed.GetColumnWidth(1), 50);
}

// Column borders dragged inside the rows: only with the setting, only on a row, within the
// grab distance of a shown border (in the shown order, scrolled); the drag commits the
// open edit and never makes a column narrower than the grab distance.
TEST(ListCtrlEx, ColumnBordersCanBeDraggedInsideTheRows)
{
    EditFixture f; // four columns of 60, 50 rows, five on the page
    EXPECT_FALSE(f.list.BeginBorderDrag(60, 5)) << "the setting is off";
    f.list.m_bBodyResize = TRUE;

    const struct {
        const char* what;
        int x, y;
        bool hit;
        int column;
    } hits[] = {
        {"on the first border", 60, 5, true, 0},
        {"grab distance to the left", 55, 5, true, 0},
        {"grab distance to the right", 65, 40, true, 0},
        {"just outside", 66, 5, false, -1},
        {"the third border", 182, 80, true, 2},
        {"above the rows", 60, -1, false, -1},
    };
    for (const auto& c : hits) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.list.HitTestColumnBorder(c.x, c.y), c.hit ? TRUE : FALSE);
    }
    f.list.SetItemCountEx(2);
    EXPECT_FALSE(f.list.HitTestColumnBorder(60, 2 * CTxListCtrlEx::kRowHeight + 1)) << "below the last row";
    f.list.SetItemCountEx(50);

    ASSERT_TRUE(f.list.BeginEditCell(1, 0));
    f.list.OpenEditor(TxListEditor::Text)->text = L"typed";
    ASSERT_TRUE(f.list.BeginBorderDrag(121, 5));
    EXPECT_EQ(f.list.BorderDragColumn(), 1);
    EXPECT_EQ(f.parent.ends, (std::vector<std::wstring>{L"typed"})) << "the drag committed the edit";
    EXPECT_TRUE(f.list.DragBorder(200));
    EXPECT_EQ(f.list.GetColumnWidth(1), 140) << "x less the column's left edge";
    EXPECT_TRUE(f.list.DragBorder(0));
    EXPECT_EQ(f.list.GetColumnWidth(1), 5) << "never narrower than the grab distance";
    f.list.EndBorderDrag();
    EXPECT_FALSE(f.list.DragBorder(300)) << "released";
    EXPECT_EQ(f.list.GetColumnWidth(1), 5);

    f.list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    ASSERT_TRUE(f.list.DragHeader(3, 0)); // shown: 3, 0, 1, 2
    ASSERT_TRUE(f.list.HitTestColumnBorder(60, 5));
    ASSERT_TRUE(f.list.BeginBorderDrag(60, 5));
    EXPECT_EQ(f.list.BorderDragColumn(), 3) << "the border of the column shown first";
    f.list.EndBorderDrag();
    f.list.SetScrollX(40);
    ASSERT_TRUE(f.list.BeginBorderDrag(20, 5));
    EXPECT_EQ(f.list.BorderDragColumn(), 3) << "scrolled 40 to the left";
    f.list.DragBorder(30);
    EXPECT_EQ(f.list.GetColumnWidth(3), 30) << "its left edge clamped at the client's";
}

// A tip as the parent gives it, a long one cut; none for a push button or while editing.
TEST(ListCtrlEx, TipsAreCutAndHiddenWhileAnEditorIsOpen)
{
    EditFixture f;
    EXPECT_EQ(f.list.GetCellTip(0, 0), L"");
    class CTips : public TxDynamic<CTips, CEditParent, "CTips"> {
    public:
        const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
        static const TxMessageMap* GetThisMessageMap()
        {
            static constexpr TxMsgMapEntry entries[] = {msgmap::OnMessage<&CTips::OnTip>(UM_LIST_CELLINFO)};
            static constexpr TxMessageMap map{&CEditParent::GetThisMessageMap, entries};
            return &map;
        }
        LRESULT OnTip(WPARAM wParam, LPARAM lParam)
        {
            OnCellInfo(wParam, lParam);
            auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
            cell->strTip = std::wstring(static_cast<size_t>(cell->nItem), L'x');
            cell->bPushButton = cell->nSubItem == 1;
            return 0;
        }
    } tips;
    f.list.Create(&tips, 32772);
    f.list.SetItemCountEx(100);
    EXPECT_EQ(f.list.GetCellTip(5, 0), L"xxxxx");
    EXPECT_EQ(f.list.GetCellTip(79, 0), std::wstring(79, L'x')) << "79 characters stand";
    EXPECT_EQ(f.list.GetCellTip(80, 0), std::wstring(76, L'x') + L"...");
    EXPECT_EQ(f.list.GetCellTip(5, 1), L"") << "a push button";
    ASSERT_TRUE(f.list.BeginEditCell(5, 0));
    EXPECT_EQ(f.list.GetCellTip(5, 0), L"");
}

} // namespace
