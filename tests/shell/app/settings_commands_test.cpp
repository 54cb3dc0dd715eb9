// The settings commands of the frame: the options sheet hands what the user changed on its
// pages to the engine and the frame's own switches at OK, refuses a value out of its range
// with the page left open, and opens again on the page shown last; the work recorder asks
// for a data folder when it has none that exists.
#include <gtest/gtest.h>

#include <functional>

#include "app/env_file.h"
#include "app/option_record.h"
#include "app/sim_settings_sheet.h"
#include "gui_vm.h"
#include "gui_work_recorder.h"
#include "mfc/folder_dialog.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"

namespace {

constexpr UINT kCutting = 1122, kShowWorks = 2321;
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
        EXPECT_EQ(sheet.m_simPage.Control(kCutting).checked, (options & kCuttingBit) != 0) << "the page shows the switch";
        sheet.m_simPage.FormClicked(kCutting);
        sheet.m_animationPage.FormMoved(CAnimationPage::kSpeed, 3);
        sheet.SetActivePage(1); // the display page
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_OPTIONS_SIMULATION) << "the first time on the simulation page";
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_SIM_CUTTING).checked) << "the menu's switch follows";
    EXPECT_EQ(frame_.m_nAnimSpeed, 3);
    EXPECT_EQ(frame_.m_dwShowElements, shown) << "the unchanged page wrote nothing";
    EXPECT_EQ(frame_.m_nSimSheetPage, IDD_SIM_PAGE_SHOW);

    // opened again on the display page; a change then Cancel writes nothing
    showSheet([](CSimSettingsPropSheet& sheet) {
        sheet.m_showPage.FormClicked(kShowWorks);
        sheet.m_simPage.FormClicked(kCutting);
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_SIM_PAGE_SHOW);
    EXPECT_EQ(frame_.m_dwShowElements, shown);
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);

    // nothing is applied before OK: the sheet has no Apply
    showSheet([](CSimSettingsPropSheet& sheet) {
        EXPECT_FALSE(sheet.ApplyShown());
        sheet.m_showPage.FormClicked(kShowWorks);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(frame_.m_dwShowElements & kWorksBit, (shown & kWorksBit) ^ kWorksBit);
}

TEST_F(SettingsCommands, AnotherWindowOpensTheSheetOnItsPageAndAnUnknownPageOpensTheFirst)
{
    for (const auto& [asked, expected] : {std::pair{IDD_OPTIONS_MACHINE_MODEL, IDD_OPTIONS_MACHINE_MODEL},
                                          std::pair{787u, IDD_OPTIONS_SIMULATION}}) {
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            startedOn_ = dynamic_cast<CSimSettingsPropSheet&>(dialog).GetActivePage()->PageId();
            return INT_PTR(IDCANCEL);
        });
        frame_.SendMessage(WM_OPEN_SETTINGS_PAGE, asked, 0);
        EXPECT_EQ(startedOn_, expected) << asked;
    }
}

// The simulation page's values reach the engine at OK; an edit that is not a number of at
// least 0.01 is refused with its text and the page stays open.
TEST_F(SettingsCommands, TheSimulationValuesReachTheEngineAndAValueOutOfRangeIsRefused)
{
    constexpr UINT kMachineCheck = 2394, kClearance = 2395;
    constexpr DWORD kClearanceBits = 0x2000000 | 0x4000000;
    frame_.m_bVmLoaded = TRUE; // the checks of the machine model are offered
    bool refused = false;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CSimSetting& page = sheet.m_simPage;
        if (!page.Control(kMachineCheck).checked)
            page.FormClicked(kMachineCheck);
        if (!page.Control(kClearance).checked)
            page.FormClicked(kClearance);
        EXPECT_TRUE(page.Control(CSimSetting::kFirstValue).enabled);
        page.FormTyped(CSimSetting::kFirstValue, L"0.001");
        sheet.OnOK();
        refused = sheet.m_nModalResult != IDOK;
        EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays open";
        page.FormTyped(CSimSetting::kFirstValue, L"2.5");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_TRUE(refused);
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_EQ(boxes_.texts.back(), L"Enter a number of at least 0.01.");
    tagGUIPackParams block{};
    guiGetSimSetting(1, &block);
    EXPECT_EQ(static_cast<DWORD>(block.ints[0]) & kClearanceBits, kClearanceBits);
    EXPECT_DOUBLE_EQ(block.dbls[0], 2.5);
    EXPECT_EQ(frame_.m_dwSimOptions & kClearanceBits, kClearanceBits);
}

// The machine-model page applies itself at OK: the collision switches to the engine, the
// file options to the option record, both to the settings file; a replay count out of its
// range is refused with its text.
TEST_F(SettingsCommands, TheMachineModelPageReachesTheEngineAndTheSettingsFile)
{
    CVmSettingParam before;
    const int16_t allPairs = before.GetAllColCheck();
    const long count = before.GetReplayCount();
    bool refused = false;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CVmSetting& page = sheet.m_vmPage;
        sheet.SetActivePage(3);
        page.FormClicked(CVmSetting::kAllPairs);
        page.FormClicked(CVmSetting::kCopyStl);
        page.FormTyped(CVmSetting::kReplayCount, L"0");
        sheet.OnOK();
        refused = sheet.m_nModalResult != IDOK;
        page.FormTyped(CVmSetting::kReplayCount, L"5");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_TRUE(refused);
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_EQ(boxes_.texts.back(), L"Enter a whole number from 1 to 50.");
    EXPECT_EQ(CVmSettingParam().GetAllColCheck(), allPairs ? 0 : 1);
    EXPECT_EQ(CVmSettingParam().GetReplayCount(), 5);
    EXPECT_EQ(Options().vmOptionFlags & 0x1, 0x1u);
    EXPECT_EQ(frame_.m_nSimSheetPage, IDD_OPTIONS_MACHINE_MODEL);

    const std::string file = readBytes(CEnvFile().Path());
    for (const char* key : {"<VmCopySTL>1</VmCopySTL>", "<VmReplayCount>5</VmReplayCount>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    EXPECT_NE(file.find(allPairs ? "<VmAllCollision>0</VmAllCollision>" : "<VmAllCollision>1</VmAllCollision>"),
              std::string::npos);

    Options().vmOptionFlags &= ~0x1u;
    CVmSettingParam restore;
    restore.SetAllColCheck(allPairs);
    restore.SetReplayCount(count);
    restore.Apply(CVmSettingParam::kAllColCheck | CVmSettingParam::kReplayCount);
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
