// The work-coordinate list reached from the set-up on the example job: the first channel's
// named systems with an offset per axis, edited in the list's cells; Cancel writes nothing
// and an offset set there moves the next run's cut.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "gui_engine.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "list_ctrl_ex.h"
#include "plat_text.h"
#include "workdlg/setup_format.h"
#include "shell/app/work_setup_fixture.h"
#include "support/scratch_folder.h"
#include "textinput/text_input.h"
#include "textinput/text_input_file_dlg.h"
#include "workdlg/calc_wcoord_dlg.h"
#include "workdlg/process_coord.h"
#include "workdlg/work_pos_select.h"

namespace {

class WorkCoordList : public WorkSetUp {
protected:
    // The list opened from the hub and answered by `answer`; the hub then ends with OK
    // (or Cancel) as `ok` says.
    void openList(std::function<void(CProcessCoord&)> answer, bool ok = true)
    {
        boxes_.AddResponder(CProcessCoord::IDD, [answer](CDialogEx& dialog) {
            auto& list = dynamic_cast<CProcessCoord&>(dialog);
            answer(list);
            return IDOK;
        });
        openSetUp([ok](CSetWrkJigDlg& setup) {
            setup.FormClicked(CSetWrkJigDlg::kWorkCoords);
            ok ? setup.OnOK() : setup.OnCancel();
        });
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
    static int rowNamed(CProcessCoord& list, const wchar_t* name)
    {
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.List().GetCellInfo(row, 0).strText == name)
                return row;
        return -1;
    }
    // What the user types into a cell: its editor opened, filled and committed with Enter.
    static void typeInto(CProcessCoord& list, int row, int axis, const std::wstring& text)
    {
        ASSERT_TRUE(list.List().BeginEditCell(row, axis + 1));
        TxListEditorState* editor = list.List().OpenEditor(TxListEditor::Text);
        ASSERT_NE(editor, nullptr);
        editor->text = text;
        list.List().EndEdit(TxListEditor::Text, false, 13);
    }
    // The engine's G54 entry offset on the first axis (X).
    static double engineOffsetX(long entry)
    {
        auto block = std::make_unique<tagGUIPackParams>();
        block->ints[0] = 110;
        block->texts[0][0] = L'X';
        EXPECT_EQ(guiGetWorkCoordData(0, entry, block.get()), 0);
        return block->dbls[0];
    }
};

TEST_F(WorkCoordList, CellsTakeExpressionsInTheOffsetsFormat)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"12.5", L"12.5"}, {L"10/4", L"2.5"}, {L"(1+2)*3", L"9.0"}, {L"1.23456", L"1.2346"}, {L"7mm", L"7.0"},
        {L"abc", L"0.0"},
    };
    openList([&](CProcessCoord& list) {
        ASSERT_GT(list.RowCount(), 0);
        ASSERT_GE(list.AxisCount(), 3);
        EXPECT_EQ(list.List().GetColumnHeading(1), L"X");
        for (const Case& c : cases) {
            typeInto(list, 0, 1, c.typed);
            EXPECT_EQ(list.Cell(0, 1), c.shown) << platToUtf8(c.typed);
            EXPECT_EQ(list.List().GetCellInfo(0, 2).strText, c.shown) << "the list shows the cell";
        }
        EXPECT_EQ(list.List().GetCellInfo(0, 0).nEditKind, kListEditNone) << "the name is not edited";
        list.OnCancel();
    }, false);
}

TEST_F(WorkCoordList, CopyPasteAndClearWorkOnTheSelectedRowsOffsets)
{
    openList([&](CProcessCoord& list) {
        ASSERT_GE(list.RowCount(), 2);
        typeInto(list, 0, 0, L"1");
        typeInto(list, 0, 1, L"2");
        const std::wstring secondName = list.List().GetCellInfo(1, 0).strText;
        list.OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuPaste); // an empty clipboard pastes nothing
        EXPECT_EQ(list.Cell(0, 0), L"1.0");
        list.List().SelectItem(0);
        list.OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuCopy);
        list.List().SelectItem(1);
        list.OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuPaste);
        EXPECT_EQ(list.Cell(1, 0), L"1.0");
        EXPECT_EQ(list.Cell(1, 1), L"2.0");
        EXPECT_EQ(list.List().GetCellInfo(1, 0).strText, secondName) << "the name stays";
        list.List().SelectItem(0);
        list.OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuClear);
        EXPECT_EQ(list.Cell(0, 0), L"0.0");
        EXPECT_EQ(list.Cell(1, 0), L"1.0") << "only the selected row is cleared";
        list.OnCancel();
    }, false);
}

