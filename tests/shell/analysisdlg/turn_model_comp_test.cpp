// The turned stock's comparison form while its job runs: the form is locked, Cancel asks the
// engine to stop the comparison, which then leaves the bar uncompared and the form open, and
// the next Compare runs to its end. A project's comparison tolerances are the form's and the
// comparison's.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "analysisdlg/model_comp.h"
#include "engine/work/turning_bar.h"
#include "gui_modelcomp.h"
#include "modal_host.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"
#include "support/scratch_folder.h"
#include "tilestock/turn_centre_cut.h"
#include "tilestock/turn_compare.h"
#include "txl_tcstock.h"

namespace {

using M = CModelComp;

class TurnModelCompForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(startTurningEngine(scratch_.folder()), 0);
        compTurnSettings() = TurnCompareSettings{};
        ASSERT_EQ(buildTurningBar(), 0);
        // the bar's own profile as its drawing
        tagWireframe* drawing = slCreateWireFrame();
        ASSERT_EQ(slCnvRvlToWireFrame(cutTurnCentreStock()->turnRvl, drawing), 0);
        ASSERT_EQ(slWriteWireFrameToDXF(scratch_.file(L"bar.dxf").c_str(), drawing, 0), 0);
        slDestroyWireFrame(drawing);
        AfxSetBackend(&backend_);
        // the job is held until the test lets it run
        services_.startModelComp = [this](std::function<void(long)> ended) {
            ++started_;
            pending_ = std::move(ended);
            return true;
        };
        services_.chooseOpenPath = [this](CWnd*, int, const std::wstring&) { return scratch_.file(L"bar.dxf"); };
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    // The held job runs now and tells the form its result.
    void runJob()
    {
        ASSERT_TRUE(pending_);
        auto ended = std::move(pending_);
        pending_ = nullptr;
        ended(guiDoModelComp());
    }

    const TempFolder scratch_{"turn-model-comp-form-"};
    HeadlessBackend backend_;
    TxAnalysisServices services_;
    std::function<void(long)> pending_;
    int started_ = 0;
};

TEST_F(TurnModelCompForm, CancelStopsTheRunningComparisonAndTheNextOneRunsToItsEnd)
{
    M dialog(services_);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.ForGrid());
    EXPECT_FALSE(dialog.IsShown(M::kBuildWork));
    EXPECT_FALSE(dialog.IsShown(M::kProgress));
    dialog.OnBrowse(M::kDesign);
    dialog.Control(M::kUncut).text = dialog.Control(M::kGouge).text = L"0.05";

    dialog.OnOK();
    ASSERT_EQ(started_, 1);
    EXPECT_TRUE(dialog.Running());
    EXPECT_TRUE(dialog.Cancellable()) << "the engine can stop the turned stock's comparison";
    EXPECT_TRUE(dialog.IsShown(M::kProgress));
    EXPECT_FALSE(dialog.Control(M::kDesign).enabled);
    EXPECT_TRUE(dialog.Control(M::kUncut).readOnly && dialog.Control(M::kGouge).readOnly);
    EXPECT_FALSE(dialog.Control(M::kPointZ).enabled);
    EXPECT_FALSE(dialog.Control(M::kPointMenu).enabled);
    const std::wstring running = dialog.Control(M::kProgress).text;
    dialog.OnOK();
    EXPECT_EQ(started_, 1) << "no second job while one runs";

    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsEnded()) << "the form waits for the job";
    EXPECT_NE(dialog.Control(M::kProgress).text, running) << "it says the comparison is stopping";
    runJob();
    EXPECT_FALSE(dialog.IsEnded()) << "a cancelled comparison keeps the form open";
    EXPECT_FALSE(dialog.Running());
    EXPECT_FALSE(dialog.IsShown(M::kProgress));
    EXPECT_TRUE(dialog.Control(M::kDesign).enabled);
    EXPECT_EQ(cutTurnCentreStock()->stockFlag, 0) << "the bar was not compared";

    dialog.OnOK();
    ASSERT_EQ(started_, 2);
    runJob();
    EXPECT_EQ(cutTurnCentreStock()->stockFlag, 1) << "this time the comparison ran to its end";
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
}

// The project's inner and outer tolerances show in the form (gouge and uncut) and are the
// offsets the comparison ran with; what the user types instead is what the project saves.
TEST_F(TurnModelCompForm, TheProjectsTolerancesAreTheOnesTheComparisonRunsWith)
{
    const std::wstring given = scratch_.file(L"given.prjx");
    std::ofstream(platToUtf8(given), std::ios::binary)
        << "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-01-01(thu) 10:00\r\n"
        << ".turn.intolcomp 0.050000\r\n.turn.outolcomp 0.080000\r\n";
    CTxPrjSerializeManager manager;
    ASSERT_EQ(manager.Load(given, false), 0) << platToUtf8(manager.GetErrorText());
    M dialog(services_);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Control(M::kGouge).text, L"0.05");
    EXPECT_EQ(dialog.Control(M::kUncut).text, L"0.08");
    dialog.OnBrowse(M::kDesign);
    dialog.OnOK();
    ASSERT_EQ(started_, 1);
    runJob();
    ASSERT_EQ(cutTurnCentreStock()->stockFlag, 1);
    double used[2] = {};
    std::memcpy(used, cutTurnCentreStock()->reserved, sizeof used);
    EXPECT_EQ(used[0], 0.05) << "the inner offset of the drawing";
    EXPECT_EQ(used[1], 0.08) << "the outer one";

    M typed(services_);
    typed.OnInitDialog();
    typed.OnBrowse(M::kDesign);
    typed.Control(M::kGouge).text = L"0.03";
    typed.OnOK();
    const std::wstring saved = scratch_.file(L"saved.prjx");
    ASSERT_EQ(manager.Save(saved, 2, 1, true, nullptr), 0);
    std::ifstream in(platToUtf8(saved), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(".turn.intolcomp 0.030000"), std::string::npos) << text;
    EXPECT_NE(text.find(".turn.outolcomp 0.080000"), std::string::npos) << text;
}

} // namespace
