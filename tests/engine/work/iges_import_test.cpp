// The IGES import into the height grid of work 0, through the file API's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/path_registry.h"
#include "engine/work/iges_import_fixture.h"
#include "gridstock/cell_spans.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "gridstock/iges_import.h"
#include "work/iges/iges_reader.h"

namespace {

// A slope from z 0 at x 0 to z 50 at x 200, over y 0 to 100.
std::vector<IgesTestEntity> slope() { return {igesTestPatch(0, 0, 200, 100, 0, 50, 0, 50)}; }

TEST_F(IgesImportTest, ModelBoxGetsItsMarginsAndCellsTakeTheSurface)
{
    ASSERT_EQ(guiFileOpenIgs(igesFile(slope()).c_str()), 0) << ::testing::PrintToString(allMessageCodes());
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode3Axis);
    // The margin in x is 1 on both sides, which makes the span 200 + 2 = 202. In z the span of
    // 50.5 starts at -0.5 and ends at 50, the top of the model, so only the floor gets a margin
    // there.
    EXPECT_NEAR(g.origin.x, -1, 1e-4);
    EXPECT_NEAR(g.origin.y, -0.5, 1e-4);
    EXPECT_NEAR(g.origin.z, -0.5, 1e-4);
    EXPECT_NEAR(g.originX, 0, 1e-9);
    EXPECT_NEAR(g.maxz - g.originZ, 50.5, 1e-4);
    EXPECT_NEAR(g.maxx - g.originX, 202, g.pitch);
    // every cell over the model stands on the slope within two height units plus pitch x slope
    const double allowed = 2 / g.hs + g.pitch * 0.25;
    // The slope rises 50 over 200, so the expected height is x / 4, for example 25 at x 100. The
    // clamp keeps a cell that lies in a side margin at the height of the nearest model edge.
    for (int32_t iy = 2; iy < g.ny - 2; iy += 7)
        for (int32_t ix = 2; ix < g.nx - 2; ix += 5)
            ASSERT_NEAR(cellTop(ix, iy), std::clamp(cellX(ix), 0.0, 200.0) / 4, allowed) << ix << " " << iy;
    EXPECT_EQ(igesLastImportCounts().surfaces, 1);
    EXPECT_GT(igesLastImportCounts().triangles, 1000);
}

TEST_F(IgesImportTest, ResolutionOutsideItsRangeIs800)
{
    // Both ends of the range belong to it: 128 and 4000 are used as given. A value outside becomes
    // 800 and is not pulled to the nearer end, so 5000 does not give 4000.
    const struct {
        long option, used;
    } cases[] = {{0, 800}, {100, 800}, {127, 800}, {128, 128}, {4000, 4000}, {5000, 800}, {-3, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(igesResolutionFor(c.option), c.used) << c.option;
    // The startup option is global and TearDown does not touch it, hence the 0 at the end of the
    // test.
    engStartup().igesOption = 5000;
    ASSERT_EQ(guiFileOpenIgs(igesFile(slope()).c_str()), 0);
    EXPECT_EQ(igesLastImportCounts().resolution, 800);
    engStartup().igesOption = 0;
}

TEST_F(IgesImportTest, ATooFinePitchIsReportedAndKeptAsTheTolerance)
{
    // A 200 x 100 model at pitch 0.01 would need 20000 x 10000 cells, 200 million, which cannot
    // fit in 64 KiB. The import has to take a coarser pitch and write it back as the tolerance of
    // work 0.
    engState().modelMemoryBytes = 64 << 10;
    setTolerance(0.01);
    ASSERT_EQ(guiFileOpenIgs(igesFile(slope()).c_str()), 0);
    EXPECT_TRUE(reported(kMsgGridPitchRaised));
    EXPECT_GT(grdModel().pitch, 0.01);
    EXPECT_DOUBLE_EQ(workTolerance(), grdModel().pitch);
}

TEST_F(IgesImportTest, TheSavedWorkFileReloadsWithTheSameCells)
{
    const std::wstring out = tempFolder_ + L"out/";
    std::filesystem::create_directory(platToUtf8(out));
    pathSetName(kPathBatch, 0, out.c_str(), kPathSetFolder);
    // The flag makes the import save its work file into the batch folder. It is switched off
    // before the result is checked, so that a failed import cannot leave it on for later tests.
    engStartup().flags[7] = 1;
    const long result = guiFileOpenIgs(igesFile(slope()).c_str());
    engStartup().flags[7] = 0;
    ASSERT_EQ(result, 0);
    // The saved file takes the stem of the IGES file, part1, with the extension of a work file.
    const std::wstring saved = out + L"part1.wrk";
    files_.push_back(saved);
    ASSERT_TRUE(std::filesystem::exists(platToUtf8(saved)));
    // The cells and the origin are copied before the model is freed, so the comparison after the
    // reload is between the file's content and the import, and not between the grid and itself.
    const std::vector<GridCell3> cells(grdModel().cells.begin(), grdModel().cells.begin() + grdModel().cellCount);
    const txpos origin = grdModel().origin;
    grdFreeModel();
    ASSERT_EQ(wrkLoadGridWork(0, saved.c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(grdModel().cellCount, static_cast<int32_t>(cells.size()));
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), grdModel().cells.begin(), [](const GridCell3& a, const GridCell3& b) {
        return a.height == b.height && a.top == b.top && a.mark == b.mark;
    }));
    EXPECT_NEAR(grdModel().origin.z, origin.z, 1e-9);
}

TEST_F(IgesImportTest, ACancelInTheLastPassIsNoFailure)
{
    // The cancel request is raised from inside the running import, as soon as the observer sees 50
    // percent. TearDown removes the observer again.
    igesSetProgressObserver([](long percent) {
        if (percent >= 50)
            stkCancelRequest() = 1;
    });
    std::vector<IgesTestEntity> two = slope();
    two.push_back(igesTestPatch(0, 0, 10, 10, 60, 60, 60, 60));
    int32_t seen = -1;
    // The result of this call is dropped on purpose: it moves the marker past the messages already
    // in the list, so the next call returns just the codes of this import.
    messageCodesAfter(seen);
    EXPECT_EQ(guiFileOpenIgs(igesFile(two).c_str()), -1);
    EXPECT_TRUE(igesLastImportCounts().cancelled);
    const std::vector<long> codes = messageCodesAfter(seen);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgStockBuildFailed), 0);
    // The import itself must take the request back, or the next one would start cancelled.
    // TearDown clears it too, but runs after this check.
    EXPECT_EQ(stkCancelRequest().load(), 0);
}

