// The turning page of the tool setting dialog on the lathe example: the pages each edition
// shows, the insert's row, its editor that changes the insert (and the tool file that keeps
// the change), and a new insert started from its kind's button.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "shell/app/error_list_answers.h"
#include "plat_text.h"
#include "txl_paths.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_bite_dlg.h"
#include "toolparts/tool_mill_pages.h"
#include "toolparts/tool_params_dlg.h"
#include "list_ctrl_ex.h"
#include "view.h"
#include "tooldlg/tool_setting_lib.h"

namespace {

class ToolTurning : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"lathe.mch", "lathe.nc", "lathe.tol", "lathe.prjx"}, L"lathe.prjx");
        app_.m_dwEdition = kEditionTurningFirst;
    }
    // The insert's values as the engine holds them: its shape's three, then its kind's ten.
    static std::vector<double> insertValues(long number)
    {
        CToolBite reader(0, true, nullptr);
        if (!reader.LoadListTool(number))
            return {};
        return {reader.m_dValues.begin(), reader.m_dValues.end()};
    }
    static constexpr UINT kLDrillButton = 1735, kPointsOnlyButton = 1738;
    static constexpr int kLengthSlot = CToolBite::kShapeValues + 8;
    // 45 points around a half circle, each a multiple of 0.25 (the engine keeps them in single
    // precision), with row 10 marked.
    static std::vector<TxProfilePoint> halfCircle()
    {
        std::vector<TxProfilePoint> rows;
        for (int i = 0; i < 45; ++i) {
            const double a = 3.14159265358979 * i / 44;
            rows.push_back({static_cast<int16_t>(i == 10), std::round(80 * std::sin(a)) / 4, std::round(80 * std::cos(a)) / 4, 0});
        }
        return rows;
    }
    // A new points-only insert typed in as T7 with its outline and its edge length, saved.
    void typeOutline(CToolBite& editor, const std::vector<TxProfilePoint>& rows, const wchar_t* length)
    {
        type(editor, CToolBite::kNumber, L"7");
        for (size_t i = 0; i < rows.size(); ++i) {
            editor.m_aPoints.SetCell(static_cast<int>(i), 1, TxToolNumberText(rows[i].z));
            editor.m_aPoints.SetCell(static_cast<int>(i), 2, TxToolNumberText(rows[i].x));
        }
        editor.m_aPoints.Tick(10);
        type(editor, CToolBite::kFirstValue + kLengthSlot, length);
        editor.FormClicked(CToolBite::kSave);
    }
};

TEST_F(ToolTurning, EachEditionShowsItsPages)
{
    struct Case {
        DWORD edition;
        size_t tabs;
        int shownTab;
        bool newP;
        bool attachments; // the milling page's attachment buttons and their library
    };
    const Case cases[] = {{0, 2, 0, true, true}, {kEditionTurningFirst, 2, 1, true, true},
                          {kEditionMillingOnly, 1, 0, false, false}};
    for (const Case& c : cases) {
        app_.m_dwEdition = c.edition;
        openToolSetting([&](CToolSetting& dialog) {
            EXPECT_EQ(dialog.Control(CToolSetting::kPages).items.size(), c.tabs) << c.edition;
            EXPECT_EQ(dialog.Control(CToolSetting::kPages).selection, c.shownTab) << c.edition;
            EXPECT_EQ(dialog.IsShown(kLDrillButton), c.shownTab == 1) << c.edition;
            EXPECT_EQ(dialog.IsShown(CToolSetting::kNewP), c.newP) << c.edition;
            constexpr UINT kFirstAttachment = 2315;
            EXPECT_EQ(dialog.Control(kFirstAttachment).visible, c.attachments) << c.edition;
            EXPECT_EQ(dialog.Control(CToolSettingTabMill::kLibraryMenu).items.size(), c.attachments ? 3u : 2u) << c.edition;
        });
    }
}

