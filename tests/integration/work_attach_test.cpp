// The example job's works, jigs and chucks on the example mill's machine model: loaded as
// the batch's LOAD_VM loads it, every item hangs under the table's work set point, moves
// with the table through the job's run, and keeps its place, shape and display settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "core/run_options.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "engine/work/lathe_chuck.h"
#include "integration/job_session.h"
#include "core/message_list.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "vml_machine.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "txl_stock.h"
#include "tilestock/tile_stock.h"
#include "work/work_attach.h"
#include "work/work_build.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr long kTableId = 3;
constexpr uint32_t kShowJigs = 0x10000;
constexpr uint32_t kJigCollision = 0x2000000;
constexpr long kSimSwitchSettings = 1;
constexpr long kDrawSettings = 5;
constexpr int kFlagKeepRevolvedProfile = 56; // of the start-up flags

void setMasked(long type, uint32_t value, uint32_t mask)
{
    tagGUIPackParams p{};
    p.ints[0] = static_cast<int32_t>(value);
    p.ints[1] = static_cast<int32_t>(mask);
    guiSetSimSetting(type, &p, false);
}

bool isIdentity(const tagSLm4x4s& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m.m[4 * r + c] - (r == c ? 1.0 : 0.0)) > 1e-12)
                return false;
    return true;
}

class WorkAttach : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        const std::wstring msf = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");
        setMasked(kSimSwitchSettings, kSimMachineCollision, kSimMachineCollision); // as LOAD_VM does
        ASSERT_GE(guiVmLoad(msf.c_str()), 0);
    }
    void TearDown() override
    {
        guiVmUnload();
        guiTermDll();
        kinEngine().origin = {0, 0, 0}; // the engine keeps it past its end
    }

    static tagVmComponents component(long specialId)
    {
        tagVmComponents out{};
        const long id = vmlGetSpecCompID(vmModelNumber(), specialId);
        EXPECT_GT(id, 0) << std::hex << specialId;
        if (id > 0)
            vmlGetVmComp(vmModelNumber(), id, &out);
        return out;
    }
    static txpos machinePosition(long id)
    {
        txpos p{};
        vmlGetVmCompMchPos(vmModelNumber(), id, &p, nullptr);
        return p;
    }
    static txpos specPosition(long specialId)
    {
        return machinePosition(vmlGetSpecCompID(vmModelNumber(), specialId));
    }
    // A 20 mm box jig of unit 0, rotated about Z by the angle.
    static void addJig(int32_t id, double angle)
    {
        tagWrkJigInterface jig{};
        jig.id = id;
        guiGetDefaultParamWJ(kGuiJigKind, &jig);
        jig.shape = kShapeBox;
        jig.dims[0] = jig.dims[1] = jig.dims[4] = 20;
        jig.pos = {10.0 * id, 0, 0};
        jig.rot = {0, 0, angle};
        ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
    }

    const TempFolder scratch_{"work-attach-"};
    const ExampleJob job_{};
};

TEST_F(WorkAttach, TheStockHangsOnTheTableAndMovesWithItThroughTheRun)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    const tagVmComponents work = component(kVmSpecWork);
    EXPECT_EQ(work.shapeKind, 2); // the tile stock itself
    EXPECT_TRUE(isIdentity(work.orientation));
    // work 0 stands at the origin: its component sits where the machine's origin does
    const txpos& origin = kinEngine().origin;
    const txpos before = specPosition(kVmSpecWork);
    EXPECT_NEAR(before.x, origin.x, 1e-9);
    EXPECT_NEAR(before.y, origin.y, 1e-9);
    EXPECT_NEAR(before.z, origin.z, 1e-9);

    const txpos tableBefore = machinePosition(kTableId);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const txpos tableAfter = machinePosition(kTableId);
    const txpos after = specPosition(kVmSpecWork);
    ASSERT_GT(std::fabs(tableAfter.x - tableBefore.x) + std::fabs(tableAfter.y - tableBefore.y), 1.0);
    EXPECT_NEAR(after.x - before.x, tableAfter.x - tableBefore.x, 1e-9);
    EXPECT_NEAR(after.y - before.y, tableAfter.y - tableBefore.y, 1e-9);
    EXPECT_NEAR(after.z - before.z, tableAfter.z - tableBefore.z, 1e-9);
}