TEST_F(IgesImportTest, FailuresAndSkippedSurfacesAreReported)
{
    // nothing to measure: no grid can be built
    EXPECT_EQ(guiFileOpenIgs(igesFile({igesTestEntity(110, {0, 0, 0, 1, 1, 1})}).c_str()), -1);
    EXPECT_TRUE(reported(kMsgStockBuildFailed));
    msgRebuildFilteredList(kMsgShowAll);
    // a trimmed surface whose loop curve is missing is left out with a warning
    std::vector<IgesTestEntity> e = slope();
    // Each entity takes two directory lines, so entity k of the list, counted from 0, is pointed
    // to as 2k + 1. The numbers at the line ends are these pointers. This patch is marked
    // dependent, so it is reached through its trimmed surface.
    e.push_back(igesTestPatch(0, 0, 10, 10, 60, 60, 60, 60, true)); // 3
    e.push_back(IgesTestEntity{});                                   // 5: null entity
    e.back().paramPointerOverride = 0;
    // The curve on surface joins surface 3 with parameter space curve 5, the null entity, and
    // names no model space curve to fall back on.
    e.push_back(igesTestEntity(142, {0, 3, 5, 0, 1}));  // 7
    // Base surface 3 with one outer loop, 7, and no inner loops.
    e.push_back(igesTestEntity(144, {3, 1, 0, 7}));     // 9
    ASSERT_EQ(guiFileOpenIgs(igesFile(e).c_str()), 0);
    EXPECT_TRUE(reported(kIgesWarnSkipped));
    // the import goes on without the surface: a warning, never an error that fails the batch
    for (MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kIgesWarnSkipped)
            EXPECT_EQ(n->msg.kind, kMsgWarning);
    EXPECT_EQ(igesLastImportCounts().skipped, 1);
    EXPECT_LT(grdModel().maxz + grdModel().origin.z, 51); // the skipped surface at z 60 is not in the grid
}