// T1, the CNMG insert, listed with its orientation, hand and shape; its nose radius changed
// from 0.8 to 0.4 in its editor and the tool file saved: the file holds 0.4, read back the
// insert has it, and everything else of the insert stays.
TEST_F(ToolTurning, AChangedInsertIsSavedWithEverythingElseKept)
{
    const std::vector<double> before = insertValues(1);
    ASSERT_EQ(before.size(), 13u);
    std::vector<std::wstring> row;
    std::vector<std::wstring> labels;
    openToolSetting([&](CToolSetting& dialog) {
        for (int column = 0; column < 4; ++column)
            row.push_back(dialog.CellText(0, column));
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            for (int slot = 0; slot < CToolBite::kValues; ++slot)
                if (editor.IsShown(CToolBite::kFirstLabel + static_cast<UINT>(slot)))
                    labels.push_back(editor.Control(CToolBite::kFirstLabel + static_cast<UINT>(slot)).text);
            type(editor, CToolBite::kFirstValue, L"0.4");
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        answers_ = {job_.file(L"changed.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_EQ(row, (std::vector<std::wstring>{L"1", L"Outer turning", L"CNMG 120408 on a 95-degree holder", L"V:+Z  LR:Right  C:Rhombus (Q)"}));
    EXPECT_EQ(labels.front(), L"Nose radius");
    EXPECT_EQ(labels.size(), 9u) << "three shape values and the six a right-hand outer insert takes";
    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"changed.tol").c_str(), 0, 0), 0);
    std::vector<double> expected = before;
    expected[0] = 0.4;
    EXPECT_EQ(insertValues(1), expected);
    EXPECT_EQ(frame_.m_nToolDataModified, 0) << "saved to the file";
}

// The drill-on-the-axis button starts an insert with neither shape nor hand and the kind's
// own values; stored as T5 it is listed after T1.
TEST_F(ToolTurning, ANewInsertStartsFromItsKindsDefaults)
{
    std::vector<double> shown;
    bool listsEmpty = false;
    std::wstring kindOfRow;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            listsEmpty = editor.Control(CToolBite::kShape).items.empty() && editor.Control(CToolBite::kHand).items.empty();
            for (int slot = 0; slot < CToolBite::kValues; ++slot)
                if (editor.SlotShown(slot))
                    shown.push_back(editor.m_dValues[static_cast<size_t>(slot)]);
            type(editor, CToolBite::kNumber, L"5");
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.FormClicked(kLDrillButton);
        kindOfRow = dialog.CellText(1, 0) + L" " + dialog.CellText(1, 1);
    });
    EXPECT_TRUE(listsEmpty);
    EXPECT_EQ(shown, (std::vector<double>{130, 15, 128, 52}));
    EXPECT_EQ(kindOfRow, L"5 Drill on the axis");
    EXPECT_EQ(insertValues(5), (std::vector<double>{0, 0, 0, 130, 0, 0, 0, 15, 0, 0, 128, 0, 52}));
    EXPECT_EQ(frame_.m_nToolDataModified, 1);
}

// The insert's cutting conditions on its editor's page: a speed typed there is T1's in the
// engine and in its tool file; the finishing group, which inserts have not, stays hidden
// and keeps what the insert held.
TEST_F(ToolTurning, AnInsertsCuttingConditionsAreStored)
{
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams held{};
    guiGetCurToollistData(0x40, &held, nullptr, nullptr, nullptr);
    held.dbls[41] = 33;
    guiSetCurToollistData(0x40, &held, nullptr, nullptr, nullptr);
    bool finishingShown = true, choiceShown = false;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            editor.FormSelected(CToolBite::kPages, CToolBite::kCutPage);
            finishingShown = editor.IsShown(CToolCut::kValue3);
            choiceShown = editor.IsShown(CToolCut::kChoice);
            EXPECT_TRUE(editor.IsShown(CToolCut::kValue1));
            type(editor, CToolCut::kValue1, L"180");
            editor.FormSelected(CToolCut::kChoice, 1); // the feed per revolution
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        answers_ = {job_.file(L"conditions.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_FALSE(finishingShown);
    EXPECT_TRUE(choiceShown);
    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"conditions.tol").c_str(), 0, 0), 0);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams stored{};
    guiGetCurToollistData(0x40, &stored, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(stored.dbls[40], 180.0);
    EXPECT_DOUBLE_EQ(stored.dbls[41], 33.0);
    EXPECT_EQ(stored.flags[5], 1) << "the choice kept in the tool file";
}

