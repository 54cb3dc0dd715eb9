// Building works, jigs and chucks: facet models without a stock engine, the build-save-load
// pipeline through the slots with its standard stock and fallbacks, and item boxes.
#include <cwchar>
#include <fstream>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "engine/work/lathe_chuck.h"
#include "engine/work/work_fixture.h"
#include "mchdef/mch_definition.h"
#include "plat_text.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "work/work_build.h"
#include "work/work_placement.h"

namespace {

// A stock engine that keeps nothing but a log: builds fail for shapes with d0 < 0.
struct FakeEngine {
    // Paths in the order they were asked for, including loads that failed.
    std::vector<std::wstring> loads;
    std::vector<int32_t> builds;
    std::vector<std::wstring> saves;
    txpos lastPosition{};
};
// The fakes are free functions without an object of their own, so they share this log; SetUp
// empties it before each test.
FakeEngine g_engine;

// A negative first dimension raises the failure flag while the return value stays 0, so the caller
// has to look at the flag as well. The fake never lowers the flag, and the shape is logged whether
// or not it fails.
long fakeBuild(int32_t work, WorkItem* item)
{
    g_engine.builds.push_back(item->shape.code);
    if (item->shape.dims[0] < 0)
        stkBuildFailed() = 1;
    return work >= 0 ? 0 : -1;
}

long fakeSave(int32_t, const wchar_t* path)
{
    g_engine.saves.push_back(path);
    // A real file is written because fakeLoad checks the disk: a stock can be loaded only if it
    // was saved or already there.
    std::ofstream(platToUtf8(path), std::ios::binary) << "stock";
    return 0;
}

// Logs the request before checking the file, so a test can see a failed attempt followed by a
// second load. The position must not be null, as it is copied at once.
long fakeLoad(int32_t, const wchar_t* path, const txpos* position, const txpos*)
{
    g_engine.loads.push_back(path);
    g_engine.lastPosition = *position;
    return platPathExists(path) ? 0 : -5;
}

// The codes from the oldest message to the newest. They add up over a whole test, so later
// expectations repeat the earlier codes.
std::vector<long> reportedCodes()
{
    std::vector<long> codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        codes.push_back(n->msg.code);
    return codes;
}

class WorkBuildTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // Empty slots mean no stock engine; a test that wants one calls useFakeEngine before it
        // builds.
        stkSlots() = StockEngineSlots{};
        g_engine = FakeEngine{};
        msgRebuildFilteredList(0);
    }
    void useFakeEngine()
    {
        stkSlots().build = fakeBuild;
        stkSlots().save = fakeSave;
        stkSlots().load = fakeLoad;
    }
    // Takes the record by value, since wrkSetWorkParam wants a pointer it may write through, and
    // returns the stored item, which the tests then inspect. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    WorkItem* setWork(tagWrkJigInterface r)
    {
        EXPECT_EQ(wrkSetWorkParam(0, &r), 0);
        return wrkFindWork(r.id);
    }
    // Gives the path of the standard stock and lists it in files_. Tests that let a build save its
    // stock call this even when they don't need the path.
    std::wstring stdStock(int32_t id)
    {
        wchar_t path[kWrkPathChars];
        wrkStdStockPath(id, path);
        files_.push_back(path);
        return path;
    }
};

