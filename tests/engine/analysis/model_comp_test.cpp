// The model comparison's exports on the example job's cut stock, whose own STL is the design:
// as it stands it shows no deviation, raised 0.3 it shows the first gouge and uncut classes;
// the design's forms and the settings' bad values.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "analysis/model_comp.h"
#include "core/engine_state.h"
#include "tilestock/turn_centre_cut.h"
#include "engine/core/engine_start.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_modelcomp.h"
#include "gui_view.h"
#include "core/engine_lock.h"
#include "plat_draw_surface.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "sl_bass_compare.h"
#include "sl_bass_surface.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"
#include "tilestock/bass_record.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "txl_tcstock.h"
#include "txl_turn_compare.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_compare.h"
#include "engine/work/turning_bar.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

const tagMessage* lastMessage()
{
    const long count = guiGetMessageTotalCount();
    return count > 0 ? guiGetMessage(count - 1) : nullptr;
}

long setDesign(const std::wstring& path, tagGUIPackParams* answer = nullptr)
{
    tagGUIPackParams block{};
    block.leadInts[4] = 1;
    path.copy(block.paths[0], kGuiPathChars - 1);
    const long r = guiSetDesignModelComp(&block);
    if (answer)
        *answer = block;
    return r;
}

long placeAt(const txpos& point)
{
    tagGUIPackParams block{};
    block.leadInts[0] = block.leadInts[6] = 1;
    block.ints[0] = 2;
    block.trailDbls[18] = point.x;
    block.trailDbls[19] = point.y;
    block.trailDbls[20] = point.z;
    return guiSetDesignModelComp(&block);
}

// A stock against its own surface: no deviation at all, not even on the drilled holes' walls
// where a drill's point meets its bore or a hole's rim runs through a tile corner.
void expectNoDeviation(long gouge, long uncut)
{
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, -1);
    EXPECT_EQ(compState().info->GetCount(), 0);
    double value = 0;
    txpos from{}, to{};
    compState().info->GetInit();
    while (compState().info->GetNext(value, from, to))
        ADD_FAILURE() << value << " at " << from.x << " " << from.y << " " << from.z;
}

// The design raised 0.3: 0.3 lies between the thresholds 0.1 and 0.5, so the top surfaces
// under the design are gouges and the bottom below it uncut, none beyond the first class.
void expectTheRaisedDesignReachesTheFirstClasses(const std::wstring& design)
{
    ASSERT_EQ(setDesign(design), 0);
    ASSERT_EQ(placeAt({0, 0, 0.3}), 0);
    txpos min{}, max{};
    ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 1);
    EXPECT_NEAR(min.z, 0.3, 1e-6);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 0);
    EXPECT_EQ(uncut, 0);
    long gouges[kCompClasses], uncuts[kCompClasses];
    EXPECT_GT(compGetResultCounts(gouges, uncuts), 0);
    EXPECT_GT(gouges[0], 0);
    EXPECT_GT(uncuts[0], 0);
    EXPECT_EQ(gouges[1] + gouges[2] + uncuts[1] + uncuts[2], 0);

}

class ModelComp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CutTheExample(jobCoarsestFineness()); }
    static void CutTheExample(int fineness)
    {
        scratch_ = std::make_unique<TempFolder>("model-comp-api-");
        ASSERT_FALSE(scratch_->folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_->folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, fineness), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        // the design: the cut stock itself, as its STL, under an upper-case extension
        ASSERT_EQ(slSaveBassToStl(wrkTileBassOf(0), scratch_->file(L"cut.STL").c_str(), 1), 0);
        ASSERT_EQ(guiFileSaveWrk(0, 0, scratch_->file(L"cut.wrk").c_str()), 0);
    }
    // Every test runs in a process of its own, so the folder (the cut example's files)
    // goes with the suite, not at exit.
    static void TearDownTestSuite()
    {
        guiTermDll();
        scratch_.reset();
    }
    void SetUp() override
    {
        compResetModelComp();
        guiSetTargetIDModelComp(0);
    }

    static std::wstring file(const wchar_t* name) { return scratch_->file(name); }

    // A square view of the works alone (no tool path), on an off-screen surface; false
    // without a GL context.
    bool openView(std::string* error)
    {
        surface_ = platCreatePbufferSurface(kViewSize, kViewSize, error);
        if (!surface_)
            return false;
        view_ = guiInitTxView(nullptr, surface_.get(), kViewSize, kViewSize, nullptr);
        EXPECT_EQ(view_, 0);
        EXPECT_EQ(guiSetShowToolPath(view_, 0x20), 0);
        return view_ == 0;
    }
    // The view drawn and read back, RGBA bottom row first.
    std::vector<uint8_t> drawnPixels()
    {
        EXPECT_EQ(guiDrawTxView(view_), 0);
        std::vector<uint8_t> rgba(kViewSize * kViewSize * 4);
        CEngineLockGuard lock;
        EXPECT_TRUE(surface_->MakeCurrent());
        glReadPixels(0, 0, kViewSize, kViewSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        surface_->Done();
        return rgba;
    }

    static constexpr int kViewSize = 200;
    std::unique_ptr<PlatDrawSurface> surface_;
    long view_ = -1;
    static inline std::unique_ptr<TempFolder> scratch_;
};

