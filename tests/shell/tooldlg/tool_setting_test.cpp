// The tool setting dialog reached from its command on the example job: its list of the
// job's tools, the milling tool editor that changes a tool (and the next run cutting with
// the change), Close that keeps the tool, and the refusals of the editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <numbers>

#include "filedlg/tx_file_dialog.h"
#include "gui_tools.h"
#include "ncpanes/tx_message_dlg.h"
#include "foundation/busy_flags.h"
#include "cmd_target.h"
#include "tx_edit.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "app/app_strings.h"
#include "gui_files.h"
#include "support/batch_exit.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "textinput/text_input.h"
#include "textinput/text_input_file_dlg.h"
#include "tooldlg/tool_holder_dlg.h"
#include "toolparts/tool_holder_param.h"
#include "tooldlg/tool_mill_dlg.h"
#include "tooldlg/tool_offset_dlg.h"
#include "toolparts/tool_select_holder.h"
#include "tooldlg/tool_setting_dlg.h"
#include "tooldlg/tool_setting_lib.h"
#include "tooldlg/tools_wnd.h"
#include "tool_dialogs_fixture.h"
#include "tx_math.h"

namespace {

class ToolSetting : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
    }
    // The entry added to the library (the dialog holds the project's libraries while it is
    // open), the library menu's item chosen and the browser's first row opened in the editor
    // that `play` plays.
    template <class Editor>
    void takeFromLibrary(long library, tagGUIPackParams entry, int menuItem, std::function<void(Editor&)> play)
    {
        openToolSetting([&](CToolSetting& dialog) {
            const long id = guiGetToolLibListEmptyID(library);
            ASSERT_GE(id, 0);
            ASSERT_EQ(guiAddToolLibList(library, id, &entry, nullptr, 0), 0);
            boxes_.AddResponder(CToolSettingLib::IDD, [&](CDialogEx& shown) {
                playEditor<Editor>(Editor::IDD, play);
                dynamic_cast<CToolSettingLib&>(shown).List(CToolSettingLib::kList).DoubleClick(0);
                return IDOK;
            });
            dialog.OnMenu(CToolSettingTabMill::kLibraryMenu, menuItem);
        });
    }
};

TEST_F(ToolSetting, ListsTheExampleToolsWithTheirSizes)
{
    std::vector<std::vector<std::wstring>> rows;
    double drillAngle = 0;
    openToolSetting([&](CToolSetting& dialog) {
        for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < 6; ++column)
                rows.back().push_back(dialog.CellText(row, column));
        }
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) { drillAngle = dynamic_cast<CToolMillParam&>(*editor.ParamDlg()).m_dParam[2]; });
        dialog.List(CToolSetting::kList).DoubleClick(2);
    });
    ASSERT_GE(rows.size(), 4u); // three tools and holders 0 and 1
    const std::vector<std::vector<std::wstring>> tools = {
        {L"1", L"Flat end mill", L"flat end mill D10: facing and the pocket", L"D:10.0000  L:60.0000  E:25.0000", L"120.0", L"1"},
        {L"2", L"Ball end mill", L"ball end mill D6 (not used by job.nc)", L"D:6.0000  L:50.0000  E:15.0000", L"110.0", L"1"},
        {L"3", L"Drill", L"drill D8, 118 degree point: its cutting part is the 2.4 mm poin", L"D:8.0000  L:70.0000  E:2.4000", L"130.0", L"1"},
    };
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(rows[i], tools[i]) << i;
    EXPECT_EQ(rows[3][1], L"Straight holder");
    EXPECT_EQ(rows[3][3], L"D:40.0000  L:100.0000") << "the default holder the file leaves out";
    EXPECT_NEAR(drillAngle, 118.0, 0.5) << "the drill's point angle from its point length";
}

// T2 changed from D6 to D8 in its editor and the tool file saved from the dialog: the file
// holds D8, and a run of a slot with T2 removes what a D8 ball removes.
TEST_F(ToolSetting, AChangedToolIsSavedAndTheNextRunCutsWithIt)
{
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            type(editor, CToolMillParam::kFirstValue, L"8");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(1);
        EXPECT_EQ(dialog.CellText(1, 3), L"D:8.0000  L:50.0000  E:15.0000");
        answers_ = {job_.file(L"changed.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_DOUBLE_EQ(diameterOf(2, 90002), 8.0);
    const std::string saved = readBytes(job_.file(L"changed.tol"));
    ASSERT_NE(saved.find("T2  BALL  8.0000 50.0000 15.0000"), std::string::npos) << saved;
    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"changed.tol").c_str(), 0, 0), 0);
    EXPECT_DOUBLE_EQ(diameterOf(2, 90002), 8.0) << "read back";

    // a 40 mm slot along X, 3 mm deep: the ball's cap of that height at the plunge, then
    // the circular segment of that height along the slot
    const auto slotVolume = [this](const char* tools) {
        const TempFolder runtime("tool-setting-runtime-"), data("tool-setting-data-");
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path().string());
        const ScopedEnv dataEnv("XDG_DATA_HOME", data.path().string());
        writeBytes(job_.file(L"slot.nc"), "O1\nG90 G17 G40 G80 G54\nT2 M06\nG00 X30. Y40.\nG00 Z40.\n"
                                          "G01 Z27. F500.\nG01 X70.\nG00 Z40.\nM30\n");
        writeBytes(job_.file(L"slot.txb"), std::string("LOADMACHINE job.mch\nLOADTOOLSET ") + tools +
                                               "\nLOADBOXMATERIAL 100 80 30\nCUTVOLUME on\nCUT slot.nc ic_asw_a_ slot.wrk\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, platToUtf8(job_.path().wstring()), {"-qor_%_", "-batchmode", "-batch", "slot.txb"});
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        const std::vector<std::string> lines = csvLines(readBytes(job_.file(L"slot.csv")));
        double sum = 0;
        for (size_t i = 1; i + 1 < lines.size(); ++i)
            sum += csvNumberAt(lines[i], 2);
        return sum;
    };
    const auto byHand = [](double r) {
        constexpr double depth = 3.0, length = 40.0;
        const double cap = kPi * depth * depth * (3 * r - depth) / 3;
        const double segment = r * r * std::acos((r - depth) / r) - (r - depth) * std::sqrt(2 * r * depth - depth * depth);
        return cap + length * segment;
    };
    const double before = slotVolume("job.tol"), after = slotVolume("changed.tol");
    EXPECT_NEAR(before, byHand(3.0), byHand(3.0) * 0.03); // 622 mm3
    EXPECT_NEAR(after, byHand(4.0), byHand(4.0) * 0.03);  // 773 mm3
}

