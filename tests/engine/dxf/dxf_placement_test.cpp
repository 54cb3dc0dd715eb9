// Tool positions from a profile layer, the base circle with the three-view planes, and the
// overlay's placement conversions.
#include "dxf_fixture.h"

#include "core/engine_lock.h"
#include "dxf/dxf_three_views.h"
#include "integration/example_job.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"

#include <cmath>
#include <cwchar>
#include <numbers>
#include "tx_math.h"

namespace {

using DxfPositionsTest = DxfEngineTest;
using DxfThreeViewTest = DxfEngineTest;

long layerRow(const wchar_t* wanted)
{
    long count = 0;
    EXPECT_EQ(guiGetMaxLayerCnt(&count), 0);
    wchar_t name[kGuiTextChars];
    for (long row = 0; row < count; ++row)
        if (guiGetLayerName(row, name) == 1 && std::wcscmp(name, wanted) == 0)
            return row;
    return -1;
}

// The (X, Z, R) triples of the profile layer of the file.
std::vector<double> profilePositions(const std::wstring& path)
{
    EXPECT_EQ(guiBeginGetPosDXF(45), 0);
    EXPECT_EQ(guiReadDxfFile(path.c_str()), 0);
    EXPECT_EQ(guiLoadDxfPosForTool(80011, layerRow(L"PROFILE"), 0), 0);
    std::vector<double> out(30, 0.0);
    EXPECT_EQ(guiGetDxfPos(out.data(), static_cast<long>(out.size()), nullptr, 0), 0);
    return out;
}

TEST_F(DxfPositionsTest, ProfileEndPointsWithArcRadiusSignedByTurningSense)
{
    long count = 0;
    EXPECT_EQ(guiGetMaxLayerCnt(&count), 0);
    EXPECT_EQ(count, 257);
    EXPECT_EQ(guiGetMaxLayerCnt(nullptr), -1);

    // the loop runs counter-clockwise: (0,0) (5,0) (5,5) and the arc back to (0,0) turning
    // against it (clockwise, R -5); the convex profile's arc turns with it (R +5)
    const std::vector<double> concave = profilePositions(dxfData("profile.dxf"));
    const std::vector<double> convex = profilePositions(dxfData("profile_convex.dxf"));
    for (const auto& [positions, sign] : {std::pair{concave, -1.0}, std::pair{convex, 1.0}}) {
        int lines = 0, arcs = 0;
        for (size_t i = 0; i + 2 < 9; i += 3) {
            const double x = positions[i], z = positions[i + 1], r = positions[i + 2];
            EXPECT_TRUE((x == 0 && z == 0) || (x == 5 && z == 0) || (x == 5 && z == 5)) << x << " " << z;
            if (r == 0) {
                ++lines;
            } else {
                EXPECT_DOUBLE_EQ(r, 5 * sign);
                ++arcs;
            }
        }
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(arcs, 1);
    }
    double small[6];
    EXPECT_EQ(guiGetDxfPos(small, 6, nullptr, 0), -1);

    EXPECT_EQ(guiBeginGetPosDXF(2), 0);
    ASSERT_EQ(guiReadDxfFile(dxfData("profile.dxf").c_str()), 0);
    EXPECT_EQ(guiLoadDxfPosForTool(80011, layerRow(L"PROFILE"), 0), -1);
    EXPECT_EQ(lastMessage()->code, kDxfErrTooManyElements);
    EXPECT_EQ(guiLoadDxfPosForTool(80011, layerRow(L"0"), 0), -1);
    EXPECT_EQ(lastMessage()->code, kDxfErrNoChain);
    EXPECT_EQ(guiLoadDxfPosForTool(80011, -1, 0), 0);
    EXPECT_EQ(guiEndGetPosDXF(), 0);
    EXPECT_EQ(guiLoadDxfPosForTool(80011, 0, 0), -1);
    EXPECT_EQ(lastMessage()->code, kDxfErrRead);
    EXPECT_EQ(guiReadDxfFile(L"/no/such.dxf"), -1);
    EXPECT_EQ(lastMessage()->code, kDxfErrRead);
    EXPECT_EQ(guiReadDxfFile(nullptr), -1);
}

// A tool outline comes from a closed loop of lines, arcs or splines: a loop across the axis
// gives its half from the axis on, an open chain gives none, and a polyline is not read as
// one of its elements (the drawing in the version ezdxf writes by default).
TEST_F(DxfPositionsTest, AnOutlineIsTheAxisHalfOfAClosedLoop)
{
    const struct {
        const wchar_t* layer;
        long result, code;
        std::vector<double> positions;
    } cases[] = {{L"FULL", 0, 0, {5, 0, 0, 5, 20, 0, 0, 20, 0}},
                 {L"OPEN", -1, kDxfErrNoChain, {}},
                 {L"POLY", -1, kDxfErrNoChain, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platToUtf8(c.layer));
        ASSERT_EQ(guiBeginGetPosDXF(45), 0);
        ASSERT_EQ(guiReadDxfFile(dxfData("tool_r2013.dxf").c_str()), 0);
        EXPECT_EQ(guiLoadDxfPosForTool(80011, layerRow(c.layer), 0), c.result);
        if (c.result != 0) {
            EXPECT_EQ(lastMessage()->code, c.code);
            continue;
        }
        std::vector<double> out(12, -1.0);
        EXPECT_EQ(guiGetDxfPos(out.data(), static_cast<long>(out.size()), nullptr, 0), 0);
        EXPECT_EQ(out[9], -1.0) << "the line closing the half along the axis is no element";
        out.resize(c.positions.size());
        EXPECT_EQ(out, c.positions) << "(5,0) (5,20) (0,20) after the axis at (0,0)";
    }
    EXPECT_EQ(guiEndGetPosDXF(), 0);
}

TEST_F(DxfPositionsTest, UnnamedLayerIsNamedByItsIndex)
{
    wchar_t name[kGuiTextChars];
    EXPECT_EQ(guiGetLayerName(0, name), -1); // nothing read yet
    const std::wstring path = writeFile(
        L"unnamed.dxf", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1\n0\nLAYER\n62\n2\n0\nENDTAB\n"
                        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(guiReadDxfFile(path.c_str()), 0);
    EXPECT_EQ(guiGetLayerName(0, name), 1);
    EXPECT_STREQ(name, L"A");
    EXPECT_EQ(guiGetLayerName(1, name), 1);
    EXPECT_STREQ(name, L"1");
    EXPECT_EQ(guiGetLayerName(2, name), 0);
    EXPECT_EQ(guiGetLayerName(257, name), -1);
    guiEndGetPosDXF();
}

TEST_F(DxfThreeViewTest, BaseCircleSetsTheFacesAndPlanesMapLayerPoints)
{
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("two_base.dxf").c_str(), 1), 0);
    const std::wstring side = writeFile(L"side.dxf", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nSIDE\n62\n1\n10\n5\n20\n7\n40\n10\n"
                                                     "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(guiLoadDxfDisplay(side.c_str(), 1), 0);
    const long base = entryNamed(L"BASE"), sideLayer = entryNamed(L"SIDE"), part = entryNamed(L"PART");
    ASSERT_GE(base, 0);

    long layer = 0, colour = 0;
    double diameter = 0;
    guiGetBaseCircleDxfDisplay(&layer, &diameter, &colour);
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(diameter, 0.5);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(sideLayer, txDxf3ViewDraw::YZPlus), -1);

