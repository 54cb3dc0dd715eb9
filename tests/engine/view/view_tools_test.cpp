// The view tools over the example job: previews in views 6 to 8 with their items, measuring
// the cut stock through a pick, the STL view's export, the ruler and the test-log folder.
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "engine/work/work_fixture.h"
#include "gui_measure.h"
#include "gui_pick_debug.h"
#include "sl_bass.h"
#include "tilestock/tile_stock.h"
#include "gui_vm.h"
#include "motion/vm_link.h"
#include "sl_facets.h"
#include "support/machine_collision_switch.h"
#include "vml_machine.h"
#include "txl_attach.h"
#include "view/attachment_preview.h"
#include "work/stl_view_file.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "view/view_preview.h"
#include "core/axis_table.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "work/work_placement.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

double distance(const double* a, const double* b) { return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])); }

class ViewToolsTest : public ViewJobTest {
protected:
    long openPreview(PlatDrawSurface* surface) { return guiInitPreview(nullptr, surface, 16, kWidth, kHeight, nullptr); }
};

TEST_F(ViewToolsTest, PreviewsOpenAsSixSevenEightAndAFourthIsRefused)
{
    std::vector<std::unique_ptr<PlatDrawSurface>> surfaces;
    std::string error;
    for (long expected = 6; expected <= 8; ++expected) {
        surfaces.push_back(platCreatePbufferSurface(kWidth, kHeight, &error));
        ASSERT_NE(surfaces.back(), nullptr) << error;
        EXPECT_EQ(openPreview(surfaces.back().get()), expected);
    }
    EXPECT_EQ(openPreview(surface_.get()), -9996);
    EXPECT_EQ(allMessageCodes().back(), -9996);
    EXPECT_EQ(guiInitPreview(nullptr, nullptr, 16, kWidth, kHeight, nullptr), -9996) << "no window";
    EXPECT_EQ(openView(), 0) << "the main views are apart";

    EXPECT_EQ(guiTermPreview(7, 16), 0);
    EXPECT_EQ(guiTermPreview(7, 16), -1);
    EXPECT_EQ(openPreview(surfaces[1].get()), 7) << "a closed preview frees its number";
    for (long number : {0L, 5L, 9L, -1L})
        EXPECT_EQ(guiTermPreview(number, 16), -1) << number;
    for (long number = 6; number <= 8; ++number)
        EXPECT_EQ(guiTermPreview(number, 16), 0);
    EXPECT_EQ(guiSetMinMaxPreview(6, 0, 16, 1), -1) << "no preview open";
}

