// The profile table's rows as the engine takes them and under its row commands, and the
// user holder whose outline it is: typed in or read from a drawing, stored, read back.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "gui_messages.h"
#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "view.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_profile_table.h"

namespace {

using T = TxProfileTable;

std::vector<double> xzOf(const TxProfileTable& table, std::initializer_list<int> rows)
{
    std::vector<double> values;
    for (int row : rows)
        values.insert(values.end(), {table.m_rows[static_cast<size_t>(row)].x, table.m_rows[static_cast<size_t>(row)].z});
    return values;
}

// A table whose row i holds X = i + 1, Z = 10 (i + 1).
TxProfileTable numberedTable()
{
    TxProfileTable table(40);
    for (size_t i = 0; i < table.Rows(); ++i)
        table.m_rows[i] = {0, static_cast<double>(i + 1), 10.0 * static_cast<double>(i + 1), 0};
    return table;
}

// A row at the origin stays a zero triple (the engine ends the profile there); a row on
// the axis with a Z ends what is handed over.
TEST(ProfileTable, TheEngineGetsTheRowsUpToTheFirstOnTheAxis)
{
    TxProfileTable table(40);
    table.m_rows[0] = {0, 10, 0, 0};
    table.m_rows[2] = {0, 12, 5, 1.5};
    table.m_rows[3] = {0, 0, 20, 0};
    table.m_rows[4] = {0, 15, 30, 0};
    std::vector<double> triples;
    EXPECT_EQ(table.ToEngine(triples), 9);
    ASSERT_EQ(triples.size(), 120u);
    EXPECT_EQ(std::vector<double>(triples.begin(), triples.begin() + 15),
              (std::vector<double>{10, 0, 0, 0, 0, 0, 12, 5, 1.5, 0, 0, 0, 0, 0, 0}));

    TxProfileTable full = numberedTable();
    EXPECT_EQ(full.ToEngine(triples), 120);
    TxProfileTable back(40);
    back.FromEngine(triples.data());
    EXPECT_EQ(xzOf(back, {0, 39}), (std::vector<double>{1, 10, 40, 400}));
}

TEST(ProfileTable, ATypedCellKeepsTheShownDecimals)
{
    TxProfileTable table(40);
    EXPECT_TRUE(table.SetCell(2, 1, L"12.34567"));
    EXPECT_TRUE(table.SetCell(2, 3, L"-4"));
    EXPECT_FALSE(table.SetCell(2, 3, L"-4.0")) << "the same value again changes nothing";
    EXPECT_FALSE(table.SetCell(2, 0, L"7")) << "the row's number is not typed";
    EXPECT_FALSE(table.SetCell(40, 1, L"7"));
    EXPECT_DOUBLE_EQ(table.m_rows[2].x, TxToolNumber(TxToolNumberText(12.34567)));
    EXPECT_NE(table.m_rows[2].x, 12.34567);
    EXPECT_DOUBLE_EQ(table.m_rows[2].r, -4);
}

// The row commands on the ticked rows keep 40 rows.
TEST(ProfileTable, RowCommandsActOnTheTickedRows)
{
    struct Case {
        const char* what;
        std::vector<int> ticked;
        UINT command;
        std::initializer_list<int> rows;
        std::vector<double> xz;
    };
    const Case cases[] = {
        {"insert moves rows 3 and 7 down, the last two are lost", {3, 7}, T::kInsert, {3, 4, 8, 9, 39},
         {0, 0, 4, 40, 0, 0, 8, 80, 38, 380}},
        {"delete closes up and empties the last rows", {0, 1}, T::kDelete, {0, 37, 38, 39}, {3, 30, 40, 400, 0, 0, 0, 0}},
        {"clear empties the rows only", {5, 9}, T::kClear, {4, 5, 9, 10}, {5, 50, 0, 0, 0, 0, 11, 110}},
        {"cut copies and empties", {1, 2}, T::kCut, {1, 2, 3}, {0, 0, 0, 0, 4, 40}},
    };
    for (const Case& c : cases) {
        TxProfileTable table = numberedTable();
        for (int row : c.ticked)
            table.Tick(row);
        EXPECT_TRUE(table.Command(c.command)) << c.what;
        EXPECT_EQ(table.Rows(), 40u) << c.what;
        EXPECT_EQ(xzOf(table, c.rows), c.xz) << c.what;
    }
}

// An outline with one marked row: a click on a row's box moves the mark there and the box
// shows it; the ticks that choose rows for the commands stay unused.
TEST(ProfileTable, OneMarkedRowFollowsTheClickedBox)
{
    TxProfileTable table(45);
    table.MarkOneRow();
    EXPECT_EQ(table.Marked(), 0) << "no row marked yet";
    for (int row : {10, 3, 44}) {
        table.Tick(row);
        EXPECT_EQ(table.Marked(), row);
        int marks = 0;
        for (const TxProfilePoint& point : table.m_rows)
            marks += point.mark;
        EXPECT_EQ(marks, 1) << row;
        TXLISTCELLINFO cell{};
        cell.nItem = row;
        table.CellInfo(cell);
        EXPECT_EQ(cell.nButtonState, static_cast<UINT>(DFCS_CHECKED)) << row;
    }
    table.Tick(45);
    EXPECT_EQ(table.Marked(), 44) << "a row past the table changes nothing";
}

// Copied rows are lines of three tab-separated numbers; pasted lines fill the rows from
// the first ticked one on and stop at the table's end or at a line that is not one.
TEST(ProfileTable, PastedLinesFillTheRowsUpToTheTablesEnd)
{
    TxProfileTable source = numberedTable();
    source.Tick(1);
    source.Tick(2);
    EXPECT_FALSE(source.Command(T::kCopy)) << "copying changes nothing";
    std::wstring copied;
    ASSERT_TRUE(TxGetClipboard().GetText(copied));
    EXPECT_EQ(copied, TxToolNumberText(2) + L"\t" + TxToolNumberText(20) + L"\t" + TxToolNumberText(0) + L"\r\n" +
                          TxToolNumberText(3) + L"\t" + TxToolNumberText(30) + L"\t" + TxToolNumberText(0) + L"\r\n");

    TxGetClipboard().SetText(L"1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n10\t11\t12\r\n13\t14\t15\r\n");
    TxProfileTable table(40);
    table.Tick(37);
    EXPECT_TRUE(table.Command(T::kPaste));
    EXPECT_EQ(xzOf(table, {36, 37, 38, 39}), (std::vector<double>{0, 0, 1, 2, 4, 5, 7, 8}));

    TxGetClipboard().SetText(L"1\t2\t3\r\nnot a row\r\n7\t8\t9\r\n");
    TxProfileTable stopped(40);
    stopped.Tick(0);
    stopped.Command(T::kPaste);
    EXPECT_EQ(xzOf(stopped, {0, 1, 2}), (std::vector<double>{1, 2, 0, 0, 0, 0}));
}

// The menu holds every row command; what the chosen rows do not allow is greyed.
TEST(ProfileTable, TheMenuGreysWhatTheChosenRowsDoNotAllow)
{
    const auto greyed = [](std::vector<int> ticked) {
        TxProfileTable table(40);
        for (int row : ticked)
            table.Tick(row);
        const TxPopupMenu menu = table.Menu(L"Profile");
        std::vector<UINT> ids;
        for (const auto& [id, label] : menu.commands)
            ids.push_back(id);
        EXPECT_EQ(ids, (std::vector<UINT>{T::kCut, T::kCopy, T::kPaste, T::kClear, T::kInsert, T::kDelete}));
        return menu.disabled;
    };
    TxGetClipboard().SetText(L"1\t2\t3\r\n");
    EXPECT_EQ(greyed({2, 3}), (std::vector<UINT>{}));
    EXPECT_EQ(greyed({2, 4}), (std::vector<UINT>{T::kCut, T::kCopy})) << "not consecutive";
    EXPECT_EQ(greyed({39}), (std::vector<UINT>{T::kInsert})) << "the last row";
}

// An insert's table of points without radii: its row 0 is the outline's start, shown
// disabled and never marked, whatever the click.
TEST(ProfileTable, AFixedFirstRowIsShownDisabledAndNeverMarked)
{
    TxProfileTable table(45);
    table.MarkOneRow();
    table.FixFirstRow(true);
    table.Mark(3);
    table.Tick(0);
    EXPECT_EQ(table.Marked(), 3) << "a click on row 0's box";
    for (int column : {0, 1, 2}) {
        TXLISTCELLINFO cell{};
        cell.nItem = 0;
        cell.nSubItem = column;
        table.CellInfo(cell);
        EXPECT_FALSE(cell.bEnabled) << column;
        cell = {};
        cell.nItem = 1;
        cell.nSubItem = column;
        table.CellInfo(cell);
        EXPECT_TRUE(cell.bEnabled) << column;
    }
    table.FixFirstRow(false);
    table.Tick(0);
    EXPECT_EQ(table.Marked(), 0) << "with radii row 0 takes the mark";
}

// The preview's lines as the engine holds them: X, Z, R of each point.
std::vector<double> previewLines()
{
    std::vector<double> lines;
    for (long i = 0; i < guiGetPreviewLineItemCount(); ++i) {
        double x = -1, z = -1, r = -1;
        guiGetPreviewLineItemData(i, &x, &z, &r);
        lines.insert(lines.end(), {x, z, r});
    }
    return lines;
}

constexpr UINT kUserHolderButton = 1726;

// The outline a drawing of a stepped holder gives: lines from the axis out and up.
constexpr const char* kSteppedHolderDxf =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n15\n21\n0\n"
    "0\nLINE\n8\n0\n10\n15\n20\n0\n11\n15\n21\n20\n"
    "0\nLINE\n8\n0\n10\n15\n20\n20\n11\n25\n21\n20\n"
    "0\nLINE\n8\n0\n10\n25\n20\n20\n11\n25\n21\n60\n"
    "0\nLINE\n8\n0\n10\n25\n20\n60\n11\n0\n21\n60\n"
    "0\nLINE\n8\n0\n10\n0\n20\n60\n11\n0\n21\n0\n"
    "0\nENDSEC\n0\nEOF\n";

class UserHolder : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
    }
    static void typeCell(CTxFormDialog& editor, int row, int column, const wchar_t* text)
    {
        CTxListCtrlEx& list = editor.List(T::kList);
        ASSERT_TRUE(list.BeginEditCell(row, column));
        list.OpenEditor(TxListEditor::Text)->text = text;
        list.EndEdit(TxListEditor::Text, false, 13);
    }
    // The holder's outline as the engine holds it: X, Z of each point.
    static std::vector<double> outlineOf(long number)
    {
        std::vector<double> triples(120, 0.0), xz;
        if (guiSetNextHolderItem(0, 3, number) != 0)
            return xz;
        tagGUIPackParams block{};
        block.ints[3] = 100005;
        guiGetCurHolderlistData(0x4, &block, triples.data());
        for (size_t i = 0; i + 2 < triples.size() && (triples[i] != 0 || triples[i + 1] != 0); i += 3)
            xz.insert(xz.end(), {triples[i], triples[i + 1]});
        return xz;
    }
};