    // none (the wrong colour or size, or no circle), two, or a negative layer
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(base, 20, 2), kDxfErrBaseCircle);
    EXPECT_EQ(lastMessage()->code, kDxfErrBaseCircle);
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(base, 20.001, 1), kDxfErrBaseCircle);
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(part, 20, 1), kDxfErrBaseCircle);
    const long twoCircles = static_cast<long>(guiGetDxfLayerDraw()->size()) - 2; // two_base.dxf's "BASE"
    ASSERT_EQ((*guiGetDxfLayerDraw())[static_cast<size_t>(twoCircles)].name, L"BASE");
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(twoCircles, 20, 1), kDxfErrBaseCircle);
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(-1, 20, 1), kDxfErrBaseCircle);
    EXPECT_EQ(guiGetDxfSet3Face(), 0);

    ASSERT_EQ(guiSetBaseCircleDxfDisplay(base, 20, 1), 0);
    EXPECT_EQ(guiGetDxfSet3Face(), 1);
    guiGetBaseCircleDxfDisplay(&layer, &diameter, &colour);
    EXPECT_EQ(layer, base);
    EXPECT_EQ(diameter, 20);
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(base, txDxf3ViewDraw::YZPlus), -1);
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(part, txDxf3ViewDraw::YZPlus), kDxfErrBaseCircle);

    // a layer point (x, y) relative to its circle's centre lands in each plane
    const txDxf3ViewDraw& draw = *guiGetDxf3ViewDraw();
    const double x = 3, y = 4;
    const txpos atBase = dxfApply(dxfPlaneMatrix(draw, txDxf3ViewDraw::XY), {100 + x, 100 + y, 0});
    EXPECT_NEAR(atBase.x, x, 1e-9);
    EXPECT_NEAR(atBase.y, y, 1e-9);
    EXPECT_NEAR(atBase.z, 0, 1e-9);
    const struct {
        long plane;
        txpos world;
    } sides[] = {{txDxf3ViewDraw::XZMinus, {x, 0, y}},
                 {txDxf3ViewDraw::YZPlus, {0, x, y}},
                 {txDxf3ViewDraw::XZPlus, {-x, 0, y}},
                 {txDxf3ViewDraw::YZMinus, {0, -x, y}}};
    for (const auto& s : sides) {
        ASSERT_EQ(guiCheckBaseCircleDxfDisplay(sideLayer, s.plane), 0) << s.plane;
        const txpos w = dxfApply(dxfPlaneMatrix(*guiGetDxf3ViewDraw(), s.plane), {5 + x, 7 + y, 0});
        EXPECT_NEAR(w.x, s.world.x, 1e-9) << s.plane;
        EXPECT_NEAR(w.y, s.world.y, 1e-9) << s.plane;
        EXPECT_NEAR(w.z, s.world.z, 1e-9) << s.plane;
    }
    txpos translation{}, rotation{};
    EXPECT_EQ(guiGetDxf3ViewTransRot(sideLayer, &translation, &rotation), 0); // display mode 1
    tagGUIPackParams mode{};
    mode.ints[0] = 2;
    guiSetDxfDisplaySetting(5, &mode);
    EXPECT_EQ(guiGetDxf3ViewTransRot(sideLayer, &translation, &rotation), 1);
    guiInitDxf3View();
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);
    EXPECT_EQ(guiGetDxfSet3Face(), 0);
}