TEST_F(WorkBuildTest, WithoutStockEngineWorksGetFacets)
{
    tagWrkJigInterface cylinder = boxRecord(1, 0, 0, 0);
    cylinder.shape = kShapeCylinder;
    cylinder.dims[1] = 40;
    cylinder.dims[5] = 25;
    tagWrkJigInterface stl = boxRecord(2, 0, 0, 0);
    stl.shape = kShapeStlStock;
    std::wcscpy(stl.path, writeStlBox(12, 8, 4, L"shape.stl", 1).c_str());
    setWork(boxRecord(0, 30, 20, 10));
    setWork(cylinder);
    setWork(stl);
    // One call with -1 builds all three works.
    EXPECT_EQ(wrkBuildWorks(-1, 1), 0);
    // Each size differs from the 100 x 100 x 100 default, so a work that had fallen back to it
    // would fail here. Only x and z are compared.
    const std::pair<int32_t, txpos> expected[] = {{0, {30, 20, 10}}, {1, {40, 40, 25}}, {2, {12, 8, 4}}};
    for (auto [id, size] : expected) {
        WorkItem* w = wrkFindWork(id);
        ASSERT_NE(w->shape.facets, nullptr) << id;
        txpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, w->shape.facets);
        // The tolerance leaves room for the cylinder, whose facets only approximate the circle.
        EXPECT_NEAR(hi.x - lo.x, size.x, 0.05) << id;
        EXPECT_NEAR(hi.z - lo.z, size.z, 0.05) << id;
        EXPECT_EQ(w->state, 0u);
    }
}

TEST_F(WorkBuildTest, UnbuildableShapeAndTheFallback)
{
    tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
    r.shape = kShapeStlStock;
    std::wcscpy(r.path, (tempFolder_ + L"missing.stl").c_str());
    WorkItem* w = setWork(r);
    // Without the fallback the missing file is an error: no facets are made and one message is
    // left.
    EXPECT_EQ(wrkBuildWork(0, w, 0), kEngFailed);
    EXPECT_EQ(w->shape.facets, nullptr);
    EXPECT_EQ(reportedCodes(), std::vector<long>{-3909});

    EXPECT_EQ(wrkBuildWork(0, w, 1), 0);
    // The fallback replaces the shape in the item itself, so the work no longer refers to the STL
    // file.
    EXPECT_EQ(w->shape.code, kShapeBox);
    // the stand-in is said, as a stock the user never defined is cut from here on
    EXPECT_EQ(reportedCodes(), (std::vector<long>{-3909, -3909, -3997}));
    ASSERT_NE(msgList()->last, nullptr);
    EXPECT_NE(std::wstring(msgList()->last->msg.text).find(L"default stock is used in its place, a box of 100 x 100 x 100"),
              std::wstring::npos);
    ASSERT_NE(w->shape.facets, nullptr);
    txpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, w->shape.facets);
    EXPECT_NEAR(hi.y - lo.y, 100, 1e-9);
}

TEST_F(WorkBuildTest, WorkWithoutShapeIsSkippedSilently)
{
    tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
    r.shape = kShapeNone;
    useFakeEngine();
    // The fallback is allowed here, yet no default box may appear: a work without a shape is no
    // failure.
    EXPECT_EQ(wrkBuildWork(0, setWork(r), 1), 0);
    EXPECT_TRUE(g_engine.builds.empty());
    EXPECT_TRUE(reportedCodes().empty());
}

// With an engine the shape is built, saved to the standard stock path and then loaded back from
// there. The work's position is handed over with the load, and the saved file becomes the work's
// registered file.
TEST_F(WorkBuildTest, BuiltStockIsSavedAsStandardStockAndLoadedFromIt)
{
    useFakeEngine();
    tagWrkJigInterface r = boxRecord(0, 30, 20, 10);
    r.pos = {5, 6, 7};
    WorkItem* w = setWork(r);
    const std::wstring stock = stdStock(0);
    EXPECT_EQ(wrkBuildWork(0, w, 1), 0);
    EXPECT_EQ(g_engine.builds, std::vector<int32_t>{kShapeBox});
    ASSERT_EQ(g_engine.loads.size(), 1u);
    EXPECT_EQ(g_engine.loads[0], stock);
    EXPECT_EQ(g_engine.lastPosition.z, 7);
    EXPECT_TRUE(platPathExists(stock.c_str()));
    EXPECT_TRUE(wrkIsStdStockName(stock.c_str()));
    wchar_t registered[kWrkPathChars];
    wrkGetWorkFilePath(0, registered);
    EXPECT_EQ(std::wstring(registered), stock);
    EXPECT_EQ(w->state, 0u);
}

