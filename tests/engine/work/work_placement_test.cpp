// Placement services: standard-stock names, file names of paths, the placement matrix and
// work points taken into machine coordinates.
#include <cmath>
#include <vector>

#include "core/engine_state.h"
#include "engine/work/work_fixture.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "sl_matrix.h"
#include "work/section_snapshots.h"
#include "work/work_placement.h"

namespace {

using WorkPlacementTest = WorkTest;

// The marker has to stand in the last path component and match case: as a folder name it does not
// count, nor with one underscore missing at its end. An empty name and a null pointer both count
// as standard.
TEST_F(WorkPlacementTest, StandardStockNames)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", true},
        {L"/tmp/_tx$stdstock__12.wrk", true},
        {L"_tx$stdstock__", true},
        {L"/tmp/_tx$Stdstock__12", false},
        {L"/tmp/_tx$stdstock_", false},
        {L"/tmp/_tx$stdstock__/plate.wrk", false},
    };
    for (auto [path, expected] : cases)
        EXPECT_EQ(wrkIsStdStockName(path), expected) << platToUtf8(path);
    EXPECT_TRUE(wrkIsStdStockName(nullptr));
}

TEST_F(WorkPlacementTest, FileNameOfAPath)
{
    wchar_t name[260];
    const wchar_t* path = L"/data/jobs/plate.wrk";
    // The result points into the caller's path, not into the buffer: "/data/jobs/" is 11
    // characters long.
    EXPECT_EQ(pathGetFileName(name, 260, path), path + 11);
    EXPECT_STREQ(name, L"plate.wrk");
    // Dropping the trailing separator leaves a path ending in the folder's own name, for which the
    // result is the path's end and an empty name.
    const std::wstring folder = tempFolder_.substr(0, tempFolder_.size() - 1); // no extension, a folder
    EXPECT_EQ(pathGetFileName(name, 260, folder.c_str()), folder.c_str() + folder.size());
    EXPECT_STREQ(name, L"");
}

TEST_F(WorkPlacementTest, NameWithoutItsExtension)
{
    // Only a dot after the last separator, of either kind, starts an extension, and only the last
    // such dot.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"part1.igs", L"part1"}, {L"a.b.igs", L"a.b"}, {L"noext", L"noext"},
                 {L"dir.v2/part", L"dir.v2/part"}, {L"dir.v2\\part", L"dir.v2\\part"}, {L".igs", L""}};
    for (const auto& c : cases) {
        // The filler makes a call that writes nothing fail, above all where an empty result is
        // expected.
        wchar_t out[260] = L"junk";
        TxStripExtension(c.in, out, 260);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    wchar_t small[4];
    TxStripExtension(L"longname.igs", small, 4); // cut to the room given
    EXPECT_STREQ(small, L"lon");
}

TEST_F(WorkPlacementTest, MachinePositionOfAWorkPoint)
{
    txpos p{100, 10, 5};
    wrkToMachinePos(&p);
    EXPECT_EQ(p.x, 100);
    ncLatheMachine() = 1;
    // In lathe mode X is halved before the origin is added: 100 / 2 + 1 = 51.
    kinEngine().origin = {1, 2, 3};
    p = {100, 0, 0};
    wrkToMachinePos(&p);
    EXPECT_EQ(p.x, 51);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    ncLatheMachine() = 0;
    kinEngine().origin = {0, 0, 0};
}

TEST_F(WorkPlacementTest, StockMatrixTurnsAboutTheTableFrame)
{
    tagSLm4x4s m;
    // An angle this small must count as no turn, since the result is compared exactly with the
    // identity.
    const txpos none{0, 0, 5e-11};
    wrkGetStockMatrix(&m, &none);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0 : 0.0);

    const txpos quarter{0, 0, 90};
    wrkPlacement().placementState = kWrkPlacementSetup;
    wrkGetStockMatrix(&m, &quarter);
    // Length and X alone are checked, so the sense of the turn is left open.
    const txpos bare = slMultiM4x4(txpos{1, 0, 0}, &m);
    EXPECT_NEAR(std::hypot(bare.x, bare.y), 1, 1e-12);
    EXPECT_NEAR(bare.x, 0, 1e-12);

    // with a table shifted by (10, 0, 0) the turn is about the table's origin
    wrkPlacement().placementState = 0;
    kinCurrentRecord().tableTransform = kinM4x4Translate({10, 0, 0});
    wrkGetStockMatrix(&m, &quarter);
    // (-10, 0, 0) is the turn's fixed point; a turn about the machine origin would carry it onto
    // the Y axis.
    const txpos aboutTable = slMultiM4x4(txpos{-10, 0, 0}, &m);
    EXPECT_NEAR(aboutTable.x, -10, 1e-9);
    EXPECT_NEAR(aboutTable.y, 0, 1e-9);
    kinCurrentRecord().tableTransform = kKinIdentity;

    // The matrix still holds the last quarter turn, whose mirrored entries differ, so a plain copy
    // would fail here.
    tagSLm4x4s t;
    wrkM4x4Transpose(&m, &t);
    EXPECT_EQ(t.m[1], m.m[4]);
    EXPECT_EQ(t.m[12], m.m[3]);
}

} // namespace

namespace {

// The section snapshots are kept for the views, newest first, and not in batch mode, where no
// view draws them.
TEST_F(WorkPlacementTest, SectionSnapshotsAreKeptOutsideBatchModeOnly)
{
    const txpos first[] = {{0, 40, 29}, {1, 40, 29}}, second[] = {{2, 40, 24}};
    int16_t& batchMode = engStartup().flags[kFlagBatchMode];
    const int16_t was = batchMode;
    batchMode = 0;
    // Snapshots left from earlier would upset the sizes counted below.
    wrkFreeSectionSnapshots();
    EXPECT_EQ(wrkPushSectionSnapshot(first, 2), 0);
    EXPECT_EQ(wrkPushSectionSnapshot(second, 1), 0);
    std::vector<size_t> sizes;
    for (const std::vector<txpos>& s : wrkSectionSnapshots())
        sizes.push_back(s.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2}));
    EXPECT_DOUBLE_EQ(wrkSectionSnapshots().front().front().z, 24);
    wrkFreeSectionSnapshots();
    EXPECT_TRUE(wrkSectionSnapshots().empty());
    batchMode = 1;
    // Batch mode still reports success, although nothing is stored.
    EXPECT_EQ(wrkPushSectionSnapshot(first, 2), 0);
    EXPECT_TRUE(wrkSectionSnapshots().empty());
    batchMode = was;
}

} // namespace