TEST_F(ViewToolsTest, PreviewItemsKeepToTheirSlots)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    tagGUIPackParams box{};
    box.ints[0] = 8451;
    box.dbls[0] = 10, box.dbls[1] = 20, box.dbls[4] = 30;
    ASSERT_EQ(guiCreatePreviewFacet(p, 63, &box), 0);
    ASSERT_EQ(guiSetPreviewFacetOffset(p, 63, txpos{5, 0, 0}, 0), 0);
    txpos lo{}, hi{};
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_NEAR(hi.x - lo.x, 10, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 20, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 30, 1e-9);
    ASSERT_EQ(guiSetPreviewFacetMatrix(p, 63, txpos{0, 0, 90}, 0), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-9) << "turned a quarter about Z";

    tagGUIPackParams fileShape{};
    fileShape.ints[0] = 11904;
    EXPECT_EQ(guiCreatePreviewFacet(p, 1, &fileShape), -1) << "a file shape without a file";
    tagGUIPackParams none{};
    EXPECT_EQ(guiCreatePreviewFacet(p, 63, &none), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 63, &lo, &hi), 0);
    EXPECT_EQ(hi.x - lo.x, 0) << "code 0 empties the slot";
    const struct {
        long number, slot;
    } bad[] = {{p, 64}, {p, -1}, {7, 0}, {5, 0}, {9, 0}};
    for (const auto& c : bad) {
        EXPECT_EQ(guiCreatePreviewFacet(c.number, c.slot, &box), -1) << c.number << " " << c.slot;
        EXPECT_EQ(guiSetPreviewFacetColor(c.number, c.slot, 1, 2, 3), -1);
        EXPECT_EQ(guiGetPreviewFacetMinMax(c.number, c.slot, &lo, &hi), -1);
        EXPECT_EQ(guiSetPvMinMaxBox(c.number, c.slot, &lo, &hi), -1);
    }

    // points 0 to 63; 64 would be one past them
    const txpos at{1, 2, 3};
    EXPECT_EQ(guiCreatePreviewPoint(p, 0, &at, L"a label too long", 0), 0);
    EXPECT_EQ(guiCreatePreviewPoint(p, 63, &at, L"P63", 0), 0);
    EXPECT_EQ(guiCreatePreviewPoint(p, 64, &at, L"P64", 0), -1);
    EXPECT_EQ(guiCreatePreviewPoint(p, 5, nullptr, L"", 0), 0) << "no position: nothing";
    EXPECT_EQ(guiSetPreviewPointColor(p, 5, 1, 2, 3), -1) << "never made";
    EXPECT_EQ(guiSetPreviewPointColor(p, 63, 1, 2, 3), 0);
    EXPECT_EQ(guiDestroyPreviewPoint(p, 64), -1);
    EXPECT_EQ(guiDestroyPreviewPoint(p, -1), 0);
    EXPECT_EQ(guiSetPreviewPointColor(p, 63, 1, 2, 3), -1) << "all gone";

    EXPECT_EQ(guiCreatePreviewAxis(p, 4, 255, 0, 0, 0, 255, 0, 0, 0, 255), 0);
    EXPECT_EQ(guiCreatePreviewAxis(p, 5, 255, 0, 0, 0, 255, 0, 0, 0, 255), -1);
    const double length = 10;
    EXPECT_EQ(guiSetPreviewArrowColor(p, 3, 1, 1, 1), -1);
    EXPECT_EQ(guiSetPreviewArrow(p, 3, at, txpos{0, 0, 1}, &length, 0), 0);
    EXPECT_EQ(guiSetPreviewArrowColor(p, 3, 1, 1, 1), 0);
    EXPECT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
    EXPECT_EQ(guiSetMinMaxPreview(10, 0, 16, 1), -1);

    txpos bmin{0, 0, 0}, bmax{10, 20, 0}, turn{0, 0, 90};
    ASSERT_EQ(guiRotateMinMax(&bmin, &bmax, &turn), 0);
    EXPECT_NEAR(bmin.x, -20, 1e-9);
    EXPECT_NEAR(bmax.y, 10, 1e-9);
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// The machine model's axis figures: a kind needs one of its two bits; a figure is turned by
// the machine coordinate system's angles as the machine model turns it.
TEST_F(ViewToolsTest, TheMachineModelsAxisFigureTurnsByTheMachineCoordinateAngles)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    EXPECT_EQ(guiCreatePreviewVmAxis(p, 0, 0x04), -1) << "neither kind bit";
    EXPECT_EQ(guiCreatePreviewVmAxis(9, 0, 0x08), 0) << "a bad preview is no failure";
    EXPECT_EQ(guiCreatePreviewVmAxis(p, 5, 0x08), 0);
    const txpos none{0, 0, 0};
    EXPECT_EQ(guiSetPreviewVmAxisRotate(p, 0, nullptr), -1);
    txpos arms[3] = {};
    EXPECT_EQ(guiGetPreviewAxisArms(p, 0, arms), -1) << "no figure yet";

    ASSERT_EQ(guiCreatePreviewVmAxis(p, 0, 0x08), 0);
    ASSERT_EQ(guiCreatePreviewVmAxis(p, 1, 0x10), 0);
    struct Case {
        txpos angles;
        txpos x, z; // where the X and Z arms point
    };
    // the model moves its X axis's components along the turned X arm
    for (const Case& c : {Case{none, {1, 0, 0}, {0, 0, 1}}, Case{{0, 0, 90}, {0, -1, 0}, {0, 0, 1}},
                          Case{{90, 0, 90}, {0, -1, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.angles.x << " " << c.angles.y << " " << c.angles.z);
        ASSERT_EQ(guiSetPreviewVmAxisRotate(p, 0, &c.angles), 0);
        ASSERT_EQ(guiGetPreviewAxisArms(p, 0, arms), 0);
        EXPECT_NEAR(arms[0].x, c.x.x, 1e-9);
        EXPECT_NEAR(arms[0].y, c.x.y, 1e-9);
        EXPECT_NEAR(arms[0].z, c.x.z, 1e-9);
        EXPECT_NEAR(arms[2].x, c.z.x, 1e-9);
        EXPECT_NEAR(arms[2].y, c.z.y, 1e-9);
        EXPECT_NEAR(arms[2].z, c.z.z, 1e-9);
        ASSERT_EQ(guiGetPreviewAxisArms(p, 1, arms), 0);
        EXPECT_NEAR(arms[0].x, 1, 1e-9) << "the machine's own axes stay";
    }
    EXPECT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

TEST_F(ViewToolsTest, APreviewFitsAndDrawsItsOwnFacets)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0); // a cut stock the preview must not show
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    tagGUIPackParams box{};
    box.ints[0] = 8451;
    box.dbls[0] = 10, box.dbls[1] = 10, box.dbls[4] = 10;
    ASSERT_EQ(guiCreatePreviewFacet(p, 0, &box), 0);
    ASSERT_EQ(guiSetPreviewFacetColor(p, 0, 255, 0, 0), 0);
    ASSERT_EQ(guiSetPreviewFacetOffset(p, 0, txpos{500, 500, 0}, 0), 0);
    ASSERT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
    txpos lo{}, hi{};
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 0, &lo, &hi), 0);
    const std::array<int, 2> centre = shownAt(p, txpos{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});
    EXPECT_GT(centre[0], 0);
    EXPECT_LT(centre[0], kWidth) << "fitted: the box far off the works is in the window";
    const Picture shown = surfacePixels();
    const Rgb at = shown.at(centre[0], centre[1]);
    EXPECT_GT(at[0], 100) << "red facets at the box's centre";
    EXPECT_LT(at[1], 60);
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// The STL view's preview shows the loaded model where the view's shift puts it: fitted, the
// model's centre is drawn in the model's colour; shifted far off and fitted again, it is
// still in the window.
TEST_F(ViewToolsTest, TheStlViewPreviewShowsTheModelWhereTheShiftPutsIt)
{
    const std::wstring box = scratch_.folder() + L"/preview-box.stl";
    ASSERT_EQ(writeStlBoxFile(box, 40, 20, 10), 0);
    ASSERT_EQ(guiLoadSTLView(box.c_str()), 0);
    long count = 0;
    txpos hi{}, lo{};
    ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0);
    const long p = guiInitPreview(nullptr, surface_.get(), kPreviewStlView, kWidth, kHeight, nullptr);
    ASSERT_EQ(p, 6);
    const double shifts[] = {0, 2000};
    for (const double shift : shifts) {
        ASSERT_EQ(guiSetTransParamSTLView(&shift, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(guiSetMinMaxPreview(p, 0, kPreviewStlView, 1), 0);
        const txpos centre{(lo.x + hi.x) / 2 + shift, (lo.y + hi.y) / 2, hi.z};
        const std::array<int, 2> at = shownAt(p, centre);
        ASSERT_GT(at[0], 0) << shift;
        ASSERT_LT(at[0], kWidth) << shift;
        const Rgb shown = surfacePixels().at(at[0], at[1]);
        EXPECT_GT(shown[0], 60) << "the model's grey at its centre, shift " << shift;
        EXPECT_NEAR(shown[0], shown[2], 60) << shift;
    }
    EXPECT_EQ(guiTermPreview(p, kPreviewStlView), 0);
    gui_reset_showSTL();
}

// A slot shows a machine component where the machine holds it (by its identifier, or as the
// one a unit's works are set on): its box is the component's facets' box; an unknown
// component leaves the slot empty.
// The machine draws a previewed component itself, in the component's own colour: mill3's
// blue-grey and its reddish component each tint the pixels they cover; a caller's tint (the
// collision detail's pair) still wins; once the machine is unloaded the preview shows
// nothing of it (no copy stays behind).
TEST_F(ViewToolsTest, AMachineComponentPreviewIsDrawnByTheMachineInItsOwnColour)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    setMachineCollisionSwitch(true);
    ASSERT_GE(guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    // the mean colour of the pixels that differ from the background corner, and their count
    const auto drawn = [&](std::array<double, 3>* mean) {
        const Picture shown = surfacePixels();
        const Rgb background = shown.at(0, 0);
        long count = 0;
        *mean = {0, 0, 0};
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (const Rgb c = shown.at(x, y); c != background) {
                    ++count;
                    for (size_t k = 0; k < 3; ++k)
                        (*mean)[k] += c[k];
                }
        for (double& m : *mean)
            m /= static_cast<double>(std::max(count, 1L));
        return count;
    };
    const auto shows = [&](long component, std::array<double, 3>* mean) {
        EXPECT_EQ(guiCreatePvVmCompFacet(p, 0, component), 0);
        EXPECT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
        return drawn(mean);
    };
    int checked = 0;
    std::array<double, 3> mean{};
    for (long id = 1; id < 100; ++id) {
        float rgba[4] = {};
        if (!vmlGetVmCompFacetsPtr(vmModelNumber(), id) || vmlGetCompColor(vmModelNumber(), id, rgba) != 0 ||
            std::fabs(rgba[0] - rgba[2]) < 0.2f)
            continue;
        ASSERT_GT(shows(id, &mean), 100) << "component " << id << " is drawn";
        EXPECT_EQ(mean[0] > mean[2], rgba[0] > rgba[2]) << "component " << id << ": red " << mean[0] << ", blue "
                                                        << mean[2];
        ++checked;
    }
    EXPECT_GE(checked, 2) << "mill3 has a bluish and a reddish component";

    const long reddishHead = 5;
    ASSERT_GT(shows(reddishHead, &mean), 100);
    ASSERT_EQ(guiSetPreviewFacetColor(p, 0, 0, 0, 255), 0);
    ASSERT_EQ(guiDrawTxView(p), 0);
    ASSERT_GT(drawn(&mean), 100);
    EXPECT_GT(mean[2], mean[0]) << "tinted blue by the caller";

    ASSERT_EQ(guiCreatePvVmCompFacet(p, 0, reddishHead), 0);
    guiVmUnload();
    ASSERT_EQ(guiDrawTxView(p), 0);
    EXPECT_EQ(drawn(&mean), 0) << "no machine: nothing of its component is left";
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// A click in a shape preview finds the nearest placed facet under the cursor: its slot, the
// point on its face and the face's normal towards the viewer; a click beside every solid
// leaves no pick.
TEST_F(ViewToolsTest, APickInAShapePreviewFindsTheNearestFacetSlot)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    EXPECT_EQ(guiGetPreviewPickInfo(p, nullptr, nullptr, nullptr, nullptr), -1) << "nothing picked yet";
    tagGUIPackParams box{};
    box.ints[0] = 8451;
    box.dbls[0] = 20, box.dbls[1] = 20, box.dbls[4] = 10;
    ASSERT_EQ(guiCreatePreviewFacet(p, 3, &box), 0);
    ASSERT_EQ(guiSetPreviewFacetOffset(p, 3, txpos{500, 500, 0}, 0), 0);
    box.dbls[4] = 30; // a taller box beside it
    ASSERT_EQ(guiCreatePreviewFacet(p, 9, &box), 0);
    ASSERT_EQ(guiSetPreviewFacetOffset(p, 9, txpos{560, 500, 0}, 0), 0);
    ASSERT_EQ(guiSetPlaneTxView(p, 0), 0);
    ASSERT_EQ(guiSetMinMaxPreview(p, 0, 16, 1), 0);
    struct Case {
        long slot;
        double topZ;
    };
    for (const Case c : {Case{3, 10}, Case{9, 30}}) {
        SCOPED_TRACE(c.slot);
        txpos lo{}, hi{};
        ASSERT_EQ(guiGetPreviewFacetMinMax(p, c.slot, &lo, &hi), 0);
        EXPECT_NEAR(hi.z - lo.z, c.topZ, 1e-6);
        const txpos centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z};
        const auto at = shownAt(p, centre);
        ASSERT_EQ(guiPickTxView(p, 0x10000, at[0], at[1]), 1);
        long kind = 0, slot = -1;
        txpos point{}, normal{};
        ASSERT_EQ(guiGetPreviewPickInfo(p, &kind, &slot, &point, &normal), 0);
        EXPECT_EQ(kind, 1) << "a facet slot";
        EXPECT_EQ(slot, c.slot);
        EXPECT_NEAR(point.z, hi.z, 1e-6) << "on the top face";
        EXPECT_NEAR(point.x, centre.x, 2.0);
        EXPECT_NEAR(normal.z, 1, 1e-9) << "towards the viewer above";
    }
    EXPECT_EQ(guiPickTxView(p, 0x10000, 1, 1), 0) << "the corner shows no solid";
    EXPECT_EQ(guiGetPreviewPickInfo(p, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiGetPreviewPickInfo(7, nullptr, nullptr, nullptr, nullptr), -1) << "no such preview";
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// The set-up's markers: an axis figure bound to the work table goes with the table's turn
// (not while the works are being set up); a work coordinate's point comes from the setting
// origin and back through the table's turn, its figure turned by the coordinate's rotation;
// on a turning machine X is a diameter both sides.
TEST_F(ViewToolsTest, TheSetUpMarkersFollowTheWorkTableAndTheSettingOrigin)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    EXPECT_EQ(guiSetPrevieAxisMcWorkTable(p, 5), -1);
    EXPECT_EQ(guiSetPrevieAxisMcWorkTable(9, 0), -1);
    EXPECT_EQ(guiSetPreviewWorkCoordAxisRotate(p, 5, txpos{}), -1);
    KinPathRecord& record = kinCurrentRecord();
    const KinM4 keptTable = record.tableTransform;
    ProcessSettings& settings = ncProcessSettings();
    const txpos keptOrigin = settings.settingOrigin;
    const int32_t keptLathe = ncLatheMachine();
    const int32_t keptState = wrkPlacement().placementState;
    // the table turned 90 degrees about Z: its X points along the machine's Y
    record.tableTransform = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const txpos origin{10, 0, 0};
    for (long slot : {0L, 1L}) {
        ASSERT_EQ(guiCreatePreviewAxis(p, slot, 255, 0, 0, 255, 0, 0, 255, 0, 0), 0);
        ASSERT_EQ(guiSetPreviewAxisOrigin(p, slot, &origin), 0);
    }
    ASSERT_EQ(guiSetPrevieAxisMcWorkTable(p, 0), 0);
    struct Case {
        long slot;
        bool settingUp;
        txpos x, at; // the X arm and the origin as drawn
    };
    for (const Case& c : {Case{0, false, {0, 1, 0}, {0, 10, 0}}, Case{0, true, {1, 0, 0}, {10, 0, 0}},
                          Case{1, false, {1, 0, 0}, {10, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.settingUp);
        wrkPlacement().placementState = c.settingUp ? kWrkPlacementSetup : 0;
        txpos arms[3] = {}, at{};
        ASSERT_EQ(guiGetPreviewAxisArms(p, c.slot, arms), 0);
        ASSERT_EQ(guiGetPreviewAxisOrigin(p, c.slot, &at), 0);
        EXPECT_NEAR(arms[0].x, c.x.x, 1e-9);
        EXPECT_NEAR(arms[0].y, c.x.y, 1e-9);
        EXPECT_NEAR(at.x, c.at.x, 1e-9);
        EXPECT_NEAR(at.y, c.at.y, 1e-9);
    }
    wrkPlacement().placementState = 0;

    settings.settingOrigin = {1, 2, 3};
    const KinM4 turnedTable = record.tableTransform;
    struct Coord {
        int32_t lathe;
        KinM4 table;
        txpos value, expected;
        txpos rotation, xArm; // the coordinate's turn and the figure's X arm
    };
    for (const Coord& c : {Coord{0, kKinIdentity, {10, 20, 30}, {11, 22, 33}, {0, 0, 90}, {0, 1, 0}},
                           // X 40 is radius 20, from the origin's 1: radius 21, diameter 42
                           Coord{1, kKinIdentity, {40, 0, -5}, {42, 2, -2}, {}, {1, 0, 0}},
                           Coord{0, turnedTable, {9, 0, 0}, {2, -10, 3}, {0, 0, 90}, {1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.lathe << " " << c.value.x);
        record.tableTransform = c.table;
        ncLatheMachine() = c.lathe;
        const txpos at = guiPreviewWorkCoord(c.value, c.rotation);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9);
        EXPECT_NEAR(at.y, c.expected.y, 1e-9);
        EXPECT_NEAR(at.z, c.expected.z, 1e-9);
        ASSERT_EQ(guiSetPreviewWorkCoordAxisRotate(p, 1, c.rotation), 0);
        txpos arms[3] = {};
        ASSERT_EQ(guiGetPreviewAxisArms(p, 1, arms), 0);
        EXPECT_NEAR(arms[0].x, c.xArm.x, 1e-9);
        EXPECT_NEAR(arms[0].y, c.xArm.y, 1e-9);
        EXPECT_NEAR(arms[2].z, 1, 1e-9);
    }
    record.tableTransform = keptTable;
    wrkPlacement().placementState = keptState;
    settings.settingOrigin = keptOrigin;
    ncLatheMachine() = keptLathe;
    EXPECT_EQ(guiTermPreview(p, 16), 0);
}

// The lathe's machine plane as the view plane of the same name, for turning a preview to it.
TEST_F(ViewToolsTest, TheLatheMachinePlaneIsTheViewPlaneOfTheSameName)
{
    MchMachine& machine = mchDef().machine;
    const int32_t kept = machine.lathePlane;
    struct Case {
        int32_t code;
        long view;
    };
    // XY, ZX, XZ, YZ, ZY and YX; a code no word gives falls back to the XY plane
    for (const Case c : {Case{10, 0}, Case{11, 7}, Case{12, 1}, Case{13, 2}, Case{17, 5}, Case{18, 6}, Case{99, 0}}) {
        machine.lathePlane = c.code;
        EXPECT_EQ(guiGetLatheMchPlane(), c.view) << c.code;
    }
    machine.lathePlane = kept;
}

TEST_F(ViewToolsTest, AMachineComponentSlotShowsTheComponentInPlace)
{
    const long p = openPreview(surface_.get());
    ASSERT_EQ(p, 6);
    txpos lo{}, hi{};
    EXPECT_EQ(guiCreatePvVmCompFacet(p, 0, 1), 0) << "no model: an empty slot";
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 0, &lo, &hi), 0);
    setMachineCollisionSwitch(true);
    ASSERT_GE(guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    long component = -1;
    for (long id = 0; id < 1000 && component < 0; ++id)
        if (vmlGetVmCompFacetsPtr(vmModelNumber(), id))
            component = id;
    ASSERT_GE(component, 0) << "the machine has a component with facets";
    ASSERT_EQ(guiCreatePvVmCompFacet(p, 0, component), 0);
    tagfacets* placed = vmlGetVmCompFacets(vmModelNumber(), component);
    ASSERT_NE(placed, nullptr);
    txpos want[2];
    ASSERT_EQ(slGetMinMaxFacets(&want[0], &want[1], placed), 0);
    slDestroyFacets(placed);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 0, &lo, &hi), 0);
    EXPECT_NEAR(lo.x, want[0].x, 1e-6);
    EXPECT_NEAR(hi.z, want[1].z, 1e-6);
    EXPECT_GT(hi.x - lo.x, 0);

    // unit 0's works stand on the table: the slot holds the table's facets
    const long table = vmlGetVmSetSpecCompID(vmModelNumber(), kVmTypeWork, 0);
    ASSERT_GE(table, 0);
    ASSERT_EQ(guiCreatePvWorkCompFacet(p, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(guiCreatePvVmCompFacet(p, 2, table), 0);
    txpos wlo{}, whi{}, tlo{}, thi{};
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 1, &wlo, &whi), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 2, &tlo, &thi), 0);
    EXPECT_GT(whi.x - wlo.x, 0);
    EXPECT_EQ(std::vector<double>({wlo.x, wlo.z, whi.x, whi.z}), std::vector<double>({tlo.x, tlo.z, thi.x, thi.z}));
    EXPECT_EQ(guiCreatePvWorkCompFacet(p, 64, 0, 0, nullptr), -1);

    EXPECT_EQ(guiCreatePvVmCompFacet(p, 0, 999999), 0);
    ASSERT_EQ(guiGetPreviewFacetMinMax(p, 0, &lo, &hi), 0);
    EXPECT_FALSE(hi.x > lo.x) << "an unknown component: the slot is empty";
    EXPECT_EQ(guiCreatePvVmCompFacet(p, 64, component), -1);
    EXPECT_EQ(guiCreatePvVmCompFacet(5, 0, component), -1);
    EXPECT_EQ(guiTermPreview(p, 16), 0);
    guiVmUnload();
}

