// The work-coordinate dialogs' calls on the user's table, the rotary axes' centres and the
// entry check of the thickness check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/work_offset_state.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "kinematics/kin_path_record.h"
#include "motion/col_detail.h"
#include "tools/tool_gui_state.h"
#include "txl_tool.h"
#include "core/path_registry.h"
#include "core/message_list.h"
#include "engine/work/small_grid_fixture.h"
#include "gui_engine.h"
#include "gui_work.h"
#include "mchdef/mch_definition.h"
#include "plat_text.h"
#include "gridstock/thickness_entry.h"
#include "stockengine/stock_engine.h"

namespace {

class WorkCoords : public SmallGridRun {
protected:
    void SetUp() override
    {
        SmallGridRun::SetUp();
        saved_ = ncProcessSettings().workOffsets;
        ASSERT_GE(mchDef().axes.axisCount, 3);
    }
    void TearDown() override
    {
        ncProcessSettings().workOffsets = saved_;
        SmallGridRun::TearDown();
    }
    // A block naming the machine's first three axes X, Y and Z by kind.
    static std::unique_ptr<tagGUIPackParams> xyzBlock()
    {
        auto p = std::make_unique<tagGUIPackParams>();
        p->ints[0] = 110;
        p->ints[1] = 146; // the second kind of Y
        p->ints[2] = 112;
        return p;
    }
    WorkOffsetTable saved_{};
};

TEST_F(WorkCoords, EntriesOutsideTheTableTouchNothing)
{
    using Call = std::function<long(long, tagGUIPackParams*)>;
    const Call calls[] = {
        [](long e, tagGUIPackParams* p) { return guiGetWorkCoordData(0, e, p); },
        [](long e, tagGUIPackParams* p) { return guiSetWorkCoordData(0, e, p); },
        [](long e, tagGUIPackParams*) { return guiSetWorkCoordName(e, L"G54"); },
        [](long e, tagGUIPackParams* p) { return guiGetWorkCoordOffset(e, p); },
        [](long e, tagGUIPackParams* p) { return guiSetWorkCoordOffset(e, p); },
        [](long e, tagGUIPackParams* p) { return guiGetWorkCoordOffsetOld(e, p); },
        [](long e, tagGUIPackParams* p) { return guiSetWorkCoordOffsetOld(e, p); },
        [](long e, tagGUIPackParams* p) { return guiGetWorkCoordFixtureOffset(e, p); },
        [](long e, tagGUIPackParams* p) { return guiSetWorkCoordFixtureOffset(e, p); },
    };
    auto block = xyzBlock();
    block->dbls[0] = 7;
    const auto before = std::make_unique<tagGUIPackParams>(*block);
    const WorkOffsetTable table = ncProcessSettings().workOffsets;
    for (long entry : {316L, -1L, 100000L}) {
        for (size_t i = 0; i < std::size(calls); ++i) {
            EXPECT_EQ(calls[i](entry, block.get()), -1) << entry << " call " << i;
            EXPECT_EQ(std::memcmp(block.get(), before.get(), sizeof(tagGUIPackParams)), 0) << entry << " call " << i;
        }
        EXPECT_STREQ(guiGetWorkCoordName(entry), L"");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(ncProcessSettings().workOffsets[i].coords, table[i].coords) << i;
        EXPECT_EQ(ncProcessSettings().workOffsets[i].name, table[i].name) << i;
    }
}

TEST_F(WorkCoords, FixtureFlagRedirectsXYZ)
{
    WorkOffsetRow& row = ncProcessSettings().workOffsets[5];
    row.coords = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    row.fixture = {10, 20, 30};
    auto p = xyzBlock();
    ASSERT_EQ(guiGetWorkCoordData(0, 5, p.get()), 0);
    EXPECT_EQ(p->dbls[0], 1);
    EXPECT_EQ(p->dbls[1], 2);

    auto fixture = xyzBlock();
    fixture->ints[0] = 1;
    fixture->dbls[0] = 10, fixture->dbls[1] = 20, fixture->dbls[2] = 30;
    ASSERT_EQ(guiSetWorkCoordFixtureOffset(5, fixture.get()), 0);
    ASSERT_EQ(guiGetWorkCoordData(0, 5, p.get()), 0);
    EXPECT_EQ(p->dbls[0], 10);
    EXPECT_EQ(p->dbls[1], 20);
    EXPECT_EQ(p->dbls[2], 30);

    p->dbls[0] = -1, p->dbls[1] = -2, p->dbls[2] = -3;
    ASSERT_EQ(guiSetWorkCoordData(0, 5, p.get()), 0);
    EXPECT_EQ(row.fixture[0], -1);
    EXPECT_EQ(row.fixture[2], -3);
    EXPECT_EQ(row.coords[0], 1); // the named set stays
    EXPECT_EQ(row.coords[2], 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row.axisValues[static_cast<size_t>(i)], -1 - i); // every written axis, whatever its kind
    auto back = xyzBlock();
    ASSERT_EQ(guiGetWorkCoordFixtureOffset(5, back.get()), 0);
    EXPECT_EQ(back->ints[0], 1);
    EXPECT_EQ(back->dbls[1], -2);
}

TEST_F(WorkCoords, NamesAndTheirLookups)
{
    for (WorkOffsetRow& row : ncProcessSettings().workOffsets)
        row.name.fill(L'\0');
    EXPECT_EQ(guiGetNextCoord(0, -1), -1);
    EXPECT_EQ(guiGetWorkCoordIndex(L""), 0); // the first entry not in use
    ASSERT_EQ(guiSetWorkCoordName(3, L"ABCDEFGHIJKLMNOPQRST"), 0);
    ASSERT_EQ(guiSetWorkCoordName(315, L"LAST"), 0);
    EXPECT_STREQ(guiGetWorkCoordName(3), L"ABCDEFGHIJKLMNO");
    EXPECT_EQ(guiGetWorkCoordIndex(L"ABCDEFGHIJKLMNO"), 3);
    EXPECT_EQ(guiGetWorkCoordIndex(L"ABCDEFGHIJKLMN"), -1);
    EXPECT_EQ(guiGetNextCoord(0, -1), 3);
    EXPECT_EQ(guiGetNextCoord(0, 3), 315);
    EXPECT_EQ(guiGetNextCoord(0, 314), 315);
    EXPECT_EQ(guiGetNextCoord(0, 315), -1);
    EXPECT_EQ(guiGetNextCoord(0, -2), -1);
    auto p = xyzBlock();
    ASSERT_EQ(guiGetWorkCoordData(0, 3, p.get()), 0);
    EXPECT_STREQ(p->texts[0], L"ABCDEFGHIJKLMNO");
}

// The machine axis number (from 1) bound to the keyword, or 0.
int axisOfKeyword(int32_t keyword)
{
    for (int n = 1; n <= mchDef().axes.axisCount; ++n)
        if (mchDef().axes.axisRecords[static_cast<size_t>(n)].keywordCode == keyword)
            return n;
    return 0;
}

// The work coordinate a run selected, as the current-coordinate page shows it on the
// channel's axes: the same offsets the run applies.
TEST_F(WorkCoords, TheRunsWorkCoordinateShowsOnTheChannelsAxes)
{
    WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    // rows 0 and 1 stay 0: the common row adds nothing to the row the run applies
    for (size_t e = 0; e < 8; ++e)
        rows[e].coords = {e < 2 ? 0 : 100.0 + e, e < 2 ? 0 : 200.0 + e, e < 2 ? 0 : 300.0 + e, 0, 0, 0, 0, 0, 0};
    for (const char* selection : {"G54", "G55"}) {
        ASSERT_EQ(prgOpenProgram(writeFile(std::string(selection) + "\nG00 X0. Y0. Z0.\nM30\n").c_str()), 0);
        treset_sw(0);
        contexec();
        const WorkOffsetState& run = ncWorkOffsets();
        ASSERT_GE(run.currentWorkOffsetNumber, 0) << selection;
        tagGUIPackParams p{};
        guiGetCurrentWorkCoordData(0, &p);
        EXPECT_EQ(p.ints[0], 110) << selection;
        EXPECT_EQ(p.texts[1][0], L'Y') << selection;
        EXPECT_DOUBLE_EQ(p.trailDbls[0], run.workOffsetXYZ.x) << selection;
        EXPECT_DOUBLE_EQ(p.trailDbls[1], run.workOffsetXYZ.y) << selection;
        EXPECT_DOUBLE_EQ(p.trailDbls[2], run.workOffsetXYZ.z) << selection;
        EXPECT_DOUBLE_EQ(p.trailDbls[0], 100 + run.currentWorkOffsetNumber) << selection;
    }
    // without a selected work coordinate the block comes back empty
    ncWorkOffsets().currentWorkOffsetNumber = -1;
    tagGUIPackParams p{};
    p.ints[0] = 7, p.trailDbls[0] = 7;
    guiGetCurrentWorkCoordData(0, &p);
    EXPECT_EQ(p.ints[0], 0);
    EXPECT_EQ(p.trailDbls[0], 0);
}

// The entry a run starts in is the one the definition's initial modal block selects, and a
// run that selects another leaves it; a definition whose work group is missing starts in
// none.
TEST_F(WorkCoords, TheInitialWorkCoordinateIsTheOneTheDefinitionStartsIn)
{
    const auto rowSelectedBy = [this](const char* selection) {
        EXPECT_EQ(prgOpenProgram(writeFile(std::string(selection) + "\nG00 X0. Y0. Z0.\nM30\n").c_str()), 0);
        treset_sw(0);
        contexec();
        return static_cast<long>(ncWorkOffsets().currentWorkOffsetNumber);
    };
    const long g54 = rowSelectedBy("G54"), g56 = rowSelectedBy("G56");
    ASSERT_GE(g54, 0);
    ASSERT_NE(g54, g56);
    const struct {
        const char* what;
        std::string groupLine; // the work group's line as the definition gives it
        long expected;
    } cases[] = {
        {"G54 first", "MODAL_GROUP  14  G54 G55 G56 G57 G58 G59", g54},
        {"G56 first", "MODAL_GROUP  14  G56 G54 G55 G57 G58 G59", g56},
        {"no work group", "", kNoIndex},
    };
    for (const auto& c : cases) {
        const std::string definition =
            fixtureDefinitionWith({{"MODAL_GROUP  14  G54 G55 G56 G57 G58 G59", c.groupLine}});
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0) << c.what;
        treset_sw(0);
        EXPECT_EQ(guiGetInitialWorkCoord(), c.expected) << c.what;
        // a run in another work coordinate does not move the one the next run starts in
        ASSERT_EQ(prgOpenProgram(writeFile("G55\nG00 X0. Y0. Z0.\nM30\n").c_str()), 0);
        treset_sw(0);
        contexec();
        EXPECT_EQ(guiGetInitialWorkCoord(), c.expected) << c.what;
    }
}

