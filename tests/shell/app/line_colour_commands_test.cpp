// The frame's tool-path colour commands over a cut path: the feed bands' dialog
// shows the path's feed range with thresholds proposed over it, and what the user takes
// there colours the path; the colour modes switch and show their check mark, and a reset
// takes the bands back; the load bands wait for a measured load.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "analysisdlg/distribution_dlg.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"
#include "view/line_colours.h"
#include "view/tool_path.h"

namespace {

class LineColourCommands : public InteractiveFrame {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        // a path cut at F150 to F1200 with a rapid move faster than both (a run here would
        // leave the frame's program store to the next test's run)
        viewResetToolPath();
        for (const auto& [x, type, feed] : {std::tuple{0.0, 5, 9000.0}, {10.0, 3, 150.0}, {20.0, 3, 600.0},
                                            {30.0, 3, 1200.0}}) {
            ToolPathPoint step{{x, 0, 0}, static_cast<int16_t>(type)};
            step.feed = feed;
            viewAddToolPathPoint(step);
        }
        InteractiveFrame::SetUp();
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring& line) { ADD_FAILURE() << platToUtf8(line); });
    }
    void TearDown() override
    {
        InteractiveFrame::TearDown();
        guiTermDll();
    }
    void feedBands(const std::function<INT_PTR(CDistributionF&)>& answer)
    {
        bool shown = false;
        boxes_.AddResponder(CDistributionF::IDD, [&](CDialogEx& dialog) {
            shown = true;
            return answer(dynamic_cast<CDistributionF&>(dialog));
        });
        frame_.SendMessage(WM_COMMAND, ID_DISTRIBUTION_FEED);
        EXPECT_TRUE(shown);
    }

    const TempFolder scratch_{"line-colours-"};
    const ExampleJob job_{};
};

// The path cuts at F150 to F1200: the dialog proposes 360, 570, 780, 990; Cancel switches
// the mode but leaves the drawing as it was, OK colours the path by the typed bands.
TEST_F(LineColourCommands, TheFeedBandsTakenInTheDialogColourThePath)
{
    ASSERT_TRUE(CCmdUIProbe::Query(frame_, ID_DISTRIBUTION_FEED).enabled);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_KIND).checked, 1);
    feedBands([](CDistributionF& dialog) {
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Control(CDistributionF::kMinimum).text, L"150.0000");
        EXPECT_EQ(dialog.Control(CDistributionF::kMaximum).text, L"1200.0000");
        EXPECT_EQ(dialog.Control(CDistributionF::kFirstThreshold).text, L"360.0000");
        EXPECT_EQ(dialog.Control(CDistributionF::kFirstThreshold + 3).text, L"990.0000");
        return IDCANCEL;
    });
    EXPECT_EQ(guiGetLineColorMode(), kLineColourByFeed);
    EXPECT_EQ(viewAppliedLineColouring().mode, kLineColourByKind) << "nothing taken yet";
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_DISTRIBUTION_FEED).checked, 1);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_KIND).checked, 0);

    feedBands([](CDistributionF& dialog) {
        dialog.OnInitDialog();
        dialog.FormTyped(CDistributionF::kFirstThreshold, L"200");
        dialog.FormTyped(CDistributionF::kFirstThreshold + 1, L"400");
        dialog.FormTyped(CDistributionF::kFirstThreshold + 2, L"800");
        dialog.FormTyped(CDistributionF::kFirstThreshold + 3, L"1000");
        dialog.OnOK();
        return IDOK;
    });
    const LineColouring applied = viewAppliedLineColouring();
    ASSERT_EQ(applied.mode, kLineColourByFeed);
    EXPECT_EQ(applied.feedThresholds, (std::array<double, 4>{200, 400, 800, 1000}));
    std::array<uint32_t, 6> colours{};
    ASSERT_EQ(guiGetDistributionColorF(colours.data(), 6), 0);
    ToolPathPoint slow{}, fast{}, rapid{};
    slow.stepType = fast.stepType = 3;
    rapid.stepType = 5;
    slow.feed = 150, fast.feed = 1200, rapid.feed = 1200;
    EXPECT_EQ(viewLineColourOf(applied, slow), colours[0]);
    EXPECT_EQ(viewLineColourOf(applied, fast), colours[4]);
    EXPECT_EQ(viewLineColourOf(applied, rapid), colours[5]);

    frame_.SendMessage(WM_COMMAND, ID_LINE_COLOR_TOOL);
    EXPECT_EQ(viewAppliedLineColouring().mode, kLineColourByTool);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_TOOL).checked, 1);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_DISTRIBUTION_FEED).checked, 0);
}

// The bands colour the moves of a run; a reset leaves none, so the lines go back to their
// colours by move kind, check mark and all. A colouring by tool stays.
TEST_F(LineColourCommands, AResetTakesTheFeedBandsBackToTheColoursByKind)
{
    feedBands([](CDistributionF& dialog) {
        dialog.OnInitDialog();
        return IDCANCEL;
    });
    ASSERT_EQ(guiGetLineColorMode(), kLineColourByFeed);
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    EXPECT_EQ(guiGetLineColorMode(), kLineColourByKind);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_KIND).checked, 1);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_DISTRIBUTION_FEED).checked, 0);

    frame_.SendMessage(WM_COMMAND, ID_LINE_COLOR_TOOL);
    frame_.SendMessage(WM_COMMAND, ID_RUN_RESET);
    waitForJobEnd();
    pump();
    EXPECT_EQ(guiGetLineColorMode(), kLineColourByTool);
    EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_LINE_COLOR_TOOL).checked, 1);
}

// Without the load analysis no step carries a load: the load bands are not offered.
TEST_F(LineColourCommands, TheLoadBandsWaitForAMeasuredLoad)
{
    EXPECT_EQ(guiCheckDistributionL(), 0);
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_DISTRIBUTION_LOAD).enabled);
}

} // namespace
