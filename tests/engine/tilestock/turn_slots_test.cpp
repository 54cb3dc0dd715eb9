// The turning mode's stock slots and its model comparison on the engine's turn-centre stock:
// builds from the work's shape, saving at the origin, the drawing export, the work edit,
// the profile's start and the comparison with its refusals and its work file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/machine_functions.h"
#include "tilestock/turn_centre_cut.h"
#include "gui_engine.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "txl_tcstock.h"
#include "vml_machine.h"
#include "txl_turn_compare.h"
#include "tilestock/turn_compare.h"
#include "tilestock/turn_slots.h"
#include "stockengine/stock_engine.h"
#include "engine_status_codes.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

class TurnSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        tagGUIPackParams params{};
        params.flags[kFlagDravik] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(scratch_.folder().c_str());
        ASSERT_EQ(guiInitDll(1), 0);
        ASSERT_EQ(buildBar(kShapeCylinder, 60, 100, txpos{0, 0, -150}), 0);
        compTurnSettings() = TurnCompareSettings{};
    }
    void TearDown() override { guiTermDll(); }

    static long buildBar(int32_t shape, double diameter, double length, txpos at, double bore = 0)
    {
        tagWrkJigInterface work{};
        work.id = 0;
        wrkDefaultWorkParam(&work);
        work.shape = shape;
        work.dims[1] = diameter;
        work.dims[2] = bore;
        work.dims[5] = length;
        work.pos = at;
        if (const long r = wrkSetWorkParam(0, &work))
            return r;
        return wrkBuildWorks(0, 0);
    }
    static TXLtcstock* stock() { return cutTurnCentreStock(); }
    std::wstring path(const char* name) const { return scratch_.folder() + platFromUtf8(name); }

    const TempFolder scratch_{"turn-slots-"};
};

TEST_F(TurnSlots, BarIsBuiltAlongTheSpindleAtTheWorksPosition)
{
    double volume = 0;
    txpos size{}, centroid{};
    wrkTurnStockVolume(&volume, &size, &centroid);
    EXPECT_NEAR(volume, kPi * 900 * 100, 1e-6 * volume);
    EXPECT_NEAR(size.z, 100, 1e-9);
    EXPECT_NEAR(size.x, 60, 1e-9);
    EXPECT_NEAR(centroid.z, -100, 1e-6);
    EXPECT_NEAR(tileTurnEngine().diameter, 60, 1e-9);

    // A bar along X is taken as a bar along the spindle.
    ASSERT_EQ(buildBar(kShapeCylinderX, 40, 80, txpos{}), 0);
    wrkTurnStockVolume(&volume, &size, nullptr);
    EXPECT_NEAR(size.z, 80, 1e-9);
    EXPECT_NEAR(volume, kPi * 400 * 80, 1e-6 * volume);

    // A bored bar's size is its outer diameter, not twice its wall.
    ASSERT_EQ(buildBar(kShapeCylinderEx, 60, 100, txpos{}, 20), 0);
    wrkTurnStockVolume(&volume, &size, nullptr);
    EXPECT_NEAR(volume, kPi * (900 - 100) * 100, 1e-6 * volume);
    EXPECT_NEAR(size.x, 60, 1e-9);
    EXPECT_NEAR(size.z, 100, 1e-9);
}

// The machine model takes the stock with the facets it tests it by, where the stock stands;
// while the work spindle turns it the revolved solid's place is lowered by the chuck-table
// gap, not while the lathe mills.
TEST_F(TurnSlots, TheMachineComponentIsTheTurnedProfileWithItsFacets)
{
    struct Case {
        int16_t turnMillMode;
        double y;
    };
    ncMachineFunctions().chuckTableGap = 25;
    for (const Case& c : {Case{0, -25}, Case{1, 0}}) {
        SCOPED_TRACE(c.turnMillMode);
        ncModal().turnMillMode = c.turnMillMode;
        tagSpecCompInterfaces rec{};
        ASSERT_EQ(stkSlots().machineComponent(0, &rec), kStockShapeTurning);
        EXPECT_EQ(rec.rvl, stock()->turnRvl);
        ASSERT_NE(rec.rvlFacets, nullptr);
        EXPECT_NEAR(rec.rvlFacets->boxMax.x, 30, 0.1);
        EXPECT_NEAR(rec.rvlFacets->boxMax.z - rec.rvlFacets->boxMin.z, 100, 1e-6);
        EXPECT_NEAR(rec.rvlPosition.z, stock()->settingPos.z, 1e-9);
        EXPECT_NEAR(rec.rvlPosition.y, stock()->settingPos.y + c.y, 1e-9);
    }
    ncMachineFunctions().chuckTableGap = 0;
    ncModal().turnMillMode = 0;
}

