// Touch components travel from their base position until they meet the attached work:
// a probe above a facet work comes down by the gap, repeated calls give the same pose,
// directions the check does not handle leave everything at its base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "support/scratch_folder.h"
#include "vml_machine.h"

namespace {

// A table carrying work 0 with its top at z 0 and a 10 mm probe whose bottom is 12.5
// above it; the probe touches downwards and takes component 3 (and a missing 9) along.
std::string Machine(const std::string& direction)
{
    return "MSFVER 2.0\r\n"
           "COMP_START\r\n COMP_ID 1\r\n PARENT_ID ROOT\r\n COMP_PRIMTYPE BOX 200 200 10\r\n"
           " COMP_OFFSET 0 0 -5\r\n COMP_SETPOINT WORK 0 0 0 5\r\nCOMP_END\r\n"
           "COMP_START\r\n COMP_ID 2\r\n PARENT_ID ROOT\r\n COMP_PRIMTYPE BOX 10 10 10\r\n"
           " COMP_OFFSET 0 0 17.5\r\n VM_TOUCH_STOCK " + direction + " 3 9\r\nCOMP_END\r\n"
           "COMP_START\r\n COMP_ID 3\r\n PARENT_ID ROOT\r\n COMP_PRIMTYPE BOX 10 10 10\r\n"
           " COMP_OFFSET 100 0 100\r\nCOMP_END\r\n"
           "COMP_START\r\n COMP_ID 4\r\n PARENT_ID 3\r\n COMP_PRIMTYPE BOX 1 1 1\r\nCOMP_END\r\n";
}

class VmTouch : public ::testing::Test {
protected:
    void TearDown() override
    {
        vmlUnloadVM(-1);
        slDestroyFacets(work_);
    }
    void Load(const std::string& direction, bool attachWork = true)
    {
        ASSERT_EQ(vmlLoadVM(writeTempFile(folder_.folder(), L"t", Machine(direction)).c_str(), 0, 0), 0);
        if (!attachWork)
            return;
        work_ = slBoxFacets(50, 50, 40);
        ASSERT_NE(work_, nullptr);
        AttachWork(work_, nullptr);
    }
    // Work 0 as a 50 x 50 x 40 block whose top lies at z 0: facets or a tile stock.
    static void AttachWork(tagfacets* facets, SLbass* stock)
    {
        tagSpecCompInterfaces rec{};
        rec.facets = facets;
        rec.stock = stock;
        rec.shapeKind = stock ? 2 : 1;
        rec.carrierKind = kVmTypeWork;
        rec.specialId = kVmSpecWork;
        rec.position = {-25, -25, -40};
        rec.checkEnabled = rec.show = 1;
        std::wcscpy(rec.name, L"WORK");
        ASSERT_EQ(vmlAttachSpecComponet(0, &rec), 0);
    }
    static txpos Origin(long id)
    {
        txpos p{};
        EXPECT_EQ(vmlGetVmCompMchPos(0, id, &p, nullptr), 0);
        return p;
    }
    static double LowestZ(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp.sweptBox.minz;
    }
    TempFolder folder_;
    tagfacets* work_ = nullptr;
};

TEST_F(VmTouch, AProbeAboveTheWorkComesDownByTheGap)
{
    Load("-GZ");
    const txpos probe = Origin(2), companion = Origin(3), child = Origin(4);
    ASSERT_EQ(vmlTouchStock(0), 0);
    EXPECT_NEAR(Origin(2).z, probe.z - 12.5, 1e-9);
    EXPECT_NEAR(Origin(3).z, companion.z - 12.5, 1e-9);
    EXPECT_NEAR(Origin(4).z, child.z, 1e-9) << "a companion's child keeps its place";
    ASSERT_EQ(vmlTouchStock(0), 0);
    EXPECT_NEAR(Origin(2).z, probe.z - 12.5, 1e-9) << "each call starts from the base";
}

TEST_F(VmTouch, UnhandledDirectionsAndAMissingWorkLeaveTheBasePose)
{
    Load("+GA");
    const txpos probe = Origin(2);
    EXPECT_EQ(vmlTouchStock(0), kVmlErrArgument);
    EXPECT_EQ(Origin(2).z, probe.z);
    vmlUnloadVM(-1);
    slDestroyFacets(work_);
    work_ = nullptr;
    Load("-GZ", false);
    EXPECT_EQ(vmlTouchStock(0), kVmlErrArgument);
    EXPECT_EQ(vmlTouchStock(1), kVmlErrNoInstance);
    EXPECT_EQ(vmlTouchStock(9), kVmlErrArgument);
}

TEST_F(VmTouch, AProbeAboveATileStockComesDownByTheGap)
{
    Load("-GZ", false);
    // The same 50 x 50 x 40 block as a tile stock, built where the component stands.
    SLbass* stock = slCreateBass();
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(slBuildBassBox(stock, 50, 50, 40, 1, {-25, -25, -40}), 0);
    ASSERT_EQ(slBuildAABBTreeModelBass(stock), 0);
    AttachWork(nullptr, stock);
    const txpos probe = Origin(2);
    ASSERT_EQ(vmlTouchStock(0), 0);
    EXPECT_NEAR(Origin(2).z, probe.z - 12.5, 1e-4);
    ASSERT_EQ(vmlTouchStock(0), 0);
    EXPECT_NEAR(Origin(2).z, probe.z - 12.5, 1e-4) << "each call starts from the base";
    vmlUnloadVM(-1);
    slDestroyBass(stock);
}

} // namespace