TEST_F(WorkBuildTest, FailedBuildUsesTheDefaultShapeOnlyWithTheFallback)
{
    useFakeEngine();
    // The -1 makes fakeBuild raise the failure flag.
    WorkItem* w = setWork(boxRecord(0, -1, 20, 10));
    stdStock(0);
    EXPECT_EQ(wrkBuildWork(0, w, 0), kEngFailed);
    EXPECT_TRUE(g_engine.loads.empty());
    EXPECT_EQ(wrkBuildWork(0, w, 1), 0);
    // The default box has 100 here, which fakeBuild accepts, so this second build goes on to its
    // save and load.
    EXPECT_EQ(w->shape.dims[0], 100);
    EXPECT_EQ(g_engine.loads.size(), 1u);
    EXPECT_EQ(reportedCodes(), std::vector<long>{-3997});
}

// The work file is tried first. When its load fails, that is reported and the work's own box is
// built, saved and loaded as the standard stock. No -3997 follows, since the default shape is not
// needed.
TEST_F(WorkBuildTest, DeletedWorkFileIsRebuiltFromTheShape)
{
    useFakeEngine();
    tagWrkJigInterface r = boxRecord(0, 30, 20, 10);
    r.has_wrkfile = 1;
    const std::wstring gone = tempFolder_ + L"deleted.wrk";
    std::wcscpy(r.wrkfile, gone.c_str());
    WorkItem* w = setWork(r);
    const std::wstring stock = stdStock(0);
    EXPECT_EQ(wrkBuildWork(0, w, 1), 0);
    EXPECT_EQ(reportedCodes(), std::vector<long>{-3909});
    EXPECT_EQ(g_engine.builds, std::vector<int32_t>{kShapeBox});
    ASSERT_EQ(g_engine.loads.size(), 2u);
    EXPECT_EQ(g_engine.loads[0], gone);
    EXPECT_EQ(g_engine.loads[1], stock);
}

TEST_F(WorkBuildTest, JigsAndChucksGetFacetsWithBoxes)
{
    tagWrkJigInterface jig = boxRecord(0, 10, 10, 5);
    jig.pos = {50, 0, 0};
    ASSERT_EQ(wrkSetJigParam(0, &jig), 0);
    tagWrkJigInterface chuck = boxRecord(0, 0, 0, 0);
    chuck.shape = kShapeChuckBar;
    chuck.dims[1] = 100;
    chuck.dims[5] = 20;
    chuck.jawshape = kShapeJawBlock;
    chuck.jawdims[0] = 10;
    chuck.jawdims[1] = 10;
    chuck.jawdims[2] = 30;
    chuck.jawdims[5] = 15;
    chuck.jawdims[8] = 3;
    chuck.clamp = 1;
    chuck.clampval = 4;
    ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &chuck), 0);
    EXPECT_EQ(wrkRebuildAll(), 0);

    WorkItem* j = wrkGetUnit(0)->jigs;
    txpos lo, hi;
    ASSERT_EQ(wrkGetItemMinMax(0, j, &lo, &hi), 0);
    // The item box includes the position: a jig 10 wide set at x 50 reaches from 50 to 60.
    EXPECT_NEAR(lo.x, 50, 1e-9);
    EXPECT_NEAR(hi.x, 60, 1e-9);
    EXPECT_NE(j->shape.facets->aabbTree, nullptr);

    WorkItem* c = wrkGetUnit(0)->chucks;
    EXPECT_EQ(c->jaw.dims[4], 4); // clamped: the jaw moves by the clamp value
    const long jawTriangles = c->jaw.facets->triangleCount;
    EXPECT_GT(c->shape.facets->triangleCount, jawTriangles);

    c->clamp = 0;
    // The clamp is changed in the item directly, past the setter, so the item has to be marked by
    // hand for the rebuild to take it up.
    c->state = kWrkStateModified;
    wrkRebuildAll();
    EXPECT_EQ(c->jaw.dims[4], 0);

    ASSERT_EQ(wrkComputeUnitBounds(0, &lo, &hi), 0);
    EXPECT_NEAR(hi.x, 100, 0.5); // work 0 (the default box) reaches 100, the jig 60
    // Nothing was placed in unit 3, so it has no bounds to give.
    EXPECT_EQ(wrkComputeUnitBounds(3, &lo, &hi), kEngFailed);
}

