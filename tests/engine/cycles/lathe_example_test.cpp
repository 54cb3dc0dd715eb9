// The lathe example (examples/lathe.nc on examples/lathe.mch with examples/lathe.tol) run
// by the run driver: its cutting length and time, and the volume it turns off a bar's tile
// stock, are the figures examples/README.md gives.
#include <cmath>

#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "motion/motion_state.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "tools/tool_files.h"
#include "work/tile_stock.h"

namespace {

// The sanitizer build turns the bar at the coarsest fineness to keep within its time; the
// figure holds there as well.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
constexpr int kBassItemFirstStep = 3;

std::string examplePath(const char* name) { return std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name; }

class LatheExampleRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(examplePath("lathe.mch")).c_str()), 0);
    }
};

TEST_F(LatheExampleRun, CuttingLengthAndTimeOfTheExample)
{
    ASSERT_EQ(prgOpenProgram(platFromUtf8(examplePath("lathe.nc")).c_str()), 0);
    treset_sw(0);
    msgResetList(0);
    for (int i = 0; i < 4 && !runState().mainProgramEnded; ++i)
        contexec();
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    // seven strokes of 22 with their 45-degree retracts, and the contour (22 + 10 + 20)
    // twice: once closing the roughing, once as the finishing cycle
    const double strokes = 7 * (22 + std::sqrt(0.5));
    const double length = strokes + 2 * 52.0;
    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutLength, length, 1e-6);
    EXPECT_NEAR(totals.cutTime, length / (0.2 * 500), 1e-6) << "F0.2 per revolution at S500";
}

// The example as the batch runs it: its tool file and a bar of 42 by 50 whose end face is
// at Z0, cut in the tile edition. The roughing and finishing leave the shaft of the
// contour (radius 10 to Z-20, radius 20 to Z-40); the nose radius's fillet in the corner
// and the 5-degree wedge the 95-degree edge leaves where the contour ends take 15 mm3.
TEST_F(LatheExampleRun, TheRunTurnsTheBarsTileStock)
{
    const uint32_t switches = runOptions().simSwitches;
    runOptions().simSwitches |= kSimCutting;
    ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(examplePath("lathe.tol")).c_str(), 0), 0);
    ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 42, 50, 1, txpos{0, 0, -50}, 0, txpos{}), 0);
    if (kSanitizerBuild) {
        double coarsest = 0;
        slGetBassItems(nullptr, kBassItemFirstStep, &coarsest);
        guiBatchSetFinenessSlider(static_cast<long>(coarsest));
    }
    SLbass* bass = wrkTileBassOf(0);
    ASSERT_NE(bass, nullptr);
    const double before = slVolumeBass(bass);
    ASSERT_EQ(prgOpenProgram(platFromUtf8(examplePath("lathe.nc")).c_str()), 0);
    treset_sw(0);
    msgResetList(0);
    for (int i = 0; i < 4 && !runState().mainProgramEnded; ++i)
        contexec();
    slBassThreadPoolWait();
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    const double removed = before - slVolumeBass(bass);
    const double shaft = M_PI * (21 * 21 - 10 * 10) * 20 + M_PI * (21 * 21 - 20 * 20) * 20;
    EXPECT_NEAR(removed / shaft, 1, 0.01);
    runOptions().simSwitches = switches;
}

} // namespace
