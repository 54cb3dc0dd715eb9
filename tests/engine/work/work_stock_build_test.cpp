// Box, cylinder and STL works built through the tile stock engine get stocks of their
// volume, registered as standard stocks; the stock kept from the build is the one its
// standard-stock file holds. The work edit's steps on a tile stock: keeping its placement,
// moving, turning and reversing it, and a turned work's stock shown upright.
#include "engine/work/work_stock_fixture.h"

#include <cstring>

#include "gui_files.h"
#include "gui_work.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_matrix.h"
#include "txl_stock.h"

namespace {

TEST_F(WorkTileTest, BoxCylinderAndStlWorksGetStocksOfTheirVolume)
{
    tagWrkJigInterface cylinder = coarse(boxRecord(1, 0, 0, 0));
    cylinder.shape = kShapeCylinder;
    cylinder.dims[1] = 30;
    cylinder.dims[5] = 10;
    tagWrkJigInterface stl = coarse(boxRecord(2, 0, 0, 0));
    stl.shape = kShapeStlStock;
    std::wcscpy(stl.path, writeStlBox(25, 15, 10).c_str());
    for (tagWrkJigInterface r : {coarse(boxRecord(0, 40, 30, 20)), cylinder, stl})
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkRebuildAll(), 0);
    const double volumes[] = {40 * 30 * 20, kPi * 15 * 15 * 10, 25 * 15 * 10};
    for (int32_t id = 0; id < 3; ++id) {
        ASSERT_NE(wrkTileBassOf(id), nullptr) << id;
        EXPECT_NEAR(slVolumeBass(wrkTileBassOf(id)), volumes[id], volumes[id] * 0.03) << id;
        wchar_t registered[kWrkPathChars];
        wrkGetWorkFilePath(id, registered);
        EXPECT_TRUE(wrkIsStdStockName(registered) && registered[0]) << id;
        EXPECT_EQ(wrkFindWork(id)->state, 0u);
    }
    txpos lo, hi;
    wrkGetWorkMinMax(&hi, 0, 0, 0, 0, &lo);
    EXPECT_NEAR(hi.x - lo.x, 40, 0.01);
    // The standard stocks are this process's own: they go when it ends.
    wchar_t standard[kWrkPathChars];
    wrkGetWorkFilePath(0, standard);
    EXPECT_TRUE(platPathExists(standard));
    wrkRemoveStdStockFiles();
    EXPECT_FALSE(platPathExists(standard));
}

// The stock built from the shape is placed without reading its standard-stock file back:
// reading that file and placing it the same way must give the same stock, byte for byte.
TEST_F(WorkTileTest, BuiltStockIsWhatItsStandardStockFileHolds)
{
    tagWrkJigInterface cylinder = coarse(boxRecord(0, 0, 0, 0));
    cylinder.shape = kShapeCylinder;
    cylinder.dims[1] = 30;
    cylinder.dims[5] = 10;
    cylinder.pos = {12.5, -4, 3};
    ASSERT_EQ(wrkSetWorkParam(0, &cylinder), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    wchar_t standard[kWrkPathChars];
    wrkGetWorkFilePath(0, standard);
    const std::wstring kept = tempFolder_ + L"kept.wrk", reread = tempFolder_ + L"reread.wrk";
    files_.push_back(kept);
    files_.push_back(reread);
    ASSERT_EQ(wrkTileSaveStock(0, kept.c_str()), 0);
    ASSERT_EQ(wrkTileLoadStock(0, standard, &cylinder.pos, &cylinder.rot), 0);
    ASSERT_EQ(wrkTileSaveStock(0, reread.c_str()), 0);
    const std::string keptBytes = readAll(kept);
    EXPECT_GT(keptBytes.size(), 1000u);
    EXPECT_TRUE(keptBytes == readAll(reread));
}

} // namespace