// On a lathe a chuck is also built as the solid it sweeps turning, body and jaws together,
// with its collision tree and box; elsewhere it has no such form.
TEST_F(WorkBuildTest, ALatheChuckIsAlsoBuiltAsTheSolidItSweeps)
{
    tagWrkJigInterface chuck = latheChuckRecord();
    chuck.col = 0x8080;
    ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &chuck), 0);
    // The order matters: the plain machine comes first, while the chuck has not yet been built in
    // its swept form and the null check means something.
    for (const int32_t lathe : {0, 1}) {
        SCOPED_TRACE(lathe);
        ncLatheMachine() = lathe;
        WorkItem* c = wrkGetUnit(0)->chucks;
        // The machine kind is no part of the item, so the chuck is marked to be built again in
        // each round.
        c->state = kWrkStateModified;
        EXPECT_EQ(wrkRebuildAll(), 0);
        if (!lathe) {
            EXPECT_EQ(c->shape.rvlFacets, nullptr);
            continue;
        }
        ASSERT_NE(c->shape.rvlFacets, nullptr);
        ASSERT_NE(c->jaw.rvlFacets, nullptr);
        EXPECT_GT(c->shape.rvlFacets->triangleCount, c->jaw.rvlFacets->triangleCount) << "body and jaws";
        EXPECT_NE(c->shape.rvlFacets->aabbTree, nullptr);
        txpos lo{}, hi{};
        ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, c->shape.rvlFacets), 0);
        // The body is 20 long and the jaws stand on its face for another 15, which makes 35.
        EXPECT_NEAR(hi.z, 35, 1e-6) << "the jaws in front of the body";
        // The jaws end at radius 40, inside the body's 50.
        EXPECT_NEAR(hi.x, 50, 1e-6) << "the body is the widest";
    }
    // The machine kind is global and would otherwise make later tests build for a lathe.
    ncLatheMachine() = 0;
}

TEST_F(WorkBuildTest, ChuckingFollowsTheHandlersUntilTheNextFullRebuild)
{
    tagWrkJigInterface chuck = latheChuckRecord();
    chuck.col = 0x8080;
    chuck.clampval = 4; // configured unclamped
    ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &chuck), 0);
    WorkItem* c = wrkGetUnit(0)->chucks;
    EXPECT_EQ(wrkSetUnitChuckClamp(0, 1), 0);
    // The jaw dimension follows the handler at once; the facets wait for the rebuild that the
    // modified flag asks for.
    EXPECT_EQ(c->jaw.dims[4], 4);
    EXPECT_TRUE(c->state & kWrkStateModified);
    EXPECT_EQ(wrkRebuildAll(), 0);
    // A full rebuild returns to the configured clamp, which is open here, and drops what the
    // handler had set.
    EXPECT_EQ(c->currentClamp, 0);
    EXPECT_EQ(c->jaw.dims[4], 0);
    // Unit 2 was given no chuck in this test.
    EXPECT_EQ(wrkSetUnitChuckClamp(2, 1), kEngFailed);
}

TEST_F(WorkBuildTest, LoadWorkFileAssignsAndBuilds)
{
    useFakeEngine();
    const std::wstring file = writeFile("stock", L"work-");
    EXPECT_EQ(wrkLoadWorkFile(0, file.c_str()), 0);
    ASSERT_EQ(g_engine.loads.size(), 1u);
    EXPECT_EQ(g_engine.loads[0], file);
    // The file is used as it is: no shape is built and no standard stock is loaded.
    EXPECT_TRUE(g_engine.builds.empty());
    // The file exists, so this failure is due to the work number.
    EXPECT_EQ(wrkLoadWorkFile(8, file.c_str()), kEngFailed);
}

} // namespace