// How far the axes carried a unit's base component, the move that draws its stock on the
// machine: the run's X and Y move of mill3's table, and a quarter turn of a rotary table that
// stands 100 off the machine's origin, with its work set point 50 off its centre: the point
// turns about the table's centre, not about the origin.
TEST_F(WorkAttach, TheStockIsCarriedAsFarAsTheAxesMovedItsTable)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    txpos home{};
    ASSERT_EQ(wrkUnitBasePoint(0, &home), 0);
    tagSLm4x4s moved{};
    ASSERT_TRUE(wrkUnitDisplacement(0, &moved));
    const txpos still = slMultiM4x4(home, &moved);
    EXPECT_NEAR(still.x - home.x, 0, 1e-9) << "nothing moved yet";
    const txpos tableBefore = machinePosition(kTableId);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const txpos tableAfter = machinePosition(kTableId);
    ASSERT_TRUE(wrkUnitDisplacement(0, &moved));
    const txpos carried = slMultiM4x4(home, &moved);
    EXPECT_NEAR(carried.x - home.x, tableAfter.x - tableBefore.x, 1e-9);
    EXPECT_NEAR(carried.y - home.y, tableAfter.y - tableBefore.y, 1e-9);
    EXPECT_NEAR(carried.z - home.z, tableAfter.z - tableBefore.z, 1e-9);

    guiVmUnload();
    std::string model = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf"));
    // the work set point moves from the table to the rotary table on it
    const size_t tableSetPoint = model.find("COMP_SETPOINT\t\t\tWORK 0");
    ASSERT_NE(tableSetPoint, std::string::npos);
    model.erase(tableSetPoint, model.find('\n', tableSetPoint) - tableSetPoint);
    model += "COMP_START\n   COMP_ID\t6\n   COMP_NAME\trotary\n   PARENT_ID\t3\n"
             "   COMP_PRIMTYPE\tBOX 200.0 200.0 20.0\n   COMP_OFFSET\t100.0 0.0 35.0\n"
             "   COMP_SETPOINT\tWORK 0 50.0 0.0 10.0\nCOMP_END\n"
             "AXIS_START\t4\n   AXIS_NAME\t\"C\"\n   AXIS_MOVE\t+C_AXIS\n   AXIS_COMP\t6\nAXIS_END\n";
    const std::wstring rotary = platFromUtf8(scratch_.path().string() + "/rotary.msf");
    writeBytes(rotary, model);
    ASSERT_GE(guiVmLoad(rotary.c_str()), 0);
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_EQ(wrkUnitBasePoint(0, &home), 0);
    // every linear axis at zero, C a quarter turn
    txpos centre{};
    vmlGetVmCompMchPos0(vmModelNumber(), 6, &centre, nullptr);
    double values[kVmMainAxes] = {};
    values[3] = 90;
    ASSERT_GE(vmlTranslate(vmModelNumber(), values, nullptr, 0), 0);
    ASSERT_TRUE(wrkUnitDisplacement(0, &moved));
    const txpos turned = slMultiM4x4(home, &moved);
    EXPECT_NEAR(std::hypot(home.x - centre.x, home.y - centre.y), 50, 1e-9);
    EXPECT_NEAR(std::hypot(turned.x - centre.x, turned.y - centre.y), 50, 1e-9) << "the set point keeps its radius";
    EXPECT_NEAR(turned.x, centre.x, 1e-9) << "a quarter turn: " << turned.x << " " << turned.y;
    EXPECT_NEAR(turned.z, home.z, 1e-9);
    // the stock's own component, hung under the rotary table, stands where the move puts it
    const txpos stock = specPosition(kVmSpecWork);
    tagSLm4x4s stockHome{};
    txpos stockHomeOrigin{};
    vmlGetVmCompMchPos0(vmModelNumber(), vmlGetSpecCompID(vmModelNumber(), kVmSpecWork), &stockHomeOrigin, &stockHome);
    const txpos stockCarried = slMultiM4x4(stockHomeOrigin, &moved);
    EXPECT_NEAR(stockCarried.x, stock.x, 1e-9);
    EXPECT_NEAR(stockCarried.y, stock.y, 1e-9);
    EXPECT_NEAR(stockCarried.z, stock.z, 1e-9);
}

TEST_F(WorkAttach, ARunStartsWithTheStockBuiltSinceTheAttach)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_EQ(jobBuildStock(job_, jobCoarsestFineness()), 0);
    const SLbass* rebuilt = wrkTileBassOf(0);
    ASSERT_NE(rebuilt, nullptr);
    treset_sw(0);
    const tagVmComponents work = component(kVmSpecWork);
    ASSERT_NE(work.shape, nullptr);
    EXPECT_EQ(work.shape->stock, rebuilt);
}