// A holder chosen for T1 in its editor and the tool file saved: the next run's holder check
// reports what it reports when the tool file loaded by the batch gives T1 that holder. The
// plunge beside the stock's side face meets the stock with the wide holder only (the tool
// is 20 long, the narrow holder D6 keeps clear).
TEST_F(ToolSetting, AHolderChosenInTheEditorIsCheckedAsTheBatchsHolder)
{
    const std::string holders = "/1 STD_HOLDER 40 60\n/2 STD_HOLDER 6 60\n";
    writeBytes(job_.file(L"narrow.tol"), holders + "T1 FLAT 10 20 15 1 /2\n");
    writeBytes(job_.file(L"wide.tol"), holders + "T1 FLAT 10 20 15 1 /1\n");
    writeBytes(job_.file(L"plunge.nc"), "O1\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-4. Y40. Z50.\n"
                                        "G01 Z-25. F500.\nG01 Y60.\nG00 Z50.\nM30\n");
    // the messages of the batch's run with the tool file: "file:line: error -N: text (block)"
    const auto runMessages = [this](const char* tools) {
        const TempFolder runtime("tool-holder-runtime-"), data("tool-holder-data-");
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path().string());
        const ScopedEnv dataEnv("XDG_DATA_HOME", data.path().string());
        writeBytes(job_.file(L"plunge.txb"), std::string("LOADMACHINE job.mch\nLOADTOOLSET ") + tools +
                                                 "\nLOADBOXMATERIAL 100 80 30 0 0 -30\nCOLLISIONCHECK ON\n"
                                                 "CUT plunge.nc\nEXIT\n");
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, platToUtf8(job_.path().wstring()),
                                                  {"-qor_%_", "-batchmode", "-batch", "plunge.txb"});
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        std::vector<std::string> messages;
        for (size_t from = 0, end; (end = outcome.output.find('\n', from)) != std::string::npos; from = end + 1) {
            const std::string line = outcome.output.substr(from, end - from);
            if (line.find("plunge.nc:") != std::string::npos)
                messages.push_back(line);
        }
        return messages;
    };
    const std::vector<std::string> wide = runMessages("wide.tol"), narrow = runMessages("narrow.tol");
    const auto holderMet = [](const std::vector<std::string>& messages) {
        return std::count_if(messages.begin(), messages.end(),
                             [](const std::string& line) { return line.find("error -5002") != std::string::npos; });
    };
    ASSERT_EQ(holderMet(wide), 2) << "the wide holder meets the stock in the plunge and the move after it";
    ASSERT_EQ(holderMet(narrow), 0);

    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"narrow.tol").c_str(), 0, 0), 0);
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            EXPECT_EQ(editor.Control(CToolMill::kHolder).text, L"2");
            boxes_.AddResponder(CToolSelectHolder::IDD, [](CDialogEx& shown) {
                auto& chooser = dynamic_cast<CToolSelectHolder&>(shown);
                CTxListCtrlEx& list = chooser.List(CToolSelectHolder::kList);
                for (int row = 0; row < list.GetItemCount(); ++row)
                    if (list.GetCellInfo(row, 0).strText == L"1") {
                        list.SelectItem(row);
                        list.DoubleClick(row);
                    }
                return chooser.m_nSelected == 1 ? IDOK : IDCANCEL;
            });
            editor.FormClicked(CToolMill::kHolder);
            EXPECT_EQ(editor.Control(CToolMill::kHolder).text, L"1");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
        answers_ = {job_.file(L"chosen.tol")};
        dialog.FormClicked(CToolSetting::kSaveFile);
    });
    EXPECT_EQ(runMessages("chosen.tol"), wide);
}