namespace {

bool samePlacement(const SLbassPlacementState& a, const SLbassPlacementState& b)
{
    return std::memcmp(&a.placement, &b.placement, sizeof a.placement) == 0 &&
           std::memcmp(&a.posture, &b.posture, sizeof a.posture) == 0 && a.rotA == b.rotA && a.rotC == b.rotC;
}

// The work edit shows a tile stock at the origin, a reset gives it back the placement it had
// when the edit began, and the edit's end sets it where the work stands.
TEST_F(WorkTileTest, TheWorkEditKeepsTheTileStocksPlacementAndPutsItBack)
{
    TXLstock* s = buildPlacedBox();
    ASSERT_TRUE(s && s->bass);
    const txpos standing = s->settingPos;
    SLbassPlacementState before{};
    ASSERT_EQ(slGetBassPlacementState(s->bass, &before), 0);

    tagGUIPackParams p{};
    ASSERT_EQ(guiInitWorkEdit(&p), 0);
    EXPECT_EQ(s->settingPos.x, 0);
    EXPECT_EQ(s->settingPos.z, 0);
    SLbassPlacementState shifted = before;
    shifted.rotC = 45;
    shifted.placement.m[3] += 7;
    ASSERT_EQ(slSetBassPlacementState(s->bass, &shifted), 0);
    ASSERT_EQ(guiResetWorkEdit(0, 0), 0);
    SLbassPlacementState after{};
    ASSERT_EQ(slGetBassPlacementState(s->bass, &after), 0);
    EXPECT_TRUE(samePlacement(after, before));

    ASSERT_EQ(guiTermWorkEdit(), 0);
    EXPECT_DOUBLE_EQ(s->settingPos.x, standing.x);
    EXPECT_DOUBLE_EQ(s->settingPos.y, standing.y);
    EXPECT_DOUBLE_EQ(s->settingPos.z, standing.z);
}

} // namespace

namespace {

struct Box {
    txpos lo, hi;
};

Box worldBox(TXLstock* s)
{
    Box b;
    TileStockWorldBox(s, &b.lo, &b.hi);
    return b;
}

void expectBox(const Box& got, const Box& want, const char* step)
{
    const double g[6] = {got.lo.x, got.lo.y, got.lo.z, got.hi.x, got.hi.y, got.hi.z};
    const double w[6] = {want.lo.x, want.lo.y, want.lo.z, want.hi.x, want.hi.y, want.hi.z};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g[i], w[i], 1e-3) << step << " coordinate " << i;
}

Box shifted(const Box& b, txpos by)
{
    return {slAddPoint(b.lo, by), slAddPoint(b.hi, by)};
}

// The work edit moves, turns and reverses a tile stock: its volume stays, its box goes where
// each step asks, and keeping the edit gives the rebuilt work the edited stock.
TEST_F(WorkTileTest, TheWorkEditMovesTurnsAndReversesTheTileStock)
{
    TXLstock* s = buildPlacedBox();
    ASSERT_TRUE(s && s->bass);
    const double volume = slVolumeBass(s->bass);
    tagGUIPackParams p{};
    ASSERT_EQ(guiInitWorkEdit(&p), 0);
    const Box start = worldBox(s);
    const txpos centre{(start.lo.x + start.hi.x) / 2, (start.lo.y + start.hi.y) / 2, start.lo.z};

    const txpos move{5, -2, 1};
    ASSERT_EQ(guiWorkEdit(0, 0, 0, &move, nullptr), 0);
    tagGUIPackParams property{};
    ASSERT_EQ(guiPropertyWorkEdit(&property), 0);
    EXPECT_NEAR(property.trailDbls[0], -(centre.x - 5), 1e-3);
    EXPECT_NEAR(property.dbls[0], 40, 1e-3);
    expectBox(worldBox(s), shifted(start, {-5, 2, -1}), "move");
    const txpos back{-5, 2, -1};
    ASSERT_EQ(guiWorkEdit(0, 0, 0, &back, nullptr), 0);

    const txpos quarter{0, 0, 90};
    ASSERT_EQ(guiWorkEdit(3, 0, 0, &centre, &quarter), 0);
    const Box turned{{centre.x - 15, centre.y - 20, start.lo.z}, {centre.x + 15, centre.y + 20, start.hi.z}};
    expectBox(worldBox(s), turned, "quarter turn about the middle");

    ASSERT_EQ(guiWorkEdit(2, 0, 0, nullptr, nullptr), 0);
    const Box reversed = worldBox(s);
    EXPECT_NEAR(reversed.hi.x - reversed.lo.x, 30, 1e-3);
    EXPECT_NEAR(reversed.hi.y - reversed.lo.y, 40, 1e-3);
    EXPECT_NEAR(reversed.hi.z - reversed.lo.z, 20, 1e-3);
    EXPECT_NEAR(reversed.hi.z, -start.lo.z, 1e-3) << "turned over about X";
    EXPECT_NEAR(slVolumeBass(s->bass), volume, 1e-6 * volume);

    const std::wstring kept = tempFolder_ + L"edited.wrk";
    files_.push_back(kept);
    ASSERT_EQ(guiSaveWorkEdit(0, kept.c_str()), 0);
    ASSERT_EQ(guiTermWorkEdit(), 0);
    TXLstock* rebuilt = wrkTileStock(0);
    ASSERT_TRUE(rebuilt && rebuilt->bass);
    EXPECT_NEAR(slVolumeBass(rebuilt->bass), volume, 1e-6 * volume);
    expectBox(worldBox(rebuilt), shifted(reversed, rebuilt->settingPos), "rebuilt from the kept file");
}