// The index-head dialog's preview shows the head it describes, fitted, with its tool point
// in red: a right-angle head whose tool point lies 100 out and 50 down, the tool along +X.
TEST_F(ViewToolsTest, TheIndexHeadPreviewShowsTheHeadAndItsToolPoint)
{
    const long p = guiInitPreview(nullptr, surface_.get(), kPreviewIndexHead, kWidth, kHeight, nullptr);
    ASSERT_EQ(p, 6);
    EXPECT_EQ(guiSetPreviewIdxhead(nullptr, 1), -1);
    tagGUIPackParams head{};
    head.ints[1] = kAttachStdType1;
    const double values[] = {100, 0, 50, 20, 40, 10, 30, 0};
    std::copy(std::begin(values), std::end(values), head.dbls);
    ASSERT_EQ(guiSetPreviewIdxhead(&head, 1), 0);
    const AttachmentPreviewArrow& arrow = pvAttachmentArrow();
    EXPECT_EQ(std::vector<double>({arrow.point.x, arrow.point.y, arrow.point.z}), std::vector<double>({100, 0, -50}));
    EXPECT_EQ(std::vector<double>({arrow.direction.x, arrow.direction.y, arrow.direction.z}), std::vector<double>({1, 0, 0}));
    const std::array<int, 2> at = shownAt(p, arrow.point);
    EXPECT_GE(at[0], 0);
    EXPECT_LT(at[0], kWidth) << "fitted: the tool point is in the window";
    EXPECT_TRUE(surfacePixels().near(at[0], at[1], Rgb{255, 0, 0}, 2)) << "the red point at P";

    // the placement alone, and a kind without a preview
    head.dbls[0] = 60;
    ASSERT_EQ(guiSetPreviewIdxhead(&head, 0), 0);
    EXPECT_DOUBLE_EQ(pvAttachmentArrow().point.x, 60.0);
    head.ints[1] = 3;
    EXPECT_EQ(guiSetPreviewIdxhead(&head, 1), -1);
    EXPECT_EQ(guiTermPreview(p, kPreviewIndexHead), 0);
}