TEST_F(WorkCoords, ConvertingCopiesEachEntrysNamedOffsetsToItsAxes)
{
    WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    rows[7].coords = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    rows[7].axisValues.fill(0);
    rows[315].coords = {-1, -2, -3, 0, 0, 0, 0, 0, 0};
    guiConvertWorkCoordOffset();
    const int x = axisOfKeyword(110), y = axisOfKeyword(111), z = axisOfKeyword(112);
    ASSERT_TRUE(x && y && z);
    EXPECT_EQ(rows[7].axisValues[static_cast<size_t>(x - 1)], 1);
    EXPECT_EQ(rows[7].axisValues[static_cast<size_t>(y - 1)], 2);
    EXPECT_EQ(rows[7].axisValues[static_cast<size_t>(z - 1)], 3);
    EXPECT_EQ(rows[315].axisValues[static_cast<size_t>(z - 1)], -3);
}

// On a rotary-table machine the point is turned back by the table's angle.
TEST_F(WorkCoords, TheCalculatedPointFollowsTheTable)
{
    const txpos plain = guiGetCalcCoordPoint({1, 2, 3}, {0, 0, 90}, {10, 0, 0});
    EXPECT_EQ(plain.x, 11);
    EXPECT_EQ(plain.y, 2);
    EXPECT_EQ(plain.z, 3);

    const std::string definition =
        fixtureDefinitionWith({{"Z_AXIS      Z  3  +GZ", "Z_AXIS      Z  3  +GZ\r\nC_AXIS      C  4  +GC\r\nMULTIAXIS   TABLE_C  0 0 0 1 1 1 0"}});
    ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
    ASSERT_NE(kinCurrentHandler(), nullptr);
    const txpos turned = guiGetCalcCoordPoint({5, 0, 0}, {0, 0, 90}, {5, 0, 1});
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(turned.y), 10, 1e-9);
    EXPECT_NEAR(turned.z, 1, 1e-9);
    // the work-coordinate preview's turn for the same angle brings it back
    double a = 0, b = 0, c = 90;
    txpos unused{};
    ASSERT_TRUE(kinCallHandler(unused, KIN_CMD_SET_PREVIEW, &a, &b, &c, nullptr));
    const txpos back = posMultiM4x4(turned, kinCurrentRecord().previewMatrix);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    const txpos still = guiGetCalcCoordPoint({5, 0, 0}, {0, 0, 0}, {5, 0, 1});
    EXPECT_NEAR(still.x, 10, 1e-9);
    EXPECT_NEAR(still.y, 0, 1e-9);
}

