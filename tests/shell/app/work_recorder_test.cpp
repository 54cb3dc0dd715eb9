// The work recorder in the window: its options page writes what and where to record to the
// engine, and its pane lists the records with the frame's commands around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setupcmds/work_recorder_commands.h"
#include "options/sim_settings_sheet.h"
#include "gui_files.h"
#include "gui_work_recorder.h"
#include "folder_dialog.h"
#include "foundation/user_messages.h"
#include "string_table.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"
#include "recorder/work_recorder_wnd.h"

namespace {

using P = CWorkRecorderSetting;

// The recorder's settings are read and written through engine calls rather than through the frame,
// so the fixture sets them before each test and switches recording off again afterwards. A test
// therefore starts with the recorder disabled and one NC program loaded.
class WorkRecorderWindow : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        frame_.App().m_dwEdition = kEditionQor; // an edition with the work recorder
        guiDisableWorkRecorder();
        // The page test expects the sub-program box unticked at first and exactly two trigger bits
        // at the end, so the triggers and the mode get known values here.
        guiSetWorkRecorderTrigger(0, 7);
        guiSetWorkRecorderSubProgram(0, nullptr);
        // This program is the "job" row the page test looks up. A fatal failure here skips the
        // test body, but TearDown still runs.
        ASSERT_GE(guiFileOpenNc(0, 0, platFromUtf8(TX_EXAMPLES_DIR "/job.nc").c_str()), 0);
    }
    void TearDown() override
    {
        guiDisableWorkRecorder();
        StartingFrame::TearDown();
    }
    // Plays a script on the recorder page of the settings sheet. The responder has to be
    // registered before the command is sent, because the sheet is answered while SendMessage runs;
    // that also keeps the captured reference to play valid.
    void showPage(const std::function<void(CSimSettingsPropSheet&, P&)>& play)
    {
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
            // The page is found by its address, so the script does not depend on the order of the
            // sheet's pages.
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                if (sheet.GetPage(i) == &sheet.m_recorderPage)
                    sheet.SetActivePage(i);
            play(sheet, sheet.m_recorderPage);
            // The script decides how the sheet ends: the result its OnOK leaves there is passed
            // on.
            return sheet.m_nModalResult;
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    }
    static TxWorkRecorderSettings engineSettings()
    {
        TxWorkRecorderSettings settings;
        guiGetWorkRecorderSetting(settings);
        return settings;
    }
    // The index in Targets() also serves as the list row in clickTick, so both must keep the same
    // order. A name not offered gives -1.
    static int rowOf(const P& page, const std::wstring& name)
    {
        const auto& targets = page.Targets();
        const auto found = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.name == name; });
        return found == targets.end() ? -1 : static_cast<int>(found - targets.begin());
    }
    static void clickTick(P& page, int row)
    {
        page.List(P::kTargets).Click(row, 0, true);
    }
};

