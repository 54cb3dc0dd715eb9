// The cutting graph after load.nc was cut in the 3-axis grid edition with the cut volume
// recorded, as grid_load.txb does it: the tools with records, the axes the load settings
// offer, the totals of the shown tool, the points drawn and the CSV the dialog saves.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "analysisdlg/graph_dlg.h"
#include "analysis/cut_graph.h"
#include "analysis/graph_window.h"
#include "automation/engine_batch_host.h"
#include "core/engine_state.h"
#include "gui_engine.h"
#include "core/program_text.h"
#include "gui_graph.h"
#include "gui_load.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "stockengine/stock_engine.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"
#include "work/work_units.h"

using namespace TXBATCH;

namespace {

// Binary mode keeps line ends as they are, so two files can be compared byte for byte. A file that
// cannot be opened gives an empty text.
std::string fileText(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CuttingGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        // A strict backend reports a modal window that nobody answers. The lines are gathered here
        // and checked in TearDown, so that a message nobody expected fails the test.
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        copyExampleFiles(scratch_, {"job.mch", "job.tol", "job.nc", "load.nc", "grid_load.txb"});
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        // Clears both groups of stock mode bits before setting the 3-axis grid, and leaves the
        // other flags alone. The flags must be in place before the stock engine is selected.
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
        wrkSelectStockEngine();
        EngineBatchHost host;
        // The batch does the cutting. It leaves the graph records in the engine and load.csv in
        // the scratch folder, and the tests need both.
        ASSERT_EQ(RunBatchFile(scratch_.file(L"grid_load.txb"), host), kBatchCompleted);
        // Answers the save question without a window, with the same path each time.
        services_.chooseSavePath = [this](CWnd*, int kind, const std::wstring&) {
            EXPECT_EQ(kind, 13);
            return scratch_.file(L"graph.csv");
        };
        // to_wstring writes six decimals, and the expected totals below are built the same way.
        services_.formatNumber = [](double value) { return std::to_wstring(value); };
    }
    void TearDown() override
    {
        // The engine ends while the backend is still set, and the gathered messages are checked
        // last, so those from the shutdown count too.
        guiTermDll();
        AfxSetBackend(nullptr);
        EXPECT_EQ(unanswered_, L"");
    }
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    const TempFolder scratch_{"cutting-graph-"};
    TxAnalysisServices services_;
};