TEST_F(WorkCoords, ACollisionRecordGivesThePreviewItsToolAndLimit)
{
    loadTools("T3 FLAT 8 50 20 1\n");
    motClearColDetails();
    EXPECT_EQ(guiSetColPreviewData(0), -1);
    ASSERT_NE(grdNewColDetail(1000, 3, 2.5, 1.25, 500, {0, 0, 0}), nullptr);
    ASSERT_NE(grdNewColDetail(1000, 9, 4.0, 0.5, 500, {0, 0, 0}), nullptr);
    ASSERT_EQ(guiSetColPreviewData(0), 0);
    EXPECT_EQ(toolPreviewTool().number, 3);
    EXPECT_EQ(toolPreviewTool().letter, L'T');
    EXPECT_EQ(motColPreviewLimit().x0, 2.5);
    EXPECT_EQ(motColPreviewLimit().z0, 1.25);
    // a record whose tool is not in the channel's list keeps the preview tool
    ASSERT_EQ(guiSetColPreviewData(1), 0);
    EXPECT_EQ(toolPreviewTool().number, 3);
    EXPECT_EQ(motColPreviewLimit().x0, 4.0);
    EXPECT_EQ(guiSetColPreviewData(2), -1);
    motClearColDetails();
    guiInitPreviewToolData();
}

