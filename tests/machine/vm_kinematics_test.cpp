// The kinematic chain (axis values move components, poses follow the tree), placement
// with anchors, set-up point rotation, and component shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "plat_text.h"
#include "sl_matrix.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "sl_wireframe.h"
#include "vml_machine.h"

namespace {

// Loads small machine files written to a scratch folder and checks where components stand after
// axis moves, how anchors and set-up points are placed, and which meshes the shape lines give.
// Load puts the version line before the test's text and fills slot 0, Move passes axis values to
// vmlTranslate, and World and Comp read the poses and records back. Positions are compared to
// within 1e-9 on each coordinate. The general setting is shared by the tests, so tear-down resets
// it.
void ExpectNear(const txpos& actual, const txpos& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// The tests work on slot 0, which stays empty until a test loads its own file.
class VmChain : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The setting is given without an instance, so unloading is not enough to rely on: a clamp
        // left on would change the over-stroke results of later tests.
        vmlSetGeneralSetting(0);
        vmlUnloadVM(-1);
    }
    void Load(const std::string& body)
    {
        const std::wstring path = writeTempFile(folder_.folder(), L"k", "MSFVER 2.0\r\n" + body);
        // A failure here leaves only this helper, not the test that called it, so the calls after
        // it still run on an empty slot.
        ASSERT_EQ(vmlLoadVM(path.c_str(), 0, 0), 0);
    }
    // A point of the component's own frame in world coordinates.
    static txpos World(long id, txpos local)
    {
        tagSLm4x4s world;
        EXPECT_EQ(vmlGetVmCompWmc(0, id, &world), 0);
        return slMultiM4x4(local, &world);
    }
    static long Move(double x, double y = 0, double z = 0, double c = 0)
    {
        // The four values land in axes 1 to 4 of the file and the remaining entries are zero. The
        // values are absolute positions, not steps, so an axis left out of a later call goes back
        // to 0.
        double main[kVmMainAxes] = {x, y, z, c};
        return vmlTranslate(0, main, nullptr, 0);
    }
    static tagVmComponents Comp(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp;
    }
    TempFolder folder_;
};

// One component without a shape, 10 along X from the root. Tests append axis blocks that name
// component 1.
const char* kPart = "COMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_OFFSET 10 0 0\r\nCOMP_END\r\n";

TEST_F(VmChain, APlusCTurnOfNinetyAboutThePivotTurnsTheComponentsGeometry)
{
    Load(std::string(kPart) + "AXIS_START 4\r\nAXIS_MOVE +C_AXIS\r\nAXIS_COMP 1 0 0 0\r\nAXIS_END\r\n");
    // The local point 1 plus the offset 10 gives 11.
    ExpectNear(World(1, {1, 0, 0}), {11, 0, 0});
    // The pivot 0 0 0 is the component's own origin, which stands at 10 in the world. The arm of
    // length 1 turns from X to Y about it, giving (10, 1, 0); a turn about the world origin would
    // give (0, 11, 0).
    EXPECT_EQ(Move(0, 0, 0, 90), 0);
    ExpectNear(World(1, {1, 0, 0}), {10, 1, 0});
    // Going back to 0 restores the first pose, so turns do not build up from call to call.
    EXPECT_EQ(Move(0, 0, 0, 0), 0);
    ExpectNear(World(1, {1, 0, 0}), {11, 0, 0});
}

TEST_F(VmChain, LinearAxesSetTheirCoordinateInTheirFrame)
{
    Load(std::string(kPart) +
         "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n"
         "AXIS_START 2\r\nAXIS_MOVE -X_AXIS 0 0 90\r\nAXIS_COMP 1\r\nAXIS_END\r\n");
    txpos origin;
    // The axis value is added to the file's offset: 10 + 5 = 15.
    EXPECT_EQ(Move(5), 0);
    ASSERT_EQ(vmlGetVmCompGravPos(0, 1, &origin, nullptr), 0);
    ExpectNear(origin, {15, 0, 0});
    // The second axis, a -X turned 90 degrees about Z, owns the Y coordinate.
    EXPECT_EQ(Move(5, 2), 0);
    ASSERT_EQ(vmlGetVmCompGravPos(0, 1, &origin, nullptr), 0);
    ExpectNear(origin, {15, -2, 0});
    // A change below 0.0001 on every axis moves nothing.
    EXPECT_EQ(Move(5.00005, 2), 0);
    ASSERT_EQ(vmlGetVmCompGravPos(0, 1, &origin, nullptr), 0);
    ExpectNear(origin, {15, -2, 0});
    txpos base;
    // The base position leaves the axis values out and still shows the offset from the file.
    ASSERT_EQ(vmlGetVmCompGravPos0(0, 1, &base, nullptr), 0);
    ExpectNear(base, {10, 0, 0});
}