// The ruler lies flat over the stock, seen from above, as four quadrants around its origin
// (0, 20, 30) along +X: fine pitch 10, coarse 50 (reach 250), polar quadrants on the +Y
// side (switches 1, 1), square grids on the -Y side (0, 0), angle steps 10 and 30 degrees.
TEST_F(ViewToolsTest, TheRulerIsDrawnOverTheStock)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiInitRuler(), 0);
    tagGUIPackParams r{};
    r.flags[0] = 1 | 2 | 4 | 8;
    r.ints[0] = 1, r.ints[1] = 1, r.ints[2] = 0, r.ints[3] = 0;
    r.dbls[0] = 10, r.dbls[1] = 50, r.dbls[2] = 10, r.dbls[3] = 30;
    r.trailDbls[0] = 0, r.trailDbls[1] = 20, r.trailDbls[2] = 30;
    r.trailDbls[3] = 1;
    r.dbls[4] = 100;
    const float green[4] = {0, 1, 0, 0};
    std::memcpy(&r.ints[32], green, sizeof green);
    ASSERT_EQ(guiSetRulerInfo(&r), 0);
    ASSERT_EQ(guiStraightViewRuler(view), 0);
    EXPECT_EQ(guiStraightViewRuler(9), -1);
    ASSERT_EQ(guiDrawTxView(view), 0);
    constexpr double kDeg = 3.14159265358979323846 / 180;
    const auto polar = [](double radius, double degrees) {
        return txpos{radius * std::cos(degrees * kDeg), 20 + radius * std::sin(degrees * kDeg), 30};
    };
    const struct {
        const char* what;
        txpos at;
        bool green;
    } marks[] = {
        {"the line along the ruler", {80, 20, 30}, true},
        {"a fine square line across, 10 below the ruler", {25, 10, 30}, true},
        {"a coarse square line across, at 50 along", {50, 5, 30}, true},
        {"inside a square mesh", {5, 15, 30}, false},
        {"a coarse arc, radius 50", polar(50, 45), true},
        {"a fine arc, radius 70", polar(70, 45), true},
        {"a coarse radial line at 60 degrees", polar(80, 60), true},
        {"between arcs and radial lines", polar(75, 65), false},
        {"inside the first coarse arc, where fine arcs stop", polar(25, 45), false},
    };
    const Picture shown = surfacePixels();
    for (const auto& m : marks) {
        const std::array<int, 2> at = shownAt(view, m.at);
        EXPECT_EQ(shown.near(at[0], at[1], Rgb{0, 255, 0}, m.green ? 2 : 1), m.green) << m.what;
    }
    const std::array<int, 2> mid = shownAt(view, txpos{80, 20, 30});
    ASSERT_EQ(guiTermRuler(), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_FALSE(surfacePixels().near(mid[0], mid[1], Rgb{0, 255, 0}, 2)) << "gone with the ruler";
}

