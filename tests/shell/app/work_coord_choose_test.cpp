// The work-coordinate chooser on the example job's project: a tab per channel listing its
// systems, OK giving the chosen system's offsets and name, Cancel nothing; and the watch
// pane's command that sets its selected point to a chosen work coordinate.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui_engine.h"
#include "gui_work.h"
#include "mfc/list_ctrl_ex.h"
#include "panes/coord_watch.h"
#include "panes/wcoord_select.h"
#include "shell/app/work_setup_fixture.h"
#include "workdlg/process_coord.h"

namespace {

const txpos kG55Offsets{12.5, -3, 40};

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
        for (int axis = 0; axis < 3; ++axis)
            coords.EditCell(row, axis, std::to_wstring(values[axis]));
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
        boxes_.AddResponder(CWCoordSelect::IDD, [answer](CDialogEx& dialog) {
            auto& shown = dynamic_cast<CWCoordSelect&>(dialog);
            answer(shown);
            return shown.IsEnded() ? shown.m_nModalResult : IDCANCEL;
        });
        chooser.DoModal();
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
        return {chooser.m_vPos, chooser.m_strName};
    }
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
        EXPECT_EQ(list.GetCellInfo(row, 3).strText, L"40.0");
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
            if (!c.addOffsets)
                chooser.FormClicked(CWCoordSelect::kAddOffsets);
            c.ok ? chooser.OnOK() : chooser.OnCancel();
        });
        const txpos expected = c.ok ? kG55Offsets : txpos{0, 0, 0};
        EXPECT_DOUBLE_EQ(chosen.origin.x, expected.x);
        EXPECT_DOUBLE_EQ(chosen.origin.y, expected.y);
        EXPECT_DOUBLE_EQ(chosen.origin.z, expected.z);
        EXPECT_EQ(chosen.name, c.ok ? L"G55" : L"");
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
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * row], kG55Offsets.x);
    EXPECT_DOUBLE_EQ(set->trailDbls[3 * row + 2], kG55Offsets.z);
}

} // namespace