TEST_F(WorkRecorderWindow, ThePageWritesTriggersModeTargetsAndFolderAtOk)
{
    const TempFolder records{"work-recorder-page-"};
    // a target no longer loaded is not offered and goes at OK; the engine offers the program
    // it holds by the file's stem
    const std::vector<std::wstring> before = {L"GONE"};
    // Mode 1 is the one shown as kEverySub below, although its trigger is off.
    guiSetWorkRecorderSubProgram(1, &before);
    showPage([&](CSimSettingsPropSheet& sheet, P& page) {
        EXPECT_FALSE(page.Control(P::kSubProgram).checked);
        for (UINT radio : {P::kFromMain, P::kEverySub, P::kTargetsOnly})
            EXPECT_FALSE(page.Control(radio).enabled) << "no sub-program trigger, no mode: " << radio;
        EXPECT_TRUE(page.Control(P::kEverySub).checked) << "the engine's mode is shown all the same";
        EXPECT_EQ(rowOf(page, L"GONE"), -1);
        EXPECT_FALSE(page.List(P::kTargets).IsWindowEnabled());
        const int job = rowOf(page, L"job");
        EXPECT_GE(job, 0);
        // EXPECT_GE does not stop the script, and a row of -1 cast to size_t would index far
        // outside the targets.
        if (job >= 0) {
            clickTick(page, job);
            EXPECT_FALSE(page.Targets()[static_cast<size_t>(job)].chosen) << "a read-only list takes no tick";
        }
        // The order matters: the trigger enables the mode radios, and the targets-only mode
        // enables the list, which then takes the same click it ignored above.
        page.FormClicked(P::kSubProgram);
        page.FormClicked(P::kTargetsOnly);
        EXPECT_TRUE(page.Control(P::kFromMain).enabled);
        EXPECT_TRUE(page.List(P::kTargets).IsWindowEnabled());
        if (job >= 0)
            clickTick(page, job);
        page.FormClicked(P::kProgramEnd);
        page.FormTyped(P::kFolder, records.folder());
        sheet.OnOK();
    });
    const TxWorkRecorderSettings settings = engineSettings();
    EXPECT_EQ(settings.triggerMask, kWrecTriggerSubProgram | kWrecTriggerStop);
    EXPECT_EQ(settings.subProgramMode, 2);
    // The whole set is compared, so this also shows that GONE was dropped.
    EXPECT_EQ(settings.targetPrograms, (std::set<std::wstring>{L"job"}));
    EXPECT_EQ(guiGetWorkRecorderDataPath(), records.folder());
    EXPECT_EQ(frame_.CommandGroup<CWorkRecorderCommands>()->m_strWorkRecorderDir, records.folder()) << "the frame's folder command follows";
    EXPECT_FALSE(engineSettings().enabled) << "the page does not switch recording on";

    // an emptied folder edit keeps the engine's folder
    showPage([](CSimSettingsPropSheet& sheet, P& page) {
        page.FormTyped(P::kFolder, L"");
        sheet.OnOK();
    });
    EXPECT_EQ(guiGetWorkRecorderDataPath(), records.folder());
}

TEST_F(WorkRecorderWindow, ThePaneListsTheRecordsAndTheFrameAsksBeforeDeleting)
{
    const TempFolder folder{"work-recorder-pane-"};
    CWorkRecorderCommands& recorder = *frame_.CommandGroup<CWorkRecorderCommands>();
    CWorkRecorderWnd* pane = recorder.Pane();
    ASSERT_NE(pane, nullptr);
    // An empty scratch folder is set before the pane opens, so the list starts at 0 and deleting
    // all touches no other records.
    guiSetWorkRecorderDataPath(folder.folder());
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_TRUE(pane->IsVisible()) << "the command shows its pane";
    EXPECT_TRUE(engineSettings().enabled);
    std::wstring records;
    AfxLoadString(1274, records);
    while (!records.empty() && records.back() == L' ')
        records.pop_back();
    // A negative maximum leaves the heading without a count; with a maximum of 100 it would end in
    // " (0/100)".
    const long most = guiGetWorkRecorderCountMax();
    EXPECT_EQ(pane->List().GetColumnHeading(0),
              most < 0 ? records : records + L" (0/" + std::to_wstring(most) + L")");
    for (UINT id : {ID_WORK_RECORDER_RESTORE, ID_WORK_RECORDER_DELETE, ID_WORK_RECORDER_DELETE_ALL})
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, id).enabled) << "nothing listed: " << id;
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER_FOLDER).enabled);

    // a run while busy: the commands wait
    app_.UiBusyFlags = 0x10000;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER).enabled);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER_FOLDER).enabled);
    // Cleared before the commands below, which would otherwise stay disabled.
    app_.UiBusyFlags = 0;

    boxes_.answers[26005] = IDNO;
    recorder.m_nWorkRecords = 1; // as if the pane listed one: the question comes first
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER_DELETE_ALL);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back(), 26005u);
    // The folder is empty, so reading the list again would turn the made-up 1 into 0; a count
    // still at 1 shows that No stopped before that.
    EXPECT_EQ(recorder.m_nWorkRecords, 1) << "No deletes nothing and reads nothing again";
    boxes_.answers[26005] = IDYES;
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER_DELETE_ALL);
    EXPECT_EQ(recorder.m_nWorkRecords, 0);

    // the engine's note of a stored record reaches the recorder's commands through the frame
    recorder.m_nWorkRecords = 1;
    // Sent by hand in the engine's place. The count was set back to 1 first, since the deletion
    // had left it at 0 and a new reading would not show.
    frame_.SendMessage(WM_ENGINE_RECORDER_SETUP);
    EXPECT_EQ(recorder.m_nWorkRecords, 0) << "the list read again";

    // The same command that switched recording on switches it off the second time.
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_FALSE(engineSettings().enabled);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER).checked);
}

} // namespace