// A turned work's stock is shown upright while it is edited, going back undoes the steps and
// turns it again, and its work file holds it upright.
TEST_F(WorkTileTest, TheWorkEditTurnsATurnedStockUprightAndBack)
{
    tagWrkJigInterface r = coarse(boxRecord(0, 40, 30, 20));
    r.rot = txpos{0, 0, 90};
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    TXLstock* s = wrkTileStock(0);
    ASSERT_TRUE(s && s->bass);
    const Box standing = worldBox(s);
    EXPECT_NEAR(standing.hi.x - standing.lo.x, 30, 1e-3) << "the work's turn";
    SLbassPlacementState turned{};
    ASSERT_EQ(slGetBassPlacementState(s->bass, &turned), 0);

    tagGUIPackParams p{};
    ASSERT_EQ(guiInitWorkEdit(&p), 0);
    const Box upright = worldBox(s);
    EXPECT_NEAR(upright.hi.x - upright.lo.x, 40, 1e-3);
    EXPECT_NEAR(upright.hi.y - upright.lo.y, 30, 1e-3);
    // going back also undoes a move and a turn about a point
    const txpos move{3, 4, 5}, centre{7, 0, 0}, angles{0, 0, 90};
    ASSERT_EQ(guiWorkEdit(0, 0, 0, &move, nullptr), 0);
    ASSERT_EQ(guiWorkEdit(3, 0, 0, &centre, &angles), 0);
    ASSERT_EQ(guiResetWorkEdit(0, 1), 0);
    SLbassPlacementState after{};
    ASSERT_EQ(slGetBassPlacementState(s->bass, &after), 0);
    EXPECT_TRUE(samePlacement(after, turned));
    ASSERT_EQ(guiTermWorkEdit(), 0);
    expectBox(worldBox(s), standing, "placed back");

    // the work file keeps the stock upright: read back, it takes the work's turn once
    const std::wstring file = tempFolder_ + L"turned.wrk";
    files_.push_back(file);
    ASSERT_EQ(guiFileSaveWrk(0, 0, file.c_str()), 0);
    expectBox(worldBox(s), standing, "after the save");
    ASSERT_EQ(wrkTileLoadStock(0, file.c_str(), &r.pos, &r.rot), 0);
    expectBox(worldBox(wrkTileStock(0)), standing, "read back");
}

} // namespace

namespace {

// The unit's bounds, which the assembly preview fits its view to, hold each tile stock where
// its placement shows it, turned by the work's rotation.
TEST_F(WorkTileTest, TheUnitBoundsHoldTheTileStockWhereItStands)
{
    const struct {
        const char* name;
        txpos pos, rot;
    } cases[] = {
        {"placed", {10, 20, -30}, {0, 0, 0}},
        {"turned a quarter about Z", {10, 20, -30}, {0, 0, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagWrkJigInterface r = coarse(boxRecord(0, 40, 30, 20));
        r.pos = c.pos;
        r.rot = c.rot;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        TXLstock* s = wrkTileStock(0);
        ASSERT_TRUE(s && s->bass);
        Box bounds;
        ASSERT_EQ(wrkComputeUnitBounds(0, &bounds.lo, &bounds.hi), 0);
        expectBox(bounds, worldBox(s), "unit bounds");
        // the placement dialog still centres on the box before the work's rotation
        const txpos top = guiCalcCenterDiffWork(0, 1);
        EXPECT_NEAR(top.x, 20, 1e-3);
        EXPECT_NEAR(top.y, 15, 1e-3);
        EXPECT_NEAR(top.z, 20, 1e-3);
    }
}

} // namespace
