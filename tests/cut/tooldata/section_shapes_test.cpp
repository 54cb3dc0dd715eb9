// The section-based solids of a tool record: a face mill read from a tool file and a tipped
// chamfer build their edge and shank solids and combined facets, a failed build keeps what
// the record had, the swept volumes come back in world coordinates, and the face mill's
// ramping tests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cut/fixtures/mesh_checks.h"
#include "cut/fixtures/tool_fixtures.h"
#include "cut/tooldata/tool_file_test_util.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

const char* const kFaceMillFile = "/1 STD_HOLDER 60 40\n"
                                  "T7 FACEMILL CIRCLE 10 /1\n"
                                  "<    FACEMILLSHANKTYPE_1 40 50\n"
                                  "<    FACEMILLSHANK_POSZ 5\n"
                                  "<    FACEMILLTIP_POSX 24\n"
                                  "<    FACEMILL_RAMPINGANGLE 45\n";

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

void FreeAll(std::vector<tagfacets*>& list)
{
    for (tagfacets* f : list)
        slDestroyFacets(f);
    list.clear();
}

class SectionShapes : public ::testing::Test, public ToolFileFixture {
protected:
    tagToolList* FaceMill()
    {
        EXPECT_EQ(Read(kFaceMillFile), 0);
        tagToolList* tool = txlGetToolList(magazine(), 7, L'T');
        EXPECT_NE(tool, nullptr);
        return tool;
    }
};

TEST_F(SectionShapes, FaceMillFromAToolFileBuildsBothSolidsAndItsFacets)
{
    tagToolList* tool = FaceMill();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(txlBuildToolShape(tool, magazine()->holderList, 1, 0, 36), 0);
    ASSERT_NE(tool->edgeShapeEx, nullptr);
    ASSERT_NE(tool->shankShapeEx, nullptr);
    ASSERT_NE(tool->millShape, nullptr);
    ASSERT_NE(tool->facetsEx, nullptr);
    EXPECT_NE(tool->facetsEx->toolFacet, nullptr);
    EXPECT_NE(tool->facetsEx->toolHolderFacet, nullptr);
    EXPECT_NE(tool->facetsEx->shankHolderFacet, nullptr);
    EXPECT_GT(slGetFacetsCount(tool->facetsEx->toolHolderFacet), slGetFacetsCount(tool->facetsEx->toolFacet));
    // The edge solid is the part of the tip circle D10 (outermost point at 24, centre at
    // height 5) outside the shank of radius 20: it ends where the circle meets the shank.
    const tagMinMax3 edge = tool->GetEdgeMinMax();
    EXPECT_NEAR(edge.maxx, 24, 0.01);
    EXPECT_NEAR(edge.minz, 0, 1e-9);
    EXPECT_NEAR(edge.maxz, 5 + std::sqrt(24.0), 1e-9);
    EXPECT_EQ(meshcheck::OpenEdges(tool->edgeShapeEx->GetFacet()), 0);
    EXPECT_GT(meshcheck::SignedVolume(tool->edgeShapeEx->GetFacet()), 0);

    // A move's volume: copies in world coordinates, between the move's ends.
    std::vector<tagfacets*> volumes;
    ASSERT_TRUE(tool->BuildEdgeVolumeEx(volumes, {100, 50, 5}, {100, 50 + 60, 5}, Identity()));
    ASSERT_EQ(volumes.size(), 1u);
    txpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, volumes[0]);
    EXPECT_NEAR(lo.y, 50 - 24, 0.02);
    EXPECT_NEAR(hi.y, 110 + 24, 0.02);
    EXPECT_NEAR(lo.z, 5, 0.02);
    FreeAll(volumes);
    EXPECT_TRUE(tool->BuildEdgeVolumeEx(volumes, {0, 0, 0}, {20, 0, 0}, Identity(), 6));
    EXPECT_EQ(volumes.size(), 2u);
    FreeAll(volumes);
    EXPECT_FALSE(tool->BuildEdgeVolumeEx(volumes, {3, 3, 3}, {3, 3, 3}, Identity()));
    EXPECT_TRUE(volumes.empty());
    tagSLm4x4s m;
    EXPECT_TRUE(tool->GetEdgeVolumeMatrixToWCS(m));
    tool->ClearEdgeVolumeEx();
    EXPECT_FALSE(tagToolList::GetVolumeEx(volumes, tool->edgeShapeEx));
}