// The milling page's user holder button: the outline table instead of dimensions; rows
// typed in are stored as holder 6 and shown again from its row.
TEST_F(UserHolder, AnOutlineTypedInIsStoredAndShownAgain)
{
    bool tableShown = false, dimensionsShown = true;
    int menus = 0;
    std::wstring copied;
    std::vector<double> lines;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
            tableShown = editor.IsShown(T::kList) && editor.IsShown(T::kDxf);
            dimensionsShown = editor.IsShown(CToolHolderParam::kFirstValue);
            type(editor, CToolHolder::kNumber, L"6");
            for (int row = 0; const auto& [x, z] : {std::pair{L"20", L"0"}, {L"20", L"30"}, {L"30", L"30"}, {L"30", L"70"}}) {
                typeCell(editor, row, 1, x);
                typeCell(editor, row++, 2, z);
            }
            lines = previewLines();
            // a right click on a row's number offers the row commands, one on a value none
            menus = 0;
            TxSetMenuTracker([&](const TxPopupMenu&, int, int) { return ++menus, T::kCopy; });
            editor.List(T::kList).RightClick(1, 1);
            editor.List(T::kList).RightClick(1, 0);
            TxSetMenuTracker(nullptr);
            TxGetClipboard().GetText(copied);
            editor.FormClicked(CToolHolder::kSave);
        });
        dialog.FormClicked(kUserHolderButton);
    });
    EXPECT_TRUE(tableShown);
    EXPECT_FALSE(dimensionsShown);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(copied, TxToolNumberText(20) + L"\t" + TxToolNumberText(30) + L"\t" + TxToolNumberText(0) + L"\r\n")
        << "the clicked row copied";
    EXPECT_EQ(outlineOf(6), (std::vector<double>{20, 0, 20, 30, 30, 30, 30, 70}));
    EXPECT_EQ(lines, (std::vector<double>{20, 0, 0, 20, 30, 0, 30, 30, 0, 30, 70, 0})) << "the preview's lines";

    std::vector<double> shown;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
            for (int row = 0; row < 5; ++row)
                for (int column : {1, 2})
                    shown.push_back(TxToolNumber(editor.List(T::kList).GetCellInfo(row, column).strText));
        });
        int holderSix = -1;
        for (int row = 0; const tagToolViewItem* item = dialog.RowItem(row); ++row)
            if ((item->flags & kViewHolder) && item->number == 6)
                holderSix = row;
        ASSERT_GE(holderSix, 0);
        dialog.List(CToolSetting::kList).DoubleClick(holderSix);
    });
    EXPECT_EQ(shown, (std::vector<double>{20, 0, 20, 30, 30, 30, 30, 70, 0, 0}));
}

