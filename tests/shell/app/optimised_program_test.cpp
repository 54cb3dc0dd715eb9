// The feed optimisation in the window on the example job: the rules entered in the settings
// sheet give the optimised program the example batch writes with the same rules, byte for
// byte; and the automatic optimisation of the tile-stock edition, whose run dialog keeps the
// optimised tool file and the report, also as "lastopt.tol" and "lastopt.csv".
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "optimisation/load_analysis_page.h"
#include "optimisation/opt_holder_dlg.h"
#include "optimisation/optim_sheet.h"
#include "optimisation/optimisation_commands.h"
#include "optimisation/processing_optimize_dlg.h"
#include "list_ctrl_ex.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_mill_param.h"
#include "gui_load.h"
#include "gui_optimize.h"
#include "gui_tools.h"
#include "cmd_target.h"
#include "plat_text.h"
#include "filedlg/tx_file_dialog.h"
#include "ncpanes/tx_message_dlg.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "foundation/tool_kinds.h"
#include "support/batch_exit.h"

namespace {

// The edition with every page of the sheet (the 3-axis grid), and the tile-stock one.
constexpr int kGridEditionFlag = 0, kTileStockEditionFlag = 5;
constexpr DWORD kSimCutting = 0x2;

class OptimisedProgram : public StartingFrame {
protected:
    virtual int EditionFlag() const { return kGridEditionFlag; }
    virtual DWORD Edition() const { return kEditionBrenmo; }
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[EditionFlag()] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        app_.m_dwEdition = Edition();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
        frame_.RestoreLastState();
        waitForJobEnd();
        answers_ = {job_.file(L"job.prjx")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
        ASSERT_EQ(app_.m_strProjectFile, job_.file(L"job.prjx"));
        // Run > Cutting: the optimisation needs a run that cuts
        if (!(frame_.m_dwSimOptions & kSimCutting))
            frame_.SendMessage(WM_COMMAND, ID_SIM_CUTTING);
        ASSERT_TRUE(frame_.m_dwSimOptions & kSimCutting);
    }
    void TearDown() override
    {
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{});
    }
    void showSheet(const std::function<void(COptimPropSheet&)>& play)
    {
        boxes_.AddResponder(IDD_OPTIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<COptimPropSheet&>(dialog);
            play(sheet);
            return sheet.m_nModalResult;
        });
        frame_.SendMessage(WM_COMMAND, ID_FEED_OPTIMISATION_SETTINGS);
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
    // The page shown from the tree, as a click there would.
    static void show(COptimPropSheet& sheet, const CTxPropertyPage& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        ASSERT_EQ(sheet.GetActivePage(), &page);
    }
    static void tick(CTxPropertyPage& page, UINT id, bool on)
    {
        if (page.Control(id).checked != on)
            page.FormClicked(id);
        EXPECT_EQ(page.Control(id).checked, on) << id;
    }
    static void type(CTxPropertyPage& page, UINT id, const wchar_t* text)
    {
        page.FormTyped(id, text);
        EXPECT_EQ(page.Control(id).text, text) << id;
    }
    // The tool lengths with the feeds or the Z moves, written as <program>.opt with the point.
    static void chooseOptimisations(COptimMainSetting& main, bool feeds, bool z)
    {
        using M = COptimMainSetting;
        tick(main, M::kLengths, true);
        tick(main, M::kFmt, false);
        tick(main, M::kFeeds, feeds);
        tick(main, M::kZ, z);
        tick(main, M::kHolders, false);
        main.FormClicked(M::kProgramName);
        main.FormClicked(M::kDecimalPoint);
    }

    // Run > Reset, then Run, each to its end.
    void resetAndRun()
    {
        frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
        waitForJobEnd();
        pump();
        frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
        waitForJobEnd();
        pump();
    }
    const TempFolder job_{"txshell-optimised-program-"};
    const TempFolder batch_{"txshell-optimised-batch-"};
    std::vector<std::wstring> answers_;
};

