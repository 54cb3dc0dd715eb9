// Box, cylinder and STL works built through the tile stock engine get stocks of their
// volume, registered as standard stocks; the stock kept from the build is the one its
// standard-stock file holds.
#include "engine/work/work_stock_fixture.h"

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