// Seen from above, the pocket's floor of the cut job (24 above the stock's bottom).
// The tile a pick found on the tile stock, as the pick pane's tile diagnosis reads it: the
// view's tile, numbered from 1 along the rows: a point to the right in the same row is as
// many numbers on as it is columns.
TEST_F(ViewToolsTest, ThePickedTileIsReadForDiagnosis)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 0), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    tagGUIPackParams p{};
    EXPECT_EQ(guiGetPickDebugB(3, &p), -1) << "no stock in that unit";
    EXPECT_EQ(guiGetPickDebugB(0, nullptr), -1);
    const double step = slGetBassTileSize(wrkTileBassOf(0));
    long numbers[2] = {}, columns[2] = {}, rows[2] = {};
    for (int k = 0; k < 2; ++k) {
        const std::array<int, 2> at = shownAt(view, txpos{45 + 4 * k * step, 40, 24});
        ASSERT_EQ(guiPickTxView(view, 0x10000, at[0], at[1]), 1);
        long work = -1, tile[2] = {};
        ASSERT_EQ(guiGetPickTxView(view, &work, tile, nullptr), 0);
        ASSERT_EQ(guiGetPickDebugB(work, &p), 0);
        EXPECT_EQ(p.ints[0], tile[0]);
        EXPECT_EQ(p.ints[1], tile[1]);
        numbers[k] = p.ints[2], columns[k] = p.ints[0], rows[k] = p.ints[1];
    }
    EXPECT_GE(numbers[0], 1);
    ASSERT_EQ(rows[1], rows[0]);
    EXPECT_GE(columns[1] - columns[0], 3);
    EXPECT_EQ(numbers[1] - numbers[0], columns[1] - columns[0]);
}