TEST_F(OptimisedProgram, TheRulesEnteredInThePagesGiveTheBatchsOptimisedProgram)
{
    copyExampleFiles(batch_, {"job.mch", "job.tol", "job.nc", "optimize_rules.txb"});
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, batch_.path().string(),
                                              {"-brenmo_%_", "-batchmode", "-batch", "optimize_rules.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string expected = readBytes(batch_.file(L"job.nc.opt"));
    ASSERT_FALSE(expected.empty()) << outcome.output;

    // OPTIMIZE f&tool, OPTIMIZE_F ncdata_f, F_MIN 50, F_MAX 2400, OUTFILE *.opt, OUTFORM
    // withdot, UPDOWN on 50 (six times), APROACH on 2 40, CORNER on 100 50 2 3
    showSheet([&](COptimPropSheet& sheet) {
        chooseOptimisations(sheet.m_mainPage, true, false);

        using F = COptimFeedSetting;
        show(sheet, sheet.m_feedPage);
        sheet.m_feedPage.FormClicked(F::kOverride);
        type(sheet.m_feedPage, F::kMinimum, L"50");
        type(sheet.m_feedPage, F::kMaximum, L"2400");

        using Z = COptimZangleSetting;
        show(sheet, sheet.m_zAnglePage);
        tick(sheet.m_zAnglePage, Z::kOn, true);
        EXPECT_EQ(sheet.m_zAnglePage.Control(Z::kUnits[0]).text, L"%") << "the override's rates";
        for (UINT id : Z::kValues)
            type(sheet.m_zAnglePage, id, L"50");

        using P = COptimApproachSetting;
        show(sheet, sheet.m_approachPage);
        tick(sheet.m_approachPage, P::kOn, true);
        type(sheet.m_approachPage, P::kDistance, L"2");
        type(sheet.m_approachPage, P::kValue, L"40");

        using C = COptimCornerSetting;
        show(sheet, sheet.m_cornerPage);
        tick(sheet.m_cornerPage, C::kOn, true);
        sheet.m_cornerPage.FormClicked(C::kOneValue);
        type(sheet.m_cornerPage, C::kAngle, L"100");
        type(sheet.m_cornerPage, C::kValue, L"50");
        type(sheet.m_cornerPage, C::kBefore, L"2");
        type(sheet.m_cornerPage, C::kAfter, L"3");
        sheet.OnOK();
    });
    EXPECT_TRUE(frame_.m_bResetRequired) << "the switches changed";
    resetAndRun();
    EXPECT_EQ(readBytes(job_.file(L"job.nc.opt")), expected);
}

// The Z optimisation ticked in the sheet's main page with its retract margin gives the
// optimised program the batch writes with OPTIMIZE z&tool and RETRACTMARGIN 2, byte for byte.
// By hand: after the facing at Z29 the tool retracts to Z40, traverses to the pocket and
// comes down to Z31; the faced top under the traverse lets it stay at Z31 (29 + 2), where
// the descent ends. The feeds stay the program's.
TEST_F(OptimisedProgram, TheZMovesTickedInTheSheetGiveTheBatchsOptimisedProgram)
{
    copyExampleFiles(batch_, {"job.mch", "job.tol", "job.nc"});
    writeBytes(batch_.file(L"z.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                      "OPTIMIZE z&tool\nRETRACTMARGIN 2\nOUTFILE *.opt\nOUTFORM withdot\nCUT job.nc\n"
                                      "EXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, batch_.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "z.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string expected = readBytes(batch_.file(L"job.nc.opt"));
    EXPECT_NE(expected.find("G01 X110.\r\nG00 Z31.\r\n(POCKET"), std::string::npos) << expected;
    EXPECT_NE(expected.find("G01 X60. F600.\r\n"), std::string::npos) << expected;

    showSheet([&](COptimPropSheet& sheet) {
        chooseOptimisations(sheet.m_mainPage, false, true);
        type(sheet.m_mainPage, COptimMainSetting::kZRetract, L"2");
        sheet.OnOK();
    });
    resetAndRun();
    EXPECT_EQ(readBytes(job_.file(L"job.nc.opt")), expected);
}

// load.nc cut in the window with the cutting load analysed for every tool, switched on in the
// load page: the run keeps the same per-step rows the batch's CUTVOLUME writes to its load
// file (395, one per cutting step).
TEST_F(OptimisedProgram, TheLoadAnalysedInTheWindowGivesTheBatchsRows)
{
    copyExampleFiles(batch_, {"job.mch", "job.tol", "job.nc", "load.nc", "grid_load.txb"});
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, batch_.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "grid_load.txb"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string expected = readBytes(batch_.file(L"load_load.txt"));
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 395) << outcome.output;

    copyExampleFiles(job_, {"load.nc"});
    answers_ = {job_.file(L"load.nc")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_NC);
    boxes_.AddResponder(IDD_OPTIM_SETTINGS, [](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<COptimPropSheet&>(dialog);
        tick(sheet.m_loadPage, CLoadAnalysis::kAnalyse, true);
        sheet.m_loadPage.OnButton(CLoadAnalysis::kAddAll);
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    frame_.SendMessage(WM_COMMAND, ID_LOAD_ANALYSIS_SETTINGS);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    resetAndRun();
    EXPECT_EQ(guiGetCuttingLoadCount(), 395);
    const std::wstring rows = job_.file(L"window_load.txt");
    ASSERT_EQ(guiSaveCuttingLoad(rows.c_str()), 0);
    EXPECT_EQ(readBytes(rows), expected);
}

// A double click on a tool in either list of the cutting-load page opens its editor: T1
// among the tools analysed, then, removed from them, among those not analysed; a diameter
// saved there is T1's and the tools count as changed.
TEST_F(OptimisedProgram, ADoubleClickedToolOfTheLoadPageOpensItsEditor)
{
    std::vector<std::wstring> opened;
    boxes_.AddResponder(
        CToolMill::IDD,
        [&](CDialogEx& dialog) {
            auto& editor = dynamic_cast<CToolMill&>(dialog);
            opened.push_back(editor.Control(CToolMill::kNumber).text);
            editor.FormTyped(CToolMillParam::kFirstValue, L"12");
            editor.FormClicked(CToolMill::kSave);
            return IDOK;
        },
        TxResponderLife::Standing);
    boxes_.AddResponder(IDD_OPTIM_SETTINGS, [](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<COptimPropSheet&>(dialog);
        CLoadAnalysis& page = sheet.m_loadPage;
        tick(page, CLoadAnalysis::kAnalyse, true);
        page.OnButton(CLoadAnalysis::kAddAll);
        page.List(CLoadAnalysis::kAnalysed).DoubleClick(0);
        page.OnButton(CLoadAnalysis::kRemoveAll);
        page.List(CLoadAnalysis::kNotAnalysed).DoubleClick(0);
        sheet.OnCancel();
        return sheet.m_nModalResult;
    });
    frame_.SendMessage(WM_COMMAND, ID_LOAD_ANALYSIS_SETTINGS);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"1", L"1"}));
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams block{};
    block.ints[4] = 90001;
    guiGetCurToollistData(0x10, &block, nullptr, nullptr, nullptr);
    EXPECT_EQ(block.dbls[0], 12.0);
    EXPECT_EQ(frame_.m_nToolDataModified, 1);
}

class AutomaticOptimisation : public OptimisedProgram {
protected:
    int EditionFlag() const override { return kTileStockEditionFlag; }
    DWORD Edition() const override { return kEditionQor; }
    void SetUp() override
    {
        OptimisedProgram::SetUp();
        // the user runs on past the stock collisions the example job meets: the runs reach
        // the program's end, which ends each phase
        boxes_.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return INT_PTR(CTxMessageDlg::kCancel); },
                            TxResponderLife::Standing);
    }
    std::wstring userFile(const wchar_t* name) const { return platFromUtf8(data()) + L"/Qor/" + name; }
    void run()
    {
        frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
        waitForJobEnd();
        pump();
        waitForJobEnd(); // the reset the dialog asks for
        pump();
    }
};