// The holder field's browse: a field that is no number starts the chooser at holder 0, and
// cancelling leaves the field as typed; a holder chosen is written in and its length counts
// in the tool's total length at once.
TEST_F(ToolSetting, TheHolderBrowseStartsAtZeroForNoNumberAndWritesOnlyAChosenHolder)
{
    std::vector<long> starts;
    std::vector<std::wstring> holders, totals;
    const auto answer = [&](long chosen, INT_PTR result) {
        boxes_.AddResponder(CToolSelectHolder::IDD, [&starts, chosen, result](CDialogEx& shown) {
            auto& chooser = dynamic_cast<CToolSelectHolder&>(shown);
            starts.push_back(chooser.m_nSelected);
            chooser.m_nSelected = chosen;
            return result;
        });
    };
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            type(editor, CToolMill::kHolder, L"x");
            type(editor, CToolMillParam::kFirstValue, L"10"); // the lengths follow the field
            for (INT_PTR result : {IDCANCEL, IDOK}) {
                answer(1, result);
                editor.FormClicked(CToolMill::kHolder);
                holders.push_back(editor.Control(CToolMill::kHolder).text);
                totals.push_back(editor.Control(CToolMill::kTotalLength).text);
            }
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    EXPECT_EQ(starts, (std::vector<long>{0, 0}));
    EXPECT_EQ(holders, (std::vector<std::wstring>{L"x", L"1"}));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_NE(totals[0], totals[1]) << "the total of the text typed, which reads as holder 0";
    EXPECT_EQ(totals[1], L"120.0") << "T1's 60 and holder /1's 60";
}

TEST_F(ToolSetting, CloseWithoutSavingKeepsTheTool)
{
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            type(editor, CToolMillParam::kFirstValue, L"12");
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.List(CToolSetting::kList).DoubleClick(1);
    });
    EXPECT_DOUBLE_EQ(diameterOf(2, 90002), 6.0);
    EXPECT_EQ(frame_.m_nToolDataModified, 0) << "nothing changed";
}

// Numbers out of range are refused with their range and store nothing.
TEST_F(ToolSetting, NumbersOutOfRangeAreRefused)
{
    struct Case {
        UINT button, editor;
        const wchar_t* number;
        UINT message;
        const wchar_t* range;
    };
    const Case cases[] = {
        {CToolSetting::kNewD, 534, L"0", kTextOutOfRange, L"[1 - 9999]"},
        {CToolSetting::kNewD, 534, L"10000", kTextOutOfRange, L"[1 - 9999]"},
        {CToolSetting::kNewH, 535, L"10000", kTextOutOfRange, L"[1 - 9999]"},
        {CToolSetting::kNewP, 536, L"513", kTextOutOfRange, L"[1 - 512]"},
        {CToolSettingTabMill::kFirstMillKind, CToolMill::IDD, L"0", kTextToolNumber, L""},
        {CToolSettingTabMill::kFirstMillKind, CToolMill::IDD, L"100000000", kTextToolNumber, L""},
    };
    for (const Case& c : cases) {
        boxes_.shown.clear();
        boxes_.texts.clear();
        openToolSetting([&](CToolSetting& dialog) {
            boxes_.AddResponder(c.editor, [&](CDialogEx& editor) {
                auto& form = dynamic_cast<CTxFormDialog&>(editor);
                type(form, CToolOffset::kNumber, c.number);
                form.FormClicked(CToolOffset::kSave);
                return IDOK;
            });
            dialog.FormClicked(c.button);
        });
        const std::vector<std::wstring> refused = messageTexts(c.message);
        ASSERT_EQ(refused.size(), 1u) << platToUtf8(c.number);
        EXPECT_NE(refused[0].find(c.range), std::wstring::npos) << platToUtf8(refused[0]);
    }
    EXPECT_EQ(guiExistToollist(0, 4, 10000, nullptr), 0);
    EXPECT_EQ(guiExistToollist(0, 6, 513, nullptr), 0);
    EXPECT_EQ(frame_.m_nToolDataModified, 0) << "nothing stored";
}

// A number another entry has asks before it is overwritten; No keeps that entry.
TEST_F(ToolSetting, ANumberInUseAsksBeforeOverwriting)
{
    boxes_.answers[kTextInUse] = IDNO;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolOffset>(534, [](CToolOffset& editor) {
            type(editor, CToolOffset::kNumber, L"5");
            type(editor, CToolOffset::kValue, L"2.5");
            editor.FormClicked(CToolOffset::kSave);
            type(editor, CToolOffset::kNumber, L"6");
            editor.FormClicked(CToolOffset::kSave);
            type(editor, CToolOffset::kNumber, L"5");
            type(editor, CToolOffset::kValue, L"9");
            editor.FormClicked(CToolOffset::kSave);
        });
        dialog.FormClicked(CToolSetting::kNewD);
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            type(editor, CToolMill::kNumber, L"1");
            type(editor, CToolMillParam::kFirstValue, L"20");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.FormClicked(CToolSettingTabMill::kFirstMillKind);
    });
    EXPECT_EQ(messageTexts(kTextInUse).size(), 2u) << "D5 and T1";
    ASSERT_EQ(guiSetNextToolItem(0, 4, 5, nullptr), 0);
    tagGUIPackParams block{};
    guiGetCurToollistData(0x100001, &block, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(block.dbls[37], 2.5);
    EXPECT_EQ(guiExistToollist(0, 4, 6, nullptr), -1);
    EXPECT_DOUBLE_EQ(diameterOf(1, 90001), 10.0);
    EXPECT_EQ(frame_.m_nToolDataModified, 1) << "the new D offsets changed the tool data";
}

