// Work edit in the turning edition: the edit takes the turn-centre stock to the origin and
// its end puts it back where the work stands.
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "tilestock/turn_centre_cut.h"
#include "engine/work/turning_bar.h"
#include "gui_engine.h"
#include "gui_work.h"
#include "support/scratch_folder.h"
#include "txl_tcstock.h"

namespace {

// Opens the work edit on a turned bar and closes it again, following settingPos of the one stock
// that the cut and the edit share. The position is noted before the edit, must be at the origin
// during it and must be back after it, even though the bar was reversed in between. The engine has
// to be started and the bar built before the edit can open.
class TurningWorkEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(startTurningEngine(scratch_.folder()), 0);
        ASSERT_EQ(buildTurningBar(), 0);
    }
    void TearDown() override
    {
        // The edit ends before the engine does, and this also covers a test that an ASSERT stopped
        // halfway.
        guiTermWorkEdit();
        guiTermDll();
    }
    const TempFolder scratch_{"turning-edit-"};
};

TEST_F(TurningWorkEdit, TheEditWorksOnTheBarAndItsEndPutsItBack)
{
    const TXLtcstock* s = cutTurnCentreStock();
    ASSERT_NE(s, nullptr);
    // A copy, because s points at the live stock, whose place the edit changes.
    const txpos standing = s->settingPos;
    tagGUIPackParams p{};
    ASSERT_EQ(guiInitWorkEdit(&p), 0);
    EXPECT_EQ(p.ints[0], 8706);
    EXPECT_DOUBLE_EQ(s->settingPos.z, 0) << "the edit shows the bar at the origin";
    EXPECT_EQ(guiWorkEdit(2, 0, 0, nullptr, nullptr), 0) << "turned end for end";

    tagGUIPackParams property{};
    ASSERT_EQ(guiPropertyWorkEdit(&property), 0);
    EXPECT_NEAR(property.dbls[1], 60, 1e-6);
    EXPECT_NEAR(property.dbls[5], 100, 1e-6);
    tagGUIPackParams centre{};
    EXPECT_EQ(guiCalcCenterPosWorkEdit(&centre), -1);

    ASSERT_EQ(guiTermWorkEdit(), 0);
    EXPECT_DOUBLE_EQ(s->settingPos.x, standing.x);
    EXPECT_DOUBLE_EQ(s->settingPos.z, standing.z);
}

} // namespace
