// The feed optimisation's rules entered in the window's settings sheet, then the example job
// cut in the window: the optimised program is the one the example batch writes with the same
// rules, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/optim_sheet.h"
#include "app/tx_file_dialog.h"
#include "ncpanes/tx_message_dlg.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "support/program_run.h"

namespace {

// The edition with every page of the sheet (the 3-axis grid).
constexpr int kGridEditionFlag = 0;
constexpr DWORD kSimCutting = 0x2;

class OptimisedProgram : public StartingFrame {
protected:
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[kGridEditionFlag] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        app_.m_dwEdition = kEditionBrenmo;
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
        using M = COptimMainSetting;
        M& main = sheet.m_mainPage;
        tick(main, M::kLengths, true);
        tick(main, M::kFmt, false);
        tick(main, M::kFeeds, true);
        tick(main, M::kZ, false);
        tick(main, M::kHolders, false);
        main.FormClicked(M::kProgramName);
        main.FormClicked(M::kDecimalPoint);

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
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    frame_.SendMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
    waitForJobEnd();
    pump();
    EXPECT_EQ(readBytes(job_.file(L"job.nc.opt")), expected);
}

} // namespace