TEST_F(ModelComp, TheStockAgainstItsOwnSurfaceDoesNotDeviate)
{
    double least = -1;
    guiGetMinTolModelComp(&least);
    EXPECT_DOUBLE_EQ(least, 0.01);

    tagGUIPackParams answer{};
    ASSERT_EQ(setDesign(file(L"cut.STL"), &answer), 0);
    EXPECT_EQ(answer.flags[0], 0);
    txpos min{}, max{};
    ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 1);
    // the STL keeps single precision
    EXPECT_NEAR(min.x, 0, 1e-3);
    EXPECT_NEAR(max.x, 100, 1e-3);
    EXPECT_NEAR(max.y, 80, 1e-3);
    EXPECT_NEAR(max.z, ExampleJob{}.topZ(), 1e-3);

    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 0); // no result yet
    EXPECT_EQ(gouge, 7);
    ASSERT_EQ(guiDoModelComp(), 0);
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    expectNoDeviation(gouge, uncut);
    // the result in force is still valid: nothing to do
    EXPECT_EQ(guiDoModelComp(), 1);
    // the work's own stock keeps no comparison colours: the comparison ran on a copy
    EXPECT_NE(compState().compared.get(), wrkTileBassOf(0));
}

// The least tolerance follows the compared stock's tile size; the run's stock is given
// each size in turn.
TEST_F(ModelComp, TheLeastToleranceFollowsTheTileSize)
{
    SLbass* stock = wrkTileBassOf(0);
    ASSERT_NE(stock, nullptr);
    const double cutSize = stock->dTileSize;
    const struct {
        double tile, least;
    } cases[] = {{0.04, 0.001}, {0.05, 0.001}, {0.06, 0.01}, {15, 0.01}, {20, 0.02}, {50, 0.05}, {123.4, 0.12}};
    for (const auto& c : cases) {
        stock->dTileSize = c.tile;
        double least = -1;
        guiGetMinTolModelComp(&least);
        EXPECT_DOUBLE_EQ(least, c.least) << c.tile;
    }
    stock->dTileSize = cutSize;
    guiSetTargetIDModelComp(3); // a work without a stock
    double untouched = -1;
    guiGetMinTolModelComp(&untouched);
    EXPECT_EQ(untouched, -1);
}

TEST_F(ModelComp, TheRaisedDesignReachesTheFirstClassOfBothKinds)
{
    expectTheRaisedDesignReachesTheFirstClasses(file(L"cut.STL"));
    long gouge = 7, uncut = 7;
    // a change of the settings discards the result
    tagGUIPackParams tolerances{};
    guiGetModelComp(&tolerances);
    tolerances.dbls[0] = 0.2;
    tolerances.dbls[1] = 0.25;
    tolerances.dbls[2] = 0;
    guiSetTolModelComp(&tolerances);
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 1);
}