// The tool lengths switched on in the short main page: the run is the optimising one, with
// the run dialog; when it ends the optimised tools and the report are kept and the optimised
// tools loaded; the next run verifies them and the results can be taken; OK goes back to
// the project's tools, and closing deletes the time-stamped files but keeps the copies.
TEST_F(AutomaticOptimisation, TheRunDialogKeepsTheResultsAsLastoptBesideTheTimeStampedOnes)
{
    using D = CProcessingOptimize;
    showSheet([&](COptimPropSheet& sheet) {
        tick(sheet.m_mainPage, COptimMainSetting::kLengths, true);
        tick(sheet.m_mainPage, COptimMainSetting::kNoVerify, false);
        sheet.OnOK();
    });
    ASSERT_EQ(guiGetOptAutoMode(), 1);
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    const int16_t opStop = guiGetOpStop();
    // a length offset channel 0 already has keeps its value
    ASSERT_EQ(guiAddToollist(0, 5, 3, nullptr), 0);
    tagGUIPackParams kept{};
    kept.dbls[38] = 12.5;
    guiSetCurToollistData(0x200000, &kept, nullptr, nullptr, nullptr);
    guiSetCurToollistData(0, &kept, nullptr, nullptr, nullptr);

    run();
    D* dialog = frame_.CommandGroup<COptimisationCommands>()->ProcessingOptimize();
    ASSERT_NE(dialog, nullptr) << "the run opened the dialog";
    EXPECT_EQ(GetOptVerifyStatus(), 2) << "the verification run is next";
    EXPECT_FALSE(dialog->Control(D::kStop).enabled);
    EXPECT_FALSE(dialog->Control(D::kOk).enabled);
    const std::wstring tools = dialog->OptimisedToolFile(), report = dialog->ReportFile();
    EXPECT_EQ(std::filesystem::path(tools).parent_path(), std::filesystem::path(userFile(L"")).parent_path());
    EXPECT_EQ(std::filesystem::path(tools).filename().string().rfind("_opt_", 0), 0u) << platToUtf8(tools);
    const std::string optimised = readBytes(tools);
    EXPECT_NE(optimised.find("T1 "), std::string::npos) << optimised;
    // the tools used get a length offset of their number at their optimised length
    std::map<std::string, std::vector<std::string>> lines;
    std::istringstream text(optimised);
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::vector<std::string> tokens{std::istream_iterator<std::string>(words), {}};
        if (!tokens.empty())
            lines[tokens[0]] = tokens;
    }
    ASSERT_GE(lines["T1"].size(), 4u) << optimised;
    ASSERT_EQ(lines["H1"].size(), 2u) << optimised;
    EXPECT_DOUBLE_EQ(std::stod(lines["H1"][1]), std::stod(lines["T1"][3])) << "T1's optimised length";
    ASSERT_EQ(lines["H3"].size(), 2u) << optimised;
    EXPECT_DOUBLE_EQ(std::stod(lines["H3"][1]), 12.5) << "the offset there keeps its value";
    EXPECT_EQ(lines.count("H2"), 0u) << "T2 is not used by the program";
    EXPECT_EQ(readBytes(userFile(L"lastopt.tol")), optimised);
    EXPECT_FALSE(readBytes(report).empty());
    EXPECT_EQ(readBytes(userFile(L"lastopt.csv")), readBytes(report));
    EXPECT_EQ(guiGetOptAutoMode(), 0) << "the verification run does not optimise";

    EXPECT_TRUE(frame_.m_bRunRedrawOff) << "the verification run draws nothing";

    run();
    EXPECT_FALSE(frame_.m_bRunRedrawOff) << "its end draws the views again";
    EXPECT_EQ(dialog->Control(D::kStatus).text.find(L"Finished"), 0u);
    EXPECT_TRUE(dialog->Control(D::kOk).enabled);
    EXPECT_TRUE(dialog->Control(D::kSaveToolFile).enabled);
    EXPECT_EQ(GetOptVerifyStatus(), 3);
    EXPECT_TRUE(frame_.m_dwRunState & kRunResultsPending);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_RUN_CONTINUOUS).enabled) << "the results wait";
    EXPECT_EQ(guiGetOpStop(), opStop) << "the run options given back";

    boxes_.answers[45060] = IDCANCEL;
    dialog->OnButton(D::kOk);
    EXPECT_FALSE(dialog->IsEnded()) << "Cancel keeps the dialog and the optimised tools";
    boxes_.answers[45060] = IDOK;
    dialog->OnButton(D::kOk);
    EXPECT_EQ(frame_.CommandGroup<COptimisationCommands>()->ProcessingOptimize(), nullptr);
    EXPECT_FALSE(frame_.m_dwRunState & kRunResultsPending);
    EXPECT_EQ(guiGetOptAutoMode(), 1) << "the optimisation is on again";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tools)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(report)));
    EXPECT_EQ(readBytes(userFile(L"lastopt.tol")), optimised);
    waitForJobEnd();
    pump();
    waitForJobEnd();
}