TEST_F(VmChain, AnAxisPastItsLimitIsReportedAndClampedWhenAsked)
{
    Load(std::string(kPart) + "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_LIMIT ON -10 10\r\nAXIS_COMP 1\r\nAXIS_END\r\n");
    // 10.00005 is 0.00005 beyond the limit of 10, inside the stroke tolerance of 1e-4 that four
    // decimals give, so it is not reported.
    EXPECT_EQ(Move(10.00005), 0);
    EXPECT_EQ(Move(12), 1);
    // Preset to a number that is not the answer, so the test sees the write. The result is a
    // zero-based axis index, 0 for axis 1, and -1 when no axis is over its limit.
    long axis = 5;
    EXPECT_EQ(vmlGetStrokeResult(0, -1, &axis), 0);
    EXPECT_EQ(axis, 0);
    EXPECT_EQ(Comp(1).statusBits & kVmStatusOverStroke, kVmStatusOverStroke);
    EXPECT_EQ(vmlInitErrorStatus(0), 0);
    EXPECT_EQ(vmlGetStrokeResult(0, -1, &axis), 0);
    EXPECT_EQ(axis, -1);

    // Stop at the limit: the component stands at the limit together with the axis value.
    vmlSetGeneralSetting(kVmSettingClampStroke);
    // The move is still reported although the value is held at -10. The part stands at 10 - 10 =
    // 0, and the stored axis value must agree with that pose.
    EXPECT_EQ(Move(-15), 1);
    txpos origin;
    ASSERT_EQ(vmlGetVmCompGravPos(0, 1, &origin, nullptr), 0);
    ExpectNear(origin, {0, 0, 0});
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(0, &vm), 0);
    EXPECT_DOUBLE_EQ(vm.axes[0].value, -10.0);
}

TEST_F(VmChain, ValuesThatAreNoNumbersMoveNothing)
{
    Load(std::string(kPart) + "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n");
    // A NaN taken into a matrix would spread to each position computed from it, so the move leaves
    // the pose at 10 and still answers 0.
    EXPECT_EQ(Move(std::nan("")), 0);
    txpos origin;
    ASSERT_EQ(vmlGetVmCompGravPos(0, 1, &origin, nullptr), 0);
    ExpectNear(origin, {10, 0, 0});
    EXPECT_EQ(vmlTranslate(0, nullptr, nullptr, 0), kVmlErrArgument);
}

TEST_F(VmChain, MachineAxisAnglesTurnTheMachinePoses)
{
    Load(kPart);
    txpos angles = {0, 0, 90};
    ASSERT_EQ(vmlSetMchAxisAngle(0, &angles), 0);
    txpos inMachine;
    ASSERT_EQ(vmlGetVmCompMchPos(0, 1, &inMachine, nullptr), 0);
    // With the machine axes turned a quarter about Z, the offset of 10 along X shows up on Y. The
    // sign is left open, only the length is checked.
    EXPECT_NEAR(std::fabs(inMachine.y), 10.0, 1e-9);
    EXPECT_EQ(vmlCheckModified(0), 1);
}

TEST_F(VmChain, SetUpPointsTurnLikeARotaryAxis)
{
    // Code 8 turns about X in the negative sense: +Y goes to -Z. Code 7 below is the positive
    // turn.
    txpos centre = {0, 0, 0}, point = {0, 1, 0}, result;
    ASSERT_EQ(vmlCalcRotSetSpec(&centre, nullptr, &point, 8, 90, &result, nullptr), 0);
    ExpectNear(result, {0, 0, -1});
    // The tilt of 90 about Z lays the X axis onto Y. The point (0, 1, 0) then lies on the axis and
    // stays, while (1, 0, 0) swings to (0, 0, -1).
    txpos tilt = {0, 0, 90};
    ASSERT_EQ(vmlCalcRotSetSpec(&centre, &tilt, &point, 7, 90, &result, nullptr), 0);
    ExpectNear(result, {0, 1, 0});
    point = {1, 0, 0};
    ASSERT_EQ(vmlCalcRotSetSpec(&centre, &tilt, &point, 7, 90, &result, nullptr), 0);
    ExpectNear(result, {0, 0, -1});
    EXPECT_EQ(vmlCalcRotSetSpec(nullptr, nullptr, &point, 7, 90, &result, nullptr), -1);
}