// A drawing's chain fills the rows; a drawing that cannot be read leaves them as they were.
TEST_F(UserHolder, AnOutlineIsReadFromADrawing)
{
    const std::wstring drawing = job_.file(L"holder.dxf");
    std::ofstream(platToUtf8(drawing)) << kSteppedHolderDxf;
    std::vector<double> read, kept;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
            answers_ = {drawing};
            editor.FormClicked(T::kDxf);
            const auto& param = dynamic_cast<CToolHolderParam&>(*editor.ParamPage());
            for (int row = 0; row < 6; ++row)
                read.insert(read.end(), {param.m_outline.m_rows[static_cast<size_t>(row)].x,
                                         param.m_outline.m_rows[static_cast<size_t>(row)].z});
            answers_ = {job_.file(L"missing.dxf")};
            editor.FormClicked(T::kDxf);
            kept = {param.m_outline.m_rows[0].x, param.m_outline.m_rows[0].z};
        });
        dialog.FormClicked(kUserHolderButton);
    });
    EXPECT_EQ(read, (std::vector<double>{15, 0, 15, 20, 25, 20, 25, 60, 0, 60, 0, 0})) << testing::PrintToString(read);
    EXPECT_EQ(kept, (std::vector<double>{read[0], read[1]}));
}

constexpr UINT kUserToolButton = 1718;