TEST_F(ViewToolsTest, ThicknessFromAboveAtThePocketFloor)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 0), 0); // from above
    ASSERT_EQ(guiDrawTxView(view), 0);
    const std::array<int, 2> floor = shownAt(view, txpos{45, 40, 24});
    ASSERT_EQ(guiPickTxView(view, 0x100000, floor[0], floor[1]), 1);

    tagGUIPackParams m{};
    ASSERT_EQ(guiInitMeasureThick(&m), 0);
    ASSERT_EQ(guiPickMeasureThick(&m), 1);
    const double* t = m.trailDbls;
    EXPECT_NEAR(t[2], 24, 0.05);
    EXPECT_NEAR(distance(t, t + 3), 24, 0.05);
    EXPECT_NEAR(t[8], -1, 1e-6) << "into the material, down";

    // through the air above the floor: nothing stands over the open pocket
    m.flags[0] = 1;
    EXPECT_EQ(guiPickMeasureThick(&m), 2);
    // a typed direction along X through the air over the floor: the pocket's wall at X 70
    tagGUIPackParams x{};
    x.flags[0] = 1, x.flags[1] = 1;
    x.trailDbls[0] = 1;
    ASSERT_EQ(guiPickMeasureThick(&x), 1);
    EXPECT_NEAR(x.trailDbls[3], 70, 0.5);
    EXPECT_NEAR(x.trailDbls[6], 1, 1e-12);
    tagGUIPackParams zero{};
    zero.flags[1] = 1;
    EXPECT_EQ(guiPickMeasureThick(&zero), 3);
    EXPECT_EQ(guiPickMeasureThick(nullptr), -1);

    // a click beside the stock measures nothing: the floor picked before is no longer the pick
    ASSERT_EQ(guiPickTxView(view, 0x100000, 1, 1), 0);
    tagGUIPackParams after{};
    EXPECT_EQ(guiPickMeasureThick(&after), 0);
}

} // namespace