using DxfProjectTest = DxfEngineTest;

// What the project file keeps of each layer comes back onto the same layer when the project's
// drawings are loaded again: its placement, whether it is shown and its colour.
TEST_F(DxfProjectTest, EachLayersSettingsComeBackOntoItsLayer)
{
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    const long part = entryNamed(L"PART");
    ASSERT_GE(part, 0);
    {
        txDxfLayerDraw& e = (*guiGetDxfLayerDraw())[static_cast<size_t>(part)];
        e.translation = {1, 2, 3}, e.rotation = {0, 0, 45}, e.visible = 0;
        e.red = 10, e.green = 20, e.blue = 30;
    }
    txDxfInterface saved;
    guiGetDxfPrjInterface(saved);
    ASSERT_EQ(saved.layers.size(), guiGetDxfLayerDraw()->size());
    const txDxfLayerInfo& kept = saved.layers[static_cast<size_t>(part)];
    EXPECT_EQ(kept.position[2], 3);
    EXPECT_EQ(kept.rotation[2], 45);
    EXPECT_EQ(kept.show, 0);
    EXPECT_EQ(kept.number, 0);

    guiAllUnloadDxfDisplay();
    guiSetDxfPrjInterface(saved);
    guiApplyPrjInterface();
    const long again = entryNamed(L"PART");
    ASSERT_GE(again, 0);
    const txDxfLayerDraw& e = (*guiGetDxfLayerDraw())[static_cast<size_t>(again)];
    EXPECT_EQ(e.translation.x, 1);
    EXPECT_EQ(e.translation.y, 2);
    EXPECT_EQ(e.translation.z, 3);
    EXPECT_EQ(e.rotation.z, 45);
    EXPECT_EQ(e.visible, 0);
    EXPECT_EQ(e.red, 10);
    EXPECT_EQ(e.green, 20);
    EXPECT_EQ(e.blue, 30);
    const long base = entryNamed(L"BASE");
    ASSERT_GE(base, 0);
    EXPECT_EQ((*guiGetDxfLayerDraw())[static_cast<size_t>(base)].visible, 1);
}

