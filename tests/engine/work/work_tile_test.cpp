// Works built, saved and reopened through the tile stock engine: box, cylinder and STL
// works get stocks of their volume, a saved work reopens to the same bytes, and work
// files that are truncated or carry a turning body are refused while the engine goes on.
#include <cmath>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "file_api.h"
#include "gui_files.h"
#include "message_list.h"
#include "plat_text.h"
#include "sl_bass.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "tile_stock.h"
#include "work_build.h"
#include "work_fixture.h"
#include "work_placement.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string readAll(const std::wstring& path)
{
    // Binary mode keeps line-end translation from changing the bytes that are compared. A file
    // that cannot be opened reads as an empty string without an error, so a caller has to check
    // the size before an equality means anything.
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkTileTest : public WorkTest {
protected:
    // Covers ids 0 to 2, the highest that the tests here build. A test with a higher id needs a
    // larger bound.
    void TearDown() override
    {
        for (int32_t id = 0; id < 3; ++id) {
            wchar_t path[kWrkPathChars];
            wrkStdStockPath(id, path);
            platRemoveFile(path);
        }
        WorkTest::TearDown();
    }
    // A coarse work: small tile stocks keep the test fast.
    static tagWrkJigInterface coarse(tagWrkJigInterface r)
    {
        r.fineness = 1;
        r.prec = 0.2;
        return r;
    }
    std::wstring stlBox(double x, double y, double z)
    {
        tagfacets* box = slBoxFacets(x, y, z);
        const std::wstring path = tempFolder_ + L"stock.stl";
        files_.push_back(path);
        slSetWriteTypeSTL(0);
        // The count is announced before the file is opened, and the loop below writes exactly that
        // many triangles, so both must come from the same facets.
        slSetFacetCntSTL(box->triangleCount);
        slOpenFileSTL(path.c_str());
        for (long t = 0; t < box->triangleCount; ++t) {
            txpos v0, v1, v2, n0, n1, n2;
            slGetFposVertexFacets(&v0, &v1, &v2, box, t);
            slGetFposNormalFacets(&n0, &n1, &n2, box, t);
            // An STL triangle carries one normal, so only the first vertex normal is written; on a
            // flat box face one is enough.
            slWriteTriangleSTL(n0, v0, v1, v2);
        }
        slCloseFileSTL();
        slDestroyFacets(box);
        return path;
    }
    std::wstring savedBox()
    {
        // The box always becomes work 0, so a caller finds that work already built and saved.
        tagWrkJigInterface r = coarse(boxRecord(0, 40, 30, 20));
        EXPECT_EQ(wrkSetWorkParam(0, &r), 0);
        EXPECT_EQ(wrkBuildWorks(0, 1), 0);
        const std::wstring path = tempFolder_ + L"box.wrk";
        files_.push_back(path);
        EXPECT_EQ(guiFileSaveWrk(0, -1, path.c_str()), 0);
        return path;
    }
};

TEST_F(WorkTileTest, BoxCylinderAndStlWorksGetStocksOfTheirVolume)
{
    tagWrkJigInterface cylinder = coarse(boxRecord(1, 0, 0, 0));
    cylinder.shape = kShapeCylinder;
    // dims[1] is the diameter and dims[5] the height: 30 and 10 give the expected volume of 15 *
    // 15 * 10 times pi, about 7069.
    cylinder.dims[1] = 30;
    cylinder.dims[5] = 10;
    tagWrkJigInterface stl = coarse(boxRecord(2, 0, 0, 0));
    stl.shape = kShapeStlStock;
    std::wcscpy(stl.path, stlBox(25, 15, 10).c_str());
    // The loop copies each record because the elements of the list are const, while
    // wrkSetWorkParam takes a pointer it may write through.
    for (tagWrkJigInterface r : {coarse(boxRecord(0, 40, 30, 20)), cylinder, stl})
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkRebuildAll(), 0);
    // Indexed by work id. The 3% allowance below leaves 720 on the box's 24000, room for the
    // coarse tiles.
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
    // The maximum is the first argument and the minimum the last, so the extent is hi minus lo.
    wrkGetWorkMinMax(&hi, 0, 0, 0, 0, &lo);
    EXPECT_NEAR(hi.x - lo.x, 40, 0.01);
}

TEST_F(WorkTileTest, SavedWorkReopensToTheSameBytes)
{
    const std::wstring first = savedBox();
    EXPECT_EQ(guiIsModifiedStock(0), 0);
    ASSERT_EQ(guiFileOpenWrk(0, first.c_str()), 0);
    const std::wstring second = tempFolder_ + L"again.wrk";
    files_.push_back(second);
    ASSERT_EQ(guiFileSaveWrk(0, -1, second.c_str()), 0);
    const std::string bytes = readAll(first);
    // Rules out an empty or missing file, for which the comparison of both files would prove
    // nothing.
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 18), "TARVEX_FILE_HEADER");
    EXPECT_EQ(bytes, readAll(second));
}

TEST_F(WorkTileTest, BrokenWorkFilesAreRefusedAndTheEngineGoesOn)
{
    const std::string good = readAll(savedBox());
    std::string turning = good;
    // One changed byte in an otherwise good file, so the refusal can only come from that digit.
    turning[105] = '1'; // "WORK_FILE1": a turning body
    const std::string files[] = {good.substr(0, good.size() / 2), turning};
    for (const std::string& bytes : files) {
        // With the list emptied for each file, the first message below belongs to this file and
        // not to the one before.
        msgResetList(0);
        const std::wstring path = writeFile(bytes, L"broken-");
        EXPECT_EQ(guiFileOpenWrk(0, path.c_str()), kFileWorkNotRead);
        ASSERT_NE(msgList()->first, nullptr);
        EXPECT_EQ(msgList()->first->msg.code, -3909);
        // the work went back to its shape and still cuts
        ASSERT_NE(wrkTileBassOf(0), nullptr);
        // The full 24000 within 720, not half a stock, must be back before the next file is tried.
        EXPECT_NEAR(slVolumeBass(wrkTileBassOf(0)), 40 * 30 * 20, 40 * 30 * 20 * 0.03);
    }
}

} // namespace