// The user-defined tool's outline as the engine holds it: X, Z of each point; empty
// without the tool.
std::vector<double> toolOutlineOf(long number)
{
    std::vector<double> triples(3 * CToolMillParamUdef::kProfileRows, 0.0), xz;
    if (guiSetNextToolItem(0, 3, number, nullptr) != 0)
        return xz;
    tagGUIPackParams block{};
    block.ints[4] = 90012;
    guiGetCurToollistData(0x10, &block, triples.data(), nullptr, nullptr);
    for (size_t i = 0; i + 2 < triples.size() && (triples[i] != 0 || triples[i + 1] != 0); i += 3)
        xz.insert(xz.end(), {triples[i], triples[i + 1]});
    return xz;
}

// The milling page's user-defined tool: its outline typed in is stored as T9 and read back
// equal, shown again in its editor, and its length is the outline's highest point.
TEST_F(UserHolder, AUserDefinedToolsOutlineIsStoredAndReadBackEqual)
{
    bool tableShown = false;
    std::wstring length;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            tableShown = editor.IsShown(T::kList) && editor.IsShown(T::kDxf) && !editor.IsShown(CToolMillParam::kFirstValue);
            type(editor, CToolMill::kNumber, L"9");
            for (int row = 0; const auto& [x, z] : {std::pair{L"5", L"0"}, {L"5", L"20"}, {L"8", L"20"}, {L"8", L"45"}}) {
                typeCell(editor, row, 1, x);
                typeCell(editor, row++, 2, z);
            }
            length = editor.Control(CToolMill::kTotalLength).text;
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.FormClicked(kUserToolButton);
    });
    EXPECT_TRUE(tableShown);
    EXPECT_EQ(TxToolNumber(length), 45 + 100) << "the outline's top on holder 0, 100 long";
    EXPECT_EQ(toolOutlineOf(9), (std::vector<double>{5, 0, 5, 20, 8, 20, 8, 45}));

    std::vector<double> shown;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            for (int row = 0; row < 5; ++row)
                for (int column : {1, 2})
                    shown.push_back(TxToolNumber(editor.List(T::kList).GetCellInfo(row, column).strText));
        });
        for (int row = 0; const tagToolViewItem* item = dialog.RowItem(row); ++row)
            if ((item->flags & kViewMill) && item->number == 9) {
                dialog.List(CToolSetting::kList).DoubleClick(row);
                break;
            }
    });
    EXPECT_EQ(shown, (std::vector<double>{5, 0, 5, 20, 8, 20, 8, 45, 0, 0}));
}