// A view draws the compared stock with its comparison colours while the result stands and the
// show mask asks for them; else the plain stock.
TEST_F(ModelComp, AViewShowsTheResultInTheClassColours)
{
    std::string error;
    if (!openView(&error))
        GTEST_SKIP() << "no headless GL context here: " << error;
    const auto drawn = [&] { return drawnPixels(); };
    const std::vector<uint8_t> plain = drawn();
    expectTheRaisedDesignReachesTheFirstClasses(file(L"cut.STL"));
    const std::vector<uint8_t> coloured = drawn();
    EXPECT_NE(coloured, plain);
    // The faced top, 0.3 under the design's, fills the middle of the view in the first gouge
    // colour, lit: its channels keep that colour's proportions.
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    const uint8_t* middle = &coloured[4 * (kViewSize / 2 * kViewSize + kViewSize / 2)];
    ASSERT_GT(middle[0], 0);
    for (int c = 1; c < 3; ++c)
        EXPECT_NEAR(double(middle[c]) / middle[0], settings.trailDbls[c] / settings.trailDbls[0], 0.02)
            << "channel " << c << " of " << int(middle[0]) << " " << int(middle[1]) << " " << int(middle[2]);
    guiSetShowElmModelComp(0); // no class colours
    EXPECT_EQ(drawn(), plain);
    guiSetShowElmModelComp(1);
    EXPECT_EQ(drawn(), coloured);
    compDiscardResult();
    EXPECT_EQ(drawn(), plain) << "no result, no colours";
    EXPECT_EQ(guiTermTxView(view_), 0);
}

// The area overlays over the compared work: the region's outer faces in the frame colour and
// the areas holding deviations in their class colours, drawn as lines over the stock; the
// design shown beside the stock brings its box in the frame colour.
TEST_F(ModelComp, TheAreaOverlaysShowTheRegionAndTheAreasHoldingDeviations)
{
    std::string error;
    if (!openView(&error))
        GTEST_SKIP() << "no headless GL context here: " << error;
    // the pixels of the view in that colour (0..1 channels)
    const auto pixelsIn = [&](const double* rgb) {
        const std::vector<uint8_t> rgba = drawnPixels();
        long n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            n += std::abs(rgba[i] - rgb[0] * 255) <= 1.5 && std::abs(rgba[i + 1] - rgb[1] * 255) <= 1.5 &&
                 std::abs(rgba[i + 2] - rgb[2] * 255) <= 1.5;
        return n;
    };
    const double frame[3] = {173.0 / 255, 132.0 / 255, 118.0 / 255};
    expectTheRaisedDesignReachesTheFirstClasses(file(L"cut.STL"));
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    const double* gougeColour = settings.trailDbls;
    const double* uncutColour = settings.trailDbls + 9;

    // the design's box in 10 x 10 x 10 areas: the raised top lies in gouge areas, the floor
    // under the design in uncut ones, each in the first class only
    const ModelCompAreas& areas = compState().areas;
    ASSERT_EQ(areas.gouge.size(), 1000u);
    EXPECT_GT(std::count(areas.gouge.begin(), areas.gouge.end(), 0), 0);
    EXPECT_GT(std::count(areas.uncut.begin(), areas.uncut.end(), 0), 0);
    EXPECT_EQ(*std::max_element(areas.gouge.begin(), areas.gouge.end()), 0);
    EXPECT_EQ(*std::max_element(areas.uncut.begin(), areas.uncut.end()), 0);

    const struct {
        const char* name;
        long mask;
        const double* colour;
    } cases[] = {{"contours", 1 | 4, frame},
                 {"gouge areas", 1 | 8, gougeColour},
                 {"uncut areas", 1 | 16, uncutColour},
                 {"the design with its box", 1 | 2, frame}};
    for (const auto& c : cases) {
        guiSetShowElmModelComp(1);
        const long without = pixelsIn(c.colour);
        guiSetShowElmModelComp(c.mask);
        EXPECT_GT(pixelsIn(c.colour), without + 100) << c.name;
    }
    // an area above the stock holds nothing: its faces are drawn, no area is
    const txpos low{0, 0, 40}, high{100, 80, 50};
    guiSetAreaModelComp(1, 4, &low, &high);
    ASSERT_EQ(guiDoModelComp(), 0);
    EXPECT_EQ(compState().areas.gouge.size(), 64u);
    EXPECT_EQ(std::count(compState().areas.gouge.begin(), compState().areas.gouge.end(), -1), 64);
    guiSetShowElmModelComp(1);
    const long plainFrame = pixelsIn(frame);
    guiSetShowElmModelComp(1 | 4 | 8);
    EXPECT_GT(pixelsIn(frame), plainFrame + 100);
    const long gougeWithout = pixelsIn(gougeColour);
    guiSetShowElmModelComp(1 | 4);
    EXPECT_EQ(pixelsIn(gougeColour), gougeWithout);
    compDiscardResult();
    EXPECT_TRUE(compState().areas.gouge.empty()) << "the areas go with the result";
    guiSetShowElmModelComp(1 | 4);
    const long asked = pixelsIn(frame);
    guiSetShowElmModelComp(1);
    EXPECT_EQ(pixelsIn(frame), asked) << "no result, no overlays";
    EXPECT_EQ(guiTermTxView(view_), 0);
}