// A build hands the machine model the new stock and jig at once: a cut or a collision
// check before the next run start must not meet the stock the build replaced.
TEST_F(WorkAttach, ABuildHangsTheNewStockAndJigOnTheMachineAtOnce)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    const txpos before = specPosition(kVmSpecWork);
    // the work moved 10 mm along X and built again: its component follows without a reset
    tagWrkJigInterface moved{};
    moved.id = 0;
    ASSERT_EQ(guiGetWorkParam(&moved), 0);
    moved.pos.x += 10;
    ASSERT_EQ(wrkSetWorkParam(0, &moved), 0);
    ASSERT_EQ(wrkBuildWorks(0, 0), 0);
    const txpos after = specPosition(kVmSpecWork);
    EXPECT_NEAR(after.x - before.x, 10, 1e-9);
    EXPECT_NEAR(after.y - before.y, 0, 1e-9);
    const tagVmComponents work = component(kVmSpecWork);
    ASSERT_NE(work.shape, nullptr);
    EXPECT_EQ(work.shape->stock, wrkTileBassOf(0));

    addJig(7, 30);
    const long jigId = wrkSpecCompId(kWrkKindJig, 7);
    ASSERT_LE(vmlGetSpecCompID(vmModelNumber(), jigId), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const tagVmComponents jig = component(jigId);
    EXPECT_EQ(jig.shapeKind, 1);
    EXPECT_FALSE(isIdentity(jig.orientation));
}

TEST_F(WorkAttach, ALatheWorkHangsAtItsRadiusPlusTheOriginOffset)
{
    ncLatheMachine() = 1;
    kinEngine().origin = {5, 6, 7};
    int32_t unit = -1;
    WorkItem* work = wrkFindWork(0, &unit);
    ASSERT_NE(work, nullptr);
    work->pos = {100, 0, 0};
    EXPECT_EQ(wrkAttachItem(unit, kWrkKindWork, work), 0);
    const txpos at = specPosition(kVmSpecWork);
    EXPECT_NEAR(at.x, 55, 1e-9);
    EXPECT_NEAR(at.y, 6, 1e-9);
    EXPECT_NEAR(at.z, 7, 1e-9);
}

TEST_F(WorkAttach, ATileWorkCarriesNoPlacementMatrixAndAJigItsOwn)
{
    int32_t unit = -1;
    WorkItem* work = wrkFindWork(0, &unit);
    ASSERT_NE(work, nullptr);
    work->rot = {0, 0, 30};
    work->matrix = new tagSLm4x4s;
    wrkGetStockMatrix(work->matrix, &work->rot);
    addJig(0, 30);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    EXPECT_TRUE(isIdentity(component(kVmSpecWork).orientation));
    const tagVmComponents jig = component(kVmSpecFixture);
    EXPECT_FALSE(isIdentity(jig.orientation));
    EXPECT_EQ(jig.shapeKind, 1);
}