// The insert editor's own preset button: enabled by a preset field's focus, it opens that
// parameter's presets, and the values stored there fill the field's list.
TEST_F(ToolTurning, TheInsertsPresetButtonFillsItsConditionsLists)
{
    guiResetToolDefineParams();
    bool enabledBefore = true, enabledOnFocus = false;
    long param = 0;
    std::vector<std::wstring> speeds;
    boxes_.AddResponder(CToolParams::IDD, [&](CDialogEx& dialog) {
        auto& presets = dynamic_cast<CToolParams&>(dialog);
        param = presets.m_nParam;
        CTxListCtrlEx& list = presets.List(CToolParams::kList);
        EXPECT_TRUE(list.BeginEditCell(0, 1));
        list.OpenEditor(TxListEditor::Text)->text = L"140";
        list.EndEdit(TxListEditor::Text, false, 13);
        presets.OnOK();
        return static_cast<INT_PTR>(IDOK);
    });
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            enabledBefore = editor.Control(CToolBite::kPresets).enabled;
            editor.FormFocused(CToolCut::kValue1);
            enabledOnFocus = editor.Control(CToolBite::kPresets).enabled;
            editor.FormClicked(CToolBite::kPresets);
            editor.FormDroppedDown(CToolCut::kValue1);
            speeds = editor.Control(CToolCut::kValue1).items;
            editor.FormClicked(CToolBite::kClose);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    EXPECT_FALSE(enabledBefore) << "the preset button waits for a field";
    EXPECT_TRUE(enabledOnFocus);
    EXPECT_EQ(param, 51);
    ASSERT_FALSE(speeds.empty());
    EXPECT_EQ(speeds.front(), L"140.0");
}

// A points-only insert of 45 points: its list has no radius column and the preview shows it;
// saved to a tool file and read back, its points, their mark, its kind and its edge length
// are what was typed.
TEST_F(ToolTurning, AnOutlineOf45PointsIsStoredAndReadBackAsTyped)
{
    const std::vector<TxProfilePoint> rows = halfCircle();
    int columns = 0;
    long preview = -1;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            EXPECT_TRUE(editor.IsShown(TxProfileTable::kList));
            columns = editor.List(TxProfileTable::kList).GetColumnCount();
            preview = editor.Preview();
            typeOutline(editor, rows, L"12.5");
        });
        dialog.FormClicked(kPointsOnlyButton);
        answers_ = {job_.file(L"outline.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_EQ(columns, 3);
    EXPECT_GE(preview, 0);
    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"outline.tol").c_str(), 0, 0), 0);
    CToolBite reader(0, true, nullptr);
    ASSERT_TRUE(reader.LoadListTool(7));
    EXPECT_EQ(reader.m_nKind, CToolBite::kUserPointsKind);
    EXPECT_EQ(reader.m_nUdef, 1);
    EXPECT_DOUBLE_EQ(reader.m_dValues[kLengthSlot], 12.5);
    ASSERT_EQ(reader.m_aPoints.m_rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TxProfilePoint& read = reader.m_aPoints.m_rows[i];
        EXPECT_EQ(read.mark, rows[i].mark) << i;
        EXPECT_DOUBLE_EQ(read.x, rows[i].x) << i;
        EXPECT_DOUBLE_EQ(read.z, rows[i].z) << i;
    }
}