// The default tiles give a design of some 800,000 triangles and bars whose ends stop one
// position short of their board's end.
class ModelCompDefaultTiles : public ModelComp {
protected:
    static void SetUpTestSuite() { CutTheExample(jobDefaultFineness()); }
};

TEST_F(ModelCompDefaultTiles, TheRaisedDesignReachesTheFirstClassOfBothKinds)
{
    expectTheRaisedDesignReachesTheFirstClasses(file(L"cut.STL"));
}

// The design is a box over the stock's plan: either the uncut stock's box, which holds the
// whole cut (the faced top lies 1 under it), or the faced box whose top is the faced top and
// whose sides and floor coincide with the stock's. Either way the pocket and the holes are
// gouges of the last class and nothing is uncut, not even where the box's raster is inexact
// along its faces' diagonals (ends one position short of a tile's far edge, a tile's board
// lost) or where the facing passes ran over the side faces the design shares. Turned over
// about X onto itself, the box has its diagonals the other way.
TEST_F(ModelCompDefaultTiles, AStockBoxDesignHoldsTheWholeCut)
{
    const ExampleJob job;
    const struct {
        const char* name;
        double height;
    } boxes[] = {{"uncut box", job.stockZ}, {"faced box", job.topZ()}};
    const struct {
        const char* name;
        bool turned;
    } placings[] = {{"as written", false}, {"turned over", true}};
    for (const auto& box : boxes) {
        ASSERT_EQ(writeStlBoxFile(file(L"box.stl"), job.stockX, job.stockY, box.height), 0);
        for (const auto& placing : placings) {
            SCOPED_TRACE(std::string(box.name) + ", " + placing.name);
            compResetModelComp();
            ASSERT_EQ(setDesign(file(L"box.stl")), 0);
            ASSERT_EQ(placeAt(placing.turned ? txpos{0, job.stockY, box.height} : txpos{0, 0, 0}), 0);
            tagGUIPackParams turn{};
            turn.leadInts[6] = 1;
            turn.trailDbls[27] = placing.turned ? 180 : 0;
            ASSERT_EQ(guiSetDesignModelComp(&turn), 0);
            txpos min{}, max{};
            ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 1);
            EXPECT_NEAR(min.y, 0, 1e-6);
            EXPECT_NEAR(max.z, box.height, 1e-6);
            ASSERT_EQ(guiDoModelComp(), 0);
            long gouge = 7, uncut = 7;
            ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
            EXPECT_EQ(gouge, 2);
            EXPECT_EQ(uncut, -1);
            double value = 0;
            txpos from{}, to{};
            compState().info->GetInit();
            while (compState().info->GetNext(value, from, to))
                if (value < 0)
                    ADD_FAILURE() << "uncut " << value << " from " << from.x << " " << from.y << " " << from.z
                                  << " to " << to.x << " " << to.y << " " << to.z;
        }
    }
}

TEST_F(ModelComp, AWorkFileDesignKeepsItsPlaceAndMatches)
{
    tagGUIPackParams answer{};
    ASSERT_EQ(setDesign(file(L"cut.wrk"), &answer), 0);
    EXPECT_EQ(answer.flags[0], 1);
    ASSERT_EQ(placeAt({0, 0, 5}), 0); // a work file is compared where it was saved
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    EXPECT_EQ(settings.ints[0], 0);
    EXPECT_EQ(settings.flags[1], 1);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    expectNoDeviation(gouge, uncut);
}

TEST_F(ModelComp, DesignsThatCannotBeReadAreRefusedWithTheirPath)
{
    ASSERT_EQ(setDesign(file(L"cut.STL")), 0);
    std::filesystem::copy_file(platToUtf8(file(L"cut.STL")), platToUtf8(file(L"cut.obj")),
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        const wchar_t* name;
    } cases[] = {{L"cut.obj"}, {L"missing.stl"}, {L"cut"}};
    for (const auto& c : cases) {
        EXPECT_EQ(setDesign(file(c.name)), -1) << platToUtf8(c.name);
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->code, -7) << platToUtf8(c.name);
        EXPECT_NE(std::wcsstr(lastMessage()->detail, c.name), nullptr);
    }
    // the design in force stays
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    EXPECT_EQ(std::wstring(settings.paths[0]), file(L"cut.STL"));
    EXPECT_EQ(guiDoModelComp(), 0);
}