// After the example job's run the tool pane marks the tools the run used: T1 and T3, not
// T2, which job.nc never calls.
TEST_F(ToolSetting, TheToolPaneMarksTheToolsTheRunUsed)
{
    ASSERT_NE(frame_.m_pToolsPane, nullptr);
    CToolsWnd& pane = *frame_.m_pToolsPane;
    const auto usedTools = [&] {
        std::vector<std::wstring> used;
        CTxTreeCtrlEx& tree = pane.Tree();
        for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item; item = tree.GetNextSiblingItem(item))
            if (pane.IsUsed(item))
                used.push_back(tree.GetItemText(item).substr(0, 1));
        return used;
    };
    EXPECT_TRUE(usedTools().empty()) << "before the run";
    EXPECT_NE(pane.Text().find(L"2 Ball end mill (ball end mill D6"), std::wstring::npos) << platToUtf8(pane.Text());
    frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
    waitForJobEnd();
    pump();
    EXPECT_EQ(usedTools(), (std::vector<std::wstring>{L"1", L"3"})) << platToUtf8(pane.Text());
    // the mark stands before the comment, so a narrow pane cuts off the comment, not the mark
    EXPECT_NE(pane.Text().find(L"    1 Flat end mill  \u2714 used in the last run (flat end mill D10"), std::wstring::npos)
        << platToUtf8(pane.Text());

    // a line of the pane opens its editor with the number fixed
    std::wstring title;
    bool numberFixed = false;
    playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
        title = editor.GetWindowText();
        numberFixed = editor.Control(CToolMill::kNumber).readOnly;
    });
    pane.EditLine(3);
    EXPECT_EQ(title, L"T3");
    EXPECT_TRUE(numberFixed);
    EXPECT_EQ(pane.EditLine(0), IDCANCEL) << "a channel's line has no editor";
}

// The window lists the pane's lines; Edit opens the chosen line's editor with its number
// fixed (holder 1, made longer there), Tool setting opens the frame's dialog; while a
// one-block run waits both commands are off.
TEST_F(ToolSetting, TheToolPanesCommandsEditTheChosenLineOrOpenTheToolSetting)
{
    ASSERT_NE(frame_.m_pToolsPane, nullptr);
    CToolsWnd& pane = *frame_.m_pToolsPane;
    const std::vector<std::wstring> lines = pane.Lines();
    ASSERT_EQ(pane.List().GetItemCount(), static_cast<int>(lines.size()));
    for (int row = 0; row < pane.List().GetItemCount(); ++row)
        EXPECT_EQ(pane.List().GetCellInfo(row, 0).strText, lines[static_cast<size_t>(row)]);
    constexpr int kHolderOneLine = 5; // the channel, three tools, holder 0
    ASSERT_EQ(lines[kHolderOneLine].find(L"    1 Straight holder"), 0u) << platToUtf8(lines[kHolderOneLine]);

    std::wstring title;
    bool numberFixed = false;
    playEditor<CToolHolder>(CToolHolder::IDD, [&](CToolHolder& editor) {
        title = editor.GetWindowText();
        numberFixed = editor.Control(CToolHolder::kNumber).readOnly;
        type(editor, CToolHolderParam::kFirstValue + 1, L"70");
        editor.FormClicked(CToolHolder::kSave);
    });
    pane.List().SelectItem(kHolderOneLine);
    pane.OnCmdMsg(ID_TOOLS_EDIT_ITEM, CN_COMMAND, nullptr);
    EXPECT_EQ(title, L"/1");
    EXPECT_TRUE(numberFixed);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 1), 0);
    tagGUIPackParams holder{};
    holder.ints[3] = 100001;
    guiGetCurHolderlistData(0x4, &holder, nullptr);
    EXPECT_DOUBLE_EQ(holder.dbls[1], 70.0);

    bool opened = false;
    boxes_.AddResponder(CToolSetting::IDD, [&](CDialogEx&) {
        opened = true;
        return IDOK;
    });
    pane.OnCmdMsg(ID_TOOLS_TOOL_SETTING, CN_COMMAND, nullptr);
    pump();
    EXPECT_TRUE(opened);

    app_.UiBusyFlags |= kBusyOneBlock;
    for (UINT command : {ID_TOOLS_EDIT_ITEM, ID_TOOLS_TOOL_SETTING})
        EXPECT_FALSE(CCmdUIProbe::Query(pane, command).enabled) << command;
    playEditor<CToolHolder>(CToolHolder::IDD, [](CToolHolder&) {});
    pane.OnCmdMsg(ID_TOOLS_EDIT_ITEM, CN_COMMAND, nullptr);
    app_.UiBusyFlags &= ~kBusyOneBlock;
    EXPECT_EQ(boxes_.UnusedScripts(), 1u) << "no editor opened while busy";
}

// The tool the machine holds in channel 0 (0 for none).
long mountedTool()
{
    long tool = 0, attachment = -1;
    double position[3] = {};
    return guiSaveCurStationID(0, &tool, &attachment, position) == 0 ? tool : -1;
}

// The attachment the machine holds in channel 0 (-1 for none).
long mountedAttachment()
{
    long tool = 0, attachment = -1;
    double position[3] = {};
    return guiSaveCurStationID(0, &tool, &attachment, position) == 0 ? attachment : -2;
}