TEST_F(WorkCoordList, AReadOnlyListRefusesEdits)
{
    CProcessCoord list(0, true);
    boxes_.AddResponder(CProcessCoord::IDD, [](CDialogEx& dialog) {
        auto& shown = dynamic_cast<CProcessCoord&>(dialog);
        EXPECT_FALSE(shown.Control(CProcessCoord::kValues).visible);
        EXPECT_FALSE(shown.List().BeginEditCell(0, 1));
        shown.EditCell(0, 0, L"5");
        EXPECT_FALSE(shown.IsModified());
        return IDCANCEL;
    });
    list.DoModal();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

TEST_F(WorkCoordList, CancelMakesNoSetCallAndOkStoresTheOffsetsAsShown)
{
    const long g54 = guiGetWorkCoordIndex(L"G54");
    ASSERT_GE(g54, 0);
    const double before = engineOffsetX(g54);
    for (bool hubOk : {false, true}) {
        openList([&](CProcessCoord& list) { typeInto(list, rowNamed(list, L"G54"), 0, L"1.23456"); list.OnOK(); }, hubOk);
        EXPECT_DOUBLE_EQ(engineOffsetX(g54), hubOk ? 1.2346 : before) << (hubOk ? "OK" : "Cancel");
    }
    // the list's own Cancel drops its edits: the hub's OK writes the offsets as they were
    openList([&](CProcessCoord& list) { typeInto(list, rowNamed(list, L"G54"), 0, L"9"); list.OnCancel(); });
    EXPECT_DOUBLE_EQ(engineOffsetX(g54), 1.2346);
}

// The example's box (100 x 80 x 30 placed at the origin) offers its placement and the
// centres of its top and bottom faces; the point chosen lands in the row's X, Y and Z.
TEST_F(WorkCoordList, APositionFromTheStockFillsTheRowsLinearAxes)
{
    struct Case {
        int kind;
        bool selected;
        txpos expected;
    };
    const Case cases[] = {{CWorkPosSelect::kBase, true, {0, 0, 0}},
                          {CWorkPosSelect::kTop, true, {50, 40, 30}},
                          {CWorkPosSelect::kBottom, true, {50, 40, 0}},
                          {CWorkPosSelect::kTop, false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + (c.selected ? 0 : 10));
        boxes_.AddResponder(CWorkPosSelect::IDD, [&](CDialogEx& dialog) {
            auto& select = dynamic_cast<CWorkPosSelect&>(dialog);
            EXPECT_EQ(select.Control(CWorkPosSelect::kLabel).text, L"The point chosen becomes the X, Y and Z offsets of G55.");
            EXPECT_EQ(select.RowCount(), 1) << "one row per stock";
            select.FormSelected(CWorkPosSelect::kKind, c.kind);
            if (!c.selected)
                select.List().ClearSelection();
            EXPECT_EQ(select.List().GetCellInfo(0, 0).strText, L"Stock");
            select.OnOK();
            return IDOK;
        });
        openList([&](CProcessCoord& list) {
            const int row = rowNamed(list, L"G55");
            ASSERT_GE(row, 0);
            for (int axis = 0; axis < 3; ++axis)
                list.EditCell(row, axis, L"7");
            list.List().SelectItem(row);
            list.OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuFromStock);
            const double expected[3] = {c.expected.x, c.expected.y, c.expected.z};
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(TxSetupNumber(list.Cell(row, axis)), expected[axis]) << "axis " << axis;
            list.OnCancel();
        });
    }
}