TEST_F(WorkAttach, TheJigDisplaySettingShowsAndHidesEveryJigAndChuck)
{
    addJig(0, 0);
    addJig(1, 0);
    tagWrkJigInterface chuck{};
    guiGetDefaultParamWJ(kGuiChuckKind, &chuck);
    chuck.shape = kShapeCylinder;
    chuck.dims[1] = 50;
    chuck.dims[5] = 20;
    ASSERT_EQ(guiSetChuckParamsWJ(0, &chuck), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    const long ids[] = {kVmSpecFixture, kVmSpecFixture | 1, kVmSpecChuck};
    // as a project or the settings sheet changes them
    for (const uint32_t bits : {kShowJigs, 0u}) {
        setMasked(kDrawSettings, bits, kShowJigs);
        for (long id : ids)
            EXPECT_EQ(component(id).show, bits ? 1 : 0) << std::hex << id;
    }
    for (const uint32_t bits : {kJigCollision, 0u}) {
        setMasked(kSimSwitchSettings, bits, kJigCollision);
        for (long id : ids)
            EXPECT_EQ(component(id).checkEnabled, bits ? 1 : 0) << std::hex << id;
    }
    EXPECT_EQ(component(kVmSpecWork).show, 0); // the works keep their own setting
}

// On a lathe the chuck hangs on the machine as the solid it sweeps while the work spindle
// turns, and as its jaws again once the spindle stops.
TEST_F(WorkAttach, TheSpindleStateSwitchesTheChuckBetweenItsJawsAndItsSweptSolid)
{
    ncLatheMachine() = 1;
    tagWrkJigInterface chuck = latheChuckRecord();
    ASSERT_EQ(guiSetChuckParamsWJ(0, &chuck), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const WorkItem* c = wrkGetUnit(0)->chucks;
    ASSERT_NE(c->shape.rvlFacets, nullptr);
    ASSERT_NE(c->shape.rvlFacets->triangleCount, c->shape.facets->triangleCount);
    for (const int32_t turn : {1, 0}) {
        SCOPED_TRACE(turn);
        wrkGetUnit(0)->rotating = turn;
        EXPECT_EQ(wrkUpdateSpindleState(0), 0);
        tagfacets* hung = vmlGetVmCompFacets(vmModelNumber(), vmlGetSpecCompID(vmModelNumber(), kVmSpecChuck));
        ASSERT_NE(hung, nullptr);
        EXPECT_EQ(hung->triangleCount, (turn ? c->shape.rvlFacets : c->shape.facets)->triangleCount);
        slDestroyFacets(hung);
    }
    ncLatheMachine() = 0;
}

// A work on a turning unit is shown and checked as its revolved form where its stock keeps
// one (a mill-turn machine keeps it); a rebuild or a reset attaches the work anew as its tile
// stock: while the unit turns it keeps the revolved form. A work kept without one is shown
// and checked as its tile stock while it turns, never left out of the check.
TEST_F(WorkAttach, AWorkOnATurningUnitIsShownAndCheckedAsItsRevolvedForm)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_EQ(wrkUpdateSpindleState(0), 0);
    const tagVmComponents standing = component(kVmSpecWork);
    EXPECT_EQ(standing.shapeKind, 2);
    wrkGetUnit(0)->rotating = 1;
    ASSERT_EQ(wrkUpdateSpindleState(0), 0);
    EXPECT_EQ(component(kVmSpecWork).shapeKind, 2) << "no revolved form: the tile stock";
    EXPECT_EQ(component(kVmSpecWork).drawFunction, standing.drawFunction);

    ncLatheMachine() = 1;
    const auto keepProfile = engStartup().flags[kFlagKeepRevolvedProfile];
    engStartup().flags[kFlagKeepRevolvedProfile] = 1;
    ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 60, 100, 1, txpos{0, 0, 0}, 0, txpos{}), 0);
    ASSERT_NE(wrkTileStock(0)->profile, nullptr);
    ASSERT_EQ(wrkUpdateSpindleState(0), 0);
    const tagVmComponents turning = component(kVmSpecWork);
    EXPECT_EQ(turning.shapeKind, 3);
    EXPECT_NE(turning.drawFunction, standing.drawFunction);
    const std::pair<const char*, void (*)()> anew[] = {
        {"a rebuild", [] { wrkMarkModified(wrkFindWork(0)); EXPECT_EQ(wrkRebuildAll(), 0); }},
        {"a reset", [] { wrkRefreshWorkComponents(); }},
    };
    for (const auto& [name, attach] : anew) {
        SCOPED_TRACE(name);
        attach();
        EXPECT_EQ(component(kVmSpecWork).shapeKind, 3);
        EXPECT_EQ(component(kVmSpecWork).drawFunction, turning.drawFunction);
    }
    wrkGetUnit(0)->rotating = 0;
    ASSERT_EQ(wrkUpdateSpindleState(0), 0);
    EXPECT_EQ(component(kVmSpecWork).shapeKind, 2);
    EXPECT_EQ(component(kVmSpecWork).drawFunction, standing.drawFunction);
    engStartup().flags[kFlagKeepRevolvedProfile] = keepProfile;
    ncLatheMachine() = 0;
}

