// The swivel-plane retraction: rapid moves to the retraction position, Z first where the
// mode says so, or along the tool axis; each end becomes the current position.
#include "engine/motion/motion_fixture.h"
#include "kinematics/kin_path_record.h"
#include "macro/swivel_plane.h"
#include "mchdef/mch_definition.h"
#include "motion/run_reset.h"

namespace {

// The start (10, 20, 30) and the reference point (100, 200, 300) differ in every axis, so an end
// point shows which axes have moved.
class SwivelRetract : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        // The machine definition outlives the test, so TearDown puts this value back.
        savedReference_ = mchDef().axes.machineReferencePoint;
        mchDef().axes.machineReferencePoint = {100, 200, 300};
        ncModal().machinePos = ncModal().programPos = {10, 20, 30};
        moveTo({10, 20, 30}, true);
        // Drops whatever the positioning recorded, so that ends() sees the retraction alone.
        cuts().clear();
    }
    void TearDown() override
    {
        mchDef().axes.machineReferencePoint = savedReference_;
        kinCurrentRecord().toolVector = {0, 0, 0};
        MotionTest::TearDown();
    }
    // Consecutive cuts with exactly the same end count once, so a move recorded in several pieces
    // with one end gives one entry; a later return to an earlier point would count again.
    std::vector<txpos> ends() const
    {
        std::vector<txpos> e;
        for (const RecordedCut& c : cuts())
            if (e.empty() || c.end.x != e.back().x || c.end.y != e.back().y || c.end.z != e.back().z)
                e.push_back(c.end);
        return e;
    }
    txpos savedReference_{};
};

void expectAt(const txpos& got, const txpos& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

TEST_F(SwivelRetract, ModeTwoMovesZThenXAndY)
{
    SwivelRecord record;
    record.retractMode = 2;
    EXPECT_EQ(ncSwivelPlane(record), 0);
    const std::vector<txpos> e = ends();
    ASSERT_EQ(e.size(), 2u);
    expectAt(e[0], {10, 20, 300});
    expectAt(e[1], {100, 200, 300});
    expectAt(ncModal().programPos, {100, 200, 300});
}

TEST_F(SwivelRetract, ModeOneMovesZAndModeFiveFollowsTheToolAxis)
{
    SwivelRecord record;
    record.retractMode = 1;
    ncSwivelPlane(record);
    ASSERT_EQ(ends().size(), 1u);
    expectAt(ends()[0], {10, 20, 300});

    cuts().clear();
    // The vector's length is 5, so a distance of 10 adds (0, 6, 8). It is added to (10, 20, 300),
    // where the mode 1 retraction ended, which gives (10, 26, 308); the second call therefore
    // depends on the first.
    kinCurrentRecord().toolVector = {0, 3, 4};
    record.retractMode = 5;
    record.retractDistance = 10;
    ncSwivelPlane(record);
    ASSERT_EQ(ends().size(), 1u);
    expectAt(ends()[0], {10, 26, 308});
}

} // namespace