TEST_F(SectionShapes, FaceMillLackingItsShankFormIsRefused)
{
    ASSERT_EQ(Read("T6 FACEMILL CIRCLE 5\n"), 0);
    tagToolList* tool = txlGetToolList(magazine(), 6, L'T');
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(txlBuildToolShape(tool, nullptr, 1, 0, 36), kTxlErrArgument);
    EXPECT_EQ(tool->edgeShapeEx, nullptr);
    EXPECT_EQ(tool->millShape, nullptr);
}

TEST_F(SectionShapes, TippedChamferIsSectionBasedAndAFailedBuildKeepsTheSolids)
{
    tagToolList chamfer = MillingTool(kToolChamfer, 20, 50, 10);
    chamfer.param1 = 45;
    chamfer.param4 = 4;
    ASSERT_TRUE(chamfer.IsUserDefToolEx());
    ASSERT_EQ(txlBuildToolShape(&chamfer, nullptr, 1, 0, 36), 0);
    ASSERT_NE(chamfer.edgeShapeEx, nullptr);
    ASSERT_NE(chamfer.facetsEx, nullptr);
    EXPECT_NE(chamfer.facetsEx->toolFacet, nullptr);
    // Without a holder the shank's facets with the holder are the shank's alone.
    EXPECT_EQ(slGetFacetsCount(chamfer.facetsEx->shankHolderFacet), slGetFacetsCount(chamfer.GetShankFacet()));

    const CTxlToolShapeEx* edge = chamfer.edgeShapeEx;
    const tagToolShape* classic = chamfer.millShape;
    chamfer.dia = 3; // narrower than its tip: the tip form gets a negative width
    EXPECT_EQ(txlBuildToolShape(&chamfer, nullptr, 1, 0, 36), kTxlErrArgument);
    EXPECT_EQ(chamfer.edgeShapeEx, edge);
    EXPECT_EQ(chamfer.millShape, classic);
    EXPECT_EQ(chamfer.BuildShapeEx(), kTxlErrArgument);
    EXPECT_EQ(chamfer.edgeShapeEx, edge);

    tagToolList flat = MillingTool(kToolFlat, 10, 50, 20);
    EXPECT_EQ(flat.BuildShapeEx(), kTxlErrArgument);
    EXPECT_EQ(flat.BuildShapeFacetEx(), kTxlErrArgument);
    std::vector<tagfacets*> volumes;
    EXPECT_FALSE(flat.BuildEdgeVolumeEx(volumes, {0, 0, 0}, {1, 0, 0}, Identity()));
    EXPECT_FALSE(flat.BuildShankVolumeEx(volumes, {0, 0, 0}, {1, 0, 0}, Identity(), 3));
}

struct RampCase {
    const char* name;
    double descentDeg; // below the horizontal; negative climbs
    double rampingAngle;
    wchar_t check;
    long expected;
};

TEST_F(SectionShapes, RampingTestsRejectDescentsAtTheAngleOrSteeper)
{
    tagToolList* tool = FaceMill();
    ASSERT_NE(tool, nullptr);
    const std::vector<RampCase> cases = {
        {"45 degrees at 45", 45, 45, 1, -1},    {"45 degrees at 45.1", 45, 45.1, 1, 0},
        {"plunge along the axis", 90, 45, 1, 0}, {"level move", 0, 45, 1, 0},
        {"climbing at 60", -60, 45, 1, 0},       {"60 degrees at 45", 60, 45, 1, -1},
        {"not checked", 60, 45, 0, 0},
    };
    const tagSLm4x4s id = Identity();
    for (const RampCase& c : cases) {
        tool->SetRampingAngle(c.rampingAngle);
        tool->SetCheckRamping(c.check);
        const double a = c.descentDeg * kPi / 180;
        const txpos v = c.descentDeg == 90 ? txpos{0, 0, -10} : txpos{10 * std::cos(a), 0, -10 * std::sin(a)};
        EXPECT_EQ(tool->CheckRampingAngle1(v, id), c.expected) << c.name;
        EXPECT_EQ(tool->CheckRampingAngle2(v, id), c.expected) << c.name;
    }
    tool->SetCheckRamping(1);
    EXPECT_EQ(tool->CheckRampingAngle1({0, 0, 0}, id), 0) << "no move";
    tagToolList flat = MillingTool(kToolFlat, 10, 50, 20);
    flat.SetCheckRamping(1);
    EXPECT_EQ(flat.CheckRampingAngle1({1, 0, -5}, id), 0);
}

} // namespace