// The calculator opened on G55 (set to 100, 50, 0) adds the shift to its origin: the example
// machine has no transform of its own, so the rotary values change nothing there; OK writes
// the result into the chosen target, and the list never offers number 0 as a target.
TEST_F(WorkCoordList, TheCalculatorsResultGoesIntoTheChosenRow)
{
    struct Case {
        const wchar_t* target;
        bool calculate;
        txpos expected;
    } cases[] = {{L"G56", true, {110, 50, -5}}, {L"G55", true, {110, 50, -5}}, {L"G56", false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platToUtf8(c.target));
        boxes_.AddResponder(CCalcWcoord::IDD, [&](CDialogEx& dialog) {
            auto& calc = dynamic_cast<CCalcWcoord&>(dialog);
            EXPECT_EQ(calc.Control(CCalcWcoord::kCurrentName).text, L"G55");
            EXPECT_EQ(calc.Control(CCalcWcoord::kCurrentX).text, L"100.0");
            for (long number : calc.Targets())
                EXPECT_NE(number, 0);
            const auto& names = calc.Control(CCalcWcoord::kTarget).items;
            EXPECT_EQ(names.at(static_cast<size_t>(calc.Control(CCalcWcoord::kTarget).selection)), L"G55")
                << "the current coordinate is the first choice";
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == c.target)
                    calc.FormSelected(CCalcWcoord::kTarget, static_cast<int>(i));
            calc.FormTyped(CCalcWcoord::kFirstX, L"30");
            calc.FormTyped(CCalcWcoord::kSecondX, L"10");
            calc.FormTyped(CCalcWcoord::kSecondX + 2, L"-5");
            if (c.calculate)
                calc.FormClicked(CCalcWcoord::kCalculate);
            calc.OnOK();
            return IDOK;
        });
        openList([&](CProcessCoord& list) {
            const int row = rowNamed(list, L"G55"), target = rowNamed(list, c.target);
            ASSERT_GE(row, 0);
            list.EditCell(row, 0, L"100");
            list.EditCell(row, 1, L"50");
            list.EditCell(row, 2, L"0");
            if (target != row)
                for (int axis = 0; axis < 3; ++axis)
                    list.EditCell(target, axis, L"7");
            list.List().SelectItem(row);
            list.FormClicked(CProcessCoord::kCalculator);
            const double expected[3] = {c.expected.x, c.expected.y, c.expected.z};
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(TxSetupNumber(list.Cell(target, axis)), expected[axis]) << "axis " << axis;
            list.OnCancel();
        });
    }
}

// Values read from a text file land in the rows the file names; a number the list lacks
// changes nothing.
TEST_F(WorkCoordList, ATextFileFillsTheRowsItNames)
{
    CTextInputManager manager;
    TextInputFormat format;
    format.delimiter = 1;
    format.items = {{kItemCoordNumber, L""}, {kItemFirstAxis, L""}, {kItemFirstAxis + 2, L"X-1"}};
    manager.AddFormat(kTextInputCoord, format);
    TxSetTextInputManager(&manager);
    const TempFolder scratch("coord-text-");
    const long g56 = guiGetWorkCoordIndex(L"G56");
    ASSERT_GE(g56, 0);
    const std::wstring path = writeTempFile(scratch.folder(), L"coords",
                                            std::to_string(g56) + ",12.5,3\n9999,1,1\n");
    boxes_.AddResponder(CTextInputFileDlg::IDD, [&](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CTextInputFileDlg&>(dialog);
        chooser.FormTyped(CTextInputFileDlg::kFile, path);
        chooser.OnOK();
        return IDOK;
    });
    openList([&](CProcessCoord& list) {
        EXPECT_TRUE(list.IsShown(CProcessCoord::kTextInput));
        list.FormClicked(CProcessCoord::kTextInput);
        const int row = rowNamed(list, L"G56");
        EXPECT_EQ(list.Cell(row, 0), L"12.5");
        EXPECT_EQ(list.Cell(row, 2), L"2.0");
        EXPECT_TRUE(list.IsModified());
        list.OnCancel();
    });
    EXPECT_EQ(boxes_.texts.back(), L"The values were read from the file.");
    TxSetTextInputManager(nullptr);
}

// A plunge of the D10 end mill on the stock's right edge (X100, Y40 of the 100 x 80 box):
// half its circle cuts. G54's X offset moves it into the stock or off it.
TEST_F(WorkCoordList, AnOffsetSetInTheListMovesTheNextRunsCut)
{
    const std::wstring program = job_.file(L"plunge.nc");
    std::ofstream(platToUtf8(program)) << "G90 G17 G40 G80 G54\nT1 M06\nG00 X100. Y40.\nG00 Z40.\nS3000 M03\n"
                                          "G01 Z20. F300.\nG00 Z40.\nM30\n";
    tagGUIPackParams cutting{};
    cutting.ints[0] = cutting.ints[1] = kSimCutting;
    ASSERT_EQ(guiSetSimSetting(1, &cutting, false), 0);
    const auto removedByRun = [&] {
        const double before = jobStockVolume();
        EXPECT_EQ(jobRun(program), 0);
        return before - jobStockVolume();
    };
    const double half = removedByRun();
    EXPECT_NEAR(half, 3.14159265 * 25 * 10 / 2, 0.1 * half) << "half the plunge on the edge";
    struct Case {
        const wchar_t* offset;
        double removed; // in halves of the plunge
    };
    for (const Case& c : {Case{L"-20", 2.0}, Case{L"20", 0.0}}) {
        openList([&](CProcessCoord& list) { typeInto(list, rowNamed(list, L"G54"), 0, c.offset); list.OnOK(); });
        EXPECT_NEAR(removedByRun(), c.removed * half, 0.05 * half) << platToUtf8(c.offset);
    }
}

} // namespace