// An insert's outline read from a drawing (four lines from the axis round a 6 x 3 step)
// fills the rows with one of them marked: on the points-only kind never row 0, the
// outline's start. The columns run No., Z, X (and R with radii).
TEST_F(ToolTurning, AnInsertsOutlineFromADrawingHasOneMarkedRow)
{
    const std::wstring drawing = job_.file(L"insert.dxf");
    std::ofstream(platToUtf8(drawing)) << "0\nSECTION\n2\nENTITIES\n"
                                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n6\n21\n0\n"
                                          "0\nLINE\n8\n0\n10\n6\n20\n0\n11\n6\n21\n3\n"
                                          "0\nLINE\n8\n0\n10\n6\n20\n3\n11\n1\n21\n3\n"
                                          "0\nLINE\n8\n0\n10\n1\n20\n3\n11\n0\n21\n0\n"
                                          "0\nENDSEC\n0\nEOF\n";
    struct Case {
        UINT button;
        std::vector<std::wstring> headings;
        bool firstRowDisabled;
    } cases[] = {
        {1737, {L"No.", L"Z", L"X", L"R"}, false},
        {kPointsOnlyButton, {L"No.", L"Z", L"X"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> headings;
        std::vector<int> marked;
        bool firstRowDisabled = false, read = false;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
                CTxListCtrlEx& list = editor.List(TxProfileTable::kList);
                for (int column = 0; column < list.GetColumnCount(); ++column)
                    headings.push_back(list.GetColumnHeading(column));
                answers_ = {drawing};
                editor.FormClicked(TxProfileTable::kDxf);
                read = editor.m_aPoints.m_rows[0].x != 0 || editor.m_aPoints.m_rows[1].x != 0;
                for (int row = 0; row < static_cast<int>(editor.m_aPoints.Rows()); ++row)
                    if (list.GetCellInfo(row, 0).nButtonState == static_cast<UINT>(DFCS_CHECKED))
                        marked.push_back(row);
                firstRowDisabled = !list.GetCellInfo(0, 1).bEnabled;
            });
            dialog.FormClicked(c.button);
        });
        EXPECT_EQ(headings, c.headings) << c.button;
        EXPECT_TRUE(read) << c.button;
        ASSERT_EQ(marked.size(), 1u) << c.button;
        if (c.firstRowDisabled)
            EXPECT_GE(marked[0], 1) << "the points-only kind marks no row before row 1";
        EXPECT_EQ(firstRowDisabled, c.firstRowDisabled) << c.button;
    }
}

// An insert's rows travel with their mark through the row menu (a right click on a row's
// number): copied lines begin with it, a pasted marked line takes the mark and pasting stops
// at the last row, unmarked lines pasted over the marked row leave none; cut keeps the mark
// where it was, and a deleted marked row hands it to the row before.
TEST_F(ToolTurning, AnInsertsRowCommandsKeepItsMark)
{
    struct Step {
        const char* what;
        const wchar_t* clipboard; // set before the command when not null
        int row;
        UINT command;
        int marked; // the marked row afterwards, -1: none
        int changedRow;
        std::vector<double> zx; // that row's Z and X afterwards
    } steps[] = {
        {"copy the marked row", nullptr, 5, TxProfileTable::kCopy, 5, 5, {60, 6}},
        {"three lines pasted at row 43, the first marked", L"1\t7\t8\t0\r\n0\t9\t10\t0\r\n0\t11\t12\t0\r\n", 43,
         TxProfileTable::kPaste, 43, 44, {10, 9}},
        {"cut the marked row", nullptr, 43, TxProfileTable::kCut, 43, 43, {0, 0}},
        {"delete the marked row", nullptr, 43, TxProfileTable::kDelete, 42, 43, {10, 9}},
        {"unmarked lines over the marked row", L"0\t7\t8\t0\r\n", 42, TxProfileTable::kPaste, -1, 42, {8, 7}},
    };
    std::vector<std::string> failures;
    std::wstring copied;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            for (size_t i = 0; i < editor.m_aPoints.Rows(); ++i)
                editor.m_aPoints.m_rows[i] = {0, static_cast<double>(i + 1), 10.0 * static_cast<double>(i + 1), 0};
            editor.m_aPoints.Mark(5);
            CTxListCtrlEx& list = editor.List(TxProfileTable::kList);
            for (const Step& step : steps) {
                if (step.clipboard)
                    TxGetClipboard().SetText(step.clipboard);
                TxSetMenuTracker([&](const TxPopupMenu&, int, int) { return step.command; });
                list.RightClick(step.row, 0);
                TxSetMenuTracker(nullptr);
                if (step.command == TxProfileTable::kCopy)
                    TxGetClipboard().GetText(copied);
                int marked = -1, marks = 0;
                for (size_t i = 0; i < editor.m_aPoints.Rows(); ++i)
                    if (editor.m_aPoints.m_rows[i].mark)
                        marked = static_cast<int>(i), ++marks;
                const TxProfilePoint& row = editor.m_aPoints.m_rows[static_cast<size_t>(step.changedRow)];
                if (marks > 1 || marked != step.marked || std::vector<double>{row.z, row.x} != step.zx)
                    failures.push_back(std::string(step.what) + ": marked " + std::to_string(marked) + ", row " +
                                       std::to_string(step.changedRow) + " Z " + std::to_string(row.z) + " X " +
                                       std::to_string(row.x));
            }
        });
        dialog.FormClicked(1737);
    });
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(copied, L"1\t" + TxToolNumberText(6) + L"\t" + TxToolNumberText(60) + L"\t" + TxToolNumberText(0) + L"\r\n")
        << "the mark, X, Z and R";
}

