// The settings commands of the frame: the options sheet hands what the user changed on its
// pages to the engine and the frame's own switches at OK, refuses a value out of its range
// with the page left open, and opens again on the page shown last; the work recorder asks
// for a data folder when it has none that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/cut_colour_block.h"
#include "framecmds/nc_pane_commands.h"
#include "settings/env_file.h"
#include "foundation/key_mouse_bind.h"
#include "settings/option_record.h"
#include "options/settings_commands.h"
#include "options/sim_settings_sheet.h"
#include "foundation/busy_flags.h"
#include "app/txshell_app.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "gui_work_recorder.h"
#include "file_dialog.h"
#include "folder_dialog.h"
#include "list_ctrl_ex.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"
#include "textinput/text_input_format_dlg.h"

namespace {

// Drives the settings sheet and the work recorder through the frame's commands, with scripted
// responders answering the modal windows. showSheet registers a play and sends the command; the
// play edits pages, ends with OnOK or OnCancel and returns the sheet's result. The checks then
// compare the places a setting can end up in: the engine, read through the guiGet calls, the
// frame's copies, the Options() record and the settings file. Much of this state belongs to the
// whole process, so many tests finish by putting back what they changed.
constexpr UINT kCutting = 1122, kShowWorks = CShowSetting::kWorks;
// The two bits belong to different words: 0x2 to the frame's simulation options, 0x1 to the show
// word.
constexpr DWORD kCuttingBit = 0x2, kWorksBit = 0x1;

// Gives each test a frame in its restored state with no job running, and the helpers that open the
// sheet, turn its pages and answer file dialogs.
class SettingsCommands : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        frame_.RestoreLastState();
        // A job still running after the restore could hold the program busy while the first
        // command of a test arrives.
        waitForJobEnd();
    }
    // The sheet through its command, the user's play answering it.
    void showSheet(const std::function<INT_PTR(CSimSettingsPropSheet&)>& play)
    {
        // Capturing play by reference works because the responder runs inside the SendMessage
        // below, before showSheet returns. It is registered anew for each opening, so a test can
        // give every opening its own play.
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
            // Noted before the play runs, since the play may turn to another page; 0 stands for no
            // active page.
            startedOn_ = sheet.GetActivePage() ? sheet.GetActivePage()->PageId() : 0;
            return play(sheet);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    }
    // The sheet selects by index, so the page is looked up by its address. A page that is not in
    // the sheet leaves the selection alone.
    static void activate(CSimSettingsPropSheet& sheet, const CTxPropertyPage& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
    }
    // Reads the engine's show word, which is a separate copy from the frame's m_dwShowElements;
    // the tests compare the two.
    static DWORD showWord()
    {
        tagGUIPackParams block{};
        guiGetSimSetting(5, &block);
        return static_cast<DWORD>(block.ints[0]);
    }
    // Every file dialog chooses the answer as it stands when the dialog opens.
    void answerFileDialogs(const std::wstring& answer)
    {
        // The string is captured by reference, so a test can change the answer between two
        // dialogs. It must therefore be a variable that outlives every file dialog of the test; a
        // temporary would be gone by the time one opens.
        boxes_.AddResponder(
            kTxFileDialogTemplate,
            [&answer](CDialogEx& dialog) {
                static_cast<CFileDialog&>(dialog).m_paths = {answer};
                return IDOK;
            },
            TxResponderLife::Standing);
    }
    // The template number of the page the sheet opened on, written by each opening and read after
    // the sheet has closed.
    UINT startedOn_ = 0;
};