// A right click on a line offers the pane's commands, mounting only for a tool's line; the
// tool chosen is mounted on the machine. A channel's line has no menu; without a machine
// definition nothing is mounted.
TEST_F(ToolSetting, TheToolPanesMenuMountsTheChosenTool)
{
    ASSERT_NE(frame_.m_pToolsPane, nullptr);
    CToolsWnd& pane = *frame_.m_pToolsPane;
    ASSERT_TRUE(frame_.m_bMachineLoaded);
    std::vector<std::vector<UINT>> offered;
    UINT choice = ID_TOOLS_MOUNT;
    TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) {
        offered.emplace_back();
        for (const auto& [id, label] : menu.commands)
            offered.back().push_back(id);
        return choice;
    });
    constexpr int kToolThreeLine = 3, kHolderOneLine = 5;
    ASSERT_EQ(mountedTool(), 0);
    pane.List().RightClick(kToolThreeLine, 0);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (std::vector<UINT>{ID_TOOLS_EDIT_ITEM, ID_TOOLS_MOUNT, ID_TOOLS_TOOL_SETTING}));
    EXPECT_EQ(pane.List().GetSelectedItem(), kToolThreeLine);
    EXPECT_EQ(mountedTool(), 3);

    choice = 0;
    pane.List().RightClick(kHolderOneLine, 0);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], (std::vector<UINT>{ID_TOOLS_EDIT_ITEM, ID_TOOLS_TOOL_SETTING})) << "a holder is not mounted";
    pane.List().RightClick(0, 0);
    EXPECT_EQ(offered.size(), 2u) << "a channel's line has no menu";
    TxSetMenuTracker(nullptr);

    frame_.m_bMachineLoaded = FALSE;
    EXPECT_FALSE(CCmdUIProbe::Query(pane, ID_TOOLS_MOUNT).enabled);
    pane.List().SelectItem(1);
    pane.OnCmdMsg(ID_TOOLS_MOUNT, CN_COMMAND, nullptr);
    EXPECT_EQ(mountedTool(), 3) << "no machine definition, nothing mounted";
}