TEST_F(WorkCoords, AxisCentresGoBothWays)
{
    tagGUIPackParams p{};
    for (int i = 0; i < 9; ++i)
        p.dbls[i] = i + 1;
    guiSetAxisCenter(&p);
    const auto& c = mchDef().axes.tableCentres;
    EXPECT_EQ(c[0].y, 1);
    EXPECT_EQ(c[0].z, 2);
    EXPECT_EQ(c[1].x, 3);
    EXPECT_EQ(c[2].y, 6);
    EXPECT_EQ(c[0].x, 7);
    EXPECT_EQ(c[2].z, 9);
    tagGUIPackParams back{};
    guiGetAxisCenter(&back);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(back.dbls[i], i + 1) << i;
    guiGetAxisCenter(nullptr);
    guiSetAxisCenter(nullptr);
}

TEST_F(WorkCoords, ThicknessEntryKeepsWithinOneToAHundredCells)
{
    const struct {
        double thickness;
        long result;
    } cases[] = {{0.5, 0}, {50.0, 0}, {0.49, kThickErrBelowCell}, {50.01, kThickErrAboveLimit}, {-0.1, kThickErrNegative}};
    for (const auto& c : cases)
        EXPECT_EQ(grdCheckThickness(c.thickness, 0.5), c.result) << c.thickness;
    buildBox(0.5);
    EXPECT_EQ(guiEnthickModel(), 0);
    EXPECT_NEAR(grdThicknessSetting(), 10 * grdModel().cellSize, 1e-12);
}