// The insert's row menu acts on the rows selected (shift-click selects several): what they do
// not allow is greyed, cut and copy for a selection with a gap, insert with the last row.
TEST_F(ToolTurning, AnInsertsRowMenuGreysWhatTheSelectedRowsDoNotAllow)
{
    struct Case {
        std::vector<int> selected;
        int clicked;
        std::vector<UINT> greyed;
    } cases[] = {
        {{2, 3}, 3, {}},
        {{2, 4}, 2, {TxProfileTable::kCut, TxProfileTable::kCopy}},
        {{43, 44}, 44, {TxProfileTable::kInsert}},
        {{10}, 20, {}}, // a click beside the selection selects the clicked row
    };
    std::vector<std::vector<UINT>> greyed;
    std::vector<double> afterDelete;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            for (size_t i = 0; i < editor.m_aPoints.Rows(); ++i)
                editor.m_aPoints.m_rows[i] = {0, static_cast<double>(i + 1), 10.0 * static_cast<double>(i + 1), 0};
            CTxListCtrlEx& list = editor.List(TxProfileTable::kList);
            TxGetClipboard().SetText(L"0\t1\t2\t0\r\n");
            for (const Case& c : cases) {
                list.SetSelectedItems(c.selected);
                TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) { return greyed.push_back(menu.disabled), 0u; });
                list.RightClick(c.clicked, 0);
            }
            // two rows deleted at once: the rows after them move up by two
            list.SetSelectedItems({1, 2});
            TxSetMenuTracker([](const TxPopupMenu&, int, int) { return TxProfileTable::kDelete; });
            list.RightClick(1, 0);
            TxSetMenuTracker(nullptr);
            afterDelete = {editor.m_aPoints.m_rows[0].x, editor.m_aPoints.m_rows[1].x, editor.m_aPoints.m_rows[2].x};
        });
        dialog.FormClicked(1737);
    });
    ASSERT_EQ(greyed.size(), std::size(cases));
    for (size_t i = 0; i < greyed.size(); ++i)
        EXPECT_EQ(greyed[i], cases[i].greyed) << i;
    EXPECT_EQ(afterDelete, (std::vector<double>{1, 4, 5}));
}

// An outline without an edge length is refused by the engine's checks: the error list gives
// its text, nothing is stored and the editor stays open.
TEST_F(ToolTurning, ARefusedInsertShowsWhyAndIsNotStored)
{
    std::wstring errors;
    keepErrorLists(boxes_, errors);
    bool open = false;
    std::wstring title;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            typeOutline(editor, halfCircle(), L"0");
            open = !editor.IsEnded();
            title = editor.GetWindowText();
        });
        dialog.FormClicked(kPointsOnlyButton);
    });
    EXPECT_NE(errors.find(L"rejected"), std::wstring::npos) << platToUtf8(errors);
    EXPECT_TRUE(open);
    EXPECT_EQ(title, L"Turning insert");
    EXPECT_NE(guiExistToollist(0, 3, 7, nullptr), -1) << "T7 not stored";
}

// T1 stored also in the tool library from its editor: the library entry has T1's kind, name,
// shape, hand and values; closing the tool setting dialog offers to save the library, and
// the saved file read again still gives the entry its name.
TEST_F(ToolTurning, AnInsertAlsoStoredInTheLibraryKeepsItsNameAndValues)
{
    const std::vector<double> values = insertValues(1);
    boxes_.answers[40102] = IDYES;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) { editor.FormClicked(CToolBite::kAlsoLibrary); });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        EXPECT_TRUE(dialog.m_wLibModified[0]);
        answers_ = {job_.file(L"inserts.lib")};
        dialog.OnOK();
    });
    EXPECT_EQ(messageTexts(40102).size(), 1u);
    guiInitToolLib();
    ASSERT_GE(guiLoadToolLib(1, job_.file(L"inserts.lib").c_str(), 0), 0);
    tagGUIPackParams entry{};
    ASSERT_EQ(guiGetToolLibList(1, 1, &entry, nullptr), 0);
    guiTermToolLib();
    EXPECT_EQ(std::wstring(entry.texts[1]), L"CNMG 120408 on a 95-degree holder");
    EXPECT_EQ(entry.ints[2], 80000);
    EXPECT_EQ(entry.ints[13], 'Q');
    EXPECT_EQ(entry.ints[14], 1);
    std::vector<double> stored;
    for (int j = 0; j < CToolBite::kShapeValues; ++j)
        stored.push_back(entry.dbls[26 + j]);
    for (int i = 0; i < CToolBite::kParams; ++i)
        stored.push_back(entry.dbls[i]);
    EXPECT_EQ(stored, values);
}