TEST_F(VmChain, LegacyAnchorsSnapAShapeOntoItsParentOnce)
{
    // A legacy file needs an axis interface before it loads, even one that names no axis. Load is
    // not used because it would add the version line and make the file a current one.
    tagExtInterfaces ext{};
    vmlSetExtIF(&ext);
    const std::wstring path = writeTempFile(
        folder_.folder(), L"a",
        "# legacy\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 100 100 20\r\n"
        "COMP_END\r\nCOMP_START\r\nCOMP_ID 2\r\nPARENT_ID 1\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 10 10 10\r\n"
        "PARENT_ASSMP TOP-CENTER-CENTER\r\nCOMP_END\r\n");
    ASSERT_EQ(vmlLoadVM(path.c_str(), 0, 0), 0);
    // The parent is 20 high and centred on its origin, so its top is at z = 10.
    EXPECT_DOUBLE_EQ(Comp(2).offset.z, 10.0);
    // The anchor is set to -1 once it has been turned into an offset. If it stayed, the move below
    // could add the 10 again.
    EXPECT_EQ(Comp(2).parentAnchor, -1);
    // A second placement of the tree does not move it again.
    ASSERT_EQ(vmlMoveComponent(0, 2, 1), 0);
    EXPECT_DOUBLE_EQ(Comp(2).offset.z, 10.0);
}

TEST_F(VmChain, ArrowKeepsItsDirectionAndLength)
{
    Load(kPart);
    txpos start = {0, 0, 0}, end = {3, 4, 0};
    ASSERT_EQ(vmlSetArrowPosition(0, 1, &start, &end), 0);
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(0, &vm), 0);
    // The length comes from the two points: a 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(vm.arrowLength, 5.0);
    EXPECT_EQ(vmlSetArrowPosition(0, 100, &start, &end), kVmlErrArgument);
}

TEST_F(VmChain, PrimitiveNamesConvertByTheFirstMatchingRow)
{
    EXPECT_EQ(vmlConvPrimTypeID(L"CYLINDEREX"), 0x2304);
    EXPECT_EQ(vmlConvPrimTypeID(L"CYLINDER_EX"), -1);
    EXPECT_EQ(vmlConvPrimTypeID(L"box"), -1);
    // Z_CYLINDER and CYLINDER share the code 0x2202, and the way back yields CYLINDER, so a name
    // may not survive the round trip.
    EXPECT_EQ(vmlConvPrimTypeID(L"Z_CYLINDER"), 0x2202);
    EXPECT_EQ(vmlConvPrimTypeID(L"Y_CYLINDER"), 5);
    wchar_t name[256];
    EXPECT_EQ(vmlConvPrimTypeStr(0x2202, name), 0);
    EXPECT_STREQ(name, L"CYLINDER");
}

TEST_F(VmChain, ShapesSpanTheirBoxesAndARefusedShapeKeepsThePreviousOne)
{
    Load("COMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 10 20 30\r\nCOMP_END\r\n"
         "COMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE CYLINDER 10 30\r\nCOMP_END\r\n");
    // A box is centred on its origin: 10, 20 and 30 span half of each to either side. A cylinder
    // takes a diameter and a height and stands on z = 0.
    const tagMinMax3 box = Comp(1).localBox;
    EXPECT_NEAR(box.minx, -5, 0.02);
    EXPECT_NEAR(box.maxy, 10, 0.02);
    EXPECT_NEAR(box.minz, -15, 0.02);
    const tagMinMax3 cylinder = Comp(2).localBox;
    EXPECT_NEAR(cylinder.maxx, 5, 0.02);
    EXPECT_NEAR(cylinder.minz, 0, 0.02);
    EXPECT_NEAR(cylinder.maxz, 30, 0.02);

    // The address serves as identity: an unchanged pointer means the refused shape did not replace
    // the mesh.
    tagfacets* before = Comp(1).shape->mesh;
    long code = 0x2103;
    double params[13] = {0, 20, 0, 0, 30};
    EXPECT_EQ(vmlSetCompShapeProperty(0, 1, &code, params, nullptr), kVmlErrShapeBuild);
    EXPECT_EQ(Comp(1).shape->mesh, before);
    EXPECT_DOUBLE_EQ(Comp(1).shapeParams[0], 10.0); // the description matches the kept mesh
    code = 0x2604;
    // Only entry 8 differs between the refused call and the accepted one: 2 fails, 0 builds.
    double prism[13] = {0, 20, 0, 0, 0, 30, 0, 0, 2};
    EXPECT_EQ(vmlSetCompShapeProperty(0, 1, &code, prism, nullptr), kVmlErrShapeBuild);
    prism[8] = 0;
    EXPECT_EQ(vmlSetCompShapeProperty(0, 1, &code, prism, nullptr), 0);
    // Code 0 succeeds and sets the size to 0, but the mesh pointer is still not null, so a null
    // test does not tell that the shape was taken away.
    code = 0;
    EXPECT_EQ(vmlSetCompShapeProperty(0, 1, &code, prism, nullptr), 0);
    EXPECT_DOUBLE_EQ(Comp(1).shapeSize[0], 0.0);
    EXPECT_NE(Comp(1).shape->mesh, nullptr);
    long got = 1;
    EXPECT_EQ(vmlGetCompShapeProperty(0, 0, &got, params, nullptr), kVmlErrArgument);
}