TEST_F(ModelComp, BadSettingsAreRefusedAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double gouge[3], uncut[3];
        bool taken;
    } levels[] = {
        {{0.1, 0.3, 1.0}, {0.2, 0, 0}, true},
        {{0.1, 0.5, 0}, {0, 0, 0}, true},
        {{0.1, 0.1, 1.0}, {0.1, 0.5, 1.0}, false}, // equal neighbours
        {{0.5, 0.1, 1.0}, {0.1, 0.5, 1.0}, false}, // falling
        {{0, 0.5, 1.0}, {0.1, 0.5, 1.0}, false},   // a class after an off one
        {{0.1, 0.5, 1.0}, {nan, 0.5, 1.0}, false},
    };
    for (const auto& c : levels) {
        compResetModelComp();
        tagGUIPackParams block{};
        guiGetModelComp(&block);
        std::copy(c.gouge, c.gouge + 3, block.dbls);
        std::copy(c.uncut, c.uncut + 3, block.dbls + 3);
        guiSetTolModelComp(&block);
        tagGUIPackParams after{};
        guiGetModelComp(&after);
        EXPECT_EQ(after.dbls[1], c.taken ? c.gouge[1] : 0.5) << c.gouge[0] << " " << c.gouge[1];
        if (!c.taken) {
            ASSERT_NE(lastMessage(), nullptr);
            EXPECT_EQ(lastMessage()->code, kMsgModelCompBadValue);
        }
    }
    // a colour outside 0..1
    compResetModelComp();
    tagGUIPackParams colours{};
    guiGetModelComp(&colours);
    colours.trailDbls[4] = 1.5;
    guiSetTolModelComp(&colours);
    tagGUIPackParams after{};
    guiGetModelComp(&after);
    EXPECT_NEAR(after.trailDbls[4], 145.0 / 255.0, 1e-12);

    // the area: divisions above 100 are 100, none or a non-finite corner refused
    const txpos corner1{10, 10, 0}, corner2{90, 70, 30}, bad{nan, 0, 0};
    guiSetAreaModelComp(1, 250, &corner1, &corner2);
    guiGetModelComp(&after);
    EXPECT_EQ(after.ints[1], 100);
    EXPECT_EQ(after.flags[3], 1);
    EXPECT_EQ(after.trailDbls[24], 90);
    guiSetAreaModelComp(0, 0, nullptr, nullptr);
    guiSetAreaModelComp(0, 20, &bad, nullptr);
    guiGetModelComp(&after);
    EXPECT_EQ(after.ints[1], 100);
    EXPECT_EQ(after.flags[3], 1);
    EXPECT_EQ(lastMessage()->code, kMsgModelCompBadValue);

    // no design: the comparison says so
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(lastMessage()->code, kMsgModelCompNoDesign);
}

TEST_F(ModelComp, AnAreaComparesOnlyInsideIt)
{
    ASSERT_EQ(setDesign(file(L"cut.STL")), 0);
    ASSERT_EQ(placeAt({0, 0, 0.3}), 0);
    // an area above the stock: nothing is compared there
    const txpos low{0, 0, 40}, high{100, 80, 50};
    guiSetAreaModelComp(1, 10, &low, &high);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, -1);
}

} // namespace

namespace {

// The turning edition: the comparison goes to the turned profile against a drawing.
class TurnModelComp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(startEngineIn(scratch_.folder(), false, kFlagDravik), 0);
        compTurnSettings() = TurnCompareSettings{}; // an earlier test's folder is gone
        ASSERT_EQ(buildTurningBar(), 0);
    }
    void TearDown() override { guiTermDll(); }

    // The bar's own profile as a drawing.
    std::wstring writeBarDrawing() const
    {
        const std::wstring dxf = scratch_.file(L"target.dxf");
        tagWireframe* drawing = slCreateWireFrame();
        EXPECT_EQ(slCnvRvlToWireFrame(cutTurnCentreStock()->turnRvl, drawing), 0);
        EXPECT_EQ(slWriteWireFrameToDXF(dxf.c_str(), drawing, 0), 0);
        slDestroyWireFrame(drawing);
        return dxf;
    }

    const TempFolder scratch_{"turn-model-comp-"};
};

