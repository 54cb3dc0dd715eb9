// The batch runner's engine calls at their edges: numbers and codes outside their range
// change nothing, the works kept across a cut are named by their count, and each work's
// own work file is registered again after a restore.
#include <filesystem>

#include "core/axis_table.h"
#include "core/path_registry.h"
#include "engine/core/engine_fixture.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "mchdef/mch_definition.h"
#include "work/work_units.h"

namespace {

class BatchApi : public EngineTest {
protected:
    bool exists(const std::wstring& name) const { return std::filesystem::exists(platToUtf8(tempFolder_ + name)); }
    void loadBox(long work) { ASSERT_EQ(guiBatchSetLoadBoxMaterial(work, 10, 10, 10, 0, {}, 0, {}), 0); }
};

bool samePos(const txpos& a, const txpos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(BatchApi, ReturnPointsOutsideOneToFourChangeNothing)
{
    struct Case {
        long number;
        int changed; // index of the point set, -1 for none
    } cases[] = {{0, -1}, {5, -1}, {-1, -1}, {1, 0}, {4, 3}};
    for (const Case& c : cases) {
        ProcessSettings& settings = ncProcessSettings();
        settings.referencePointXYZ = {};
        guiBatchSetReturnPoint({1, 2, 3}, c.number);
        for (int i = 0; i < kReferencePoints; ++i)
            EXPECT_EQ(samePos(settings.referencePointXYZ[i], {1, 2, 3}), i == c.changed) << c.number << " " << i;
    }
}

TEST_F(BatchApi, AxisCentresTakeOnlyTheirTwoCoordinates)
{
    struct Case {
        long code;
        int axis;
        txpos expected;
    } cases[] = {{33, 0, {9, 2, 3}}, {34, 1, {1, 9, 3}}, {35, 2, {1, 2, 9}}, {36, -1, {}}};
    for (const Case& c : cases) {
        std::array<txpos, 3>& centres = mchDef().axes.tableCentres;
        centres.fill({9, 9, 9});
        EXPECT_EQ(guiBatchAxisCenter(c.code, {1, 2, 3}), c.code);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(samePos(centres[axis], axis == c.axis ? c.expected : txpos{9, 9, 9})) << c.code << " " << axis;
    }
}

TEST_F(BatchApi, KeptWorksAreNamedWithoutANumberForOneWorkAndFromOneForSeveral)
{
    loadBox(0);
    guiBatchWrkBackup();
    guiBatchWrkRestore(1, (tempFolder_ + L"one").c_str(), L".wrk");
    EXPECT_TRUE(exists(L"one.wrk"));
    EXPECT_FALSE(exists(L"one1.wrk"));
    EXPECT_FALSE(exists(L"TXwrk0_0")) << "the backup is removed after the restore";

    loadBox(1);
    guiBatchWrkBackup();
    EXPECT_TRUE(exists(L"TXwrk0_1"));
    guiBatchWrkRestore(1, (tempFolder_ + L"two").c_str(), L".wrk");
    EXPECT_TRUE(exists(L"two1.wrk"));
    EXPECT_TRUE(exists(L"two2.wrk"));
    EXPECT_FALSE(exists(L"two.wrk"));
}

// Whatever happened to the works since their backup, the restore gives them back as they
// were; with nothing changed in between it gives the same.
TEST_F(BatchApi, ARestoreBringsBackTheWorksAsTheyWereBackedUp)
{
    loadBox(0);
    const std::wstring before = tempFolder_ + L"before.wrk", after = tempFolder_ + L"after.wrk";
    ASSERT_EQ(guiFileSaveWrk(0, 0, before.c_str()), 0);
    for (const bool change : {false, true}) {
        guiBatchWrkBackup();
        guiBatchWrkBackup(); // a second backup of unchanged works keeps the first
        if (change) {
            ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 20, 20, 20, 0, {}, 0, {}), 0);
        }
        guiBatchWrkRestore(0, nullptr, nullptr);
        ASSERT_EQ(guiFileSaveWrk(0, 0, after.c_str()), 0);
        EXPECT_TRUE(readBytes(after) == readBytes(before)) << "changed in between: " << change;
    }
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
}