TEST_F(IgesImportTest, TrimmedPlaneRaisesOnlyItsInside)
{
    // a plane z = 10 trimmed by the square (20, 20)-(80, 80), over a floor patch at z 0
    std::vector<IgesTestEntity> e{igesTestPatch(0, 0, 100, 100, 0, 0, 0, 0),                    // 1
                                  igesTestEntity(108, {0, 0, 1, 10, 0, 0, 0, 0, 0}),              // 3
                                  igesTestEntity(106, {1, 5, 0, 20, 20, 80, 20, 80, 80, 20, 80, 20, 20}), // 5
                                  igesTestEntity(142, {0, 3, 0, 5, 1}),                           // 7
                                  igesTestEntity(144, {3, 1, 0, 7})};                             // 9
    // The plane has no bounds of its own. As a dependent entity it is sampled through the trimmed
    // surface at 9 and not alone.
    e[1].dependent = true;
    ASSERT_EQ(guiFileOpenIgs(igesFile(e).c_str()), 0);
    const GridStock& g = grdModel();
    // This turns the formulas of cellX and cellY round: the model position becomes a cell index,
    // rounded to the nearest cell.
    auto topAt = [&](double x, double y) {
        return cellTop(grdRound((x - g.origin.x - g.originX) * g.sx), grdRound((y - g.origin.y - g.originY) * g.sy));
    };
    EXPECT_NEAR(topAt(50, 50), 10, 0.05);
    EXPECT_NEAR(topAt(25, 75), 10, 0.05);
    EXPECT_NEAR(topAt(10, 50), 0, 0.05);
    EXPECT_NEAR(topAt(90, 90), 0, 0.05);
}

TEST_F(IgesImportTest, TheFiveAxisGridGetsOneSpanPerCell)
{
    useGridMode(kModeGridMultiAxis);
    ASSERT_EQ(guiFileOpenIgs(igesFile(slope()).c_str()), 0);
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode5Axis);
    std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    // Columns a quarter of the grid apart in its middle row. One span from bottom 0 means that the
    // material is solid from the grid floor up to the slope.
    for (int32_t ix = g.nx / 4; ix < g.nx; ix += g.nx / 4) {
        ASSERT_EQ(gridGetCellStack(ix, g.ny / 2, spans.data(), &hit), 1) << ix;
        EXPECT_EQ(spans[0].bottom, 0);
        const double top = g.origin.z + g.originZ + spans[0].top / g.hs;
        EXPECT_NEAR(top, std::clamp(cellX(ix), 0.0, 200.0) / 4, 2 / g.hs + g.pitch * 0.25) << ix;
    }
}

TEST_F(IgesImportTest, TheBatchPlacesWorkZeroFirst)
{
    ASSERT_EQ(guiBatchSetLoadIges(igesFile(slope()).c_str(), 1, txpos{5, 6, 7}), 0);
    tagWrkJigInterface r{};
    r.id = 0;
    ASSERT_EQ(wrkGetWorkParam(&r), 0);
    EXPECT_EQ(r.pos.x, 5);
    EXPECT_EQ(r.pos.z, 7);
    EXPECT_EQ(grdModel().mode, kGridMode3Axis);
    // With the second argument 0 the same position is passed but not used, and work 0 stands at x
    // 0 again instead of keeping 5 from the call before.
    ASSERT_EQ(guiBatchSetLoadIges(igesFile(slope()).c_str(), 0, txpos{5, 6, 7}), 0);
    ASSERT_EQ(wrkGetWorkParam(&r), 0);
    EXPECT_EQ(r.pos.x, 0);
}

} // namespace

namespace {

TEST_F(IgesImportTest, TheExampleDomeImportsAsTheReadmeSays)
{
    setTolerance(0.2);
    ASSERT_EQ(guiFileOpenIgs(TX_EXAMPLES_DIR L"/part.igs"), 0);
    const GridStock& g = grdModel();
    // With a pitch of 0.2 the 505 steps between 506 columns span 101, which is a width of 100 with
    // the margin of 0.5 on both sides.
    EXPECT_EQ(g.nx + 1, 506);
    EXPECT_EQ(g.ny + 1, 405);
    EXPECT_NEAR(g.origin.x, -0.5, 1e-6);
    EXPECT_NEAR(g.origin.z, 9.898, 1e-3);
    int32_t top = 0, empty = 0;
    for (int32_t i = 0; i < g.cellCount; ++i) {
        const int32_t h = g.cells[static_cast<size_t>(i)].height & kGridHeightBits;
        top = std::max(top, h);
        // A height of 0 marks a cell that no surface covered, and the comparison adds 1 for each
        // of them.
        empty += h == 0;
    }
    EXPECT_NEAR(g.origin.z + g.originZ + top / g.hs, 20.172, 1e-3);
    EXPECT_EQ(empty, 12298); // the margins and the round pocket
}

} // namespace
