// The work-coordinate chooser on the example job's project: a tab per channel listing its
// systems, OK giving the chosen system's offsets and name, Cancel nothing; and the watch
// pane's command that sets its selected point to a chosen work coordinate; values handed in
// by an owner shown over the engine's, as the set-up's stock dialog hands its edits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui_engine.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "panes/coord_watch.h"
#include "workdlg/wcoord_select.h"
#include "shell/app/work_setup_fixture.h"
#include "workdlg/process_coord.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"

namespace {

const txpos kG55Offsets{12.5, -3, 40};

// Column 0 holds the system's name. Gives the first match, or -1 when there is none, so a caller
// checks the row before using it.
int rowNamed(CTxListCtrlEx& list, const wchar_t* name)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCellInfo(row, 0).strText == name)
            return row;
    return -1;
}

class WorkCoordChooser : public WorkSetUp {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the list below is loaded from what the engine holds by
        // then.
        WorkSetUp::SetUp();
        // G55 of the first channel gets offsets through the list the set-up uses.
        CProcessCoord coords(0, false);
        coords.LoadFromEngine();
        const int row = [&] {
            for (int r = 0; r < coords.RowCount(); ++r)
                if (coords.RowName(r) == L"G55")
                    return r;
            return -1;
        }();
        ASSERT_GE(row, 0);
        const double values[] = {kG55Offsets.x, kG55Offsets.y, kG55Offsets.z};
        // to_wstring writes 12.5 as "12.500000"; the cell takes any such text and shows it in its
        // own format. Axes count from 0 here, while in the list control X is column 1, after the
        // name.
        for (int axis = 0; axis < 3; ++axis)
            coords.EditCell(row, axis, std::to_wstring(values[axis]));
        // Until this call the edits live only in `coords`; the tests read the offsets back through
        // the engine.
        coords.SaveToEngine();
    }
    struct Chosen {
        txpos origin;
        std::wstring name;
    };
    // The chooser run modally, answered by `answer`; what the owner then reads.
    Chosen choose(std::function<void(CWCoordSelect&)> answer)
    {
        CWCoordSelect chooser(&frame_);
        // The responder has to be in place before DoModal, which runs it in the user's stead.
        boxes_.AddResponder(CWCoordSelect::IDD, [answer](CDialogEx& dialog) {
            auto& shown = dynamic_cast<CWCoordSelect&>(dialog);
            answer(shown);
            // A failed ASSERT inside `answer` returns from it early, leaving the dialog open;
            // IDCANCEL then ends it, so the test fails and does not hang on.
            return shown.IsEnded() ? shown.m_nModalResult : IDCANCEL;
        });
        chooser.DoModal();
        // A script left over means that the dialog never came up and `answer` never ran.
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
        return {chooser.m_vPos, chooser.m_strName};
    }
    // Static, so that a responder without captures can call it too. It returns void because ASSERT
    // needs that; after a failure no row is selected.
    static void pickG55(CWCoordSelect& chooser)
    {
        CTxListCtrlEx* list = chooser.ChannelList(0);
        ASSERT_NE(list, nullptr);
        const int row = rowNamed(*list, L"G55");
        ASSERT_GE(row, 0);
        list->SelectItem(row);
    }
};

TEST_F(WorkCoordChooser, ATabPerChannelListsItsSystemsWithTheirOffsets)
{
    choose([](CWCoordSelect& chooser) {
        const long channels = guiGetChCount();
        ASSERT_GE(channels, 1);
        EXPECT_EQ(chooser.m_nChannels, channels);
        const std::vector<std::wstring> tabs = chooser.Control(CWCoordSelect::kTabs).items;
        ASSERT_EQ(tabs.size(), static_cast<size_t>(channels));
        EXPECT_EQ(tabs[0], L"CH1");
        EXPECT_EQ(chooser.Control(CWCoordSelect::kTabs).selection, 0);
        CTxListCtrlEx& list = *chooser.ChannelList(0);
        EXPECT_EQ(list.GetColumnHeading(1), L"X");
        const int row = rowNamed(list, L"G55");
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.GetCellInfo(row, 1).strText, L"12.5");
        // Whole numbers keep one decimal: 40 is shown as "40.0". Z is column 3, as the name takes
        // column 0.
        EXPECT_EQ(list.GetCellInfo(row, 3).strText, L"40.0");
        // Valid channels run from 0 to channels - 1; the index just past them gives null.
        EXPECT_EQ(chooser.ChannelList(static_cast<int>(channels)), nullptr);
        chooser.OnCancel();
    });
}