TEST_F(CuttingGraph, ShowsTheRecordsOfTheLastCutAndSavesThemAsTheBatchDoes)
{
    CGraph graph(services_);
    graph.OnInitDialog();
    // a record per cutting move whose volume was accounted, as the batch's CSV of the cut
    // lists them (the load file's lines are the analysis' steps, several per move)
    const size_t records = graphRecordCount();
    ASSERT_GT(records, 0u);
    // With all tools shown there is one point for each record.
    EXPECT_EQ(graphShownPoints().size(), records);
    const std::string batchCsv = fileText(scratch_.file(L"load.csv"));
    size_t csvLines = 0;
    for (char c : batchCsv)
        csvLines += c == '\n';
    // 39 records make 41 lines.
    EXPECT_EQ(csvLines, records + 2) << "heading, a line per record, totals";
    EXPECT_EQ(records, 39u) << "load.nc's cutting moves";

    // Entry 0 stands for all tools, so here the place in the list equals the tool number.
    EXPECT_EQ(graph.ToolNumbers(), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(graph.Control(CGraph::kChannel).items, (std::vector<std::wstring>{L"TUD1"}));
    double volume = 0, minutes = 0;
    // The totals cover the tool on show, so the same call gives a smaller volume once tool 1 is
    // selected.
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_GT(volume, 0);
    EXPECT_EQ(graph.Control(CGraph::kTotals).text,
              L"Removed volume (mm3): " + std::to_wstring(volume) + L" , Cutting time (min): " + std::to_wstring(minutes));

    graph.FormSelected(CGraph::kTool, 1);
    EXPECT_EQ(guiGetToolNumGraph(), 1);
    const size_t firstToolPoints = graphShownPoints().size();
    EXPECT_GT(firstToolPoints, 0u);
    EXPECT_LT(firstToolPoints, records);
    double toolVolume = 0;
    ASSERT_EQ(guiGetTotalValueGraph(&toolVolume, &minutes), 0);
    EXPECT_LT(toolVolume, volume);

    graph.FormSelected(CGraph::kChannel, 0);
    EXPECT_EQ(guiGetToolNumGraph(), 0) << "a channel chosen shows all its tools again";
    EXPECT_EQ(graph.Control(CGraph::kTool).selection, 0);

    // Choosing the channel above brought all tools back. With one tool selected the saved file
    // could not be expected to equal the batch's.
    graph.OnButton(CGraph::kSaveCsv);
    EXPECT_EQ(fileText(scratch_.file(L"graph.csv")), batchCsv);
}

TEST_F(CuttingGraph, TheAxesFollowTheLoadSettingsAndTheEngine)
{
    // a removal-rate axis left from before is not offered while only the maximum is kept
    guiSetLoadOnlyMax(1);
    const long rate = CGraph::kRemovalRate;
    guiSetUnitGraph(nullptr, &rate);
    CGraph graph(services_);
    // The stored axis is not in the list, so the dialog falls back to the first entry and writes
    // that choice back to the engine.
    graph.OnInitDialog();
    EXPECT_EQ(graph.VerticalCodes(), (std::vector<long>{3, 5, 6, 7}));
    long horizontal = -1, vertical = -1;
    guiGetUnitGraph(&horizontal, &vertical);
    EXPECT_EQ(vertical, CGraph::kVolume);
    EXPECT_EQ(graph.Control(CGraph::kVertical).selection, 0);

    guiSetLoadOnlyMax(0);
    // The setting changed while the dialog was open, so its list has to be filled again; code 4
    // then returns.
    graph.UpdateAxisLabels();
    EXPECT_EQ(graph.VerticalCodes(), (std::vector<long>{3, 4, 5, 6, 7}));
    // The selection is a place in the list, not a code: place 2 of 3, 4, 5, 6, 7 is code 5, the
    // feed. In the shorter list the same place was code 6.
    graph.FormSelected(CGraph::kVertical, 2);
    EXPECT_EQ(graph.Control(CGraph::kHorizontal).items,
              (std::vector<std::wstring>{L"Time (sec)", L"Time (min)", L"Cutting length (mm)"}));
    graph.FormSelected(CGraph::kHorizontal, 2);
    guiGetUnitGraph(&horizontal, &vertical);
    EXPECT_EQ(horizontal, 2);
    EXPECT_EQ(vertical, CGraph::kFeed);
    // across the summed length, up each move's feed
    const std::vector<GraphPoint> points = graphShownPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_DOUBLE_EQ(points.front().y, graphRecords()[0].feed);
    // The last point lies at the sum of all record lengths. The tolerance allows for rounding
    // while the lengths are added.
    EXPECT_NEAR(points.back().x, [] {
        double length = 0;
        for (const CutGraphRecord& r : graphRecords())
            length += r.length;
        return length;
    }(), 1e-9);

    // A second dialog has no selections of its own yet, so what it shows must come from the
    // engine.
    CGraph again(services_);
    again.OnInitDialog();
    EXPECT_EQ(again.Control(CGraph::kHorizontal).selection, 2) << "the engine keeps the axes";
    EXPECT_EQ(again.Control(CGraph::kVertical).selection, 2);
}

TEST_F(CuttingGraph, TheBandTakesTheTypedLimitsWhileItIsOn)
{
    CGraph graph(services_);
    graph.OnInitDialog();
    // Neither limit is ever typed as -1, so a band that was not filled in would be noticed.
    double from = -1, to = -1;
    graph.FormTyped(CGraph::kBandFrom, L"10");
    graph.FormTyped(CGraph::kBandTo, L"20");
    EXPECT_FALSE(graphUserBand(&from, &to)) << "typing alone shows no band";
    graph.FormClicked(CGraph::kBand);
    ASSERT_TRUE(graphUserBand(&from, &to));
    EXPECT_EQ(from, 10);
    EXPECT_EQ(to, 20);
    // While the band is on, a typed limit takes effect at once, without another click.
    graph.FormTyped(CGraph::kBandTo, L"not a number");
    ASSERT_TRUE(graphUserBand(&from, &to));
    EXPECT_EQ(to, 0) << "a text that is not a number reads 0";
    graph.FormClicked(CGraph::kBand);
    EXPECT_FALSE(graphUserBand(&from, &to));
}

TEST_F(CuttingGraph, PicksInTheGraphReadTheRecordsAndShowTheNcLine)
{
    std::vector<int> shown, hidden;
    services_.showSourceLine = [&](int kind) { shown.push_back(kind); };
    CGraph graph(services_);
    graph.m_hideSourceLine = [&](int kind) { hidden.push_back(kind); };
    graph.OnInitDialog();
    int width = 0, height = 0;
    PlatDrawSurface* surface = graph.PreviewSurface(CGraph::kPreview);
    ASSERT_NE(surface, nullptr);
    surface->Size(&width, &height);
    // A reference, so it shows the control's current text after each click below.
    const std::wstring& result = graph.Control(CGraph::kPickResult).text;
    const CutGraphRecords& records = graphRecords();
    ASSERT_GT(records.size(), 2u);

    graph.FormPreviewClicked(CGraph::kPreview, 0, height / 2);
    EXPECT_EQ(result, L"") << "no pick button on: a click picks nothing";

    // a point: the leftmost is the first move's record
    graph.FormClicked(CGraph::kPointPick);
    EXPECT_TRUE(graph.Control(CGraph::kPointPick).checked);
    // The mode is a set of bits: the start bit stays on, and the active pick button adds its own.
    EXPECT_EQ(graph.MouseMode(), CGraph::kMouseModeStart | CGraph::kMousePoint);
    // Column 0 is the left edge, where the first record starts.
    graph.FormPreviewClicked(CGraph::kPreview, 0, height / 2);
    const CutGraphRecord first = records[0];
    EXPECT_NE(result.find(L"Tool number\r\n     " + std::to_wstring(first.tool) + L"\r\n"), std::wstring::npos) << result;
    EXPECT_NE(result.find(L"Cutting time(sec)\r\n     " + CGraph::PickValueText(first.seconds, 4) + L"\r\n"),
              std::wstring::npos)
        << result;
    EXPECT_NE(result.find(L"Time from the start(sec)"), std::wstring::npos) << "all tools are shown";
    EXPECT_EQ(shown, (std::vector<int>{CGraph::kSourceGraphPick}));
    // The pick also moves the engine's graph object, whose program position must be that of the
    // record's block.
    EXPECT_EQ(prgPositionOf(guiGetGraphObj(nullptr)), first.blockPosition);

    // an interval from the first record to the last holds them all
    graph.FormClicked(CGraph::kIntervalPick);
    EXPECT_FALSE(graph.Control(CGraph::kPointPick).checked);
    EXPECT_TRUE(graph.Control(CGraph::kIntervalPick).checked);
    EXPECT_EQ(graph.MouseMode(), CGraph::kMouseModeStart | CGraph::kMouseInterval);
    EXPECT_EQ(result, L"");
    graph.FormPreviewClicked(CGraph::kPreview, 0, height / 2);
    // A result of 0 means that the text starts with this heading. After one click the second end
    // must not appear yet.
    EXPECT_EQ(result.find(L"First end of the interval\r\n"), 0u) << result;
    EXPECT_EQ(result.find(L"Second end"), std::wstring::npos);
    // The last column, so the interval reaches from the first record to the last.
    graph.FormPreviewClicked(CGraph::kPreview, width - 1, height / 2);
    double volume = 0, minutes = 0;
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_NE(result.find(L"=========================\r\nSecond end of the interval\r\n"), std::wstring::npos);
    // The interval covers every record, so its time equals the graph's total, turned from minutes
    // into seconds.
    EXPECT_NE(result.find(L"Cutting time between the ends (sec)\r\n     " + CGraph::PickValueText(minutes * 60, 4)),
              std::wstring::npos)
        << result;
    EXPECT_EQ(shown.size(), 1u) << "only a point leads to an NC line";

    // the active button again switches picking off
    graph.FormClicked(CGraph::kIntervalPick);
    EXPECT_FALSE(graph.Control(CGraph::kIntervalPick).checked);
    EXPECT_EQ(graph.MouseMode(), CGraph::kMouseModeStart);
    graph.FormPreviewClicked(CGraph::kPreview, 0, height / 2);
    EXPECT_EQ(result, L"");

    // Left on deliberately, so that OnOK has both a pick and a shown NC line to clear.
    graph.FormClicked(CGraph::kPointPick);
    graph.OnOK();
    EXPECT_EQ(hidden, (std::vector<int>{CGraph::kSourceGraphPick})) << "closing clears the NC line";
    EXPECT_EQ(guiSetPickModeGraph(0), 1) << "the window's pick ended with it";
    guiSetPickModeGraph(0);
}

// A positive value too small for the decimals asked gets as many as it needs: 0.00002 at four gets
// five, 0.005 at two gets three. Zero and negative values keep the number asked, so -0.00002 reads
// -0.0000.
TEST(CuttingGraphValues, SmallPositiveValuesGetMoreDecimals)
{
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        {0.00002, 4, L"0.00002"}, {0.000001, 4, L"0.000001"}, {0, 4, L"0.0000"},
        {-0.00002, 4, L"-0.0000"}, {12.5, 4, L"12.5000"},     {0.005, 2, L"0.005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGraph::PickValueText(c.value, c.decimals), c.text) << c.value;
}

} // namespace