TEST_F(VmChain, StlAndStepShapesAreReadRelativeToTheMachineFile)
{
    // The shape files must exist before Load, since the meshes are read while the machine file
    // loads.
    ASSERT_EQ(writeStlBoxFile(folder_.file(L"part.stl"), 40, 50, 60), 0);
    // a 10 x 20 x 30 block with a hole, written by OpenCASCADE's STEP writer
    std::filesystem::copy_file(std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step",
                               platToUtf8(folder_.file(L"part.step")));
    Load("COMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE STL part.stl\r\nCOMP_END\r\n"
         "COMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE STL broken.stl\r\nCOMP_END\r\n"
         "COMP_START\r\nCOMP_ID 3\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE STEP part.step 0.1\r\nCOMP_END\r\n"
         "COMP_START\r\nCOMP_ID 4\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE STEP missing.step\r\nCOMP_END\r\n");
    const tagVmComponents comp = Comp(1);
    // The file names only part.stl; the stored path is completed with the machine file's folder.
    EXPECT_EQ(comp.shapeFile, folder_.file(L"part.stl"));
    EXPECT_NEAR(comp.shapeSize[0], 40, 1e-6);
    EXPECT_NEAR(comp.shapeSize[2], 60, 1e-6);
    // broken.stl was not written, yet the load succeeds and the component simply has no mesh. The
    // missing STEP file below behaves the same.
    EXPECT_EQ(Comp(2).shape->mesh, nullptr);
    ASSERT_NE(Comp(3).shape->mesh, nullptr);
    EXPECT_NEAR(Comp(3).shapeSize[0], 10, 1e-6);
    EXPECT_NEAR(Comp(3).shapeSize[1], 20, 1e-6);
    EXPECT_NEAR(Comp(3).shapeSize[2], 30, 1e-6);
    // The number after the STEP file name is kept as the second shape parameter.
    EXPECT_DOUBLE_EQ(Comp(3).shapeParams[1], 0.1);
    EXPECT_EQ(Comp(4).shape->mesh, nullptr);
    // Reading leaves nothing beside the user's files.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u); // the machine file, part.stl and part.step
}

TEST_F(VmChain, DxfProfilesAreRevolvedIntoMeshes)
{
    // A bar of radius 10 and length 100 as a DXF outline (x axial, y radius).
    tagWireframe* outline = slBuildWireFrameLine1(0, 0, 0, 0, 10, 0);
    // The four segments close the outline: up the left face, along the top at radius 10, down the
    // right face and back along the axis.
    outline->next = slBuildWireFrameLine1(0, 10, 0, 100, 10, 0);
    outline->next->next = slBuildWireFrameLine1(100, 10, 0, 100, 0, 0);
    outline->next->next->next = slBuildWireFrameLine1(100, 0, 0, 0, 0, 0);
    ASSERT_EQ(slWriteWireFrameToDXF(folder_.file(L"bar.dxf").c_str(), outline, 0), 0);
    slDestroyWireFrame(outline);
    writeBytes(folder_.file(L"empty.dxf"), "0\nEOF\n");
    Load("COMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE DXF bar.dxf\r\nCOMP_END\r\n"
         "COMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE DXF empty.dxf\r\nCOMP_END\r\n");
    ASSERT_NE(Comp(1).shape->mesh, nullptr);
    // Revolving radius 10 gives a width of 20, and the drawing's x direction becomes the part's z,
    // 100 long.
    EXPECT_NEAR(Comp(1).shapeSize[0], 20, 1e-6);
    EXPECT_NEAR(Comp(1).shapeSize[2], 100, 1e-6);
    EXPECT_EQ(Comp(2).shape->mesh, nullptr) << "an outline without a profile gives no mesh";
}

} // namespace