// The tool setting dialog picks the tool or the attachment to mount: the frame mounts it
// when the dialog ends. A holder row or none is refused with its text and picks nothing.
TEST_F(ToolSetting, TheDialogPicksAToolOrAnAttachmentToMount)
{
    const auto rowOf = [](CToolSetting& dialog, long number, uint32_t kind) {
        for (int row = 0; const tagToolViewItem* item = dialog.RowItem(row); ++row)
            if (item->number == number && (item->flags & kind))
                return row;
        return -1;
    };
    ASSERT_EQ(mountedTool(), 0);
    openToolSetting([&](CToolSetting& dialog) {
        EXPECT_TRUE(dialog.Control(CToolSetting::kMount).enabled);
        dialog.List(CToolSetting::kList).SelectItem(rowOf(dialog, 1, kViewHolder));
        dialog.FormClicked(CToolSetting::kMount);
        dialog.List(CToolSetting::kList).ClearSelection();
        dialog.FormClicked(CToolSetting::kMount);
        EXPECT_EQ(dialog.m_nMountTool, 0);
        dialog.List(CToolSetting::kList).SelectItem(rowOf(dialog, 2, kViewTools));
        dialog.FormClicked(CToolSetting::kMount);
    });
    EXPECT_EQ(messageTexts(40037).size(), 2u);
    EXPECT_EQ(mountedTool(), 2);

    // an attachment row picks the attachment, which the frame mounts as well
    writeBytes(job_.file(L"head.idx"), "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    ASSERT_EQ(guiLoadIdxFile(job_.file(L"head.idx").c_str()), 0);
    openToolSetting([&](CToolSetting& dialog) {
        dialog.List(CToolSetting::kList).SelectItem(rowOf(dialog, 0, kViewAttachments));
        dialog.FormClicked(CToolSetting::kMount);
        EXPECT_EQ(dialog.m_nMountAttachment, 0);
        EXPECT_EQ(dialog.m_nMountTool, 0);
    });
    EXPECT_EQ(messageTexts(40037).size(), 2u);
    EXPECT_EQ(mountedAttachment(), 0);

    frame_.m_bMachineLoaded = FALSE;
    openToolSetting([](CToolSetting& dialog) { EXPECT_FALSE(dialog.Control(CToolSetting::kMount).enabled); });
}

// A ball end mill of the tool library, opened from the Milling page's library menu: the
// editor starts from the entry's shape and name, and the number typed makes it a tool of
// the channel with that shape.
TEST_F(ToolSetting, AMillingToolOfTheLibraryStartsANewToolOfTheChannel)
{
    tagGUIPackParams entry{};
    entry.ints[2] = 90002;
    std::wcsncpy(entry.texts[1], L"ball D6 of the library", kGuiTextChars);
    entry.dbls[0] = 6;
    entry.dbls[1] = 50;
    entry.dbls[2] = 15;
    double diameter = 0;
    std::wstring name;
    takeFromLibrary<CToolMill>(1, entry, CToolSettingTabMill::kLibraryMillTools, [&](CToolMill& editor) {
        diameter = dynamic_cast<CToolMillParam&>(*editor.ParamDlg()).m_dParam[0];
        name = editor.Control(CToolMill::kName).text;
        type(editor, CToolMill::kNumber, L"7");
        editor.FormClicked(CToolMill::kSave);
        editor.FormClicked(CToolMill::kClose);
    });
    EXPECT_DOUBLE_EQ(diameter, 6.0);
    EXPECT_EQ(name, L"ball D6 of the library");
    ASSERT_EQ(guiSetNextToolItem(0, 3, 7, nullptr), 0) << "stored as T7";
    tagGUIPackParams stored{};
    guiGetCurToollistData(0x78E, &stored, nullptr, nullptr, nullptr);
    EXPECT_EQ(stored.ints[2], 90002);
    tagGUIPackParams dims{};
    dims.ints[4] = 90002;
    guiGetCurToollistData(0x10, &dims, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(dims.dbls[0], 6.0);
}

// A stepped holder of the holder library, opened from the library menu's Holders entry: a
// new holder of the channel with the entry's name and dimensions.
TEST_F(ToolSetting, AHolderOfTheLibraryStartsANewHolderOfTheChannel)
{
    tagGUIPackParams entry{};
    entry.ints[2] = 100003;
    std::wcsncpy(entry.texts[0], L"stepped holder of the library", kGuiTextChars);
    for (int i = 0; i < 5; ++i)
        entry.dbls[i] = 10.0 * (i + 2);
    std::wstring name, firstValue;
    takeFromLibrary<CToolHolder>(2, entry, CToolSettingTabMill::kLibraryHolders, [&](CToolHolder& editor) {
        name = editor.Control(CToolHolder::kName).text;
        firstValue = editor.Control(CToolHolderParam::kFirstValue).text;
        type(editor, CToolHolder::kNumber, L"4");
        editor.FormClicked(CToolHolder::kSave);
        editor.FormClicked(CToolHolder::kClose);
    });
    EXPECT_EQ(name, L"stepped holder of the library");
    EXPECT_EQ(TxToolNumber(firstValue), 20.0);
    ASSERT_EQ(guiSetNextHolderItem(0, 3, 4), 0) << "stored as holder 4";
    tagGUIPackParams stored{};
    guiGetCurHolderlistData(0xB, &stored, nullptr);
    EXPECT_EQ(stored.ints[2], 100003);
}

// The holder library's browser gives each holder's D and L and searches by them: a range
// that leaves the holder out lists nothing, the kind filter offers the holder kinds.
TEST_F(ToolSetting, TheHolderBrowserShowsAndSearchesTheHoldersSizes)
{
    tagGUIPackParams entry{};
    entry.ints[2] = 100001;
    std::wcsncpy(entry.texts[0], L"short holder", kGuiTextChars);
    entry.dbls[0] = 20.0;
    entry.dbls[1] = 30.0;
    std::wstring sizes;
    bool rangesShown = false;
    int kinds = 0, beforeSearch = 0, aboveItsD = 0, withItsD = 0;
    openToolSetting([&](CToolSetting& dialog) {
        const long id = guiGetToolLibListEmptyID(2);
        ASSERT_GE(id, 0);
        ASSERT_EQ(guiAddToolLibList(2, id, &entry, nullptr, 0), 0);
        boxes_.AddResponder(CToolSettingLib::IDD, [&](CDialogEx& shown) {
            auto& browser = dynamic_cast<CToolSettingLib&>(shown);
            sizes = browser.CellText(0, 2);
            rangesShown = browser.Control(CToolSettingLib::kLowD).visible;
            kinds = static_cast<int>(browser.Control(CToolSettingLib::kKind).items.size());
            beforeSearch = browser.List(CToolSettingLib::kList).GetItemCount();
            type(browser, CToolSettingLib::kLowD, L"25");
            browser.FormClicked(CToolSettingLib::kSearch);
            aboveItsD = browser.List(CToolSettingLib::kList).GetItemCount();
            type(browser, CToolSettingLib::kLowD, L"15");
            type(browser, CToolSettingLib::kHighD, L"20");
            browser.FormClicked(CToolSettingLib::kSearch);
            withItsD = browser.List(CToolSettingLib::kList).GetItemCount();
            return IDOK;
        });
        dialog.OnMenu(CToolSettingTabMill::kLibraryMenu, CToolSettingTabMill::kLibraryHolders);
    });
    EXPECT_EQ(sizes, L"D:20.0000  L:30.0000");
    EXPECT_TRUE(rangesShown);
    EXPECT_EQ(kinds, 6) << "all kinds and the five holder kinds";
    EXPECT_EQ(beforeSearch, 1);
    EXPECT_EQ(aboveItsD, 0);
    EXPECT_EQ(withItsD, 1) << "the range's ends belong to it";
}

// D offsets derived from the tools' radii, then every row deleted: the channel's default
// holder 0 stays.
TEST_F(ToolSetting, OffsetsFromTheToolsAndDeleteAllKeepTheDefaultHolder)
{
    std::vector<std::wstring> offsets, left;
    boxes_.answers[40063] = IDYES;
    openToolSetting([&](CToolSetting& dialog) {
        dialog.OnMenu(CToolSetting::kDerive, CToolSetting::kDeriveDAll);
        for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row)
            if (dialog.CellText(row, 1) == L"D offset")
                offsets.push_back(dialog.CellText(row, 0) + L":" + dialog.CellText(row, 3));
        dialog.FormClicked(CToolSetting::kDeleteAll);
        for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row)
            left.push_back(dialog.CellText(row, 0) + L" " + dialog.CellText(row, 1));
    });
    EXPECT_EQ(offsets, (std::vector<std::wstring>{L"1:5.0", L"2:3.0", L"3:4.0"}));
    EXPECT_EQ(left, (std::vector<std::wstring>{L"0 Straight holder"}));
    EXPECT_EQ(messageTexts(40063), (std::vector<std::wstring>{L"Delete every tool, holder and offset of the tool "
                                                              L"data?\nHolder 0, the default holder, stays."}));
    EXPECT_EQ(frame_.m_nToolDataModified, 1);
}