// After a run has cut a slot, the check grows the cut stock by the thickness on every side
// and keeps it in a work file; a thickness the grid cannot resolve leaves the stock alone.
TEST_F(WorkCoords, ThicknessCheckGrowsTheCutStockAndSavesIt)
{
    buildBox(0.5);
    loadTools("T1 FLAT 6 50 20 1\n");
    loadProgram("G90 G54 T1 M06\nG00 X10 Y25 Z5\nG01 Z-4 F200\nX40\nG00 Z5\nM30\n");
    treset_sw(0);
    contexec();
    const double width = grdModel().maxx - grdModel().originX;
    const std::wstring out = tempFolder_ + L"/thick.wrk";
    for (double refused : {0.49, 50.01, -1.0}) {
        guiSetThickSetting(refused);
        EXPECT_LT(guiDoThick(out.c_str()), 0) << refused;
        EXPECT_NEAR(grdModel().maxx - grdModel().originX, width, 1e-9) << refused;
    }
    guiSetThickSetting(1.0);
    EXPECT_DOUBLE_EQ(guiGetThickSetting(), 1.0);
    ASSERT_EQ(guiDoThick(out.c_str()), 0);
    EXPECT_NEAR(grdModel().maxx - grdModel().originX, width + 2.0, 1e-9);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(out)));

    // the grown model is not offered for growing again; a rebuilt work is
    EXPECT_EQ(guiEnthickModel(), kMsgModelCompBadValue);
    ASSERT_NE(msgList()->last, nullptr);
    EXPECT_EQ(msgList()->last->msg.code, -3910);
    EXPECT_DOUBLE_EQ(guiGetThickSetting(), 1.0);
    buildBox(0.5);
    EXPECT_EQ(guiEnthickModel(), 0);
}

// The check goes through a private work file of the stock in the work folder: it is gone
// afterwards, the saved result reads back with the stock shape grown with the cells, and the
// user's work file name is kept.
TEST_F(WorkCoords, ThicknessCheckGrowsTheStockShapeAndLeavesNoWorkingFile)
{
    tagWrkJigInterface r = boxRecord(0, 100, 100, 100);
    r.prec = 1.0;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    const std::wstring savedFolder = engState().workDirectory;
    engState().workDirectory = tempFolder_;
    pathSetName(kPathWorkFile, 0, L"/kept/by/the/user.wrk", kPathSetPath);
    const std::wstring out = tempFolder_ + L"/grown.wrk";
    guiSetThickSetting(2.0);
    const long status = guiDoThick(out.c_str());
    engState().workDirectory = savedFolder;
    ASSERT_EQ(status, 0);
    const GridStock& g = grdModel();
    EXPECT_DOUBLE_EQ(g.shapeSizes[0], 104);
    EXPECT_DOUBLE_EQ(g.shapeSizes[1], 102);
    EXPECT_DOUBLE_EQ(g.shapeSizes[2], 104);
    EXPECT_NEAR(g.maxx - g.originX, 104, 1e-9);
    EXPECT_NEAR(g.maxz - g.originZ, 102, 1e-9);
    for (const auto& entry : std::filesystem::directory_iterator(platToUtf8(tempFolder_)))
        EXPECT_EQ(entry.path().filename().string().rfind("TXwrk", 0), std::string::npos) << entry.path();
    wchar_t name[kRegistryPathChars] = {};
    pathGetName(kPathWorkFile, 0, name);
    EXPECT_STREQ(name, L"/kept/by/the/user.wrk");

    grdFreeModel();
    ASSERT_EQ(stkSlots().load(0, out.c_str(), nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(grdModel().shapeSizes[0], 104);
    EXPECT_DOUBLE_EQ(grdModel().shapeSizes[1], 102);
    EXPECT_DOUBLE_EQ(grdModel().shapeSizes[2], 104);
}

} // namespace