TEST_F(SettingsCommands, TheSheetWritesTheChangedPagesAndOpensAgainWhereItWasLeft)
{
    // Kept from before the sheet opens, because the checks below are about what changed and not
    // about fixed values.
    const DWORD options = frame_.m_dwSimOptions, shown = frame_.m_dwShowElements;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        EXPECT_EQ(sheet.m_simPage.Control(kCutting).checked, (options & kCuttingBit) != 0) << "the page shows the switch";
        sheet.m_simPage.FormClicked(kCutting);
        sheet.m_animPage.FormMoved(CAnimSetting::kSpeed, 3);
        // Turning to the display page without touching it serves two checks: the page is
        // remembered for the next opening, and a page that was only looked at writes nothing.
        activate(sheet, sheet.m_showPage);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_OPTIONS_SIMULATION) << "the first time on the simulation page";
    // Masking and then flipping gives the opposite of the old bit: 0x2 becomes 0 and 0 becomes
    // 0x2, so the check does not depend on how the switch stood.
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_SIM_CUTTING).checked) << "the menu's switch follows";
    EXPECT_EQ(frame_.m_nAnimSpeed, 3);
    EXPECT_EQ(frame_.m_dwShowElements, shown) << "the unchanged page wrote nothing";
    // The page is remembered by its template number and not by its position in the sheet.
    EXPECT_EQ(frame_.CommandGroup<CSettingsCommands>()->m_nSimSheetPage, IDD_OPTIONS_DISPLAY);

    // opened again on the display page; a change then Cancel writes nothing
    showSheet([](CSimSettingsPropSheet& sheet) {
        // One change is made on the page in view and one on a page behind it; Cancel has to drop
        // both.
        sheet.m_showPage.FormClicked(kShowWorks);
        sheet.m_simPage.FormClicked(kCutting);
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(startedOn_, IDD_OPTIONS_DISPLAY);
    EXPECT_EQ(frame_.m_dwShowElements, shown);
    // The switch still has the value from the first OK, so the cancelled click neither flipped it
    // back nor undid it.
    EXPECT_EQ(frame_.m_dwSimOptions & kCuttingBit, (options & kCuttingBit) ^ kCuttingBit);

    // nothing is applied before OK: the sheet has no Apply; the page shows the engine's word
    const DWORD engineShown = showWord();
    showSheet([](CSimSettingsPropSheet& sheet) {
        EXPECT_FALSE(sheet.ApplyShown());
        sheet.m_showPage.FormClicked(kShowWorks);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    // The expected bit is worked out from the engine's word and not from the frame's copy, since
    // the page is filled from the engine.
    EXPECT_EQ(frame_.m_dwShowElements & kWorksBit, (engineShown & kWorksBit) ^ kWorksBit);
    EXPECT_EQ(showWord(), frame_.m_dwShowElements) << "the engine and the frame's copy agree";
}

TEST_F(SettingsCommands, AnotherWindowOpensTheSheetOnItsPageAndAnUnknownPageOpensTheFirst)
{
    // The second number belongs to no page. It must lead to the simulation page although the
    // machine model page was the one shown just before.
    for (const auto& [asked, expected] : {std::pair{IDD_OPTIONS_MACHINE_MODEL, IDD_OPTIONS_MACHINE_MODEL},
                                          std::pair{9999u, IDD_OPTIONS_SIMULATION}}) {
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            startedOn_ = dynamic_cast<CSimSettingsPropSheet&>(dialog).GetActivePage()->PageId();
            return INT_PTR(IDCANCEL);
        });
        // The wanted page travels as the message's first parameter. The play cancels, so opening
        // the sheet this way changes no setting.
        frame_.SendMessage(WM_OPEN_SETTINGS_PAGE, asked, 0);
        EXPECT_EQ(startedOn_, expected) << asked;
    }
}

// The simulation page's values reach the engine at OK; an edit that is not a number of at
// least 0.01 is refused with its text and the page stays open.
TEST_F(SettingsCommands, TheSimulationValuesReachTheEngineAndAValueOutOfRangeIsRefused)
{
    constexpr UINT kMachineCheck = 2394, kClearance = 2395;
    // Two bits together, 0x6000000. The test ticks two boxes and checks the pair as one value.
    constexpr DWORD kClearanceBits = 0x2000000 | 0x4000000;
    frame_.m_bVmLoaded = TRUE; // the checks of the machine model are offered
    bool refused = false;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CSimSetting& page = sheet.m_simPage;
        // A click toggles, so a box that is already on is left alone; clicking it regardless would
        // switch it off.
        if (!page.Control(kMachineCheck).checked)
            page.FormClicked(kMachineCheck);
        if (!page.Control(kClearance).checked)
            page.FormClicked(kClearance);
        EXPECT_TRUE(page.Control(CSimSetting::kFirstValue).enabled);
        page.FormTyped(CSimSetting::kFirstValue, L"0.001");
        sheet.OnOK();
        // A refused OK leaves the result unset and the sheet open, which is why the same play can
        // correct the value and press OK once more.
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
    // Setting 1 returns the switches in ints[0] and the typed value in dbls[0].
    guiGetSimSetting(1, &block);
    EXPECT_EQ(static_cast<DWORD>(block.ints[0]) & kClearanceBits, kClearanceBits);
    EXPECT_DOUBLE_EQ(block.dbls[0], 2.5);
    // The frame keeps its own copy of the option word, so it is checked besides the engine.
    EXPECT_EQ(frame_.m_dwSimOptions & kClearanceBits, kClearanceBits);
}

// The machine-model page applies itself at OK: the collision switches to the engine, the
// file options to the option record, both to the settings file. A replay count typed out of
// its range is corrected in the field at once; a text that is no count is refused at OK.
TEST_F(SettingsCommands, TheMachineModelPageReachesTheEngineAndTheSettingsFile)
{
    // A CVmSettingParam shows the settings as they were when it was made. The checks after OK
    // therefore make new ones, and the two values read here serve to undo the test.
    CVmSettingParam before;
    const int16_t allPairs = before.GetAllColCheck();
    const long count = before.GetReplayCount();
    // The rows below rely on this limit: 51 and 999 are pulled down to 50, while 0 and -3 are
    // raised to 1.
    ASSERT_EQ(before.GetMaxReplayCount(), 50);
    bool refused = false;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CVmSetting& page = sheet.m_vmPage;
        activate(sheet, page);
        page.FormClicked(CVmSetting::kAllPairs);
        page.FormClicked(CVmSetting::kCopyStl);
        const struct {
            const wchar_t* typed;
            const wchar_t* shown;
        } kTyped[] = {{L"0", L"1"}, {L"-3", L"1"}, {L"51", L"50"}, {L"999", L"50"}, {L"50", L"50"}, {L"7", L"7"}};
        // Each row types over the one before. The last two are within the range and must stay as
        // typed, so the correction does not touch a good value.
        for (const auto& c : kTyped) {
            page.FormTyped(CVmSetting::kReplayCount, c.typed);
            EXPECT_EQ(page.Control(CVmSetting::kReplayCount).text, c.shown) << "typed " << platToUtf8(c.typed);
        }
        // A text that is no number cannot be moved to the nearest count, so the field keeps it and
        // the refusal comes with OK.
        page.FormTyped(CVmSetting::kReplayCount, L"many");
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
    // The copy switch is held in the option record, unlike the collision switch and the count,
    // which are read back from the engine.
    EXPECT_EQ(Options().vmOptionFlags & 0x1, 0x1u);
    EXPECT_EQ(frame_.CommandGroup<CSettingsCommands>()->m_nSimSheetPage, IDD_OPTIONS_MACHINE_MODEL);

    const std::string file = readBytes(CEnvFile().Path());
    for (const char* key : {"<VmCopySTL>1</VmCopySTL>", "<VmReplayCount>5</VmReplayCount>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    // The switch was flipped, so the value to look for in the file is the opposite of the one read
    // at the start.
    EXPECT_NE(file.find(allPairs ? "<VmAllCollision>0</VmAllCollision>" : "<VmAllCollision>1</VmAllCollision>"),
              std::string::npos);

    Options().vmOptionFlags &= ~0x1u;
    CVmSettingParam restore;
    restore.SetAllColCheck(allPairs);
    restore.SetReplayCount(count);
    // Apply is told which of the values to hand over; only the two that were set above are named.
    restore.Apply(CVmSettingParam::kAllColCheck | CVmSettingParam::kReplayCount);
}

// The display page: the show word reaches the engine and the frame at OK, the hidden bit is
// carried through, the finest arc steps go only with the fine ones; what new views start
// with goes to the settings file, the bits of other editions' boxes kept.
TEST_F(SettingsCommands, TheDisplayPageSetsTheShowWordAndWhatNewViewsStartWith)
{
    constexpr DWORD kHidden = CShowSetting::kHiddenBits, kFine = 0x400, kFinest = 0x800;
    tagGUIPackParams block{};
    // Turns on three bits the page treats in different ways: one it never shows, one with a box
    // that can be clicked, and one whose box is disabled here. ints[1] names the same three bits.
    block.ints[0] = static_cast<int32_t>(showWord() | kHidden | kFine | kFinest);
    block.ints[1] = static_cast<int32_t>(kHidden | kFine | kFinest);
    guiSetSimSetting(5, &block, false);
    // Read again after the call above, so the comparison starts from the word the engine really
    // holds.
    const DWORD before = showWord();
    const DWORD newViews = Options().defaultViewShowFlags;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CShowSetting& page = sheet.m_showPage;
        activate(sheet, page);
        EXPECT_TRUE(page.Control(CShowSetting::kFineArcs).checked);
        EXPECT_FALSE(page.Control(CShowSetting::kFinestArcs).enabled) << "only in its edition";
        EXPECT_FALSE(page.Control(CShowSetting::kNewViewRevolved).checked) << "not offered in this edition";
        EXPECT_EQ(page.RadioGroup(CShowSetting::kFirstToolForm).size(), 3u) << "the tool's forms are one group";
        // Only the fine arcs are clicked off. The finest bit, 0x800, has a disabled box and must
        // still go, because it means nothing without 0x400.
        page.FormClicked(CShowSetting::kFineArcs);
        page.FormClicked(CShowSetting::kWorks);
        page.FormClicked(CShowSetting::kFirstToolForm + 1); // the second form
        page.FormClicked(CShowSetting::kNewViewShaded);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    const DWORD after = showWord();
    EXPECT_EQ(after & (kFine | kFinest), 0u) << "neither arc step without the fine one";
    EXPECT_EQ(after & kHidden, kHidden) << "carried through";
    EXPECT_EQ(after & 0x1, (before & 0x1) ^ 0x1);
    // The three forms share the bits in 0x70 and one of them is on at a time. Comparing the whole
    // group with 0x20 also shows that the form chosen earlier was switched off.
    EXPECT_EQ(after & 0x70, 0x20u) << "the tool's form chosen";
    EXPECT_EQ(frame_.m_dwShowElements, after);
    // Only the shaded bit may change; every other bit of the word has to come out as it went in.
    EXPECT_EQ(Options().defaultViewShowFlags, newViews & ~0x1u) << "the revolved bit of another edition kept";
    const std::string file = readBytes(CEnvFile().Path());
    // The word is stored as a decimal number, so the key is built from the expected value.
    const std::string key = "<DefaultViewShowElm>" + std::to_string(newViews & ~0x1u) + "</DefaultViewShowElm>";
    EXPECT_NE(file.find(key), std::string::npos) << file;
    Options().defaultViewShowFlags = newViews;
}

// The animation page: the level moves the frame's slider and reaches the engine with the
// frame times and the fixed feed; a typed time out of the levels' order, or not above zero,
// is refused with its text and the page stays open.
TEST_F(SettingsCommands, TheAnimationPageSetsTheLevelsAndRefusesTimesOutOfOrder)
{
    tagGUIPackParams block{};
    guiGetSimSetting(6, &block);
    // The first level is compared with 0 and each later one with the level before it, so equal
    // times would fail as well.
    for (int i = 0; i < CAnimSetting::kLevels; ++i)
        EXPECT_GT(block.dbls[i], i > 0 ? block.dbls[i - 1] : 0.0) << "the defaults: ascending frame times above 0";
    // Gives the levels the times 10, 20, 30 and so on, so that the numbers typed below stand in a
    // known relation to their neighbours.
    for (int i = 0; i < CAnimSetting::kLevels; ++i)
        block.dbls[i] = 10.0 * (i + 1);
    guiSetSimSetting(6, &block, false);
    struct Typed {
        UINT edit;
        const wchar_t* text;
        const wchar_t* refusal;
    };
    // The third level lies between 20 and 40: 15 is below its slower neighbour and 45 above its
    // faster one. The remaining rows are zero in two spellings and a text that is no number.
    const Typed refused[] = {
        {CAnimSetting::kFirstStep + 2, L"15", L"A level's frame time cannot be smaller than the slower level's."},
        {CAnimSetting::kFirstStep + 2, L"45", L"A level's frame time cannot be greater than the faster level's."},
        {CAnimSetting::kFirstStep, L"0", L"Enter a number greater than 0."},
        {CAnimSetting::kFixedFeed, L"abc", L"Enter a number greater than 0."},
        {CAnimSetting::kFixedFeed, L"0.0", L"Enter a number greater than 0."},
        {CAnimSetting::kFirstStep, L"0.0", L"Enter a number greater than 0."},
    };
    std::vector<std::wstring> texts;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CAnimSetting& page = sheet.m_animPage;
        activate(sheet, page);
        EXPECT_FALSE(page.Control(CAnimSetting::kFixedFeed).enabled) << "until the fixed feed is switched on";
        page.FormClicked(CAnimSetting::kFixedFeedOn);
        page.FormMoved(CAnimSetting::kSpeed, 1);
        for (const Typed& typed : refused) {
            // The field's good text is put back after each refusal. Otherwise the next row could
            // be refused for the mistake of the row before.
            const std::wstring kept = page.Control(typed.edit).text;
            page.FormTyped(typed.edit, typed.text);
            sheet.OnOK();
            EXPECT_NE(sheet.m_nModalResult, IDOK) << typed.text;
            EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays open";
            // The texts are collected here and compared after the sheet has closed; an empty text
            // stands for a refusal that showed no message.
            texts.push_back(boxes_.texts.empty() ? L"" : boxes_.texts.back());
            page.FormTyped(typed.edit, kept);
        }
        // 25 fits between the neighbours 20 and 40, so this time OK goes through.
        page.FormTyped(CAnimSetting::kFirstStep + 2, L"25");
        page.FormTyped(CAnimSetting::kFixedFeed, L"500");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(texts[i], refused[i].refusal) << refused[i].text;
    EXPECT_EQ(frame_.m_nAnimSpeed, 1);
    // Cleared before reading, so that a value left from the set-up cannot pass for an answer of
    // the engine.
    block = tagGUIPackParams{};
    guiGetSimSetting(6, &block);
    EXPECT_EQ(block.ints[0], 1);
    EXPECT_DOUBLE_EQ(block.dbls[2], 25.0);
    // The slot after the five frame times holds the fixed feed, and flags[0] holds its switch.
    EXPECT_DOUBLE_EQ(block.dbls[5], 500.0);
    EXPECT_EQ(block.flags[0], 1);
    // Moves the frame's level off the 1 that the test chose.
    frame_.SetSliderValue(2);
}

// The run-report page's switch reaches the engine at OK, the bits it has no box for as they
// were; the view-size page applies itself: defaults only in the edits until OK, a size that
// is not a whole number above zero refused with its text, the engine's sizes to the file.
TEST_F(SettingsCommands, TheReportAndViewSizePagesReachTheEngineAndTheSettingsFile)
{
    tagGUIPackParams block{};
    // The page has no box for this bit. It is set beforehand to show that OK keeps it: 0x4 stays
    // and the clicked box adds 0x1, which makes 0x5.
    block.ints[0] = 0x4;
    guiSetSimSetting(22, &block, false);
    std::vector<std::wstring> refusals;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        activate(sheet, sheet.m_logPage);
        sheet.m_logPage.FormClicked(CLogSetting::kToMessages);
        CViewSizeSetting& page = sheet.m_viewSizePage;
        activate(sheet, page);
        page.FormTyped(CViewSizeSetting::kMarkSize, L"30");
        // The button changes the edits alone: the 30 typed above gives way to 12 in the field, and
        // the engine receives it only with OK.
        page.OnButton(CViewSizeSetting::kDefaults);
        EXPECT_EQ(page.Control(CViewSizeSetting::kMarkSize).text, L"12");
        // Zero, a negative number, a fraction and a word: each is refused on its own, with the
        // sheet still open for the next one.
        for (const wchar_t* wrong : {L"0", L"-3", L"2.5", L"abc"}) {
            page.FormTyped(CViewSizeSetting::kPointSize, wrong);
            sheet.OnOK();
            EXPECT_NE(sheet.m_nModalResult, IDOK) << wrong;
            EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays open";
            refusals.push_back(boxes_.texts.empty() ? L"" : boxes_.texts.back());
        }
        page.FormTyped(CViewSizeSetting::kPointSize, L"4");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    for (const std::wstring& text : refusals)
        EXPECT_EQ(text, L"Enter a whole number greater than 0.");
    block = tagGUIPackParams{};
    guiGetSimSetting(22, &block);
    EXPECT_EQ(block.ints[0], 0x5);
    block = tagGUIPackParams{};
    guiGetSimSetting(21, &block);
    // ints[0] is the mark size from the defaults button and ints[1] the point size typed last.
    EXPECT_EQ(block.ints[0], 12);
    EXPECT_EQ(block.ints[1], 4);
    const std::string file = readBytes(CEnvFile().Path());
    for (const char* key : {"<MarkSize>12</MarkSize>", "<PointSize>4</PointSize>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    block = tagGUIPackParams{};
    guiSetSimSetting(22, &block, false);
}

// The run-report page's reset switches, ticked in the sheet, reach Run > Reset: the project's
// report file and message log each lose the last run's lines only when their box is ticked.
TEST_F(SettingsCommands, TheReportPagesResetSwitchesEmptyTheReportAndTheLogAtAReset)
{
    // The project is opened from a copy in a scratch folder, because its report and log are
    // written beside it.
    const TempFolder job{"txshell-report-reset-"};
    copyExampleFiles(job, {"job.mch", "job.tol", "job.nc", "job.prjx"});
    const std::wstring project = job.file(L"job.prjx");
    answerFileDialogs(project);
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    waitForJobEnd();
    // Opening ends with messages to the frame as well as with the job, so the queue is emptied
    // before the project's name is looked at.
    pump();
    ASSERT_EQ(frame_.App().m_strProjectFile, project);
    // Both files carry the project's base name and differ in their extension.
    const std::wstring report = job.file(L"job.txt"), log = job.file(L"job.log");
    // All four combinations are tried, so a switch that emptied the other file too, or only worked
    // together with the other, would be noticed.
    const struct {
        bool newReport, newLog;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        showSheet([&](CSimSettingsPropSheet& sheet) {
            CLogSetting& page = sheet.m_logPage;
            activate(sheet, page);
            for (auto [box, wanted] : {std::pair{CLogSetting::kNewReportAtReset, c.newReport},
                                       std::pair{CLogSetting::kNewLogAtReset, c.newLog}})
                if (page.Control(box).checked != wanted)
                    page.FormClicked(box);
            sheet.OnOK();
            return sheet.m_nModalResult;
        });
        // Written anew in each round, after the sheet has closed, because the reset of an earlier
        // round may have removed the line that is searched for.
        writeBytes(report, "the last run's report\n");
        writeBytes(log, "the last run's messages\n");
        frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
        waitForJobEnd();
        pump();
        // Compares two truths: the old line is gone exactly when the box was ticked. New lines
        // written by the reset itself do not disturb the check.
        EXPECT_EQ(readBytes(report).find("last run") == std::string::npos, c.newReport) << c.newReport << c.newLog;
        EXPECT_EQ(readBytes(log).find("last run") == std::string::npos, c.newLog) << c.newReport << c.newLog;
    }
    tagGUIPackParams block{};
    guiSetSimSetting(22, &block, false);
}

// The time page applies itself at OK: the unit to the engine and to the settings file; a
// unit the list lacks selects nothing and OK leaves it.
TEST_F(SettingsCommands, TheTimePageSetsTheUnitOfTimes)
{
    // The value starts at -1, so a call that wrote nothing would not be taken for a real unit.
    const auto unit = [] {
        int32_t value = -1;
        guiGetTimeSetting(&value);
        return value;
    };
    // The list has no entry for 7. The page must then select nothing, and OK must not turn the
    // unit into some entry of the list.
    const int32_t outside = 7;
    guiSetTimeSetting(&outside);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        activate(sheet, sheet.m_timePage);
        EXPECT_EQ(sheet.m_timePage.Control(CTimeDisplaySetting::kUnit).selection, -1);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(unit(), outside);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        // The page is not activated first: a change on a page that is not in view still has to be
        // stored.
        sheet.m_timePage.FormSelected(CTimeDisplaySetting::kUnit, 3);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(unit(), 3);
    EXPECT_NE(readBytes(CEnvFile().Path()).find("<TimeDisplay>3</TimeDisplay>"), std::string::npos);
    const int32_t minutes = 1;
    guiSetTimeSetting(&minutes);
}

// The machine model's drawing page applies itself at OK: the boxes' bits and the error mark
// to the engine (the bit no box carries cleared, the hidden one kept), red shown as the
// automatic entry and stored as red, the engine's settings to the settings file.
TEST_F(SettingsCommands, TheMachineModelDrawingPageReachesTheEngineAndTheSettingsFile)
{
    tagGUIPackParams before{};
    guiGetVmShowSetting(&before);
    tagGUIPackParams block{};
    // Of the two bits, 0x4 has no box and is dropped at OK, while 0x10 stays. Clicking the machine
    // axes adds 0x8, so 0x14 becomes 0x18.
    block.ints[0] = 0x4 | 0x10;
    block.flags[0] = 255; // red
    // Three flags make one colour, red first: these are the stroke colour, set to pure green so
    // that the page has no reason to show it as automatic.
    block.flags[3] = 0, block.flags[4] = 255, block.flags[5] = 0;
    guiSetVmShowSetting(&block);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CVmShowSetting& page = sheet.m_vmShowPage;
        activate(sheet, page);
        EXPECT_TRUE(page.Control(CVmShowSetting::kWorldAxes).checked);
        EXPECT_EQ(page.Control(CVmShowSetting::kCollisionColour).color, TxOptionRecord::kNoColour) << "red is automatic";
        EXPECT_EQ(page.Control(CVmShowSetting::kStrokeColour).color, RGB(0, 255, 0));
        page.FormClicked(CVmShowSetting::kMachineAxes);
        page.FormClicked(CVmShowSetting::kErrorEffect);
        EXPECT_FALSE(page.Control(CVmShowSetting::kToolAtSpindle).checked) << "off until asked";
        page.FormClicked(CVmShowSetting::kToolAtSpindle);
        // Choosing the automatic entry must store a real colour: the stroke arrives in the engine
        // as 255, 0, 0 and not as the special value.
        page.FormColored(CVmShowSetting::kStrokeColour, TxOptionRecord::kNoColour);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    block = tagGUIPackParams{};
    guiGetVmShowSetting(&block);
    // The lowest bit is masked out, so the check holds whatever its state.
    EXPECT_EQ(block.ints[0] & ~0x1, 0x10 | 0x8) << "the bit no box carries is cleared";
    EXPECT_EQ(Options().vmRenderFlags & ~0x1u, static_cast<DWORD>(block.ints[0]) & ~0x1u) << "the menu ticks what is drawn";
    EXPECT_EQ(block.ints[1], 1);
    EXPECT_EQ(block.ints[2], 1) << "the tool at the model's spindle";
    EXPECT_EQ(std::vector<int16_t>(block.flags + 3, block.flags + 6), (std::vector<int16_t>{255, 0, 0}));
    const std::string file = readBytes(CEnvFile().Path());
    // The first key is built from the word read back, while colours are written as three decimal
    // numbers with colons between them.
    for (const std::string& key : {"<VmOptionRender>" + std::to_string(block.ints[0]) + "</VmOptionRender>",
                                  std::string("<VmErrEffect>1</VmErrEffect>"), std::string("<VmStrokeColor>255:0:0</VmStrokeColor>"),
                                  std::string("<VmToolAtSpindle>1</VmToolAtSpindle>")})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    // the next start reads the switch back from the file
    block.ints[2] = 0;
    // The engine's switch is turned off first, so the 1 found after loading can only have come
    // from the file.
    guiSetVmShowSetting(&block);
    CEnvFile().Load(0);
    guiGetVmShowSetting(&block);
    EXPECT_EQ(block.ints[2], 1) << "read from the settings file";
    // and the menu's render switches start from the word the engine draws with
    Options().vmRenderFlags = 0;
    // Loading fills the option record again; the word was emptied above so that an old value
    // cannot pass the check.
    CEnvFile().Load(0);
    EXPECT_EQ(Options().vmRenderFlags, static_cast<DWORD>(block.ints[0]));
    guiSetVmShowSetting(&before);
}

// The project page goes to the engine after OK: exactly one source of the works' stocks,
// the switches (the protected NC files, the unknown definition lines skipped, the views
// fitted to the work they show), and the machine model opened with the project, whose edit
// follows its box.
TEST_F(SettingsCommands, TheProjectPageSetsTheProjectsSwitchesInTheEngine)
{
    // Kept whole, with its paths, so that the project's settings can be handed back at the end.
    tagGUIPackParams before{};
    guiGetSimSetting(17, &before);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CPrjSetting& page = sheet.m_projectPage;
        activate(sheet, page);
        // Brings the box to off whatever the engine held, so that both states of the path edit are
        // seen in a known order.
        if (page.Control(CPrjSetting::kOpenMachineModel).checked)
            page.FormClicked(CPrjSetting::kOpenMachineModel);
        EXPECT_FALSE(page.Control(CPrjSetting::kMachineModelPath).enabled) << "only with its box";
        page.FormClicked(CPrjSetting::kOpenMachineModel);
        EXPECT_TRUE(page.Control(CPrjSetting::kMachineModelPath).enabled);
        page.FormTyped(CPrjSetting::kMachineModelPath, L"/data/mill3.msf");
        page.FormClicked(CPrjSetting::kRegisteredWorkFiles);
        for (const UINT box : {CPrjSetting::kProtectNc, CPrjSetting::kSkipUnknownDefinitionLines,
                               CPrjSetting::kViewsFitShownWork})
            if (!page.Control(box).checked)
                page.FormClicked(box);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    tagGUIPackParams block{};
    guiGetSimSetting(17, &block);
    const DWORD word = static_cast<DWORD>(block.ints[0]);
    // Two of the source bits are compared as a pair: 0x2 must be on and 0x4 off, because the
    // sources exclude each other.
    EXPECT_EQ(word & 0x6, 0x2u) << "the registered work files alone";
    // 0x170 is four bits, as many as the boxes ticked above: the machine model's and the three of
    // the loop.
    EXPECT_EQ(word & 0x170, 0x170u);
    // The machine model's path has slot 8 of the paths; the works' own files start at slot 0.
    EXPECT_EQ(std::wstring(block.paths[8]), L"/data/mill3.msf");
    // -1 has every bit set, so the saved word is put back as a whole and not just in part.
    before.ints[1] = -1;
    guiSetSimSetting(17, &before, false);
}

// The message page: its switches reach the engine after OK, the message line's extras the
// settings file as 0 or 1.
TEST_F(SettingsCommands, TheMessagePageSetsTheMessageSwitches)
{
    const auto switches = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(24, &block);
        return static_cast<DWORD>(block.ints[0]);
    };
    tagGUIPackParams block{};
    // Starts with three extras on, 0x1C. The click on the warnings adds 0x2 and the one on the
    // program name removes 0x8, which leaves 0x16.
    block.ints[0] = 0x4 | 0x8 | 0x10;
    block.ints[1] = 0x1F;
    guiSetSimSetting(24, &block, false);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CMessSetting& page = sheet.m_messagePage;
        activate(sheet, page);
        EXPECT_TRUE(page.Control(CMessSetting::kProgramName).checked);
        page.FormClicked(CMessSetting::kNoWarnings);
        page.FormClicked(CMessSetting::kProgramName);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(switches(), 0x2u | 0x4 | 0x10);
    const std::string file = readBytes(CEnvFile().Path());
    // Each extra has a key of its own, so the one switched off is written as 0 and not left out.
    for (const char* key : {"<MessageOptionToolNumber>1</MessageOptionToolNumber>",
                            "<MessageOptionProgramName>0</MessageOptionProgramName>",
                            "<MessageOptionSequenceName>1</MessageOptionSequenceName>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    block.ints[0] = 0;
    guiSetSimSetting(24, &block, false);
}

TEST(NcExtensions, PartsAreTrimmedAndAStarMeansEveryExtension)
{
    // Spaces round a part go, and a star in any place makes the whole list empty, which stands for
    // every extension. An empty part between two colons is kept as typed.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L" nc : tap ", L"nc:tap"}, {L"nc:*:tap", L""}, {L"*", L""}, {L"", L""}, {L"nc::tap", L"nc::tap"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(TxNormalisedExtensions(typed), stored) << typed;
}

// The environment page applies itself at OK: the switches to the application's word (the
// paths box shows the inverse of its bit), the own editor, the extensions trimmed, all to the
// settings file; an own editor without a path is refused with its text.
TEST_F(SettingsCommands, TheEnvironmentPageSetsTheGeneralSettings)
{
    CTxshellApp& app = frame_.App();
    const DWORD flags = app.m_dwEnvFlags;
    const std::wstring editor = app.m_strTextEditor;
    // With no bit set, the word expected after OK is made up of the clicks below alone.
    app.m_dwEnvFlags = 0;
    bool refused = false;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CEnvSetting& page = sheet.m_envPage;
        activate(sheet, page);
        EXPECT_TRUE(page.Control(CEnvSetting::kRelativePaths).checked) << "relative while the bit is clear";
        EXPECT_FALSE(page.Control(CEnvSetting::kEditorPath).enabled);
        page.FormClicked(CEnvSetting::kNoProjectUpdate);
        EXPECT_FALSE(page.Control(CEnvSetting::kOldProjectForm).enabled) << "no old form without saving";
        // This click takes the tick away, and because the box shows the inverse, that sets the bit
        // for absolute paths.
        page.FormClicked(CEnvSetting::kRelativePaths);
        page.FormClicked(CEnvSetting::kOwnEditor);
        // Two spaces count as no path, so the own editor is refused although its edit is not
        // empty.
        page.FormTyped(CEnvSetting::kEditorPath, L"  ");
        sheet.OnOK();
        // Both halves matter: the sheet did not close, and it is still on the page with the
        // mistake.
        refused = sheet.m_nModalResult != IDOK && sheet.GetActivePage() == &page;
        page.FormTyped(CEnvSetting::kEditorPath, L"/usr/bin/vi");
        page.FormTyped(CEnvSetting::kNcExtensions, L" nc : tap ");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(boxes_.texts.empty() ? L"" : boxes_.texts.front(), L"Choose the program that opens text files.");
    // Three bits from three clicks: no project update, absolute paths and the own editor, together
    // 0x45.
    EXPECT_EQ(app.m_dwEnvFlags, 0x1u | 0x4 | 0x40);
    EXPECT_EQ(app.m_strTextEditor, L"/usr/bin/vi");
    EXPECT_EQ(Options().ncExtensions, L"nc:tap");
    const std::string file = readBytes(CEnvFile().Path());
    for (const char* key : {"<PrjNoUpdate>1</PrjNoUpdate>", "<PrjSaveAbsPath>1</PrjSaveAbsPath>",
                            "<TextEditor>/usr/bin/vi</TextEditor>", "<NcExt>nc:tap</NcExt>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    app.m_dwEnvFlags = flags;
    app.m_strTextEditor = editor;
    Options().ncExtensions.clear();
}

TEST_F(SettingsCommands, TheWorkRecorderAsksForAFolderOnlyWhenItHasNoneThatExists)
{
    const TempFolder records{"work-recorder-"};
    int asked = 0;
    // A standing responder, because the folder is asked for twice; the counter also shows when the
    // chooser was not opened at all.
    boxes_.AddResponder(
        kTxFolderDialogTemplate,
        [&](CDialogEx& dialog) {
            ++asked;
            auto& chooser = dynamic_cast<CTxFolderDialog&>(dialog);
            // The first answer names a folder that does not exist and the second a real one, so
            // one command fails and the next succeeds.
            chooser.m_strFolder = asked == 1 ? records.folder() + L"/not-there" : records.folder();
            return INT_PTR(IDOK);
        },
        TxResponderLife::Standing);
    const auto enabled = [] {
        TxWorkRecorderSettings settings;
        guiGetWorkRecorderSetting(settings);
        return settings.enabled != 0;
    };
    // Without a stored path the recorder has nothing to fall back on and must ask.
    guiSetWorkRecorderDataPath(L"");
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(enabled()) << "a folder that is not there is no choice";

    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(enabled());
    // Searching backwards from position 0 is a test for the beginning, so the stored path may go
    // on after the folder's name.
    EXPECT_EQ(guiGetWorkRecorderDataPath().rfind(records.folder(), 0), 0u);
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_RECORDER).checked);

    // The command is a switch: it turns the recorder off here and on again below, and the folder
    // kept from before means that nobody is asked.
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_FALSE(enabled());
    frame_.SendMessage(WM_COMMAND, ID_WORK_RECORDER);
    EXPECT_TRUE(enabled());
    EXPECT_EQ(asked, 2) << "the folder it has is kept";
}

} // namespace

// The status-views page hands the channel's items to the engine at OK; a macro variable
// number is asked for, and a text that is no number above 0 is refused with the dialog
// left open.
std::vector<tagGUIMessAttr> messageAttrs()
{
    // The count is asked for first and the buffer made to fit it. The order is the engine's, and
    // the page's full list has its rows in the same order.
    std::vector<tagGUIMessAttr> attrs(static_cast<size_t>(guiGetVariableMessAttrCount()));
    guiGetVariableMessAttr(attrs.data(), static_cast<long>(attrs.size()));
    return attrs;
}

// The message list: a category shows its messages alone, a setting chosen in the list reaches
// the engine after OK and is kept in the settings file while it differs from the default;
// back at the default the key goes. Nothing is edited while a run holds the program.
TEST_F(SettingsCommands, TheMessagePageSetsHowEachMessageIsTreated)
{
    using M = CMessSetting;
    // Begins at the defaults, so that a setting left by an earlier test is not mistaken for a
    // change made here.
    guiSetDefaultMessSetting();
    const std::vector<tagGUIMessAttr> attrs = messageAttrs();
    ASSERT_GT(attrs.size(), 1u);
    // the first message is a warning by default: made an error it is kept in the file
    ASSERT_EQ(attrs[0].defaultSetting, 1);
    // The key carries the message's code and stops after the bracket; the checks add the value
    // where they expect one.
    const std::string key = "<MessAttr" + std::to_string(attrs[0].code) + ">";
    const auto choose = [](CMessSetting& page, int row, int setting) {
        CTxListCtrlEx& list = page.List(M::kMessages);
        // Column 1 holds the current setting, and a click there is what opens its list.
        list.Click(row, 1);
        TxListEditorState* editor = list.OpenEditor(TxListEditor::Combo);
        // Inside a lambda this ends the lambda only; the test around it goes on and its later
        // checks fail as well.
        ASSERT_NE(editor, nullptr) << "the setting column is chosen from a list";
        editor->selection = setting;
        // Both the index and the text are set, as a choice in the real list would do; EndAllEdits
        // then takes the editor's state into the row.
        editor->text = editor->items[static_cast<size_t>(setting)];
        list.EndAllEdits();
    };
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CMessSetting& page = sheet.m_messagePage;
        activate(sheet, page);
        CTxListCtrlEx& list = page.List(M::kMessages);
        EXPECT_EQ(list.GetItemCount(), static_cast<int>(attrs.size()));
        // Going from one category to another shows that the second filter replaces the first
        // instead of narrowing it.
        for (int category : {2, 1}) {
            page.FormSelected(M::kCategory, category);
            int inCategory = 0;
            for (const tagGUIMessAttr& attr : attrs)
                inCategory += attr.category == category ? 1 : 0;
            EXPECT_EQ(list.GetItemCount(), inCategory);
            // With a filter on, a row is not the message's place in the engine's list, so
            // IndexOfRow has to translate it.
            for (int row = 0; row < list.GetItemCount(); ++row)
                EXPECT_EQ(attrs[static_cast<size_t>(page.IndexOfRow(row))].category, category);
        }
        EXPECT_FALSE(page.IsModified()) << "choosing what to see changes nothing";
        // Category 0 shows everything, which makes row 0 the first message again for the edits
        // below.
        page.FormSelected(M::kCategory, 0);

        app_.UiBusyFlags |= 0x20000;
        list.Click(0, 1);
        EXPECT_EQ(list.OpenEditor(TxListEditor::Combo), nullptr) << "no change while a run holds the program";
        // Must be cleared before the next step, or choosing a setting would be barred in the same
        // way.
        app_.UiBusyFlags = 0;

        choose(page, 0, TxMessageAttrList::kError);
        EXPECT_TRUE(list.GetCellInfo(0, 0).bBold) << "a message off its default stands out";
        EXPECT_EQ(list.GetCellInfo(0, 1).strText, L"An error");
        // The last column names the default, and only while the current setting differs from it;
        // back at the default it is empty.
        EXPECT_EQ(list.GetCellInfo(0, 2).strText, L"A warning");
        EXPECT_TRUE(page.IsModified());
        const auto explained = std::find_if(attrs.begin(), attrs.end(), [](const tagGUIMessAttr& a) { return a.code == -5000; });
        EXPECT_NE(explained, attrs.end());
        // If the code were not in the list the search would end one past the last message, so row
        // 0 is clicked instead and the failed check above reports it.
        list.Click(explained != attrs.end() ? static_cast<int>(explained - attrs.begin()) : 0, 0);
        EXPECT_EQ(page.Control(M::kInfo).text, L"Interference of the tool with the machine.") << "the chosen message's explanation";
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(messageAttrs()[0].current, 2);
    // The setting follows the key directly, and 2 is the engine's number for an error.
    EXPECT_NE(readBytes(CEnvFile().Path()).find(key + "2<"), std::string::npos);

    showSheet([&](CSimSettingsPropSheet& sheet) {
        CMessSetting& page = sheet.m_messagePage;
        activate(sheet, page);
        EXPECT_EQ(page.Attrs().Current(0), TxMessageAttrList::kError) << "the list shows the engine's settings";
        page.FormClicked(M::kDefaults);
        EXPECT_EQ(page.List(M::kMessages).GetCellInfo(0, 2).strText, L"");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(messageAttrs()[0].current, 1);
    EXPECT_EQ(readBytes(CEnvFile().Path()).find(key), std::string::npos) << "at its default the key goes";
}

// The "MessAttr" keys of the settings file reach the started engine: the settings start from
// the defaults, then each key the file holds.
TEST_F(SettingsCommands, TheMessageSettingsOfTheFileReachTheStartedEngine)
{
    const std::vector<tagGUIMessAttr> attrs = messageAttrs();
    ASSERT_GT(attrs.size(), 1u);
    // Puts the second message on a setting that is not its default: 2 if the default is 0,
    // otherwise 0. The file does not name it, so loading must undo this.
    guiSetMessCurSetting(attrs[1].code, attrs[1].defaultSetting == 0 ? 2 : 0);
    writeBytes(CEnvFile().Path(), "<config><Common><MessAttr" + std::to_string(attrs[0].code) + ">0</MessAttr" +
                         std::to_string(attrs[0].code) + "></Common></config>");
    // Works in two steps, defaults first and then the keys of the file; without the first step the
    // change made above would survive.
    CEnvFile().ApplyToStartedEngine();
    EXPECT_EQ(messageAttrs()[0].current, 0);
    EXPECT_EQ(messageAttrs()[1].current, attrs[1].defaultSetting) << "a message the file does not name";
    guiSetDefaultMessSetting();
}

// The project page's work files: one per work, chosen again it is replaced, removed with the
// button; with another source the engine gets none of them.
TEST_F(SettingsCommands, TheProjectPageListsAWorkFilePerWork)
{
    using P = CPrjSetting;
    tagWrkJigInterface record{};
    guiGetDefaultParamWJ(kGuiWorkKind, &record);
    record.id = 0;
    // wcsncpy fills the rest of the given length with zeros, so the short name ends properly and
    // nothing of a default name remains.
    std::wcsncpy(record.name, L"Bracket", kWrkNameChars - 1);
    guiSetWorkParamsWJ(0, &record);
    tagGUIPackParams work{};
    // The list takes its row names from the engine, so a registered work is needed before the page
    // opens.
    ASSERT_EQ(guiGetWorkName(&work), 1) << "a work in slot 0";
    tagGUIPackParams before{};
    guiGetSimSetting(17, &before);
    // Empty at first and changed before each choice; the standing responder reads it afresh when a
    // dialog opens.
    std::wstring answer;
    answerFileDialogs(answer);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        CPrjSetting& page = sheet.m_projectPage;
        activate(sheet, page);
        page.FormClicked(P::kRegisteredWorkFiles);
        EXPECT_FALSE(page.Control(P::kBrowseWorkFile).enabled) << "only while the page lists the files";
        page.FormClicked(P::kListedWorkFiles);
        EXPECT_TRUE(page.Control(P::kBrowseWorkFile).enabled);
        // There is a row for each slot, whether or not a work is registered in it.
        EXPECT_EQ(page.List(P::kWorkFiles).GetItemCount(), P::kWorkSlots);
        EXPECT_EQ(page.List(P::kWorkFiles).GetCellInfo(0, 1).strText, L"") << "no file yet";
        page.List(P::kWorkFiles).DoubleClick(0, 1);
        EXPECT_TRUE(page.WorkFiles().empty()) << "a row without a file opens nothing";
        // Both files are chosen for the same row, so the second takes the place of the first and
        // the count stays at one.
        for (const wchar_t* path : {L"/data/first.wrk", L"/data/second.wrk"}) {
            answer = path;
            page.FormClicked(P::kBrowseWorkFile);
        }
        EXPECT_EQ(page.WorkFiles().size(), 1u) << "the work's file is replaced";
        EXPECT_EQ(page.List(P::kWorkFiles).GetCellInfo(0, 1).strText, L"/data/second.wrk");
        EXPECT_EQ(page.List(P::kWorkFiles).GetCellInfo(0, 0).strText, std::wstring(work.texts[0]));
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    tagGUIPackParams block{};
    guiGetSimSetting(17, &block);
    // The three source bits are compared together: 0x4, the listed files, has to be the only one.
    EXPECT_EQ(block.ints[0] & 0x7, 0x4);
    EXPECT_EQ(std::wstring(block.paths[0]), L"/data/second.wrk");

    showSheet([&](CSimSettingsPropSheet& sheet) {
        CPrjSetting& page = sheet.m_projectPage;
        activate(sheet, page);
        EXPECT_EQ(page.WorkFiles().size(), 1u) << "the engine's file is listed again";
        // The remove button works on the selected row, and the page was just opened anew, so the
        // row is selected first.
        page.List(P::kWorkFiles).SelectItem(0);
        page.FormClicked(P::kRemoveWorkFile);
        EXPECT_TRUE(page.WorkFiles().empty());
        answer = L"/data/third.wrk";
        page.FormClicked(P::kBrowseWorkFile);
        EXPECT_EQ(page.WorkFiles().size(), 1u);
        // The source is changed while a file is still in the list, to show that the list alone
        // does not bring a file to the engine.
        page.FormClicked(P::kRegisteredWorkFiles);
        sheet.OnOK();
        tagGUIPackParams given{};
        // Asks the page directly for what it would hand over, because the engine's block could
        // still hold a path from the first part.
        page.SaveParams(given);
        EXPECT_EQ(std::wstring(given.paths[0]), L"") << "the registered files: the page gives none";
        return sheet.m_nModalResult;
    });
    guiGetSimSetting(17, &block);
    EXPECT_EQ(block.ints[0] & 0x7, 0x2);
    before.ints[1] = -1;
    guiSetSimSetting(17, &before, false);
}

TEST(CutColourPage, EqualColoursAreGroupedByTheirNumbers)
{
    const struct {
        std::vector<COLORREF> colours;
        std::wstring groups;
    } cases[] = {
        {{1, 2, 3}, L""},
        {{7, 8, 7, 9, 8}, L"(1,3), (2,5)"},
        {{4, 4, 5, 4}, L"(1,2,4)"},
        {{}, L""},
    };
    // Numbers count from 1, a colour that occurs once is left out, and groups follow the place of
    // their first member: in 7, 8, 7, 9, 8 the pair of sevens is (1,3) and the pair of eights
    // (2,5).
    for (const auto& c : cases)
        EXPECT_EQ(CCutColorSetting::EqualColourGroups(c.colours), c.groups);
}

// Takes the getter as a parameter, so the current table and the defaults are read and unpacked in
// the same way and can be compared directly.
std::vector<COLORREF> engineCutColours(long (*get)(tagGUIPackParams*))
{
    tagGUIPackParams block{};
    get(&block);
    return TxBlockCutColours(block);
}

// The cut colour page: a colour chosen in the list reaches the engine after OK and the
// settings file keeps only the colours off the defaults; an export holds every colour and an
// import starts from the defaults with the colours the file names.
TEST_F(SettingsCommands, TheCutColourPageKeepsTheColoursOffTheDefaults)
{
    using C = CCutColorSetting;
    const std::vector<COLORREF> defaults = engineCutColours(guiGetDefaultCutColor);
    ASSERT_EQ(defaults.size(), 120u);
    const COLORREF red = RGB(255, 0, 0);
    // Placed beside the settings file under a longer name, so the export does not overwrite the
    // settings.
    const std::wstring exported = CEnvFile().Path() + L".colours.xml";
    std::wstring answer = exported;
    answerFileDialogs(answer);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        C& page = sheet.m_cutColourPage;
        activate(sheet, page);
        CTxListCtrlEx& list = page.List(C::kColours);
        EXPECT_EQ(page.Columns(), 12);
        EXPECT_EQ(list.GetItemCount(), 10) << "120 colours in 12 columns";
        // The cells run along the rows: row 9, column 11 is 9 times 12 plus 11, entry 119, and its
        // number is 120.
        EXPECT_EQ(list.GetCellInfo(9, 11).strText, L"120");
        list.Click(0, 4);
        TxListEditorState* editor = list.OpenEditor(TxListEditor::Color);
        EXPECT_NE(editor, nullptr) << "a colour is chosen in its cell";
        // The expectation above does not stop the play, so an editor that did not open is skipped
        // and the sheet can still be closed in order.
        if (editor) {
            editor->color = red;
            list.EndAllEdits();
        }
        EXPECT_EQ(page.Colours()[4], red);
        const TXLISTCELLINFO cell = list.GetCellInfo(0, 4);
        EXPECT_EQ(cell.strText, L"5") << "entry 4 is shown as number 5";
        EXPECT_EQ(cell.strTip, L"255, 0, 0");
        EXPECT_EQ(cell.clrBack, red);
        EXPECT_EQ(cell.clrText, RGB(255, 255, 255)) << "a light number on a dark colour";
        // Exported before OK, with one colour changed: the export is written from the page and
        // holds the whole table, while the settings file gets the one changed colour.
        page.FormClicked(C::kExport);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    EXPECT_EQ(engineCutColours(guiGetCutColor)[4], red);
    const std::string file = readBytes(CEnvFile().Path());
    // Keys use the number shown in the list, in three digits, so entry 4 is found under 005.
    EXPECT_NE(file.find("<CutColor005>255:0:0</CutColor005>"), std::string::npos);
    EXPECT_EQ(file.find("<CutColor001>"), std::string::npos) << "a colour at its default is not kept";
    const std::string all = readBytes(exported);
    EXPECT_NE(all.find("<CutColorSetting>"), std::string::npos);
    EXPECT_NE(all.find("<CutColor120>"), std::string::npos) << "an export holds every colour";

    answer = CEnvFile().Path() + L".few.xml";
    // The first colour lacks its third number and the second is complete, so one key must be
    // passed over without spoiling the other.
    writeBytes(answer, "<CutColorSetting><Common><CutColor005>255:0</CutColor005>"
                       "<CutColor007>0:255:0</CutColor007></Common></CutColorSetting>");
    showSheet([&](CSimSettingsPropSheet& sheet) {
        C& page = sheet.m_cutColourPage;
        activate(sheet, page);
        EXPECT_EQ(page.Colours()[4], red) << "the engine's colours are shown";
        page.FormClicked(C::kImport);
        std::vector<COLORREF> expected = defaults;
        // Number 7 is entry 6. Entry 4 was red before the import and is expected at its default,
        // because an import does not build on the colours in view.
        expected[6] = RGB(0, 255, 0);
        EXPECT_EQ(page.Colours(), expected) << "a colour of two numbers keeps its default";
        page.FormClicked(C::kDefaults);
        EXPECT_EQ(page.Colours(), defaults);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    // Searching for the bare beginning of the key covers every number: with all colours at their
    // defaults, none is written.
    EXPECT_EQ(readBytes(CEnvFile().Path()).find("<CutColor"), std::string::npos);
    EXPECT_EQ(engineCutColours(guiGetCutColor), defaults);

    // Written after the engine has the defaults again, so red can reach it only through the file.
    writeBytes(CEnvFile().Path(), "<config><Common><CutColor005>255:0:0</CutColor005></Common></config>");
    CEnvFile().ApplyToStartedEngine();
    EXPECT_EQ(engineCutColours(guiGetCutColor)[4], red) << "the file's colours reach the started engine";
    EXPECT_EQ(engineCutColours(guiGetCutColor)[3], defaults[3]);
}

// The cut colour by feed page: "Apply now" hands the rows to the engine, which shows them
// fastest first; a feed that is no number is none; OK stores the table in the settings file;
// clearing and then cancelling leaves the engine's table.
TEST_F(SettingsCommands, TheCutColourByFeedPageHandsItsRowsToTheEngineSortedByFeed)
{
    using F = CCutColorSetting_F;
    frame_.App().m_dwEdition = kEditionQor; // the edition with cutting colours by feed
    const std::vector<COLORREF> colours = engineCutColours(guiGetCutColor);
    // Entry 30 is used below, and a shorter table would be read past its end.
    ASSERT_GT(colours.size(), 30u);
    tagGUIPackParams applied{};
    showSheet([&](CSimSettingsPropSheet& sheet) {
        F& page = sheet.m_cutColourFeedPage;
        activate(sheet, page);
        EXPECT_EQ(page.Control(F::ColourId(3)).color, colours[3]) << "row 3 starts with colour number 3";
        EXPECT_EQ(page.Control(F::ColourId(1)).palette, colours) << "the palette is the cut colour table";
        // The feeds are typed out of order and row 4 gets a word, so both the sorting and the
        // treatment of a row without a feed can be seen.
        for (const auto& [row, feed] : {std::pair{1, L"100"}, std::pair{2, L"300"}, std::pair{3, L"200"},
                                        std::pair{4, L"fast"}}) {
            page.FormTyped(F::FeedId(row), feed);
            page.FormClicked(F::CheckId(row));
        }
        page.FormColored(F::ColourId(2), colours[30]);
        page.FormClicked(F::kApply);
        // Read inside the play, before OK: the apply button alone has to have brought the rows to
        // the engine.
        EXPECT_EQ(guiGetCutColor_F(&applied), 0);
        // Each colour moves with its feed: the 300 typed in row 2 comes first with entry 30, then
        // row 3, then row 1. The word has left an empty edit in the last place.
        const std::pair<const wchar_t*, COLORREF> shown[] = {
            {L"300.0000", colours[30]}, {L"200.0000", colours[3]}, {L"100.0000", colours[1]}, {L"", colours[4]}};
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(page.Control(F::FeedId(row)).text, shown[row - 1].first) << row;
            EXPECT_EQ(page.Control(F::ColourId(row)).color, shown[row - 1].second) << row;
        }
        EXPECT_TRUE(page.Control(F::CheckId(4)).checked) << "a row without a feed keeps its switch";
        page.FormClicked(F::kRestCheck);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    // The engine keeps a colour as its place in the cut colour table, so the row sorted first
    // holds 30 and not a colour value.
    EXPECT_EQ(applied.ints[0], 30);
    EXPECT_EQ(applied.dbls[0], 300.0);
    tagGUIPackParams table{};
    ASSERT_EQ(guiGetCutColor_F(&table), 0);
    EXPECT_EQ(table.flags[20], 1) << "OK hands the rest's switch over";
    const std::string file = readBytes(CEnvFile().Path());
    // The feeds stand in the file in the sorted order, one key for the whole table.
    EXPECT_NE(file.find("<CutColorbyF_Fvalue_Trial>300.0000:200.0000:100.0000:"), std::string::npos) << file;

    showSheet([&](CSimSettingsPropSheet& sheet) {
        F& page = sheet.m_cutColourFeedPage;
        activate(sheet, page);
        EXPECT_EQ(page.Control(F::FeedId(1)).text, L"300.0000") << "the page opens with the engine's table";
        // Empties the rows of the page alone; the engine would learn of it by the apply button or
        // OK, and the play uses neither.
        page.FormClicked(F::kClear);
        EXPECT_EQ(page.Control(F::FeedId(1)).text, L"");
        EXPECT_FALSE(page.Control(F::CheckId(1)).checked);
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    tagGUIPackParams after{};
    ASSERT_EQ(guiGetCutColor_F(&after), 0);
    EXPECT_EQ(after.dbls[0], 300.0) << "clear then cancel changes nothing";
    const tagGUIPackParams allOff{};
    // A block of zeros has every switch off, which takes the colours by feed out of use again.
    guiSetCutColor_F(&allOff);
}

// A row's colour popup on the colours-by-feed page: open, it offers the table in 12 columns;
// closed without a choice nothing changes; the second of two equal colours chosen in it is
// the row's entry, and a choice closes it.
TEST_F(SettingsCommands, TheCutColourPopupKeepsTheRowUnlessAnEntryIsChosen)
{
    using F = CCutColorSetting_F;
    frame_.App().m_dwEdition = kEditionQor; // the edition with cutting colours by feed
    const std::vector<COLORREF> table = engineCutColours(guiGetCutColor);
    ASSERT_EQ(table.size(), 120u);
    std::vector<COLORREF> colours = table;
    // With two equal entries the colour value no longer tells which one was chosen, so the page
    // has to keep the entry's place.
    colours[40] = colours[2]; // entry 41 equal to entry 3
    tagGUIPackParams block{};
    TxSetBlockCutColours(block, colours);
    ASSERT_EQ(guiSetCutColor(&block), 0);
    showSheet([&](CSimSettingsPropSheet& sheet) {
        F& page = sheet.m_cutColourFeedPage;
        activate(sheet, page);
        const UINT id = F::ColourId(2);
        // The selection is the entry's place in the colour table, counted from 0.
        const int start = page.Control(id).selection;
        EXPECT_EQ(start, 2) << "row 2 starts with colour number 2";
        // -1 while the popup is closed; the number of columns is filled in by opening it.
        EXPECT_EQ(page.Control(id).columns, -1);
        page.FormPopup(id, true);
        EXPECT_EQ(page.Control(id).columns, 12) << "the popup shows the table in 12 columns";
        page.FormPopup(id, false);
        EXPECT_FALSE(page.IsModified()) << "closed without a choice";
        EXPECT_EQ(page.Control(id).selection, start);
        page.FormPopup(id, true);
        // A choice arrives as two events, first the entry and then its colour. The colour must not
        // replace the selection by the first entry that looks the same, which would be 2.
        page.FormSelected(id, 40);
        page.FormColored(id, colours[40]);
        page.FormPopup(id, false);
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(page.Control(id).selection, 40) << "the entry chosen, not the first of its colour";
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    // The sheet was cancelled, so only the duplicate put into the engine before it has to be
    // undone.
    TxSetBlockCutColours(block, table);
    ASSERT_EQ(guiSetCutColor(&block), 0);
}

TEST_F(SettingsCommands, TheStatusViewsPageSetsTheItemsTheStatusListShows)
{
    using S = CStatSetting;
    using T = CStatSettingTab;
    tagStatSettingItems before{};
    ASSERT_EQ(guiGetStatSetting(0, &before), 0);
    // The first answer has no number and is refused; the second begins with digits, and 12 is
    // taken from it.
    std::vector<std::wstring> answers = {L"abc", L"12abc"};
    boxes_.AddResponder(CMacroValue::IDD, [&](CDialogEx& dialog) {
        auto& ask = dynamic_cast<CMacroValue&>(dialog);
        // The dialog stays open after the refusal, so the loop can type the next answer into the
        // same dialog.
        for (const std::wstring& answer : answers) {
            ask.FormTyped(CMacroValue::kNumber, answer);
            ask.OnOK();
        }
        return ask.m_nModalResult;
    });
    int added = -1, macro = -1;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        S& page = sheet.m_statPage;
        activate(sheet, page);
        EXPECT_EQ(page.Control(S::kChannels).items, std::vector<std::wstring>{L"CH1"});
        EXPECT_FALSE(page.IsModified()) << "choosing a channel changes nothing";
        page.FormSelected(S::kChannels, 0);
        EXPECT_FALSE(page.IsModified());
        EXPECT_EQ(page.Tab(1), nullptr) << "one channel, one tab";
        T* first = page.Tab(0);
        EXPECT_TRUE(first && page.Child(S::kFirstTab) == first) << "the channel's page inside its tab";
        // An assertion that returns cannot be used in a play with a result, so an empty list is
        // reported as a failure and the sheet cancelled before front() is called.
        if (!first || first->Rows(T::kAddable).empty() || first->Rows(T::kMacros).empty()) {
            ADD_FAILURE() << "the engine offers items to add";
            sheet.OnCancel();
            return sheet.m_nModalResult;
        }
        T& tab = *first;
        tab.Select(T::kAddable, 0);
        // The item's number is noted before the click, because the row leaves its place when the
        // item is added.
        added = tab.Rows(T::kAddable).front();
        tab.FormClicked(T::kAdd);
        // The tab is a page inside the page; its change has to be passed up, since the sheet asks
        // the outer page.
        EXPECT_TRUE(page.IsModified()) << "the tab's change is the page's";
        EXPECT_EQ(tab.Rows(T::kShown).back(), added);
        tab.Select(T::kMacros, 0);
        macro = tab.Rows(T::kMacros).front();
        tab.FormClicked(T::kAddMacro);
        EXPECT_EQ(tab.Rows(T::kShown).back(), macro);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    ASSERT_GE(added, 0);
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_EQ(boxes_.texts.back(), L"Enter a whole number greater than 0 of at most 14 digits.");
    tagStatSettingItems after{};
    ASSERT_EQ(guiGetStatSetting(0, &after), 0);
    int shown = 0;
    for (const tagStatSettingItem& entry : before.items)
        shown += entry.order != -1 && entry.available ? 1 : 0;
    EXPECT_EQ(after.items[added].order, shown);
    EXPECT_EQ(after.items[macro].order, shown + 1);
    // The variable number typed in the dialog has become part of the item's label.
    EXPECT_NE(std::u16string(after.items[macro].label).find(u"12"), std::u16string::npos);
    guiSetStatSetting(0, &before);
}

// The colour page: the tool colours only from the palette, the background one colour or a
// gradient; OK hands them to the engine and stores the background in the settings file.
TEST_F(SettingsCommands, TheColourPageSetsTheBackgroundAndTheToolColours)
{
    using C = CColorSetting;
    tagGUIPackParams before{};
    guiGetSimSetting(7, &before);
    const DWORD edition = frame_.App().m_dwEdition;
    frame_.App().m_dwEdition = kEditionQor; // the background is kept in the edition's section
    COLORREF palette5 = 0;
    showSheet([&](CSimSettingsPropSheet& sheet) {
        C& page = sheet.m_colourPage;
        activate(sheet, page);
        const UINT first = C::kFirstToolColour, second = C::kFirstToolColour + 1;
        EXPECT_FALSE(page.Control(first).enabled) << "the tools' own colours at first";
        EXPECT_EQ(page.Control(first).palette.size(), size_t{C::kPaletteColours});
        page.FormClicked(C::kChosenToolColours);
        EXPECT_TRUE(page.Control(first).enabled);
        palette5 = page.Control(first).palette[5];
        page.FormColored(first, palette5);
        const COLORREF secondBefore = page.Control(second).color;
        // A colour outside the palette has no place that could be stored, so the event is ignored
        // and the old colour stays.
        page.FormColored(second, RGB(1, 2, 3)); // not in the palette
        EXPECT_EQ(page.Control(second).color, secondBefore);
        // Going back to the tools' own colours changes what the control displays; the page still
        // remembers the choice, which returns when the chosen colours are switched on again.
        page.FormClicked(C::kOwnToolColours);
        EXPECT_NE(page.Control(first).color, palette5) << "the default colour shown";
        page.FormClicked(C::kChosenToolColours);
        EXPECT_EQ(page.Control(first).color, palette5) << "the chosen colour again";

        EXPECT_FALSE(page.Control(C::kSecondColour).enabled) << "one colour at first";
        page.FormClicked(C::kGradientAcross);
        EXPECT_TRUE(page.Control(C::kSecondColour).enabled);
        page.FormColored(C::kFirstColour, RGB(10, 20, 30));
        page.FormColored(C::kSecondColour, RGB(200, 0, 0));
        EXPECT_EQ(page.Control(C::kFirstColourText).text, L"10, 20, 30");
        EXPECT_EQ(page.Control(C::kSecondColourText).text, L"200, 0, 0");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    tagGUIPackParams after{};
    guiGetSimSetting(7, &after);
    // In order: the background mode, the single colour, the two gradient colours with three
    // numbers each, and then the tool colours as places in the palette, where the first is the 5
    // chosen above.
    const int16_t expected[] = {1, 0, 0, 0, 10, 20, 30, 200, 0, 0, 5, 0, 2};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(after.flags[i], expected[i]) << i;
    // Tells that the chosen tool colours are in use and not the tools' own.
    EXPECT_EQ(after.ints[0], 1);
    const std::string file = readBytes(CEnvFile().Path());
    for (const char* key : {"<BackColorMode>1</BackColorMode>", "<BackSimpleColor>0:0:0</BackSimpleColor>",
                            "<BackGradColor1>10:20:30</BackGradColor1>", "<BackGradColor2>200:0:0</BackGradColor2>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    guiSetSimSetting(7, &before, false);
    frame_.App().m_dwEdition = edition;
}

// The preview beside the background's controls, as the views draw it: the one colour all
// over; a gradient from the first colour at the bottom (or the left) to the second at the
// top (or the right).
TEST(ColourPage, ThePreviewShowsTheBackgroundTheViewsWillHave)
{
    using C = CColorSetting;
    constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kOne = RGB(10, 20, 30);
    C page(kEditionQor);
    tagGUIPackParams block{};
    block.flags[1] = 10, block.flags[2] = 20, block.flags[3] = 30; // one colour
    // The page stands alone here, so the test does what the sheet would: the values are loaded
    // first and the controls filled from them.
    page.LoadParams(block);
    page.OnInitDialog();
    const auto pixel = [&page](int x, int y) {
        const auto& image = page.Control(C::kBackgroundPreview).image;
        // The picture is stored row by row from the top. The mask drops the highest byte, and a
        // page without a picture gives a value that no masked colour can equal.
        return image ? image->colour[static_cast<size_t>(y) * image->width + x] & 0xFFFFFF : COLORREF(-1);
    };
    constexpr int right = C::kPreviewWidth - 1, bottom = C::kPreviewHeight - 1;
    EXPECT_EQ(pixel(0, 0), kOne);
    EXPECT_EQ(pixel(right, bottom), kOne);
    page.FormClicked(C::kGradientUp);
    page.FormColored(C::kFirstColour, kRed);
    page.FormColored(C::kSecondColour, kBlue);
    // The two points lie in opposite corners, so a gradient that ran along the wrong side would
    // show the colours the other way round or mixed.
    const struct {
        UINT radio;
        int firstX, firstY, secondX, secondY;
    } cases[] = {{C::kGradientUp, right, bottom, 0, 0}, {C::kGradientAcross, 0, 0, right, bottom}};
    for (const auto& c : cases) {
        page.FormClicked(c.radio);
        const COLORREF first = pixel(c.firstX, c.firstY), second = pixel(c.secondX, c.secondY);
        // The limits leave room for an end pixel that is not quite the pure colour.
        EXPECT_GT(GetRValue(first), 240) << c.radio;
        EXPECT_LT(GetBValue(first), 15) << c.radio;
        EXPECT_GT(GetBValue(second), 240) << c.radio;
        EXPECT_LT(GetRValue(second), 15) << c.radio;
    }
    page.FormClicked(C::kOneColour);
    EXPECT_EQ(pixel(0, 0), pixel(right, bottom)) << "one colour again";
}

TEST(ColourPage, EditionsWithoutGradientsKeepOneColour)
{
    for (const auto& [edition, gradients] : {std::pair{kEditionDravik, false}, std::pair{kEditionBrenmo, false},
                                             std::pair{kEditionQor, true}, std::pair{kEditionRx5, true}}) {
        CColorSetting page(edition);
        tagGUIPackParams block{};
        // Loads a gradient into every edition, also into those that cannot show one; there the
        // page has to hand back 0, the one colour.
        block.flags[0] = 2;
        page.LoadParams(block);
        page.OnInitDialog();
        EXPECT_EQ(page.IsShown(CColorSetting::kGradientUp), gradients) << edition;
        // Cleared so that the mode read afterwards is what the page wrote and not what it was
        // given.
        block = {};
        page.SaveParams(block);
        EXPECT_EQ(block.flags[0], gradients ? 2 : 0) << edition;
    }
}

// The NC editor page, opened by the editor's own command: what it sets is what the editor
// views draw with and what the settings file keeps; a missing font name is refused.
TEST_F(SettingsCommands, TheEditorPageSetsWhatTheEditorViewsDrawWith)
{
    using E = CNcEditorSetting;
    const TxNcEditorSettings before = Options().ncEditor;
    bool refused = false;
    // The sheet is opened by another command here, so the responder is registered directly and not
    // through showSheet.
    boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
        E& page = sheet.m_editorPage;
        EXPECT_EQ(sheet.GetActivePage(), &page) << "opened on the editor page";
        page.Select(6); // the mark column: a background only
        EXPECT_FALSE(page.Control(E::kTextColour).enabled);
        // A part without a text colour of its own displays that of the plain text, entry 0, in a
        // disabled control.
        EXPECT_EQ(page.Control(E::kTextColour).color, before.fore[0]) << "the text's colour shown";
        page.Select(3);
        page.FormColored(E::kTextColour, RGB(1, 2, 3));
        // The list of sizes starts at kSmallest, so its entries are found by subtracting that
        // size.
        page.FormSelected(E::kSize, 14 - E::kSmallest);
        // the sample follows the colour and the size
        EXPECT_EQ(page.Control(E::kPreview).textColor, RGB(1, 2, 3));
        EXPECT_EQ(page.Control(E::kPreview).backColor, before.back[3]);
        EXPECT_EQ(page.Control(E::kPreview).fontPoints, 14);
        // Clicks only if the box still agrees with the stored option, so it ends up opposite to
        // where it began.
        if (page.Control(E::kLineNumbers).checked == ((before.showOption & 0x2) != 0))
            page.FormClicked(E::kLineNumbers);
        page.FormTyped(E::kFont, L"");
        sheet.OnOK();
        refused = sheet.m_nModalResult != IDOK && sheet.GetActivePage() == &page;
        page.FormTyped(E::kFont, L"Mono");
        EXPECT_EQ(page.Control(E::kPreview).fontFace, L"Mono");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    frame_.CommandGroup<CNcPaneCommands>()->OpenEditorSettings();
    pump();
    EXPECT_TRUE(refused);
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_EQ(boxes_.texts.front(), L"Enter the name of a font.");
    // The views draw with this shared copy, so checking the option record alone would not show
    // that they follow.
    const TxNcEditorSettings& shown = TxNcEditorSettings::Shared();
    EXPECT_EQ(shown.fontName, L"Mono");
    EXPECT_EQ(shown.fontSize, 14);
    EXPECT_EQ(shown.fore[3], RGB(1, 2, 3));
    EXPECT_EQ((shown.showOption & 0x2) != 0, (before.showOption & 0x2) == 0);
    const std::string file = readBytes(CEnvFile().Path());
    // The colour is stored as one decimal number with red lowest: 1 plus 2 times 256 plus 3 times
    // 65536 gives 197121.
    for (const char* key : {"<NcEditorFontName>Mono</NcEditorFontName>", "<NcEditorFontSize>14</NcEditorFontSize>",
                            "<NcEditorColorFore03>197121</NcEditorColorFore03>"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
    Options().ncEditor = before;
}

// The texts are one table for the whole program: the sheet's labels must not be replaced by
// another window's text of the same number.
TEST_F(SettingsCommands, TheSheetShowsItsOwnTexts)
{
    showSheet([](CSimSettingsPropSheet& sheet) {
        const std::vector<TxSheetTreeItem> tree = sheet.Tree();
        // The size is checked first, so a sheet with too few pages fails the comparison and does
        // not read past the tree.
        EXPECT_EQ(tree.size() > 1 ? tree[1].text : L"", L"Display");
        const struct {
            CTxPropertyPage* page;
            UINT id;
            const wchar_t* text;
        } cases[] = {
            {&sheet.m_animPage, CAnimSetting::kFirstStep, L"Slowest"},
            {&sheet.m_animPage, CAnimSetting::kFirstStep + 1, L"Slow"},
            {&sheet.m_animPage, CAnimSetting::kFirstStep + 4, L"Fastest"},
        };
        // Looks through the form entries of the page by number; the labels are compared as the
        // form would draw them.
        for (const auto& c : cases)
            for (const TxFormEntry& entry : c.page->FormEntries())
                if (entry.id == c.id) {
                    EXPECT_EQ(entry.text, c.text) << c.id;
                }
        EXPECT_EQ(sheet.m_vmShowPage.GetWindowText(), L"Display");
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
}

// A format made on the text-input page reaches the program's formats and the settings file at
// OK; one deleted on the page and then cancelled stays.
TEST_F(SettingsCommands, TextInputFormatsReachTheSettingsFileAtOk)
{
    using E = CTextInputSettingDlg;
    // the frame here starts without the program's start-up, which makes the manager
    CTextInputManager manager;
    // The manager lives in this test's own frame and is reached by a global pointer, which is why
    // the pointer is cleared at the end before the object goes away.
    TxSetTextInputManager(&manager);
    boxes_.AddResponder(E::IDD, [](CDialogEx& dialog) {
        auto& editor = dynamic_cast<E&>(dialog);
        EXPECT_EQ(editor.Control(E::kName).text, L"New format");
        editor.FormTyped(E::kName, L"Presetter");
        editor.FormClicked(E::kComma);
        // The order of these two choices is the order of the columns: it comes back in the list's
        // text and in the stored item key.
        editor.OnMenu(E::kAdd, 1); // the number
        editor.OnMenu(E::kAdd, 2); // the length
        editor.OnOK();
        return IDOK;
    });
    showSheet([&](CSimSettingsPropSheet& sheet) {
        activate(sheet, sheet.m_textInputPage);
        CTextInputSetting& page = sheet.m_textInputPage;
        // The button opens the format editor, which the responder registered above answers; the
        // new row is there when the click returns.
        page.Tab(kTextInputOffset).FormClicked(CTextInputSettingTab::kNew);
        EXPECT_EQ(page.KindList(kTextInputOffset).GetCellInfo(0, 0).strText, L"Presetter");
        EXPECT_EQ(page.KindList(kTextInputOffset).GetCellInfo(0, 1).strText,
                  L"Number Length offset (comma-separated) / First data line : 1");
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    ASSERT_NE(TxTextInputManager(), nullptr);
    // Until OK the page works on its own list, so the manager having the format shows that OK
    // handed it over.
    ASSERT_EQ(TxTextInputManager()->Formats(kTextInputOffset).size(), 1u);
    EXPECT_EQ(TxTextInputManager()->Formats(kTextInputOffset)[0].name, L"Presetter");
    const std::string file = readBytes(CEnvFile().Path());
    EXPECT_NE(file.find("<TextInputType1>OFFSET</TextInputType1>"), std::string::npos);
    EXPECT_NE(file.find("<TextInputItem1>OFFSETNUMBER:OFFSETLENGTH</TextInputItem1>"), std::string::npos);
    EXPECT_NE(file.find("<TextInputDelimiter1>COMMA</TextInputDelimiter1>"), std::string::npos);

    // a double click edits the format only while nothing holds the program: each busy
    // state below would otherwise have met the editor, which nobody scripted
    boxes_.AddResponder(E::IDD, [](CDialogEx& dialog) {
        dynamic_cast<E&>(dialog).FormTyped(E::kName, L"Presetter 2");
        dynamic_cast<E&>(dialog).OnOK();
        return IDOK;
    });
    showSheet([&](CSimSettingsPropSheet& sheet) {
        activate(sheet, sheet.m_textInputPage);
        CTextInputSetting& page = sheet.m_textInputPage;
        // The three program words are tried one at a time, and all the others are 0, so each is
        // shown to bar the editor by itself.
        const struct {
            DWORD busy, view, batch;
        } held[] = {{kBusyOneBlock, 0, 0}, {0x20000, 0, 0}, {0, 0x10000, 0}, {0, 0, kBatchModeOn}};
        for (const auto& h : held) {
            app_.UiBusyFlags = h.busy;
            app_.UiViewFlags = h.view;
            app_.m_dwBatchMode = h.batch;
            page.KindList(kTextInputOffset).DoubleClick(0);
            // The waiting responder would rename the format, so an unchanged name means that the
            // editor was not opened.
            EXPECT_EQ(page.Formats(kTextInputOffset)[0].name, L"Presetter") << h.busy << " " << h.view << " " << h.batch;
        }
        // With all three words cleared, the same double click goes through and uses the responder.
        app_.UiBusyFlags = app_.UiViewFlags = app_.m_dwBatchMode = 0;
        page.KindList(kTextInputOffset).DoubleClick(0);
        EXPECT_EQ(page.Formats(kTextInputOffset)[0].name, L"Presetter 2");
        // The new name was in the page's list only, and cancelling drops it together with that
        // list.
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });

    showSheet([&](CSimSettingsPropSheet& sheet) {
        CTextInputSetting& page = sheet.m_textInputPage;
        page.KindList(kTextInputOffset).SelectItem(0);
        page.Tab(kTextInputOffset).FormClicked(CTextInputSettingTab::kDelete);
        EXPECT_TRUE(page.Formats(kTextInputOffset).empty());
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    // The format deleted on the page is still held by the manager, because the sheet was
    // cancelled.
    EXPECT_EQ(TxTextInputManager()->Formats(kTextInputOffset).size(), 1u);
    TxSetTextInputManager(nullptr);
}

namespace {

// The key and mouse page edits a copy of the views' bindings; OK hands it to the views and
// the settings file. Each case puts the process-wide defaults back.
class KeyMousePage : public SettingsCommands {
protected:
    using P = CViewOpeSetting;
    using D = CViewOpeSettingDlg;
    // Runs also when an assertion ended the test early, so changed bindings do not reach the next
    // test.
    void TearDown() override
    {
        CTxKeyMouseBind::Tables() = TxBindTables::Defaults();
        SettingsCommands::TearDown();
    }
    // The dialog answered by the play; its result is the dialog's.
    void answerBinding(std::function<void(D&)> play)
    {
        // The play is captured by value: it is needed when the dialog opens, which is after this
        // helper has returned.
        boxes_.AddResponder(D::IDD, [play](CDialogEx& dialog) {
            auto& d = dynamic_cast<D&>(dialog);
            play(d);
            return d.m_nModalResult;
        });
    }
    // Plays on the bindings page, which lies inside the key and mouse page of the sheet. With ok
    // false the sheet is cancelled, so the play sees the edited copy while the views keep their
    // bindings.
    void onPage(const std::function<void(P&)>& play, bool ok = true)
    {
        showSheet([&](CSimSettingsPropSheet& sheet) {
            activate(sheet, sheet.m_keyMousePage);
            play(sheet.m_keyMousePage.m_viewOpePage);
            ok ? sheet.OnOK() : sheet.OnCancel();
            return sheet.m_nModalResult;
        });
    }
    // Packs a binding as the lists do: the row above bit 16, the modifiers in the next byte and
    // the operation lowest. Slot 0 is no modifier, 1 Ctrl and 2 Shift, so item(1, 2, 0) is
    // 0x10200.
    static uint32_t item(int row, int slot, int op) { return (row << 16) | (slot << 8) | op; }
    // Gives the list row of a packed binding, or -1 if there is none; the tests use the -1 to
    // check that a binding is gone.
    static int indexOf(const std::vector<uint32_t>& items, uint32_t value)
    {
        const auto at = std::find(items.begin(), items.end(), value);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
    // Finds a choice by a test on it. The form is told the place in the list, while the tests know
    // the value.
    template <class F>
    static int indexIn(const std::vector<CViewOpeAction::Item>& items, F same)
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (same(items[i]))
                return static_cast<int>(i);
        return -1;
    }
    static int targetIndex(const CViewOpeAction& a, int32_t v)
    {
        return indexIn(a.targets, [v](const auto& i) { return i.value == v; });
    }
    static int operationIndex(const CViewOpeAction& a, int32_t v)
    {
        return indexIn(a.operations, [v](const auto& i) { return i.value == v; });
    }
};

// Turning moved from Ctrl + left drag to Shift + left drag: the views take it at OK, the
// settings file keeps it, and the next start applies it again.
TEST_F(KeyMousePage, TurningReboundToShiftDragSurvivesARestart)
{
    answerBinding([](D& d) {
        EXPECT_FALSE(d.Control(D::kOperation).enabled) << "an edit keeps the operation";
        EXPECT_FALSE(d.IsShown(D::kAlt));
        EXPECT_FALSE(d.IsShown(D::kKey)) << "a mouse binding has no key";
        EXPECT_TRUE(d.Control(D::kCtrl).checked);
        // Two clicks, since the boxes are independent: Ctrl alone was on, and Shift alone has to
        // be on afterwards.
        d.FormClicked(D::kCtrl);
        d.FormClicked(D::kShift);
        d.OnOK();
    });
    onPage([&](P& page) {
        const int turn = indexOf(page.MouseItems(), item(1, 1, 0));
        ASSERT_GE(turn, 0) << "Ctrl + left drag turns by default";
        EXPECT_EQ(page.List(P::kMouseList).GetCellInfo(turn, 1).strText, L"Ctrl-Left button");
        page.List(P::kMouseList).DoubleClick(turn);
        // The old place must be empty, otherwise the edit would have added a second binding
        // instead of moving the first.
        EXPECT_EQ(indexOf(page.MouseItems(), item(1, 1, 0)), -1);
        const int moved = indexOf(page.MouseItems(), item(1, 2, 0));
        ASSERT_GE(moved, 0);
        EXPECT_EQ(page.List(P::kMouseList).GetCellInfo(moved, 1).strText, L"Shift-Left button");
        // The first index is the mouse button's row and the second the modifiers; -1 marks a place
        // without an operation.
        EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][2], -1) << "nothing reaches the views before OK";
    });
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][2], 0);
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][1], -1);
    const std::string file = readBytes(CEnvFile().Path());
    // The key's digits are the row and the modifiers, 01 and 02, and its value is operation 0,
    // turning.
    EXPECT_NE(file.find("<M0102>0</M0102>"), std::string::npos);
    EXPECT_EQ(file.find("<M0101>"), std::string::npos);
    EXPECT_NE(file.find("<VCustomDefault>0</VCustomDefault>"), std::string::npos);

    CTxKeyMouseBind::Tables() = TxBindTables::Defaults(); // a new process
    CEnvFile restarted;
    ASSERT_TRUE(restarted.Load(0));
    // Loading the file and giving the views their bindings are two calls; with the defaults put
    // back just above, the moved binding can only come from the file.
    restarted.ApplyViewBindings();
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][2], 0);
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][1], -1);
}

// Adding, refusing and deleting key bindings, mouse bindings with and without a direction,
// and the bindings exported and imported back equal.
TEST_F(KeyMousePage, BindingsAreCheckedDeletedAndExportedWhole)
{
    const CViewOpeKeyAction keys;
    const CViewOpeMouseAction mouse;
    const auto choose = [&](int32_t op, int32_t key, bool shift) {
        // The numbers and the switch are copied into the returned play, because it runs after this
        // call has ended; the list of operations is a local of the test and stays by reference.
        return [&keys, op, key, shift](D& d) {
            EXPECT_TRUE(d.Control(D::kOperation).enabled);
            EXPECT_FALSE(d.IsShown(D::kReverse)) << "keys have no direction to reverse";
            d.FormSelected(D::kOperation, operationIndex(keys, op));
            d.FormKeyPressed(D::kKey, static_cast<UINT>(key));
            if (shift)
                d.FormClicked(D::kShift);
            d.OnOK();
            // A refused OK leaves the dialog open, and cancelling ends it so that the page gets
            // control back.
            if (d.m_nModalResult != IDOK)
                d.OnCancel();
        };
    };
    const std::wstring exported = CEnvFile().Path() + L".keymouse.xml";
    std::wstring answer = exported;
    answerFileDialogs(answer);
    // Declared outside the play, since it is compared with the defaults and the imported bindings
    // after several steps.
    TxBindTables edited;
    onPage(
        [&](P& page) {
            answerBinding([](D& d) {
                d.OnOK(); // no key chosen: OK does nothing
                EXPECT_NE(d.m_nModalResult, IDOK);
                d.OnCancel();
            });
            boxes_.shown.clear();
            page.FormClicked(P::kKeyAdd);
            EXPECT_TRUE(boxes_.shown.empty());

            answerBinding(choose(16, 'A', true));
            page.FormClicked(P::kKeyAdd);
            // The default keys take rows 0 to 5, so A goes to row 6, with the operation in the
            // place for Shift.
            const int added = indexOf(page.KeyItems(), item(6, 2, 16));
            ASSERT_GE(added, 0) << "a new key takes the first free row";
            EXPECT_EQ(page.List(P::kKeyList).GetCellInfo(added, 1).strText, L"Shift-A");
            EXPECT_EQ(page.List(P::kKeyList).GetCellInfo(added, 0).strText, L"Fit to the window");

            const struct {
                int32_t op, key;
                bool shift;
                UINT refusal; // 0: taken
            } cases[] = {
                {19, 'A', true, 40079}, // the same key and modifiers, another operation
                {16, 'A', true, 0},     // the same operation again changes nothing
                {19, 'A', false, 0},    // the same key without Shift
            };
            // The rows build on the Shift+A added above: a second operation for it is refused, the
            // same one again is accepted silently, and A alone goes into a free place.
            for (const auto& c : cases) {
                boxes_.shown.clear();
                answerBinding(choose(c.op, c.key, c.shift));
                page.FormClicked(P::kKeyAdd);
                EXPECT_EQ(boxes_.shown, c.refusal ? std::vector<UINT>{c.refusal} : std::vector<UINT>{}) << c.op;
            }
            // A row starts with the key's code, and the operations follow in the order of the
            // modifiers, hence the 1 added to the slot.
            EXPECT_EQ(page.Bindings().keys[6][1 + 0], 19);
            EXPECT_EQ(page.Bindings().keys[6][1 + 2], 16);
            EXPECT_EQ(page.Bindings().keys[7][0], -1) << "one row per key";

            // a full table takes no new key
            for (int32_t key : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'B', 'C', 'D'}) {
                answerBinding(choose(14, key, false));
                page.FormClicked(P::kKeyAdd);
            }
            EXPECT_EQ(page.Bindings().keys[19][0], 'D');
            boxes_.shown.clear();
            answerBinding(choose(14, 'Z', false));
            page.FormClicked(P::kKeyAdd);
            EXPECT_EQ(boxes_.shown, std::vector<UINT>{40078});

            // the left arrow's three bindings deleted: the keys after it move up
            const int before = static_cast<int>(page.KeyItems().size());
            for (int slot : {0, 1, 2}) {
                // The place is looked up again in each round, because every deletion shortens the
                // list and moves the later entries.
                const int at = indexOf(page.KeyItems(), item(3, slot, page.Bindings().keys[3][1 + slot]));
                ASSERT_GE(at, 0) << slot;
                page.List(P::kKeyList).SelectItem(at);
                page.FormClicked(P::kKeyDelete);
            }
            EXPECT_EQ(static_cast<int>(page.KeyItems().size()), before - 3);
            // Removing the last operation of a key removes its row, and all later keys move up by
            // one; A therefore goes from row 6 to row 5.
            EXPECT_EQ(page.Bindings().keys[3][0], 83) << "S moved up";
            EXPECT_EQ(page.Bindings().keys[19][0], -1) << "the last row is free again";

            // the area zoom never runs reversed
            answerBinding([&](D& d) {
                d.FormSelected(D::kOperation, operationIndex(mouse, 0));
                d.FormSelected(D::kTarget, targetIndex(mouse, 2));
                d.FormClicked(D::kReverse);
                EXPECT_TRUE(d.Control(D::kReverse).checked);
                // The order matters: the direction is ticked first, so that choosing the area zoom
                // has to take the tick away as well as disable the box.
                d.FormSelected(D::kOperation, operationIndex(mouse, 3));
                EXPECT_FALSE(d.Control(D::kReverse).enabled);
                EXPECT_FALSE(d.Control(D::kReverse).checked);
                d.OnOK();
            });
            page.FormClicked(P::kMouseAdd);
            EXPECT_EQ(page.Bindings().drag[2][0], 3);
            // The direction is kept in a table of its own beside the operations, where 0 is the
            // normal direction and 1 the reversed one.
            EXPECT_EQ(page.Bindings().dragParams[2][0], 0);
            // a reversed scroll by the middle button with Ctrl
            answerBinding([&](D& d) {
                d.FormSelected(D::kOperation, operationIndex(mouse, 1));
                d.FormSelected(D::kTarget, targetIndex(mouse, 2));
                d.FormClicked(D::kCtrl);
                d.FormClicked(D::kReverse);
                d.OnOK();
            });
            page.FormClicked(P::kMouseAdd);
            EXPECT_EQ(page.Bindings().dragParams[2][1], 1);
            const int reversed = indexOf(page.MouseItems(), item(2, 1, 1));
            ASSERT_GE(reversed, 0);
            EXPECT_EQ(page.List(P::kMouseList).GetCellInfo(reversed, 2).strText, L"Reverse direction");

            // the export and import are the host page's, below both tabs
            using H = CKeyMouseSetting;
            auto* host = dynamic_cast<H*>(page.HostForm());
            ASSERT_NE(host, nullptr);
            edited = page.Bindings();
            boxes_.shown.clear();
            host->FormClicked(H::kExport);
            // Both resets wipe the edited bindings, so that the import has something to bring
            // back; otherwise an import that did nothing would pass.
            page.FormClicked(P::kKeyReset);
            page.FormClicked(P::kMouseReset);
            EXPECT_EQ(page.Bindings().keys, TxBindTables::Defaults().keys);
            EXPECT_EQ(page.Bindings().drag, TxBindTables::Defaults().drag);
            host->FormClicked(H::kImport);
            EXPECT_EQ(boxes_.shown, (std::vector<UINT>{25512, 25514})) << "exported, imported";
            EXPECT_EQ(page.Bindings().keys, edited.keys);
            EXPECT_EQ(page.Bindings().drag, edited.drag);
            EXPECT_EQ(page.Bindings().dragParams, edited.dragParams);

            // The file dialog gives this path at the next import; no such file was written.
            answer = exported + L".missing";
            boxes_.shown.clear();
            host->FormClicked(H::kImport);
            EXPECT_EQ(boxes_.shown, std::vector<UINT>{25515});
            EXPECT_EQ(page.Bindings().keys, edited.keys) << "a failed import changes nothing";
        },
        false);
    EXPECT_EQ(CTxKeyMouseBind::Tables().keys, TxBindTables::Defaults().keys) << "cancelled";
    // The export was written when its button was clicked, so it is there although the sheet was
    // cancelled.
    const std::string file = readBytes(exported);
    EXPECT_NE(file.find("<KeyMouse>"), std::string::npos);
    // Row 5 and slot 2 are Shift+A after the rows moved up: key code 65 with operation 16.
    EXPECT_NE(file.find("<K0502>65:16</K0502>"), std::string::npos);
}

// The key field takes only the keys a view binding can use (the navigation keys, digits,
// letters and the number pad but its separator); any other key empties it, typing puts
// nothing there, and OK with an empty field does nothing. An edit opens with its key shown.
TEST_F(KeyMousePage, TheKeyFieldTakesOnlyTheKeysABindingCanUse)
{
    // Nearly every refused key follows an accepted one, so the field has something in it that the
    // refusal must empty.
    const struct {
        UINT key;
        const wchar_t* shown;
    } presses[] = {
        {'A', L"A"},       {33, L"Page Up"},  {40, L"Down"},  {'7', L"7"},
        {96, L"Num 0"},    {107, L"Num +"},   {109, L"Num -"}, {111, L"Num /"},
        {112, L""},        // F1
        {'B', L"B"},       {32, L""}, // Space
        {'C', L"C"},       {108, L""}, // the number pad's separator
        {'D', L"D"},       {41, L""},
        {'E', L"E"},       {16, L""}, // Shift alone
        {'Z', L"Z"},
    };
    onPage(
        [&](P& page) {
            answerBinding([&](D& d) {
                EXPECT_TRUE(d.IsShown(D::kKey));
                EXPECT_FALSE(d.IsShown(D::kTarget));
                EXPECT_EQ(d.Control(D::kKey).text, L"") << "a new binding starts with no key";
                for (const auto& p : presses) {
                    d.FormKeyPressed(D::kKey, p.key);
                    EXPECT_EQ(d.Control(D::kKey).text, p.shown) << p.key;
                }
                d.FormTyped(D::kKey, L"Q");
                EXPECT_EQ(d.Control(D::kKey).text, L"Z") << "typing puts nothing in the field";
                // Empties the field that still holds Z, so the OK below is pressed without a key.
                d.FormKeyPressed(D::kKey, 112);
                d.OnOK();
                EXPECT_NE(d.m_nModalResult, IDOK) << "no key, no binding";
                d.OnCancel();
            });
            const std::vector<uint32_t> before = page.KeyItems();
            page.FormClicked(P::kKeyAdd);
            EXPECT_EQ(page.KeyItems(), before);

            ASSERT_FALSE(before.empty());
            // The row sits in the third byte of the packed item, and the first number of that row
            // is the key's code.
            const int32_t code = page.Bindings().keys[(before[0] >> 16) & 0xFF][0];
            answerBinding([&](D& d) {
                EXPECT_EQ(d.Control(D::kKey).text, TxBindKeyName(code)) << "an edit shows its key";
                // The edit had a good key when it opened. Emptying the field must bar OK and leave
                // the old binding, not delete it.
                d.FormKeyPressed(D::kKey, 112);
                d.OnOK();
                EXPECT_NE(d.m_nModalResult, IDOK);
                d.OnCancel();
            });
            page.List(P::kKeyList).DoubleClick(0);
            EXPECT_EQ(page.KeyItems(), before) << "a refused key leaves the binding as it was";
        },
        false);
}

} // namespace

namespace {

// Looks up what the frame's menus would display. An empty text means the command has no shortcut,
// and a question mark that the command is not in the list at all.
std::string shortcutOf(CMainFrame& frame, UINT command)
{
    for (const TxMenuCommand& entry : frame.FrameCommandsWithShortcuts())
        if (entry.id == command)
            return entry.shortcut ? entry.shortcut : "";
    return "?";
}

// The shortcut keys page: the run command moved from F5 to Ctrl+F8, a key and modifiers taken
// already refused, kept in the settings file and shown by the window's menus; the defaults
// again leave no keys of their own in the file.
TEST_F(KeyMousePage, TheShortcutKeysPageMovesARunCommandToAnotherKey)
{
    using S = CShortcutSetting;
    const CShortcutKeyAction shortcuts;
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_CONTINUOUS), "F5");
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_STOP), "Shift+F5");
    // The shortcuts lie behind the second tab of the key and mouse page, and selecting it comes
    // before the play. Every call ends with OK, so each play is stored.
    const auto onShortcuts = [&](const std::function<void(S&)>& play) {
        showSheet([&](CSimSettingsPropSheet& sheet) {
            activate(sheet, sheet.m_keyMousePage);
            sheet.m_keyMousePage.FormSelected(CKeyMouseSetting::kTabs, 1);
            play(sheet.m_keyMousePage.m_shortcutPage);
            sheet.OnOK();
            return sheet.m_nModalResult;
        });
    };
    onShortcuts([&](S& page) {
        // Here the row of a packed item is the key's own code and not a table row: 0x74 is F5.
        const int run = indexOf(page.Items(), item(0x74, 0, 1));
        ASSERT_GE(run, 0) << "F5 runs";
        EXPECT_EQ(page.List(S::kList).GetCellInfo(run, 1).strText, L"F5");
        answerBinding([&](D& d) {
            EXPECT_FALSE(d.Control(D::kOperation).enabled);
            EXPECT_FALSE(d.IsShown(D::kReverse));
            EXPECT_EQ(d.Control(D::kTarget).items.size(), 8u) << "F4 to F8, F10 to F12";
            // The key is chosen from a list in this dialog, not pressed; 0x77 is F8, three after
            // F5.
            d.FormSelected(D::kTarget, targetIndex(shortcuts, 0x77));
            d.FormClicked(D::kCtrl);
            d.OnOK();
        });
        page.List(S::kList).DoubleClick(run);
        EXPECT_EQ(indexOf(page.Items(), item(0x74, 0, 1)), -1);
        const int moved = indexOf(page.Items(), item(0x77, 1, 1));
        ASSERT_GE(moved, 0);
        EXPECT_EQ(page.List(S::kList).GetCellInfo(moved, 1).strText, L"Ctrl-F8");
        EXPECT_EQ(page.List(S::kList).GetCellInfo(moved, 0).strText, L"Run");

        boxes_.shown.clear();
        // Tries to give another operation the same Ctrl+F8. The OK is refused, so the cancel after
        // it is what closes the dialog.
        answerBinding([&](D& d) {
            d.FormSelected(D::kOperation, operationIndex(shortcuts, 5));
            d.FormSelected(D::kTarget, targetIndex(shortcuts, 0x77));
            d.FormClicked(D::kCtrl);
            d.OnOK();
            d.OnCancel();
        });
        page.FormClicked(S::kAdd);
        EXPECT_EQ(boxes_.shown, std::vector<UINT>{40079}) << "Ctrl+F8 runs already";
    });
    std::string file = readBytes(CEnvFile().Path());
    EXPECT_NE(file.find("<SCCustomDefault>0</SCCustomDefault>"), std::string::npos);
    // The menus have to follow the moved key, while stop keeps its shortcut and reset still has
    // none.
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_CONTINUOUS), "Ctrl+F8");
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_STOP), "Shift+F5");
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_RESET), "");

    onShortcuts([](S& page) { page.FormClicked(S::kReset); });
    // the host page opened again fills its tabs again, with their columns once
    {
        CKeyMouseSetting host;
        host.OnInitDialog();
        // The second call stands for opening the page again; columns added without clearing the
        // old ones would be counted twice below.
        host.OnInitDialog();
        EXPECT_EQ(host.m_viewOpePage.List(P::kKeyList).GetColumnCount(), 2);
        EXPECT_EQ(host.m_shortcutPage.List(S::kList).GetColumnCount(), 2);
        EXPECT_EQ(host.Child(CKeyMouseSetting::kShortcutPage), &host.m_shortcutPage);
    }
    file = readBytes(CEnvFile().Path());
    EXPECT_NE(file.find("<SCCustomDefault>1</SCCustomDefault>"), std::string::npos);
    // With the defaults in force only the marker key is written, and no single shortcut.
    EXPECT_EQ(file.find("<SC0"), std::string::npos);
    EXPECT_EQ(shortcutOf(frame_, ID_RUN_CONTINUOUS), "F5");
}

} // namespace