// Offsets read from a text file with the user's format become the channel's H and D records
// (a second line of the same number replaces the first); the button is offered only while a
// format of offsets exists.
TEST_F(ToolSetting, OffsetsReadFromATextFileBecomeHAndDRecords)
{
    CTextInputManager manager;
    TxSetTextInputManager(&manager);
    openToolSetting([](CToolSetting& dialog) { EXPECT_FALSE(dialog.IsShown(CToolSetting::kReadOffsets)); });
    TextInputFormat format;
    format.delimiter = 1;
    format.items = {{kItemOffsetNumber, L""}, {kItemDummy, L""}, {kItemOffsetLength, L""}, {kItemOffsetDia, L"X*2"}};
    manager.AddFormat(kTextInputOffset, format);
    const TempFolder scratch("tool-text-");
    const std::wstring path = writeTempFile(scratch.folder(), L"offsets", "7,abc,120.5,3\n8,x,,4\n7,y,99,\n0,z,1,1\n");
    boxes_.AddResponder(CTextInputFileDlg::IDD, [&](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CTextInputFileDlg&>(dialog);
        chooser.FormTyped(CTextInputFileDlg::kFile, path);
        chooser.OnOK();
        return IDOK;
    });
    std::vector<std::wstring> rows;
    openToolSetting([&](CToolSetting& dialog) {
        ASSERT_TRUE(dialog.IsShown(CToolSetting::kReadOffsets));
        dialog.FormClicked(CToolSetting::kReadOffsets);
        for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row)
            if (dialog.CellText(row, 0) == L"7" || dialog.CellText(row, 0) == L"8")
                rows.push_back(dialog.CellText(row, 0) + L" " + dialog.CellText(row, 1) + L" " + dialog.CellText(row, 3));
    });
    TxSetTextInputManager(nullptr);
    double length = 0;
    EXPECT_TRUE(guiGetLengthOffsetValue(7, &length));
    EXPECT_DOUBLE_EQ(length, 99) << "the later line of the same number";
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"7 D offset 6.0", L"7 H offset 99.0", L"8 D offset 8.0"}));
    EXPECT_EQ(boxes_.texts.back(), L"The values were read from the file.");
}

// A tool named instead of numbered is stored under "T$" and its name: the list shows the
// name from its "$", and the tool gets no station.
TEST_F(ToolSetting, ANamedToolIsStoredWithItsPrefix)
{
    std::wstring shown;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            editor.FormClicked(CToolMill::kNumberIsText);
            type(editor, CToolMill::kNumber, L"ROUGH");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.FormClicked(CToolSettingTabMill::kFirstMillKind);
        for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row)
            if (dialog.CellText(row, 0).starts_with(L"$"))
                shown = dialog.CellText(row, 0) + L" " + dialog.CellText(row, 1);
    });
    EXPECT_EQ(shown, L"$ROUGH Flat end mill");
    EXPECT_EQ(guiExistToollist(0, 3, -2, L"T$ROUGH"), -1);
}

// Ticked rows are what swap and delete act on: two tools swap their numbers, one row or
// a tool with a holder do not; two ticked tools are deleted together.
TEST_F(ToolSetting, TickedRowsAreSwappedOrDeleted)
{
    struct Case {
        std::vector<int> ticked;
        UINT button;
        int needsTwo; // times the "exactly two" note is shown
        std::vector<std::wstring> rows; // number and kind of the first rows afterwards
    };
    const Case cases[] = {
        {{0, 1}, CToolSetting::kSwap, 0, {L"1 Ball end mill", L"2 Flat end mill", L"3 Drill"}},
        {{1}, CToolSetting::kSwap, 1, {L"1 Flat end mill", L"2 Ball end mill", L"3 Drill"}},
        {{0, 1, 2}, CToolSetting::kSwap, 1, {L"1 Flat end mill", L"2 Ball end mill", L"3 Drill"}},
        {{0, 3}, CToolSetting::kSwap, 0, {L"1 Flat end mill", L"2 Ball end mill", L"3 Drill"}},
        {{0, 2}, CToolSetting::kDelete, 0, {L"2 Ball end mill", L"0 Straight holder", L"1 Straight holder"}},
    };
    boxes_.answers[40105] = IDYES;
    boxes_.answers[40012] = IDYES;
    for (const Case& c : cases) {
        boxes_.shown.clear();
        boxes_.texts.clear();
        std::vector<std::wstring> rows;
        openToolSetting([&](CToolSetting& dialog) {
            CTxListCtrlEx& list = dialog.List(CToolSetting::kList);
            for (int row : c.ticked)
                list.Click(row, 0, true);
            list.Click(c.ticked.back(), 0, true); // a second click clears the tick again
            list.Click(c.ticked.back(), 0, true);
            dialog.FormClicked(c.button);
            for (int row = 0; row < 3; ++row)
                rows.push_back(dialog.CellText(row, 0) + L" " + dialog.CellText(row, 1));
        });
        EXPECT_EQ(rows, c.rows) << c.ticked.size();
        EXPECT_EQ(messageTexts(20636).size(), static_cast<size_t>(c.needsTwo)) << c.ticked.size();
        ASSERT_EQ(guiLoadTolFile(0, job_.file(L"job.tol").c_str(), 0, 0), 0) << "the example's tools again";
    }
}