// A jaw drawn in a DXF file (x along the axis, y radial: a block 20 long from radius 30 to
// 45), 10 wide, on the lathe chuck's face: the chuck's swept solid takes the ring the jaws
// sweep, from z 20 to 40 and out to the jaw's outer corners, hypot(45, 5) = 45.28 from the
// axis (the body, radius 50 and 20 long, lies below it).
TEST_F(WorkAttach, ALatheChucksDxfJawsSweepTheRingOfTheirOutline)
{
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    const double corners[][2] = {{0, 30}, {20, 30}, {20, 45}, {0, 45}};
    for (int i = 0; i < 4; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 4];
        dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(a[0]) + "\n20\n" + std::to_string(a[1]) + "\n30\n0\n11\n" +
               std::to_string(b[0]) + "\n21\n" + std::to_string(b[1]) + "\n31\n0\n";
    }
    writeBytes(scratch_.file(L"jaw.dxf"), dxf + "0\nENDSEC\n0\nEOF\n");
    ncLatheMachine() = 1;
    tagWrkJigInterface chuck = latheChuckRecord();
    chuck.jawshape = kShapeJawDxf;
    const std::wstring path = scratch_.file(L"jaw.dxf");
    path.copy(chuck.jawpath, kWrkPathChars - 1);
    ASSERT_EQ(guiSetChuckParamsWJ(0, &chuck), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    const WorkItem* c = wrkGetUnit(0)->chucks;
    ASSERT_NE(c->jaw.rvlFacets, nullptr);
    txpos min{}, max{};
    slGetMinMaxFacets(&min, &max, c->jaw.rvlFacets);
    EXPECT_NEAR(min.z, 20, 1e-6);
    EXPECT_NEAR(max.z, 40, 1e-6);
    EXPECT_NEAR(std::max({max.x, -min.x, max.y, -min.y}), std::hypot(45.0, 5.0), 0.1);
    ncLatheMachine() = 0;
}

TEST_F(WorkAttach, AReattachKeepsTheModelsErrorStateAndAMissingCarrierIsRefused)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_EQ(vmlSetErrSpecComp(vmModelNumber(), kVmSpecWork, 2), 0);
    EXPECT_EQ(wrkReattachWork(0), 0);
    wchar_t state = 0;
    ASSERT_EQ(vmlGetErrSpecComp(vmModelNumber(), kVmSpecWork, &state), 0);
    EXPECT_EQ(state, 2);

    // the example mill has one work set point: a second unit has nowhere to hang
    ASSERT_EQ(guiCreateWUD(1), 0);
    WorkItem* work = wrkFindWork(0);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(wrkAttachItem(1, kWrkKindWork, work), kEngOperationFailed);
}

TEST_F(WorkAttach, AUnitNamesItsBaseComponentAndWhereItsWorkSetPointStands)
{
    tagGUIPackParams p{};
    ASSERT_EQ(guiGetWUDParamsWJ(0, &p), 0);
    EXPECT_STREQ(p.texts[0], L"table");
    EXPECT_EQ(p.leadInts[3], 1);
    // the table's centre stands 25 below the machine's origin, its set point 25 above that
    EXPECT_NEAR(p.trailDbls[0], 0, 1e-9);
    EXPECT_NEAR(p.trailDbls[1], 0, 1e-9);
    EXPECT_NEAR(p.trailDbls[2], 0, 1e-9);
}

// The placement dialog's box of the job's stock, moved by an offset; none for a missing work.
TEST_F(WorkAttach, TheStockBoxOfAWorkForThePlacementDialog)
{
    txpos min{}, max{};
    ASSERT_EQ(guiGetMinMaxWork(0, &min, &max, txpos{1, 2, 3}), 0);
    EXPECT_NEAR(max.x - min.x, job_.stockX, 0.5);
    EXPECT_NEAR(max.z - min.z, job_.stockZ, 0.5);
    EXPECT_NEAR(min.x, 1 + kinEngine().origin.x, 0.5); // the offset is a table point
    txpos none{}, noneMax{};
    EXPECT_EQ(guiGetMinMaxWork(7, &none, &noneMax, txpos{}), 0);
    EXPECT_EQ(noneMax.x, 0);

    // the centre the dialog places by: the stock's own box, at its top or bottom
    ASSERT_EQ(guiGetMinMaxWork(0, &min, &max, txpos{0, 0, 0}), 0);
    txpos at = guiCalcCenterDiffWork(0, 1);
    EXPECT_NEAR(at.x, (min.x + max.x) / 2 - kinEngine().origin.x, 1e-9);
    EXPECT_NEAR(at.y, (min.y + max.y) / 2 - kinEngine().origin.y, 1e-9);
    EXPECT_NEAR(at.z, max.z - kinEngine().origin.z, 1e-9);
    at = guiCalcCenterDiffWork(0, 0);
    EXPECT_NEAR(at.z, min.z - kinEngine().origin.z, 1e-9);
}