TEST_F(BatchApi, ARestoredWorkKeepsItsOwnWorkFile)
{
    loadBox(0);
    const std::wstring own = tempFolder_ + L"own.wrk";
    ASSERT_EQ(guiFileSaveWrk(0, 0, own.c_str()), 0);
    ASSERT_EQ(guiBatchSetLoadWork(0, own.c_str(), 0, {}, 0, {}), 0);
    guiBatchWrkBackup();
    guiBatchWrkRestore(0, nullptr, nullptr);
    wchar_t registered[260] = L"";
    guiGetWorkPathName(0, registered);
    EXPECT_EQ(std::wstring(registered), own);
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
}

// A work loaded from a work file and then given sizes is built from the sizes.
TEST_F(BatchApi, AStockFromSizesReplacesTheWorkFile)
{
    loadBox(0);
    const std::wstring own = tempFolder_ + L"own.wrk";
    ASSERT_EQ(guiFileSaveWrk(0, 0, own.c_str()), 0);
    ASSERT_EQ(guiBatchSetLoadWork(0, own.c_str(), 0, {}, 0, {}), 0);
    ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 40, 50, 0, {}, 0, {}), 0);
    wchar_t registered[260] = L"";
    guiGetWorkPathName(0, registered);
    EXPECT_NE(std::wstring(registered), own) << "the bar would be loaded from the earlier work file";
    tagWrkJigInterface record{};
    record.id = 0;
    ASSERT_EQ(wrkGetWorkParam(&record), 0);
    EXPECT_EQ(record.shape, kShapeCylinder);
}

// A revolved profile file becomes the work's shape, swept about its axis.
TEST_F(BatchApi, ARevolvedProfileFileBecomesTheWork)
{
    loadBox(0);
    const std::wstring profile = tempFolder_ + L"bar.txt";
    writeBytes(profile, "from 20 0\nline 20 60\nline 0 60\n");
    ASSERT_EQ(guiBatchSetLoadWorkEx(0, kShapeRvlFile, profile.c_str(), 0, {}, 0, {}), 0);
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
    tagWrkJigInterface record{};
    record.id = 0;
    ASSERT_EQ(wrkGetWorkParam(&record), 0);
    EXPECT_EQ(record.shape, kShapeRvlFile);
    writeBytes(profile, "from 20 5\n"); // a profile off the z = 0 plane is refused
    EXPECT_NE(guiBatchSetLoadWorkEx(0, kShapeRvlFile, profile.c_str(), 0, {}, 0, {}), 0);
    EXPECT_EQ(allMessageCodes().back(), -1990);
}

TEST_F(BatchApi, AShapeFileThatCannotBeBuiltIsReportedAndTheWorkStays)
{
    loadBox(0);
    const std::wstring missing = tempFolder_ + L"missing.stl";
    EXPECT_NE(guiBatchSetLoadWorkEx(0, kShapeStlStock, missing.c_str(), 0, {}, 0, {}), 0);
    // the build's own failure, then the file that could not be loaded
    ASSERT_FALSE(allMessageCodes().empty());
    EXPECT_EQ(allMessageCodes().back(), -1990);
    EXPECT_EQ(std::wstring(msgList()->last->msg.detail), missing);
    tagWrkJigInterface record{};
    record.id = 0;
    ASSERT_EQ(wrkGetWorkParam(&record), 0);
    EXPECT_EQ(record.shape, kShapeBox);
}

TEST_F(BatchApi, PrecisionFinenessAndToolColourKeepTheirLimits)
{
    loadBox(0);
    loadBox(1);
    guiBatchSetPrecision(0.05);
    EXPECT_DOUBLE_EQ(guiBatchGetPrecision(), 0.05);
    EXPECT_EQ(guiBatchGetFinenessSlider(-100), 1);
    EXPECT_EQ(guiBatchGetFinenessSlider(100), 14);
    guiBatchSetFinenessSlider(guiBatchGetFinenessSlider(2));
    for (const int32_t id : {0, 1}) {
        tagWrkJigInterface record{};
        record.id = id;
        ASSERT_EQ(wrkGetWorkParam(&record), 0);
        EXPECT_DOUBLE_EQ(record.prec, 0.05) << id;
        EXPECT_EQ(record.fineness, guiBatchGetFinenessSlider(0)) << id;
    }
    guiBatchSetToolColor(1, 7);
    EXPECT_EQ(guiBatchGetToolColor(), 7);
    guiBatchSetToolColor(0, 7);
    EXPECT_EQ(guiBatchGetToolColor(), -1);
    guiBatchUnLoadWrkJigAll(4); // there are four units, 0 to 3
    EXPECT_NE(wrkFindWork(0), nullptr);
}

} // namespace