namespace {

class StlViewTest : public WorkTest {
protected:
    void TearDown() override
    {
        guiSetDivOutParamSTLView(0, -1);
        gui_reset_showSTL();
        guiSetFormatSTLView(0);
        WorkTest::TearDown();
    }
    // The box of an STL file as the STL view's reader measures it.
    std::array<txpos, 2> boxOf(const std::wstring& path)
    {
        StlViewModel model;
        stlViewSettings().exportOn = 0;
        EXPECT_EQ(stlViewLoadFacets(model, txpos{0, 0, 0}, path.c_str()), 0) << platToUtf8(path);
        return {model.min, model.max};
    }
};

TEST_F(StlViewTest, ADivisionWritesTwoFilesMeetingAtThePlane)
{
    const std::wstring box = writeStlBox(100, 60, 20, L"box.stl", 1); // the helper's 1 writes text
    ASSERT_EQ(guiLoadSTLView(box.c_str()), 0);
    long count = 0;
    txpos hi{}, lo{};
    ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0);
    EXPECT_EQ(count, 12);
    EXPECT_NEAR(hi.x - lo.x, 100, 1e-4);
    EXPECT_EQ(guiGetFormatSTLView() & 1, 0) << "a text file";
    // moved so that the box starts at X 0, then cut at X 50
    const double shift = -lo.x;
    ASSERT_EQ(guiSetTransParamSTLView(&shift, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(guiSetDivOutParamSTLView(50, 0), 0);
    const std::wstring one = tempFolder_ + L"stlout-1.stl", two = tempFolder_ + L"stlout-2.stl";
    for (const int16_t ten : {int16_t{0}, int16_t{1}}) {
        const double k = ten ? 10 : 1;
        ASSERT_EQ(guiSaveSTLView(ten, one.c_str(), two.c_str()), 0);
        const auto a = boxOf(one), b = boxOf(two);
        EXPECT_NEAR(a[0].x, 0, 1e-3 * k);
        EXPECT_NEAR(a[1].x, 50 * k, 1e-3 * k) << "the boxes meet at X 50";
        EXPECT_NEAR(b[0].x, 50 * k, 1e-3 * k);
        EXPECT_NEAR(b[1].x, 100 * k, 1e-3 * k);
        EXPECT_NEAR(b[1].y - b[0].y, 60 * k, 1e-3 * k);
    }
    // the view's own model stays as loaded
    ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0);
    EXPECT_NEAR(lo.x, -shift, 1e-9);

    // undivided, binary, turned a quarter about Z after a reset
    ASSERT_EQ(guiSetDivOutParamSTLView(0, -1), 0);
    gui_reset_showSTL();
    const double quarter = 90;
    ASSERT_EQ(guiSetTransParamSTLView(nullptr, nullptr, nullptr, nullptr, nullptr, &quarter), 0);
    guiSetFormatSTLView(1);
    const std::wstring whole = tempFolder_ + L"whole.stl";
    ASSERT_EQ(guiSaveSTLView(0, whole.c_str(), nullptr), 0);
    EXPECT_EQ(readBytes(whole).size(), 84u + 12 * 50) << "binary output";
    const auto w = boxOf(whole);
    EXPECT_NEAR(w[1].x - w[0].x, 60, 1e-3);
    EXPECT_NEAR(w[1].y - w[0].y, 100, 1e-3);
}

TEST_F(StlViewTest, BadCallsChangeNothing)
{
    // an earlier test's model may still be loaded, its file gone with that test's folder:
    // either way there is nothing to save, and a failed load keeps what was loaded
    EXPECT_EQ(guiSaveSTLView(0, (tempFolder_ + L"x.stl").c_str(), nullptr), -1) << "no model";
    const long loadedBefore = guiGetInfoSTLView(nullptr, nullptr, nullptr);
    EXPECT_EQ(guiLoadSTLView((tempFolder_ + L"missing.stl").c_str()), -1);
    EXPECT_EQ(guiGetInfoSTLView(nullptr, nullptr, nullptr), loadedBefore);
    const std::wstring box = writeStlBox(10, 10, 10, L"b.stl"); // binary
    ASSERT_EQ(guiLoadSTLView(box.c_str()), 0);
    EXPECT_EQ(guiGetFormatSTLView() & 1, 1) << "a binary file";
    for (const long axis : {3L, -2L})
        EXPECT_EQ(guiSetDivOutParamSTLView(1, axis), -1) << axis;
    EXPECT_EQ(guiSetDivOutParamSTLView(std::nan(""), 0), -1);
    EXPECT_EQ(guiSaveSTLView(0, nullptr, nullptr), -1);
    ASSERT_EQ(guiSetDivOutParamSTLView(1, 2), 0);
    EXPECT_EQ(guiSaveSTLView(0, (tempFolder_ + L"1.stl").c_str(), nullptr), -1) << "a division needs two files";
    const std::wstring folderless = tempFolder_ + L"no-such/1.stl";
    EXPECT_EQ(guiSaveSTLView(0, folderless.c_str(), (tempFolder_ + L"2.stl").c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(tempFolder_ + L"2.stl"))) << "a failed export leaves nothing";

    // files that cannot be converted or read are reported and keep the model loaded before
    const std::wstring garbled = tempFolder_ + L"garbled.stp";
    writeBytes(garbled, "not a part\n");
    const struct {
        std::wstring path;
        long message;
    } unreadable[] = {{garbled, -7}, {tempFolder_ + L"missing.STEP", -7}, {tempFolder_ + L"missing.stl", -3}};
    for (const auto& c : unreadable) {
        EXPECT_LT(guiLoadSTLView(c.path.c_str()), 0) << platToUtf8(c.path);
        EXPECT_EQ(allMessageCodes().back(), c.message) << platToUtf8(c.path);
        long count = 0;
        txpos hi{}, lo{};
        ASSERT_EQ(guiGetInfoSTLView(&count, &hi, &lo), 0) << platToUtf8(c.path);
        EXPECT_EQ(count, 12) << platToUtf8(c.path);
        EXPECT_NEAR(hi.x - lo.x, 10, 1e-4) << platToUtf8(c.path);
    }
}

// Two elements typed: each pair of kinds with its value and nearest points.
TEST(MeasureTwoElements, DistancesAndAnglesOfTypedElements)
{
    const struct {
        const char* name;
        int k1, k2;
        txpos p1, d1, p2, d2;
        double value;
        int16_t alone;
    } cases[] = {
        {"two points", 0, 0, {0, 0, 0}, {}, {3, 4, 0}, {}, 5, 0},
        {"point and line", 0, 1, {0, 5, 0}, {}, {0, 0, 0}, {1, 0, 0}, 5, 0},
        {"point and plane", 0, 2, {1, 1, 7}, {}, {0, 0, 2}, {0, 0, 3}, 5, 0},
        {"skew lines", 1, 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 4}, {0, 1, 0}, 4, 0},
        {"parallel planes", 2, 2, {0, 0, 0}, {0, 0, 1}, {5, 5, 6}, {0, 0, -1}, 6, 0},
        {"crossing planes", 2, 2, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 90, 1},
        {"line through a plane", 1, 2, {0, 0, 0}, {1, 0, 1}, {0, 0, 0}, {0, 0, 1}, 45, 1},
    };
    for (const auto& c : cases) {
        tagGUIPackParams b{};
        b.ints[0] = c.k1, b.ints[1] = c.k2;
        b.flags[0] = 1, b.flags[1] = 1;
        const txpos v[4] = {c.p1, c.d1, c.p2, c.d2};
        for (int i = 0; i < 4; ++i)
            b.trailDbls[3 * i] = v[i].x, b.trailDbls[3 * i + 1] = v[i].y, b.trailDbls[3 * i + 2] = v[i].z;
        ASSERT_EQ(guiPickMeasureTwoElm(&b), 1) << c.name;
        EXPECT_NEAR(b.dbls[0], c.value, 1e-9) << c.name;
        EXPECT_EQ(b.flags[0], c.alone) << c.name;
        if (!c.alone) {
            EXPECT_NEAR(distance(b.trailDbls + 12, b.trailDbls + 15), c.value, 1e-9) << c.name;
        }
    }
    tagGUIPackParams zero{};
    zero.ints[0] = 1, zero.flags[1] = 1;
    EXPECT_EQ(guiPickMeasureTwoElm(&zero), 2) << "a line without direction";
}