// T1 stored in the tool library, every tool deleted, T1 taken back from the library's
// inserts into the empty tool list and the tool file saved: its T1 line is the one the
// tool file had before.
TEST_F(ToolTurning, AnInsertTakenBackFromTheLibraryGivesTheSameToolLine)
{
    const auto lineOf = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("T1 ", 0) == 0)
                return line;
        return std::string();
    };
    boxes_.answers[40063] = IDYES;
    boxes_.answers[40102] = IDNO;
    std::vector<std::wstring> browserRow;
    bool insertRanges = true;
    openToolSetting([&](CToolSetting& dialog) {
        answers_ = {job_.file(L"before.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) { editor.FormClicked(CToolBite::kAlsoLibrary); });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        dialog.FormClicked(CToolSetting::kDeleteAll);
        boxes_.AddResponder(CToolSettingLib::IDD, [&](CDialogEx& shown) {
            auto& browser = dynamic_cast<CToolSettingLib&>(shown);
            for (int column = 0; column < 3; ++column)
                browserRow.push_back(browser.CellText(0, column));
            insertRanges = browser.Control(CToolSettingLib::kLowD).visible;
            playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
                type(editor, CToolBite::kNumber, L"1");
                editor.FormClicked(CToolBite::kSave);
            });
            browser.List(CToolSettingLib::kList).DoubleClick(0);
            return IDOK;
        });
        dialog.FormClicked(CToolSettingTabBite::kInsertLibrary);
        answers_ = {job_.file(L"taken.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_EQ(browserRow, (std::vector<std::wstring>{L"Outer turning", L"CNMG 120408 on a 95-degree holder", L"LR:Right  C:Rhombus (Q)"}));
    EXPECT_FALSE(insertRanges) << "inserts have no D and L to search by";
    const std::string before = lineOf(job_.path() / "before.tol");
    EXPECT_NE(before, "");
    EXPECT_EQ(lineOf(job_.path() / "taken.tol"), before);
}

} // namespace

// A new outer insert points to -Z, towards the chuck: its editor shows it so, the list
// row says so and the tool file the run reads gives it the setting angle 180.
TEST_F(ToolTurning, ANewInsertPointsTowardsTheChuck)
{
    constexpr UINT kOuterButton = 1727;
    std::vector<std::wstring> orientations;
    int shown = -1;
    std::wstring row;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            orientations = editor.Control(CToolBite::kOrientation).items;
            shown = editor.Control(CToolBite::kOrientation).selection;
            type(editor, CToolBite::kNumber, L"5");
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.FormClicked(kOuterButton);
        row = dialog.CellText(1, 0) + L" " + dialog.CellText(1, 3);
        answers_ = {job_.file(L"new.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_EQ(orientations, (std::vector<std::wstring>{L"+Z", L"-Z", L"+X", L"-X"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(row.substr(0, 6), L"5 V:-Z");
    std::ifstream in(std::filesystem::path(job_.file(L"new.tol")));
    std::string angle;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("T5 ", 0) == 0)
            std::istringstream(line.substr(3)) >> angle;
    EXPECT_EQ(angle, "180");
}

// T1's orientation and Y direction chosen in its editor: the angle the engine keeps (negated
// towards -Y, 0 then kept as -360), and the same choice shown when the editor opens again.
TEST_F(ToolTurning, TheOrientationAndYDirectionAreStoredAsOneAngle)
{
    struct Case {
        int orientation, yDirection;
        double stored;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 180}, {2, 1, -90}, {0, 1, -360}};
    for (const Case& c : cases) {
        int shownOrientation = -1, shownY = -1;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
                editor.FormSelected(CToolBite::kOrientation, c.orientation);
                editor.FormSelected(CToolBite::kYDirection, c.yDirection);
                editor.FormClicked(CToolBite::kSave);
            });
            dialog.List(CToolSetting::kList).DoubleClick(0);
            playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
                shownOrientation = editor.Control(CToolBite::kOrientation).selection;
                shownY = editor.Control(CToolBite::kYDirection).selection;
            });
            dialog.List(CToolSetting::kList).DoubleClick(0);
        });
        ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
        tagGUIPackParams block{};
        guiGetCurToollistData(0x4000, &block, nullptr, nullptr, nullptr);
        EXPECT_EQ(block.dbls[25], c.stored) << c.orientation << " " << c.yDirection;
        EXPECT_EQ(shownOrientation, c.orientation) << c.stored;
        EXPECT_EQ(shownY, c.yDirection) << c.stored;
    }
}