// An outline whose sides cross is refused with the engine's text and not stored.
TEST_F(UserHolder, ACrossingOutlineIsRefused)
{
    int saved = 1;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            type(editor, CToolMill::kNumber, L"9");
            for (int row = 0; const auto& [x, z] : {std::pair{L"10", L"0"}, {L"2", L"20"}, {L"10", L"20"}, {L"2", L"0"}}) {
                typeCell(editor, row, 1, x);
                typeCell(editor, row++, 2, z);
            }
            saved = editor.Save();
        });
        dialog.FormClicked(kUserToolButton);
    });
    EXPECT_NE(saved, 0);
    EXPECT_TRUE(toolOutlineOf(9).empty());
    const tagMessage* last = guiGetMessage(guiGetMessageTotalCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->code, -1121);
    EXPECT_EQ(std::wstring(last->text), L"The tool is rejected.");
}


// The user-defined tool's rows are the preview's lines as they are typed; a click on a row
// chooses its line; a typed line that makes the profile fall back down is refused at once
// with the engine's words; closing the editor takes the lines out of the preview.
TEST_F(UserHolder, TheTypedRowsAreThePreviewsLinesAndARefusedLineIsSaid)
{
    // each error list shown: its messages' texts with their causes'
    std::vector<std::vector<std::wstring>> lists;
    boxes_.AddResponder(
        IDD_TX_MESSAGE,
        [&](CDialogEx& dialog) {
            std::vector<std::wstring>& said = lists.emplace_back();
            for (const tagMessage* m : dynamic_cast<CTxMessageDlg&>(dialog).GetMessages()) {
                said.push_back(m->text);
                if (m->cause)
                    said.push_back(m->cause->text);
            }
            return IDOK;
        },
        TxResponderLife::Standing);
    std::vector<double> typedLines;
    long chosen = -2;
    size_t listsAfterGoodRows = 99;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            for (int row = 0; const auto& [x, z] : {std::pair{L"5", L"0"}, {L"5", L"20"}, {L"8", L"20"}, {L"8", L"45"}}) {
                typeCell(editor, row, 1, x);
                typeCell(editor, row++, 2, z);
            }
            listsAfterGoodRows = lists.size();
            typedLines = previewLines();
            editor.List(T::kList).Click(2, 1);
            chosen = guiGetSelectedLineIndex();
            typeCell(editor, 4, 1, L"8");
            typeCell(editor, 4, 2, L"10");
        });
        dialog.FormClicked(kUserToolButton);
    });
    EXPECT_EQ(listsAfterGoodRows, 0u) << "rising rows are no fault, nor a row whose X is typed before its Z";
    EXPECT_EQ(typedLines, (std::vector<double>{5, 0, 0, 5, 20, 0, 8, 20, 0, 8, 45, 0}));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(lists, (std::vector<std::vector<std::wstring>>{{L"The tool is rejected.", L"The user-defined tool is not valid."}}))
        << "one error list, for the row that goes back down";
    EXPECT_EQ(guiGetPreviewLineItemCount(), 0) << "the editor's lines went with it";
}

} // namespace