// The default holder 0 is never deleted, and the user is told so: ticked alone, Delete says
// why it stays and asks nothing; ticked with a tool, the question says it stays.
TEST_F(ToolSetting, DeletingTheDefaultHolderSaysWhyItStays)
{
    struct Case {
        std::vector<int> ticked;
        std::vector<std::wstring> asked, told; // the delete question, the note that it stays
        std::vector<std::wstring> rows;        // number and kind of every row afterwards
    };
    const std::wstring stays = L"Holder 0 is the default holder of the tool data and cannot be deleted: tools "
                               L"without a holder of their own are held by it.";
    const Case cases[] = {
        {{3}, {}, {stays}, {L"1 Flat end mill", L"2 Ball end mill", L"3 Drill", L"0 Straight holder", L"1 Straight holder"}},
        {{1, 3}, {L"Delete the chosen items?\nHolder 0, the default holder, stays."}, {},
         {L"1 Flat end mill", L"3 Drill", L"0 Straight holder", L"1 Straight holder"}},
        {{1}, {L"Delete the chosen items?"}, {}, {L"1 Flat end mill", L"3 Drill", L"0 Straight holder", L"1 Straight holder"}},
    };
    boxes_.answers[40012] = IDYES;
    for (const Case& c : cases) {
        boxes_.shown.clear();
        boxes_.texts.clear();
        std::vector<std::wstring> rows;
        openToolSetting([&](CToolSetting& dialog) {
            for (int row : c.ticked)
                dialog.List(CToolSetting::kList).Click(row, 0, true);
            dialog.FormClicked(CToolSetting::kDelete);
            for (int row = 0; row < dialog.List(CToolSetting::kList).GetItemCount(); ++row)
                rows.push_back(dialog.CellText(row, 0) + L" " + dialog.CellText(row, 1));
        });
        EXPECT_EQ(messageTexts(40012), c.asked) << c.ticked.size();
        EXPECT_EQ(messageTexts(20961), c.told) << c.ticked.size();
        EXPECT_EQ(rows, c.rows) << c.ticked.size();
        ASSERT_EQ(guiLoadTolFile(0, job_.file(L"job.tol").c_str(), 0, 0), 0) << "the example's tools again";
    }
}

// Named tools copied to the tool library make closing ask to save the library: Cancel keeps
// the dialog open, Yes writes the library file the user names.
TEST_F(ToolSetting, CopiedNamedToolsAskToSaveTheLibraryOnClose)
{
    bool openAfterCancel = false, endedAfterYes = false;
    openToolSetting([&](CToolSetting& dialog) {
        dialog.FormClicked(CToolSetting::kExportNamed);
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            editor.FormClicked(CToolMill::kNumberIsText);
            type(editor, CToolMill::kNumber, L"ROUGH");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.FormClicked(CToolSettingTabMill::kFirstMillKind);
        dialog.FormClicked(CToolSetting::kExportNamed);
        boxes_.answers[40102] = IDCANCEL;
        dialog.OnOK();
        openAfterCancel = !dialog.IsEnded();
        boxes_.answers[40102] = IDYES;
        answers_ = {job_.file(L"named.tlb")};
        dialog.OnOK();
        endedAfterYes = dialog.IsEnded();
    });
    EXPECT_EQ(messageTexts(20666).size(), 1u) << "nothing named to copy at first";
    EXPECT_EQ(messageTexts(20526).size(), 1u);
    EXPECT_EQ(messageTexts(40102).size(), 2u);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(endedAfterYes);
    EXPECT_NE(readBytes(job_.file(L"named.tlb")).find("FLAT  10.0000 100.0000 50.0000"), std::string::npos)
        << "the named flat end mill in the library";
}

} // namespace

// Open with Shift held adds a file's tools to the channel's: T2 changed before stays changed,
// T9 of the file joins it, nothing asks to save first, the channel's tool file is still
// job.tol, and the tools are marked changed (closing then asks to save them).
TEST_F(ToolSetting, OpenWithShiftAddsTheFilesTools)
{
    writeBytes(job_.file(L"more.tol"), "T9 FLAT 12 60 25 1 /1 # flat end mill D12\n");
    std::vector<std::wstring> numbers;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) {
            type(editor, CToolMillParam::kFirstValue, L"8");
            editor.FormClicked(CToolMill::kSave);
        });
        dialog.List(CToolSetting::kList).DoubleClick(1);
        answers_ = {job_.file(L"more.tol")};
        TxSetKeyModifiers(true, false);
        dialog.FormClicked(CToolSetting::kOpenFile);
        TxSetKeyModifiers(false, false);
        for (int row = 0; row < 4; ++row)
            numbers.push_back(dialog.CellText(row, 0));
    });
    EXPECT_TRUE(messageTexts(IDS_SAVE_CHANGED_TOOLS).empty());
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"1", L"2", L"3", L"9"}));
    EXPECT_DOUBLE_EQ(diameterOf(2, 90002), 8.0);
    EXPECT_DOUBLE_EQ(diameterOf(9, 90001), 12.0);
    tagGUIPackParams path{};
    path.ints[0] = 3; // the channel's tool file
    ASSERT_GE(guiGetPathName(&path), 0);
    EXPECT_EQ(std::filesystem::path(path.paths[0]).filename(), "job.tol");
    EXPECT_EQ(frame_.m_nToolDataModified, 1);
}

// T1 and T2 swapped in the dialog and T1 mounted: the machine holds the ball end mill, now
// T1, not the record that station 1 held before the swap.
TEST_F(ToolSetting, AfterASwapEachStationHoldsItsNumbersTool)
{
    boxes_.answers[40105] = IDYES;
    openToolSetting([&](CToolSetting& dialog) {
        CTxListCtrlEx& list = dialog.List(CToolSetting::kList);
        list.Click(0, 0, true);
        list.Click(1, 0, true);
        dialog.FormClicked(CToolSetting::kSwap);
        list.SelectItem(0);
        dialog.FormClicked(CToolSetting::kMount);
    });
    EXPECT_EQ(mountedTool(), 1);
    EXPECT_DOUBLE_EQ(diameterOf(1, 90002), 6.0) << "T1 is the ball end mill";
}