TEST_F(TurnModelComp, TheBarAgainstItsOwnDrawing)
{
    const std::wstring dxf = writeBarDrawing();

    EXPECT_EQ(setDesign(scratch_.file(L"missing.dxf")), -1);
    EXPECT_EQ(lastMessage()->code, -7);
    ASSERT_EQ(setDesign(dxf), 0);
    tagGUIPackParams tolerances{};
    tolerances.dbls[0] = tolerances.dbls[3] = 0.05;
    guiSetTolModelComp(&tolerances);
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    EXPECT_EQ(settings.flags[2], 0);
    EXPECT_EQ(settings.dbls[0], 0.1); // no result yet
    ASSERT_EQ(guiDoModelComp(), 0);
    guiGetModelComp(&settings);
    EXPECT_EQ(settings.flags[2], 1);
    EXPECT_EQ(settings.dbls[3], 0.05);
    EXPECT_EQ(std::wstring(settings.paths[0]), dxf);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(scratch_.file(L"modelcompT.cmp"))));
    // its two result lines: the bar matches its drawing, no stretch lies off it
    const long total = guiGetMessageTotalCount();
    ASSERT_GE(total, 2);
    EXPECT_EQ(std::wstring(guiGetMessage(total - 2)->text),
              L"Turning comparison: 0 stretches of the profile lie below the target profile");
    EXPECT_EQ(std::wstring(guiGetMessage(total - 1)->text),
              L"Turning comparison: 0 stretches of the profile lie above the target profile");
    // the stock is compared now: a second comparison is refused, and says why
    EXPECT_EQ(guiDoModelComp(), -1);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->code, -3100);
    EXPECT_EQ(std::wstring(lastMessage()->text), L"The stock has already been compared; reload it to compare again.");
    // the tile-stock results are not this edition's
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 0);
}

// The drawing is compared where the overlay lays it: moved along the spindle or out in
// radius by more than the tolerances, the bar's own drawing no longer matches it.
TEST_F(TurnModelComp, TheDrawingIsComparedWhereTheOverlayIsPlaced)
{
    const std::wstring dxf = writeBarDrawing();
    const struct {
        txpos shift;
        bool marked;
    } cases[] = {{{0, 0, 3}, true}, {{1, 0, 0}, true}, {{0, 0, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift.x << "," << c.shift.y << "," << c.shift.z);
        ASSERT_EQ(buildTurningBar(), 0);
        ASSERT_EQ(setDesign(dxf), 0);
        tagGUIPackParams tolerances{};
        tolerances.dbls[0] = tolerances.dbls[3] = 0.05;
        guiSetTolModelComp(&tolerances);
        guiBuildMcDxfDisplay(c.shift, txpos{0, 0, 0});
        ASSERT_EQ(guiDoModelComp(), 0);
        bool marked = false;
        for (const tagRvlForms* f = cutTurnCentreStock()->turnRvl->forms; f; f = f->next)
            marked = marked || f->color != kTurnCompareNone;
        EXPECT_EQ(marked, c.marked);
    }
}

// Without a chosen folder each comparison file goes beside the drawing compared, not beside
// the first one (whose folder may be gone by then).
TEST_F(TurnModelComp, EachComparisonFileGoesBesideItsOwnDrawing)
{
    const std::wstring first = writeBarDrawing();
    const TempFolder other{"turn-model-comp-other-"};
    const std::wstring second = other.file(L"target.dxf");
    std::filesystem::copy_file(platToUtf8(first), platToUtf8(second));
    for (const auto& [drawing, folder] : {std::pair{first, &scratch_}, std::pair{second, &other}}) {
        SCOPED_TRACE(platToUtf8(drawing));
        ASSERT_EQ(buildTurningBar(), 0);
        ASSERT_EQ(setDesign(drawing), 0);
        tagGUIPackParams tolerances{};
        tolerances.dbls[0] = tolerances.dbls[3] = 0.05;
        guiSetTolModelComp(&tolerances);
        ASSERT_EQ(guiDoModelComp(), 0);
        EXPECT_TRUE(std::filesystem::exists(platToUtf8(folder->file(L"modelcompT.cmp"))));
        guiTermModelComp();
    }
}

} // namespace