// An optimising run that stops before the program's end (the user stops at the first stock
// collision) abandons the optimisation: the dialog closes, the project's tools stay and the
// next run optimises again.
TEST_F(AutomaticOptimisation, ARunStoppedBeforeTheProgramsEndAbandonsTheOptimisation)
{
    showSheet([&](COptimPropSheet& sheet) {
        tick(sheet.m_mainPage, COptimMainSetting::kLengths, true);
        tick(sheet.m_mainPage, COptimMainSetting::kNoVerify, false);
        sheet.OnOK();
    });
    boxes_.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return INT_PTR(IDOK); }, TxResponderLife::Standing);
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    run();
    EXPECT_EQ(frame_.CommandGroup<COptimisationCommands>()->ProcessingOptimize(), nullptr);
    EXPECT_NE(std::find(boxes_.shown.begin(), boxes_.shown.end(), 45061u), boxes_.shown.end());
    EXPECT_EQ(GetOptVerifyStatus(), 1);
    EXPECT_EQ(guiGetOptAutoMode(), 1) << "the optimisation stays on for the next run";
    EXPECT_FALSE(frame_.m_bRunRedrawOff);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(userFile(L"lastopt.tol"))))
        << "nothing was optimised";
}

// The holder optimisation's result file read in the dialog of Run > Holder optimisation: the
// checked tools listed, the chosen tool's candidates with the stick-out they need plus the
// margin (Update adds a new margin), and Apply giving the tool that holder and the length
// shown.
TEST_F(OptimisedProgram, TheHolderDialogShowsTheResultFileAndAppliesACandidate)
{
    using H = COptHolder;
    copyExampleFiles(batch_, {"job.mch", "job.tol", "job.nc"});
    writeBytes(batch_.file(L"h.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                     "OPTIMIZE h&tool\nCUT job.nc\nSAVEHOPT job.hop\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, batch_.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "h.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::wstring result = batch_.file(L"job.hop");
    ASSERT_FALSE(readBytes(result).empty()) << outcome.output;

    std::vector<std::vector<std::wstring>> rows;
    std::wstring required, withMargin, holder;
    boxes_.AddResponder(IDD_OPT_HOLDER, [&](CDialogEx& dialog) {
        auto& form = dynamic_cast<H&>(dialog);
        answers_ = {result};
        EXPECT_TRUE(form.Control(H::kOpen).image) << "the open button's folder icon";
        form.OnButton(H::kOpen);
        EXPECT_EQ(form.Control(H::kResultFile).text, result);
        for (int row = 0; row < static_cast<int>(form.Rows().size()); ++row) {
            int pictureRow = -1, pictureColumn = -1;
            form.CellPicture(row, pictureRow, pictureColumn);
            rows.push_back({form.CellText(row, 0), form.CellText(row, 3), std::to_wstring(pictureRow),
                            std::to_wstring(pictureColumn)});
        }
        required = form.Control(H::kLengths[0]).text;
        holder = form.Control(H::kHolders[0]).items.empty() ? L"" : form.Control(H::kHolders[0]).items[0];
        form.FormTyped(H::kMargin, L"2");
        form.OnButton(H::kUpdate);
        withMargin = form.Control(H::kLengths[0]).text;
        form.FormTyped(H::kLengths[0], L"77.5");
        form.OnButton(H::kApply[0]);
        form.OnButton(H::kReport);
        return INT_PTR(IDOK);
    });
    // The report's items: the row number leads, the rest keep their own order whatever order
    // they were added in, so the order buttons are hidden.
    std::vector<int> chosen;
    bool orderButtonsShown = true;
    boxes_.AddResponder(IDD_OPT_HOLDER_SELECT, [&](CDialogEx& dialog) {
        auto& select = dynamic_cast<COptHolderSelect&>(dialog);
        orderButtonsShown = select.Control(CSelectItem::kUp).visible || select.Control(CSelectItem::kDown).visible;
        CSelectItem& chooser = select.Chooser();
        chooser.OnButton(CSelectItem::kRemoveAll);
        for (int item : {5, 2, 0}) {
            const std::vector<int>& available = chooser.Rows(CSelectItem::kAvailable);
            const auto row = std::find(available.begin(), available.end(), item);
            EXPECT_NE(row, available.end()) << item;
            chooser.Select(CSelectItem::kAvailable, {static_cast<int>(row - available.begin())});
            chooser.OnButton(CSelectItem::kAddSelected);
        }
        chosen = chooser.Rows(CSelectItem::kChosen);
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_HOLDER_OPTIMISATION);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], L"1") << "T1 mills the pocket after facing: its holder must stand out";
    EXPECT_EQ(rows[0][2], L"1") << "T1's picture in its cut colour";
    EXPECT_EQ(rows[0][3], std::to_wstring(GetToolKindIndex(kMillFlat))) << "the flat end mill's picture";
    ASSERT_FALSE(holder.empty());
    EXPECT_NEAR(std::wcstod(withMargin.c_str(), nullptr), std::wcstod(required.c_str(), nullptr) + 2, 1e-4);
    const auto applied = std::find(boxes_.shown.begin(), boxes_.shown.end(), 40068u);
    ASSERT_NE(applied, boxes_.shown.end());
    EXPECT_EQ(boxes_.texts[static_cast<size_t>(applied - boxes_.shown.begin())].rfind(L"T1\r\n\r\n", 0), 0u);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams tool{};
    guiGetCurToollistData(0x100010F, &tool, nullptr, nullptr, nullptr);
    EXPECT_EQ(tool.dbls[39], 77.5) << "the length as typed";
    EXPECT_EQ(std::to_wstring(tool.ints[7]), holder);
    EXPECT_FALSE(orderButtonsShown);
    EXPECT_EQ(chosen, (std::vector<int>{0, 2, 5}));

    // the open button's folder comes in the size of the image set the application shows
    for (const auto& [alternative, size] : {std::pair{FALSE, 16}, std::pair{TRUE, 24}}) {
        app_.m_bAltImageSet = alternative;
        int width = 0;
        boxes_.AddResponder(IDD_OPT_HOLDER, [&](CDialogEx& dialog) {
            const auto& icon = dynamic_cast<H&>(dialog).Control(H::kOpen).image;
            width = icon ? icon->width : 0;
            return INT_PTR(IDCANCEL);
        });
        frame_.SendMessage(WM_COMMAND, ID_HOLDER_OPTIMISATION);
        EXPECT_EQ(width, size) << alternative;
    }
    app_.m_bAltImageSet = FALSE;
}

} // namespace