// The ruler reaches five coarse pitches, so setting its length sets the coarse pitch and
// setting the coarse pitch sets its length; a length of zero or less keeps both (the cases
// run in turn, each on what the one before left).
TEST(ViewToolsState, TheRulersLengthAndCoarsePitchAreOneSetting)
{
    const struct {
        int16_t groups;
        double coarse, length;
        double coarseAfter, lengthAfter;
    } cases[] = {
        {2, 12, 999, 12, 60},
        {4, 999, 40, 8, 40},
        {4, 999, 37, 7.4, 37},
        {4, 999, 0, 7.4, 37},
        {4, 999, -20, 7.4, 37},
        {2 | 4, 3, 50, 10, 50},
    };
    for (const auto& c : cases) {
        tagGUIPackParams r{};
        r.flags[0] = c.groups;
        r.dbls[0] = 1, r.dbls[1] = c.coarse, r.dbls[2] = 10, r.dbls[3] = 30;
        r.trailDbls[3] = 1;
        r.dbls[4] = c.length;
        ASSERT_EQ(guiSetRulerInfo(&r), 0);
        tagGUIPackParams back{};
        ASSERT_EQ(guiGetRulerInfo(&back), 0);
        EXPECT_DOUBLE_EQ(back.dbls[1], c.coarseAfter) << c.groups << " " << c.length;
        EXPECT_DOUBLE_EQ(back.dbls[4], c.lengthAfter) << c.groups << " " << c.length;
        EXPECT_EQ(back.dbls[0], 1) << "the fine pitch stays the user's";
    }
}

TEST(ViewToolsState, TestLogRulerAndDensity)
{
    const std::wstring longPath(300, L'p');
    guiInitTestLog(longPath.c_str());
    EXPECT_EQ(std::wstring(guiGetTestLog()), longPath.substr(0, 259));
    guiInitTestLog(L"/tmp/logs");
    EXPECT_EQ(std::wstring(guiGetTestLog()), L"/tmp/logs");
    guiInitTestLog(nullptr);
    EXPECT_EQ(std::wstring(guiGetTestLog()), L"");

    tagGUIPackParams r{};
    r.flags[0] = 4 | 2;
    r.trailDbls[0] = 1, r.trailDbls[3] = 0, r.trailDbls[4] = 2; // along Y
    r.dbls[0] = 0.5, r.dbls[1] = -3, r.dbls[4] = 80;
    ASSERT_EQ(guiSetRulerInfo(&r), 0);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetRulerInfo(&back), 0);
    EXPECT_EQ(back.trailDbls[4], 1) << "the direction is kept as a unit";
    EXPECT_EQ(back.dbls[0], 0.5);
    EXPECT_GT(back.dbls[1], 0) << "a tick of -3 is refused";
    EXPECT_EQ(back.dbls[4], 80);
    txpos offset{2, 0, 0};
    ASSERT_EQ(guiConvertPosRuler(&offset), 0);
    EXPECT_NEAR(offset.y, 2, 1e-12) << "along the ruler";
    tagGUIPackParams bad{};
    bad.flags[0] = 4;
    EXPECT_EQ(guiSetRulerInfo(&bad), -1) << "no direction";
    ASSERT_EQ(guiGetRulerInfo(&back), 0);
    EXPECT_EQ(back.trailDbls[4], 1) << "unchanged";

    tagGUIPackParams d{};
    guiInitDensitySlider(&d);
    EXPECT_EQ(d.leadInts[0], 5);
    EXPECT_LE(d.ints[0], d.ints[2]);
    EXPECT_LE(d.ints[2], d.ints[1]);
    EXPECT_EQ(d.ints[2], guiGetDensityStdNo());
    EXPECT_EQ(guiGetDensitySlider(nullptr), -1);
}

} // namespace