TEST_F(WorkCoordChooser, OkGivesTheChosenSystemAndCancelNothing)
{
    const struct {
        const char* what;
        bool ok, addOffsets;
    } cases[] = {
        {"OK", true, false},
        // the example's channel flags no additional-offset axes: the box adds nothing
        {"OK with the additional offsets", true, true},
        {"Cancel", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Chosen chosen = choose([&](CWCoordSelect& chooser) {
            pickG55(chooser);
            chooser.FormClicked(CWCoordSelect::kAddOffsets);
            // The second click undoes the first, so the box ends as it started; with addOffsets it
            // stays switched.
            if (!c.addOffsets)
                chooser.FormClicked(CWCoordSelect::kAddOffsets);
            c.ok ? chooser.OnOK() : chooser.OnCancel();
        });
        // A row is selected before Cancel as well, so zeros and an empty name show that the
        // selection alone hands nothing out.
        const txpos expected = c.ok ? kG55Offsets : txpos{0, 0, 0};
        EXPECT_DOUBLE_EQ(chosen.origin.x, expected.x);
        EXPECT_DOUBLE_EQ(chosen.origin.y, expected.y);
        EXPECT_DOUBLE_EQ(chosen.origin.z, expected.z);
        EXPECT_EQ(chosen.name, c.ok ? L"G55" : L"");
    }
}

TEST_F(WorkCoordChooser, HandedInValuesShowOverTheEnginesAndAreTheOnesChosen)
{
    CWCoordSelect chooser(&frame_);
    EXPECT_EQ(chooser.CoordItems(), nullptr) << "no table until an owner hands one in";
    // the table's row of G55 names X and an axis letter the channel lacks; a row past the
    // list's end is dropped
    int g55 = -1;
    {
        CProcessCoord coords(0, true);
        coords.LoadFromEngine();
        for (int r = 0; r < coords.RowCount(); ++r)
            if (coords.RowName(r) == L"G55")
                g55 = r;
        ASSERT_GE(g55, 0);
        CoordValueTable table;
        // Row r of the table belongs to row r of the list, and `<=` adds one row past its end. An
        // empty row leaves the engine's values in place.
        for (int r = 0; r <= coords.RowCount(); ++r)
            table.AddRow(r == g55 ? CoordValueTable::Row{{L'X', 7.25}, {L'Q', 1}} : CoordValueTable::Row{});
        chooser.SetCoordItems(table);
        // Emptied after the hand-over: a dialog that only referred to the table would now count no
        // rows.
        table.Clear();
        ASSERT_NE(chooser.CoordItems(), nullptr);
        EXPECT_EQ(chooser.CoordItems()->RowCount(), coords.RowCount() + 1) << "the dialog keeps its own copy";
    }
    boxes_.AddResponder(CWCoordSelect::IDD, [&](CDialogEx& dialog) {
        auto& shown = dynamic_cast<CWCoordSelect&>(dialog);
        CTxListCtrlEx& list = *shown.ChannelList(0);
        EXPECT_EQ(list.GetCellInfo(g55, 1).strText, L"7.25");
        EXPECT_EQ(list.GetCellInfo(g55, 2).strText, L"-3.0") << "an axis the row leaves out keeps the engine's";
        list.SelectItem(g55);
        shown.OnOK();
        return IDOK;
    });
    ASSERT_EQ(chooser.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(chooser.m_vPos.x, 7.25);
    EXPECT_DOUBLE_EQ(chooser.m_vPos.y, kG55Offsets.y);
    EXPECT_DOUBLE_EQ(chooser.m_vPos.z, kG55Offsets.z);
    CProcessCoord stored(0, true);
    stored.LoadFromEngine();
    // The engine still has 12.5 and not the 7.25 that was shown and chosen.
    EXPECT_EQ(stored.Cell(g55, 0), L"12.5") << "the chooser stores nothing";
}

TEST_F(WorkCoordChooser, TheStockDialogTakesAWorkCoordinateAsTheSetUpShowsItNow)
{
    // X of G55 edited in the set-up's list and not yet stored; the stock dialog's chooser
    // shows the edit and the stock's position becomes it; Cancel of the set-up stores nothing.
    boxes_.AddResponder(CProcessCoord::IDD, [](CDialogEx& dialog) {
        auto& list = dynamic_cast<CProcessCoord&>(dialog);
        // "30+3" is worked out by the cell, so the chooser lists 33.0.
        for (int r = 0; r < list.RowCount(); ++r)
            if (list.RowName(r) == L"G55")
                list.EditCell(r, 0, L"30+3");
        list.OnOK();
        return IDOK;
    });
    bool chooserShown = false;
    boxes_.AddResponder(CWCoordSelect::IDD, [&](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CWCoordSelect&>(dialog);
        chooserShown = true;
        CTxListCtrlEx& list = *chooser.ChannelList(0);
        const int row = rowNamed(list, L"G55");
        EXPECT_EQ(list.GetCellInfo(row, 1).strText, L"33.0");
        list.SelectItem(row);
        chooser.OnOK();
        return IDOK;
    });
    txpos taken{};
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        // Each click opens a nested dialog and returns once its responder has answered. The list
        // must come first, since its OK gives the set-up the edit that the chooser then shows.
        setup.FormClicked(CSetWrkJigDlg::kWorkCoords);
        if (CWorkDlg* work = setup.ShownStockPage()) {
            work->FormClicked(CWorkDlg::kFromWorkCoord);
            // Copied out for the checks made after the set-up has closed. Without a stock page it
            // stays zero and the check for 33 fails.
            taken = work->m_ptPos;
            EXPECT_EQ(work->Control(CWorkDlg::kPosX).text, L"33.0") << "the edit shows the position taken";
        }
        setup.OnCancel();
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_TRUE(chooserShown);
    EXPECT_DOUBLE_EQ(taken.x, 33.0);
    // Only X was edited, so Y and Z are still the engine's -3 and 40.
    EXPECT_DOUBLE_EQ(taken.y, kG55Offsets.y);
    EXPECT_DOUBLE_EQ(taken.z, kG55Offsets.z);
    CProcessCoord stored(0, true);
    stored.LoadFromEngine();
    for (int r = 0; r < stored.RowCount(); ++r) {
        if (stored.RowName(r) == L"G55") {
            EXPECT_EQ(stored.Cell(r, 0), L"12.5");
        }
    }
}

TEST_F(WorkCoordChooser, TheWatchPaneSetsItsSelectedPointToTheChosenOrigin)
{
    frame_.SendMessage(WM_COMMAND, ID_VIEW_COORD_WATCH_PANE);
    CCoordWatch* pane = frame_.CoordWatchPane();
    ASSERT_NE(pane, nullptr);
    bool offered = false;
    for (const auto& [id, text] : pane->ToolBarCommands())
        offered = offered || id == ID_WATCH_FROM_WORK_COORD;
    EXPECT_TRUE(offered) << "the pane offers the command once the frame gives it a chooser";
    pane->OnCmdMsg(ID_WATCH_ADD_POINT, CN_COMMAND, nullptr);
    ASSERT_GE(pane->List().GetItemCount(), 1);
    // The point just added is the last row, and the command writes to the selected one.
    const int row = pane->List().GetItemCount() - 1;
    pane->List().SelectItem(row);
    boxes_.AddResponder(CWCoordSelect::IDD, [](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CWCoordSelect&>(dialog);
        pickG55(chooser);
        chooser.OnOK();
        return IDOK;
    });
    pane->OnCmdMsg(ID_WATCH_FROM_WORK_COORD, CN_COMMAND, nullptr);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(pane->names[static_cast<size_t>(row)], L"G55");
    auto set = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(9, set.get());
    EXPECT_EQ(std::wstring(set->texts[row]), L"G55");
    // The points lie one after another with three doubles each: row 2 has its X at index 6 and its
    // Z at 8.
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * row], kG55Offsets.x);
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * row + 2], kG55Offsets.z);
}

} // namespace