// T1 mounted on turning attachment 2 with a tool-setting position and, on a machine in
// mill-turn mode, a mill-turn angle: the engine keeps each and the editor shows them again;
// an angle beyond a full turn is refused in words. The position travels under its start-up
// option, on unless the program is started without it.
TEST_F(ToolTurning, TheAttachmentPositionAndMillTurnAngleAreStored)
{
    constexpr int kPositionOption = 63;
    tagGUIPackParams startup{};
    startup.flags[kPositionOption] = 1;
    guiInitParamFields(startup); // the fixture's start-up names no edition, as before
    txlSetMcLatheOnOff(1);
    std::vector<std::wstring> shown;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            EXPECT_TRUE(editor.IsShown(CToolBite::kMillTurnAngle));
            type(editor, CToolBite::kMillTurnAngle, L"400");
            type(editor, CToolBite::kMillTurnAngle, L"45");
            editor.FormClicked(CToolBite::kWithAttachment);
            type(editor, CToolBite::kAttachment, L"2");
            editor.FormClicked(CToolBite::kUseSetPos);
            type(editor, CToolBite::kSetPosX, L"10");
            type(editor, CToolBite::kSetPosZ, L"-5");
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            for (UINT id : {CToolBite::kMillTurnAngle, CToolBite::kAttachment, CToolBite::kSetPosX, CToolBite::kSetPosZ})
                shown.push_back(editor.Control(id).text);
            EXPECT_TRUE(editor.Control(CToolBite::kWithAttachment).checked);
            EXPECT_TRUE(editor.Control(CToolBite::kUseSetPos).checked);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    guiGetCurToollistData(0x84000400, &block, nullptr, nullptr, nullptr);
    txlSetMcLatheOnOff(0);
    guiInitParamFields(tagGUIPackParams{});
    EXPECT_EQ(messageTexts(20793).size(), 1u);
    EXPECT_EQ(tool.initialOrientation(), 45);
    EXPECT_EQ(tool.attachment(), 3);
    EXPECT_EQ(tool.cutterXyzOn(), 1);
    EXPECT_EQ(tool.cutterXyz(0), 10);
    EXPECT_EQ(tool.cutterXyz(2), -5);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"45.0", L"2", L"10.0", L"-5.0"}));
}

// A new insert named AB instead of numbered: the engine keeps it as T$AB, and its editor
// opened from the list shows AB with the box ticked.
TEST_F(ToolTurning, AnInsertNamedByATextKeepsItsPrefix)
{
    constexpr UINT kOuterButton = 1727;
    std::wstring shownNumber;
    bool ticked = false;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            editor.FormClicked(CToolBite::kNumberIsText);
            type(editor, CToolBite::kNumber, L"AB");
            editor.FormClicked(CToolBite::kSave);
        });
        dialog.FormClicked(kOuterButton);
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            shownNumber = editor.Control(CToolBite::kNumber).text;
            ticked = editor.Control(CToolBite::kNumberIsText).checked;
        });
        dialog.List(CToolSetting::kList).DoubleClick(1);
    });
    EXPECT_EQ(guiExistToollist(0, 3, -2, L"T$AB"), -1) << "T$AB stored";
    EXPECT_EQ(shownNumber, L"AB");
    EXPECT_TRUE(ticked);
}
