// The question a run asks after the machine model's axes were moved by hand: the window asks
// before the run starts; a batch starts without asking and leaves the hand move as it stands.
// (The answers themselves are played in the window's test, through the moving-axis dialog.)
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app_strings.h"
#include "foundation/busy_flags.h"
#include "gui_vm.h"
#include "plat_text.h"

namespace {

using RunStart = StartingFrame;

TEST_F(RunStart, OnlyTheWindowAsksAboutAHandMoveBeforeARun)
{
    ASSERT_GE(guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    const struct {
        DWORD batchMode;
        bool asked;
    } cases[] = {{0, true}, {kBatchFileNamed, false}};
    boxes_.answers[IDS_VM_MOVED_BY_HAND] = IDCANCEL;
    for (const auto& c : cases) {
        double values[15] = {};
        values[2] = -50;
        ASSERT_GE(guiVmManualMove(values, nullptr), 0);
        boxes_.shown.clear();
        app_.m_dwBatchMode = c.batchMode;
        frame_.StartSimulation(kBusyOneBlock);
        waitForJobEnd();
        app_.m_dwBatchMode = 0;
        EXPECT_EQ(std::count(boxes_.shown.begin(), boxes_.shown.end(), IDS_VM_MOVED_BY_HAND), c.asked ? 1 : 0)
            << c.batchMode;
        EXPECT_EQ(guiVmIsManualMoved(), 1) << "Cancel, or no question: the hand move stands";
        guiLoadVmAxisVal();
    }
    guiVmUnload();
}

} // namespace