TEST(WorkAttachWithoutModel, EveryCallIsANoOp)
{
    WorkItem item{};
    EXPECT_EQ(wrkAttachItem(0, kWrkKindWork, &item), 0);
    EXPECT_EQ(wrkApplyShowSetting(kWrkKindJig), 0);
    EXPECT_EQ(guiVmAttachWJ(0), 0);
}

// A lathe work's file must hold a revolved stock; a milled block's, or none, is refused
// with its path.
TEST_F(WorkAttach, ALatheWorkFileMustHoldARevolvedStock)
{
    const std::wstring block = scratch_.file(L"block.wrk");
    const std::wstring bar = scratch_.file(L"bar.wrk");
    ASSERT_EQ(wrkTileSaveStock(0, block.c_str()), 0);
    TXLstock* stock = wrkTileStock(0);
    ASSERT_NE(stock, nullptr);
    WorkShapeDef shape{};
    shape.code = kShapeCylinder;
    shape.dims[1] = 40;
    shape.dims[5] = 50;
    ASSERT_EQ(wrkBuildShapeRvl(&shape), 0);
    stock->profile = slCreateRvl();
    ASSERT_EQ(slCopyRvl(stock->profile, shape.rvl), 0);
    wrkFreeShapeObjects(&shape);
    ASSERT_EQ(wrkTileSaveStock(0, bar.c_str()), 0);

    EXPECT_EQ(guiCheckRvlStock(block.c_str()), 0); // a milling set-up takes any stock
    ncLatheMachine() = 1;
    const struct {
        std::wstring path;
        long result;
    } cases[] = {{bar, 0}, {L"", 0}, {block, -1}, {scratch_.file(L"none.wrk"), -1}};
    for (const auto& c : cases) {
        msgRebuildFilteredList(0);
        EXPECT_EQ(guiCheckRvlStock(c.path.c_str()), c.result) << platToUtf8(c.path);
        const MessageNode* n = msgList() ? msgList()->first : nullptr;
        if (c.result == 0) {
            EXPECT_EQ(n, nullptr);
        } else {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->msg.code, -1706);
            const std::wstring shown = std::wstring(n->msg.text) + L"|" + n->msg.detail;
            EXPECT_NE(shown.find(c.path), std::wstring::npos) << platToUtf8(shown);
        }
    }
    ncLatheMachine() = 0;
}

} // namespace

namespace {

// The machine collisions a run reported, as their detail texts.
std::vector<std::wstring> machineCollisions()
{
    std::vector<std::wstring> found;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code == kMsgMachineCollision)
            found.push_back(n->msg.detail);
    return found;
}

// The tile stock takes part in the run's collision check: it stands on the table's top (the
// machine's origin) and moves with it, so the head coming down onto it collides and the
// table's own travel never reports it.
TEST_F(WorkAttach, TheHeadComingDownOntoTheStockCollidesWithIt)
{
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    // The 30 high stock at X 0..100, Y 0..80; the head's face stands 200 above the table's
    // top and covers Y 100..200, so Y40 brings the stock under it.
    const struct {
        const char* what;
        const char* program;
        bool collides;
    } cases[] = {
        {"face 5 into the stock", "G90 G00 Y40.\nG00 Z-160.\nG01 Z-175. F500.\nG00 Z0.\nM30\n", true},
        {"face 5 above the stock", "G90 G00 Y40.\nG00 Z-160.\nG01 Z-165. F500.\nG00 Z0.\nM30\n", false},
        {"stock moved away with the table", "G90 G00 X-200. Y40.\nG00 Z-160.\nG01 Z-175. F500.\nG00 Z0.\nM30\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msgRebuildFilteredList(0);
        ASSERT_EQ(jobRun(writeTempFile(scratch_.folder(), L"head-", c.program)), 0);
        const std::vector<std::wstring> reported = machineCollisions();
        if (!c.collides) {
            EXPECT_TRUE(reported.empty()) << platToUtf8(reported.front());
            continue;
        }
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find(L"G01 Z-175."), std::wstring::npos) << platToUtf8(reported[0]);
        EXPECT_NE(reported[0].find(L"head / Work1"), std::wstring::npos) << platToUtf8(reported[0]);
    }

    // The example job: the table runs into the column at Y56, the stock meets nothing.
    msgRebuildFilteredList(0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::vector<std::wstring> reported = machineCollisions();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(L"table / column"), std::wstring::npos) << platToUtf8(reported[0]);
}

} // namespace
