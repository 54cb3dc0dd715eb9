// The cutting library's stock services on the example job run through the engine: the
// hole list fed with the job's drilling moves as the motion records give them, and the
// stock rebuilt from an STL of the job's box and then cut by the job's program.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui_engine.h"
#include "gui_files.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "motion/mof_records.h"
#include "motion/motion_record_kinds.h"
#include "sl_matrix.h"
#include "support/scratch_folder.h"
#include "txl_holes.h"
#include "txl_stock.h"
#include "tilestock/tile_stock.h"

namespace {

// The fixture starts the engine and loads the example job on the coarsest stock, and each test
// then runs the job's program itself. One test turns the recorded motions into drilling moves and
// feeds them to a hole list; the other swaps the stock for one rebuilt from an STL before the run
// and compares volumes.
constexpr int16_t kCuttingMove = 3;

struct Move {
    txpos start, end;
};

// The feed moves straight down the Z axis made with the last tool the job loads (its drill).
std::vector<Move> drillingMoves()
{
    std::vector<Move> moves;
    txpos at{0, 0, 0};
    for (const MofRecord& r : mofRecordedMotions()) {
        const MotionRecordKind kind = motRecordKindOfCode(r.code);
        // Each tool station record discards what was gathered so far, so only the moves after the
        // last one remain.
        if (kind == MotionRecordKind::ToolStation)
            moves.clear();
        if (kind != MotionRecordKind::Line && kind != MotionRecordKind::SetPosition)
            continue;
        const txpos end{r.values[0], r.values[1], r.values[2]};
        // X and Y must match exactly and Z must fall: a feed from Z35 to Z10 is kept, the retract
        // is not.
        if (kind == MotionRecordKind::Line && r.header.motionType == kCuttingMove && end.x == at.x &&
            end.y == at.y && end.z < at.z)
            moves.push_back({at, end});
        // The position follows every line and set position, kept or not, because the next move
        // starts there.
        at = end;
    }
    return moves;
}

class ExampleJobServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        // Puts the capacity back to its default for each test, as one of them raises it.
        mofSetRecordCapacity(kMofRecordCopyCapacity);
    }
    void TearDown() override { guiTermDll(); }

    const TempFolder scratch_{"stock-services-"};
    const ExampleJob job_{};
};

TEST_F(ExampleJobServices, DrillingMovesOfTheJobGiveSixHolesOfOneProcessEach)
{
    // Raised before the run, because drillingMoves reads the records only once the run is over.
    mofSetRecordCapacity(1000000);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::vector<Move> moves = drillingMoves();
    ASSERT_EQ(moves.size(), static_cast<size_t>(job_.holes));

    std::unique_ptr<tagHoleList, decltype(&txlFreeHoleList)> list(txlCreateHoleList(4), txlFreeHoleList);
    txlBuildHoleList(list.get(), {-20, -20, -10}, {120, 100, 50});
    tagToolList drill;
    drill.number = 3;
    drill.kind = kToolDrill;
    drill.dia = 2 * job_.drillRadius;
    tagSLm4x4s down;
    slM4x4pReset(&down);
    for (const Move& m : moves)
        EXPECT_EQ(txlAddHoleList(list.get(), m.start, m.end, &drill, down, 0, 0, 0, L"G01", m.start.z, m.end.z, 0, 0,
                                 nullptr, 0, 0, 0, 0, 0, 0, 0),
                  0);
    // The index is built after the last hole is added and before holes are fetched by number.
    txlSetIndexHoleList(list.get());
    int holes = 0;
    // Numbers start at 1: after the first hole the count is 1 and hole 2 is asked for, until null
    // ends the loop with the count complete.
    for (tagHole* h = txlGetIndexHoleList(list.get(), 1); h; h = txlGetIndexHoleList(list.get(), ++holes + 1)) {
        EXPECT_NE(h->processes, nullptr);
        EXPECT_EQ(h->processes->next, nullptr);
        EXPECT_EQ(h->group, 0);
        EXPECT_EQ(txlGetHolePos(h)->zMin, static_cast<int32_t>((job_.topZ() - job_.holeDepth) * 10000));
    }
    EXPECT_EQ(holes, job_.holes);
}

TEST_F(ExampleJobServices, StockRebuiltFromAnStlOfTheBoxIsCutByTheJob)
{
    const std::wstring stl = scratch_.file(L"box.stl");
    // Saved before the program runs, so the file holds the uncut box.
    ASSERT_EQ(guiFileSaveWrkToStl(0, stl.c_str()), 0);
    TXLstock* stock = wrkTileStock(0);
    ASSERT_NE(stock, nullptr);
    // Kept only to compare addresses: the rebuild must put a different object in the stock.
    SLbass* built = stock->bass;
    ASSERT_EQ(txlBuildStockStl(stock, stl.c_str(), 3, stock->settingPos, 0), 0);
    EXPECT_NE(stock->bass, built);
    // Measured on the rebuilt stock, so that its small deviation from the exact box does not count
    // as removed material.
    const double before = jobStockVolume();
    EXPECT_NEAR(before, job_.stockVolume(), job_.stockVolume() * 0.01);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double removed = before - jobStockVolume();
    EXPECT_NEAR(removed, job_.cutVolume(), job_.cutVolume() * 0.01);
}

} // namespace