TEST(DxfPlacementTest, TransRotConversionsAreInverse)
{
    const txpos cases[][2] = {{{10, -20, 5}, {30, 45, -60}}, {{0, 0, 1}, {90, 0, 0}}, {{1.5, 2.5, -3.5}, {0, 0, 0}}};
    for (const auto& c : cases) {
        txDxfInterface prj;
        prj.ConvertToTransRot(c[0], c[1]);
        txpos t{}, r{};
        prj.ConvertFromTransRot(&t, &r);
        EXPECT_NEAR(t.x, c[0].x, 1e-9);
        EXPECT_NEAR(t.y, c[0].y, 1e-9);
        EXPECT_NEAR(t.z, c[0].z, 1e-9);
        EXPECT_EQ(r.x, c[1].x);
        EXPECT_EQ(r.z, c[1].z);
    }
    // the adjust translation is target minus base, turned by the overlay's rotation
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 90});
    tagGUIPackParams marker{};
    marker.trailDbls[0] = 1, marker.trailDbls[1] = 1;
    EXPECT_EQ(guiSetDxfAdjustInfo(&marker), 0);
    marker.flags[0] = 1, marker.trailDbls[0] = 3;
    EXPECT_EQ(guiSetDxfAdjustInfo(&marker), 0);
    txpos adjust{};
    EXPECT_EQ(guiGetDxfAdjustTrans(&adjust), 0);
    EXPECT_NEAR(adjust.x, 0, 1e-12);
    EXPECT_NEAR(adjust.y, 2, 1e-12);
    EXPECT_EQ(guiDxfClearPickInfo(), 0);
    guiGetDxfAdjustTrans(&adjust);
    EXPECT_EQ(adjust.y, 0);
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});

    txDxfInterface quarter;
    quarter.ConvertToTransRot({1, 0, 0}, {0, 0, 90}); // a quarter turn about Z takes X to Y
    EXPECT_NEAR(quarter.translation.x, 0, 1e-12);
    EXPECT_NEAR(quarter.translation.y, 1, 1e-12);
}

} // namespace

namespace {

using DxfGravityTest = DxfEngineTest;

// With the switch off the overlay stands on the table: its matrix is the table's times its
// placement; on a machine of an A table on a C table positions go through the table.
TEST_F(DxfGravityTest, OffFollowsTheTableMatrixOnReordersKindElevenRotations)
{
    ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob(), jobCoarsestFineness()), 0);
    const KinM4 table = kinM4x4RotZ(kPi / 2); // a quarter turn of the table
    {
        CEngineLockGuard lock;
        kinCurrentRecord().tableRotation = table;
    }
    guiBuildMcDxfDisplay({1, 0, 0}, {0, 0, 0});
    guiSetDxfGravityCoord(0);
    EXPECT_EQ(guiGetDxfGravityCoord(), 0);
    const txpos p = dxfApply(dxfOverlay().matrix, {2, 0, 0}); // placed at (3, 0, 0), then the table's turn
    const txpos onTable = posMultiM4x4({3, 0, 0}, table);
    EXPECT_NEAR(std::fabs(p.y), 3, 1e-12);
    EXPECT_NEAR(p.x, onTable.x, 1e-12);
    EXPECT_NEAR(p.y, onTable.y, 1e-12);
    guiSetDxfGravityCoord(1);
    const txpos free = dxfApply(dxfOverlay().matrix, {2, 0, 0});
    EXPECT_NEAR(free.x, 3, 1e-12);
    EXPECT_NEAR(free.y, 0, 1e-12);

    txpos position{1, 0, 0}, rotation{10, 20, 30};
    guiConvertWorkTablePos(&position, &rotation); // the example machine has no A on C table
    EXPECT_EQ(rotation.y, 20);
    EXPECT_EQ(position.x, 1);
    {
        CEngineLockGuard lock;
        mchDef().machine.paths[0].machineType = mchFindMachineType(L"TABLE_AonC");
    }
    guiConvertWorkTablePos(&position, &rotation);
    EXPECT_EQ(rotation.x, 10);
    EXPECT_EQ(rotation.y, 30);
    EXPECT_EQ(rotation.z, 20);
    EXPECT_NEAR(position.x, posMultiM4x4({1, 0, 0}, table).x, 1e-12);
    EXPECT_NEAR(position.y, posMultiM4x4({1, 0, 0}, table).y, 1e-12);
    EXPECT_NEAR(std::fabs(position.y), 1, 1e-12);
    guiSetDxfGravityCoord(0);
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});
}

} // namespace