TEST_F(TurnSlots, SaveWritesTheStockAtTheOriginAndKeepsItsPlace)
{
    const txpos before = stock()->settingPos;
    ASSERT_EQ(wrkTurnSaveStock(0, path("bar.wrk").c_str()), 0);
    EXPECT_DOUBLE_EQ(stock()->settingPos.z, before.z);
    TXLtcstock* loaded = txlCreateTCStock();
    ASSERT_EQ(txlLoadTCStock(loaded, path("bar.wrk").c_str()), 0);
    EXPECT_DOUBLE_EQ(loaded->settingPos.z, 0);
    txlDestroyTCStock(loaded);
    EXPECT_EQ(wrkTurnSaveStock(0, path("missing/bar.wrk").c_str()), kEngErrOpen);
    EXPECT_DOUBLE_EQ(stock()->settingPos.z, before.z);
}

// A drawn profile that leaves nothing above the spindle axis is told as a contour that is no
// closed loop, not under an engine message that happens to share the library's number.
TEST_F(TurnSlots, AProfileBelowTheAxisIsToldAsAContourThatCannotBeBuilt)
{
    const auto line = [](double x1, double y1, double x2, double y2) {
        return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n30\n0\n11\n" +
               std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
    };
    const std::wstring dxf = path("below.dxf");
    writeBytes(dxf, "0\nSECTION\n2\nENTITIES\n" + line(0, -20, 50, -20) + line(50, -20, 50, -5) + line(50, -5, 0, -5) +
                        line(0, -5, 0, -20) + "0\nENDSEC\n0\nEOF\n");
    tagWrkJigInterface work{};
    wrkDefaultWorkParam(&work);
    work.shape = kShapeDxfFile;
    std::wcsncpy(work.path, dxf.c_str(), std::size(work.path) - 1);
    ASSERT_EQ(wrkSetWorkParam(0, &work), 0);
    wrkBuildWorks(0, 0);
    const MessageNode* failed = nullptr;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code == kMsgStockBuildFailed)
            failed = n;
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->msg.cause, nullptr);
    EXPECT_EQ(failed->msg.cause->code, kMsgShapeNotBuilt) << platToUtf8(failed->msg.cause->text);
}

TEST_F(TurnSlots, LoadRefusesOtherFilesAndKeepsNothingHalfRead)
{
    writeBytes(path("other.wrk"), "not a work file at all");
    EXPECT_LT(wrkTurnLoadStock(0, path("other.wrk").c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock()), 0);
}

TEST_F(TurnSlots, DrawingExportAddsTheMirrorImageAndACentreLine)
{
    ASSERT_EQ(wrkSaveAsDxf(path("bar.dxf").c_str()), 0);
    tagWireframe* read = slCreateWireFrame();
    ASSERT_GE(slBuildWireFrameDXF(read, nullptr, path("bar.dxf").c_str()), 0);
    txpos max{}, min{};
    ASSERT_EQ(slGetMinMaxWireFrame(&max, &min, read), 0);
    EXPECT_NEAR(min.x, -5, 1e-6); // the centre line 5 % beyond the profile's length each way
    EXPECT_NEAR(max.x, 105, 1e-6);
    EXPECT_NEAR(max.y - min.y, 60, 1e-6);
    slDestroyWireFrame(read);
}

TEST_F(TurnSlots, ReversingTheStockBringsItsBrepUpToDateFirst)
{
    EXPECT_EQ(txlGetTCStockStatus(stock()), kTcsHasProfile);
    EXPECT_EQ(wrkTurnEditOp(2), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock()), kTcsHasProfile | kTcsHasBrep);
    EXPECT_EQ(wrkTurnEditOp(10), 0);
    EXPECT_DOUBLE_EQ(stock()->settingPos.z, 0);
}

TEST_F(TurnSlots, ProfileStartsAtItsSmallestRadiusOrWhereItMeetsTheOther)
{
    tagRvls* profile = slCreateRvl();
    ASSERT_EQ(slCopyRvl(profile, stock()->turnRvl), 0);
    EXPECT_EQ(wrkSetProfileBegin(nullptr, profile, 1), 1);
    EXPECT_NEAR(profile->forms->start.x, 0, 1e-9);

    tagRvls* other = slCreateRvl();
    ASSERT_EQ(slBuildRvl(other, 301, 100, 100, 10, nullptr, 0), 0); // a disc Ø100 x 10 over z 0..10
    EXPECT_EQ(wrkSetProfileBegin(other, profile, 0), 1);
    EXPECT_NEAR(profile->forms->start.x, 30, 1e-9); // the largest radius inside the disc
    slDestroyRvl(other);
    slDestroyRvl(profile);
}

