// The settings commands of the frame: the simulation settings sheet writes back what the
// user changed on its pages, through the frame's own switches, and opens again on the page
// shown last; the work recorder asks for a data folder when it has none that exists.
#include <gtest/gtest.h>

#include <functional>

#include "app/sim_settings_sheet.h"
#include "gui_work_recorder.h"
#include "mfc/folder_dialog.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"

namespace {

constexpr UINT kCutting = 2311, kShowWorks = 2321;
constexpr DWORD kCuttingBit = 0x2, kWorksBit = 0x1;

class SettingsCommands : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        frame_.RestoreLastState();
        waitForJobEnd();
    }
    // The sheet through its command, the user's play answering it.
    void showSheet(const std::function<INT_PTR(CSimSettingsPropSheet&)>& play)
    {
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
            startedOn_ = sheet.GetActivePage() ? sheet.GetActivePage()->PageId() : 0;
            return play(sheet);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    }
    UINT startedOn_ = 0;
};

TEST_F(SettingsCommands, TheSheetWritesTheChangedPagesAndOpensAgainWhereItWasLeft)
{
    const DWORD options = frame_.m_dwSimOptions, shown = frame_.m_dwShowElements;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        EXPECT_EQ(sheet.m_runPage.Control(kCutting).checked, (options & kCuttingBit) != 0) << "the page shows the switch";
        sheet.m_runPage.FormClicked(kCutting);
        sheet.m_animationPage.FormMoved(CAnimationPage::kSpeed, 3);
        sheet.SetActivePage(2); // the display page
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_SIM_PAGE_RUN) << "the first time on the run page";
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_SIM_CUTTING).checked) << "the menu's switch follows";
    EXPECT_EQ(frame_.m_nAnimSpeed, 3);
    EXPECT_EQ(frame_.m_dwShowElements, shown) << "the unchanged page wrote nothing";
    EXPECT_EQ(frame_.m_nSimSheetPage, IDD_SIM_PAGE_SHOW);

    // opened again on the display page; a change then Cancel writes nothing
    showSheet([](CSimSettingsPropSheet& sheet) {
        sheet.m_showPage.FormClicked(kShowWorks);
        sheet.m_runPage.FormClicked(kCutting);
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_SIM_PAGE_SHOW);
    EXPECT_EQ(frame_.m_dwShowElements, shown);
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);

    // Apply writes at once and then has nothing left to write
    showSheet([](CSimSettingsPropSheet& sheet) {
        sheet.m_showPage.FormClicked(kShowWorks);
        EXPECT_TRUE(sheet.ApplyEnabled());
        sheet.ApplyNow();
        EXPECT_FALSE(sheet.ApplyEnabled());
        return INT_PTR(IDCANCEL);
    });
    EXPECT_EQ(frame_.m_dwShowElements & kWorksBit, (shown & kWorksBit) ^ kWorksBit);
}

TEST_F(SettingsCommands, TheWorkRecorderAsksForAFolderOnlyWhenItHasNoneThatExists)
{
    const TempFolder records{"work-recorder-"};
    int asked = 0;
    boxes_.AddResponder(
        kTxFolderDialogTemplate,
        [&](CDialogEx& dialog) {
            ++asked;
            auto& chooser = dynamic_cast<CTxFolderDialog&>(dialog);
            chooser.m_strFolder = asked == 1 ? records.folder() + L"/not-there" : records.folder();
            return INT_PTR(IDOK);
        },
        TxResponderLife::Standing);
    const auto enabled = [] {
        TxWorkRecorderSettings settings;
        guiGetWorkRecorderSetting(settings);
        return settings.enabled != 0;
    };
    guiSetWorkRecorderDataPath(L"");
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(enabled()) << "a folder that is not there is no choice";

    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(enabled());
    EXPECT_EQ(guiGetWorkRecorderDataPath().rfind(records.folder(), 0), 0u);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER).checked);

    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_FALSE(enabled());
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_TRUE(enabled());
    EXPECT_EQ(asked, 2) << "the folder it has is kept";
}

} // namespace