TEST_F(TurnSlots, ComparisonRefusesSmallTolerancesAndASecondComparison)
{
    TurnCompareSettings& s = compTurnSettings();
    EXPECT_EQ(compTurnModelCompare(), kEngFailed); // no drawing named
    s.dxfPath = path("never-read.dxf");
    s.toleranceA = 0.009;
    EXPECT_EQ(compTurnModelCompare(), kCompToleranceTooSmall);
    s.toleranceA = 0.05;
    EXPECT_EQ(compTurnModelCompare(), kCompDxfUnreadable);
    stock()->stockFlag = 1;
    EXPECT_EQ(compTurnModelCompare(), kCompAlreadyCompared);
}

TEST_F(TurnSlots, ComparisonWithTheStocksOwnDrawingMarksNothingAndWritesTheCmpFile)
{
    tagWireframe* drawing = slCreateWireFrame();
    ASSERT_EQ(slCnvRvlToWireFrame(stock()->turnRvl, drawing), 0);
    ASSERT_EQ(slWriteWireFrameToDXF(path("target.dxf").c_str(), drawing, 0), 0);
    slDestroyWireFrame(drawing);
    TurnCompareSettings& s = compTurnSettings();
    s.dxfPath = path("target.dxf");
    s.toleranceA = s.toleranceB = 0.05;
    s.folder = scratch_.folder();
    ASSERT_EQ(compTurnModelCompare(), 0);
    EXPECT_EQ(stock()->stockFlag, 1);
    for (const tagRvlForms* f = stock()->turnRvl->forms; f; f = f->next)
        EXPECT_EQ(f->color, kTurnCompareNone);
    EXPECT_EQ(compTurnFilePath(), path("modelcompT.cmp"));
    TXLtcstock* loaded = txlCreateTCStock();
    ASSERT_EQ(txlLoadTCStock(loaded, path("modelcompT.cmp").c_str()), 0);
    EXPECT_EQ(loaded->stockFlag, 1);
    double tolerances[2] = {};
    std::memcpy(tolerances, loaded->reserved, sizeof tolerances);
    EXPECT_DOUBLE_EQ(tolerances[0], 0.05);
    EXPECT_STREQ(loaded->sourceText, platToUtf8(s.dxfPath).c_str());
    txlDestroyTCStock(loaded);
    EXPECT_EQ(compTurnModelCompare(), kCompAlreadyCompared);
}

// Stopped by the user while it walks the marked profile: nothing is marked or stored and the
// request is taken, so the next comparison runs to its end.
TEST_F(TurnSlots, ACancelledComparisonLeavesTheStockUncompared)
{
    tagWireframe* drawing = slCreateWireFrame();
    ASSERT_EQ(slCnvRvlToWireFrame(stock()->turnRvl, drawing), 0);
    ASSERT_EQ(slWriteWireFrameToDXF(path("target.dxf").c_str(), drawing, 0), 0);
    slDestroyWireFrame(drawing);
    TurnCompareSettings& s = compTurnSettings();
    s.dxfPath = path("target.dxf");
    s.toleranceA = s.toleranceB = 0.05;
    s.folder = scratch_.folder();
    stkCancelRequest() = 1;
    EXPECT_EQ(compTurnModelCompare(), 1);
    EXPECT_EQ(stkCancelRequest().load(), 0);
    EXPECT_EQ(stock()->stockFlag, 0);
    EXPECT_EQ(compTurnModelCompare(), 0);
    EXPECT_EQ(stock()->stockFlag, 1);
}

// The stock saved as a drawing holds both halves and the centre line beyond its ends: no one
// closed loop, so the comparison refuses it and the stock stays as it was.
TEST_F(TurnSlots, TheStocksSavedDrawingIsNotATargetProfile)
{
    ASSERT_EQ(wrkSaveAsDxf(path("saved.dxf").c_str()), 0);
    TurnCompareSettings& s = compTurnSettings();
    s.dxfPath = path("saved.dxf");
    s.toleranceA = s.toleranceB = 0.05;
    s.folder = scratch_.folder();
    EXPECT_EQ(compTurnModelCompare(), kMsgShapeNotBuilt);
    EXPECT_EQ(stock()->stockFlag, 0);
}

} // namespace
