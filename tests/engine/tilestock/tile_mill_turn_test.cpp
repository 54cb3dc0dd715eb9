// A bar on the turn-mill example's machine, milled and turned in one run on the tile stock:
// the revolved profile the stock keeps for turning follows the milling when the revolved
// update is on, before the next turning move and at the end of the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <GL/gl.h>

#include <memory>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_pick_reference.h"
#include "gui_section.h"
#include "gui_view.h"
#include "plat_draw_surface.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "sl_rvl_ops.h"
#include "tools/tool_files.h"
#include "view/pick_list.h"
#include "drawing/view_postures.h"
#include "txl_stock.h"
#include "tools/cut_warnings.h"
#include "tilestock/tile_mill_turn.h"
#include "tilestock/tile_stock.h"
#include "work/work_build.h"
#include <vector>
#include "tx_math.h"

namespace {

constexpr int kFlagKeepProfile = 56;
constexpr int kBassItemFirstStep = 3;
// The bar: Ø42 × 50, its end face at Z0. The end mill takes it down to radius 20 over the
// last 10 mm.
constexpr double kBarRadius = 21, kBarLength = 50, kShoulderRadius = 20, kShoulderLength = 10;

// 72 straight moves of the end mill's centre around the bar at radius 25 (X as a diameter),
// its tip at the depth: T2 (25 mm of flutes) or T3 (70 mm). M60 gives M03 to the milling
// spindle; M61 gives it back to the work.
std::string millAround(const char* depth = "-10.", const char* tool = "T0202")
{
    std::string program = "M60\n" + std::string(tool) + "\nG98 S1000 M03 M08\nG00 Z60.\nG00 X70. Y0.\nG00 Z5.\nG00 X50.\nG01 Z" +
                          depth + " F500.\n";
    for (int k = 1; k <= 72; ++k) {
        const double a = 5.0 * k * kPi / 180;
        char block[64];
        std::snprintf(block, sizeof block, "G01 X%.3f Y%.3f\n", 50 * std::cos(a), 25 * std::sin(a));
        program += block;
    }
    return program + "G01 X60.\nG00 Z5.\nG00 X70.\nM09\nM61\n";
}

class TileMillTurn : public ExampleMachineRun {
protected:
    TileMillTurn() : ExampleMachineRun("turnmill.mch") {}
    void SetUp() override
    {
        ExampleMachineRun::SetUp();
        switches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting | kSimStockCollisionCheck;
        engStartup().flags[kFlagKeepProfile] = 1;
        std::ifstream in(exampleFilePath("lathe.tol"), std::ios::binary);
        const std::string inserts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(toolLoadTolFile(0, writeFile(inserts + "T2 FLAT 10 60 25 3\nT3 FLAT 10 90 70 3\n", L"tol-").c_str(), 0), 0);
        double coarsest = 0;
        slGetBassItems(nullptr, kBassItemFirstStep, &coarsest);
        guiBatchSetFinenessSlider(static_cast<long>(coarsest));
    }
    void TearDown() override
    {
        setRevolvedUpdate(false);
        engStartup().flags[kFlagKeepProfile] = 0;
        runOptions().simSwitches = switches_;
        ExampleMachineRun::TearDown();
    }
    static void setRevolvedUpdate(bool on)
    {
        tagGUIPackParams params{};
        params.flags[9] = on ? 1 : 0;
        guiSetTempEnvSetting(&params);
    }
    // A new bar, the program run on it; the bar's profile volume before the run.
    double runOnNewBar(const std::string& program)
    {
        EXPECT_EQ(guiBatchSetLoadBarMaterial(0, 2 * kBarRadius, kBarLength, 1, txpos{0, 0, -kBarLength}, 0, txpos{}),
                  0);
        TXLstock* stock = wrkTileStock(0);
        if (!stock || !stock->profile) {
            ADD_FAILURE() << "the bar keeps no profile";
            return -1;
        }
        const double before = slVolumeRvl(stock->profile);
        runLathe(program);
        slBassThreadPoolWait();
        return before;
    }
    static double profileVolume() { return slVolumeRvl(wrkTileStock(0)->profile); }
    // The run's error codes, in order.
    static std::vector<long> errors()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code < 0)
                codes.push_back(n->msg.code);
        return codes;
    }
    uint32_t switches_ = 0;
};

TEST_F(TileMillTurn, TheBarsProfileIsItsTurnedOutline)
{
    const double before = runOnNewBar("G00 X70. Z5.\n");
    EXPECT_NEAR(before, kPi * kBarRadius * kBarRadius * kBarLength, 1e-6 * before);
}

// The views offer the revolved display while a work's tile stock keeps a profile to show,
// and the lathe's X values are shown as diameters.
TEST_F(TileMillTurn, TheRevolvedDisplayIsOfferedWhileAWorkKeepsAProfile)
{
    runOnNewBar("G00 X70. Z5.\n");
    EXPECT_EQ(guiGetEnableShowRvl(), 1);
    EXPECT_EQ(guiGetLatheDia(), 1);
    ASSERT_EQ(txlDestroyStockRvl(wrkTileStock(0)), 0);
    EXPECT_EQ(guiGetEnableShowRvl(), 0) << "the tile stock alone";
}

// The milled shoulder reaches the profile at the run's end, and only with the update on.
TEST_F(TileMillTurn, MillingReachesTheProfileWhenTheUpdateIsOn)
{
    const double shoulder = kPi * (kBarRadius * kBarRadius - kShoulderRadius * kShoulderRadius) * kShoulderLength;
    for (const bool on : {false, true}) {
        setRevolvedUpdate(on);
        const double before = runOnNewBar(millAround());
        EXPECT_TRUE(errors().empty());
        const double tile = slGetBassTileSize(wrkTileBassOf(0));
        const double lost = before - profileVolume();
        if (!on) {
            EXPECT_EQ(lost, 0);
            continue;
        }
        // one cell band (half a tile) around the shoulder's outline
        const double band = 2 * kPi * kShoulderRadius * (kShoulderLength + kBarRadius - kShoulderRadius) * tile / 2;
        EXPECT_NEAR(lost, shoulder, band) << "tile " << tile;
    }
}

// A rapid of the turning tool through the milled-away shoulder: the profile it is checked
// against has lost the shoulder before the move, so the rapid touches nothing.
TEST_F(TileMillTurn, ATurningMoveSeesTheMillingBeforeIt)
{
    const std::string rapid = "T0101\nG99 S500 M03\nG00 X42. Z2.\nG00 X41. Z-8.\nG00 X70.\n";
    for (const bool on : {false, true}) {
        setRevolvedUpdate(on);
        runOnNewBar(millAround() + rapid);
        EXPECT_EQ(errors(), on ? std::vector<long>{} : std::vector<long>{kMsgRapidCollision})
            << (on ? "with" : "without") << " the update";
    }
}

// Milling around the bar down past its end at the spindle takes away the point the profile
// starts from (its outside at the spindle end, where a chuck would grip it): the update
// cannot follow, the run reports it and the profile stays as it was.
TEST_F(TileMillTurn, AProfileTheMillingCannotFollowIsReportedAndKept)
{
    setRevolvedUpdate(true);
    const double before = runOnNewBar(millAround("-52.", "T0303"));
    EXPECT_EQ(errors(), std::vector<long>{kMsgRevolvedUpdateFailed});
    EXPECT_EQ(profileVolume(), before);
}

// A box has no revolved form to keep as its profile: the stock is built and placed as any
// other, without one (the build used to fail on the missing profile, unreported).
TEST_F(TileMillTurn, ABoxIsBuiltWithoutAProfile)
{
    EXPECT_EQ(guiBatchSetLoadBoxMaterial(0, 40, 40, kBarLength, 1, txpos{-40, -20, -kBarLength}, 0, txpos{}), 0);
    const TXLstock* stock = wrkTileStock(0);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->profile, nullptr);
    EXPECT_NEAR(slVolumeBass(stock->bass), 40 * 40 * kBarLength, 40 * 40 * kBarLength * 0.005);
}

// After milling at Y-15 the insert stands off the turning plane, where it cannot turn: a
// move into the bar (X20 is 10 from the axis, 18 from it with Y: inside the radius 21)
// cuts nothing and is said, a collision under the collision check, else a cut the stock
// could not take; under the check the rapid back out through the bar collides as well.
// Clear of the bar (X60) nothing is said; on the plane the move turns.
TEST_F(TileMillTurn, ATurningMoveOffTheTurningPlaneIsSaidWhereItMeetsTheBar)
{
    const struct {
        const char* y;
        const char* x;
        bool check;
        std::vector<long> errors;
        bool cuts;
    } cases[] = {
        {"-15.", "20.", true, {kMsgRapidCollision, kMsgRapidCollision}, false},
        {"-15.", "20.", false, {kMsgSubtractFailed}, false},
        {"-15.", "60.", false, {}, false},
        {"0", "40.", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Y") + c.y + " X" + c.x + (c.check ? " checked" : ""));
        if (!c.check)
            runOptions().simSwitches &= ~kSimStockCollisionCheck;
        const double before = runOnNewBar(std::string("T0101\nG99 S500 M04 M08\nG00 X70. Z2.\nG00 Y") + c.y +
                                          "\nG00 Z-8.\nG01 X" + c.x + " F0.2\nG00 X70.\n");
        runOptions().simSwitches |= kSimStockCollisionCheck;
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(profileVolume() < before, c.cuts);
    }
}

} // namespace

// The view's revolved display shows the bar's profile in place of its tile stock.
TEST_F(TileMillTurn, TheRevolvedDisplayShowsTheBarsProfileInsteadOfItsTiles)
{
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(200, 150, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    runOnNewBar("G00 X70. Z5.\n");
    const long view = guiInitTxView(nullptr, surface.get(), 200, 150, nullptr);
    ASSERT_EQ(view, 0);
    const auto drawn = [&] {
        EXPECT_EQ(guiDrawTxView(view), 0);
        std::vector<uint8_t> pixels(200 * 150 * 4);
        CEngineLockGuard lock;
        EXPECT_TRUE(surface->MakeCurrent());
        glReadPixels(0, 0, 200, 150, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        surface->Done();
        return pixels;
    };
    const std::vector<uint8_t> tiles = drawn();
    ASSERT_EQ(guiSetShowRvlMode(view, 1), 0);
    const std::vector<uint8_t> profile = drawn();
    EXPECT_NE(profile, tiles);
    EXPECT_TRUE(viewSlot(view)->cutSection) << "the profile's section was drawn";

    // a click on the shown profile picks one of its forms: a point on the bar's surface
    long sx = 0, sy = 0, n = 0;
    for (long i = 0; i < 200 * 150; ++i)
        if (profile[4 * i] != profile[0] || profile[4 * i + 1] != profile[1] || profile[4 * i + 2] != profile[2]) {
            sx += i % 200;
            sy += i / 200;
            ++n;
        }
    ASSERT_GT(n, 0);
    const long x = sx / n, y = 149 - sy / n; // rows were read from the bottom
    constexpr long kPickPoint = 0x10000;
    ASSERT_EQ(guiPickTxView(view, kPickPoint, x, y), 1);
    const PickElement& form = pickList().elements.back();
    EXPECT_EQ(form.kind, kPickKindProfileForm);
    EXPECT_EQ(form.ref, 0);
    const double r = std::hypot(form.point.x, form.point.y), z = form.point.z;
    EXPECT_TRUE(std::fabs(r - kBarRadius) < 1e-6 || std::fabs(z) < 1e-6 || std::fabs(z + kBarLength) < 1e-6)
        << "r " << r << " z " << z;
    EXPECT_LE(r, kBarRadius + 1e-6);

    // Picking the forms themselves lists the hit form of the bar's profile (its outer line or
    // an end face): its ends, their distance and midpoint, and the point under the cursor on it.
    const size_t listed = pickList().elements.size();
    ASSERT_EQ(guiPickTxView(view, kPickPoint | kViewPickForms, x, y), 1);
    ASSERT_EQ(pickList().elements.size(), listed + 1) << "one record, the form";
    const PickElement& line = pickList().elements.back();
    EXPECT_EQ(line.kind, kPickKindLineForm);
    EXPECT_EQ(line.ref, 0);
    const auto radial = [](const txpos& p) { return std::array<double, 2>{std::hypot(p.x, p.y), p.z}; };
    const std::array<double, 2> from = radial(line.start), to = radial(line.end);
    const std::pair<std::array<double, 2>, std::array<double, 2>> ends = std::minmax(from, to);
    const std::pair<std::array<double, 2>, std::array<double, 2>> barForms[] = {
        {{0, -kBarLength}, {kBarRadius, -kBarLength}}, {{0, 0}, {kBarRadius, 0}}, {{kBarRadius, -kBarLength}, {kBarRadius, 0}}};
    const auto same = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6;
    };
    EXPECT_TRUE(std::any_of(std::begin(barForms), std::end(barForms),
                            [&](const auto& f) { return same(ends.first, f.first) && same(ends.second, f.second); }))
        << "r " << ends.first[0] << " z " << ends.first[1] << " to r " << ends.second[0] << " z " << ends.second[1];
    const auto gap = [](const txpos& a, const txpos& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); };
    EXPECT_NEAR(line.values[0], gap(line.start, line.end), 1e-9);
    EXPECT_NEAR(gap(line.start, line.centre), line.values[0] / 2, 1e-9);
    EXPECT_NEAR(gap(line.end, line.centre), line.values[0] / 2, 1e-9);
    EXPECT_NEAR(gap(line.start, line.point) + gap(line.point, line.end), line.values[0], 1e-9) << "on the form";
    EXPECT_GT(gap(line.start, line.point), 0);
    EXPECT_EQ(guiPickTxView(view, kPickPoint | kViewPickForms | 0x100, x, y), 1);
    EXPECT_EQ(pickList().elements.size(), listed + 1) << "a hover lists nothing";
    const auto unlikeCorner = [](const std::vector<uint8_t>& p) {
        size_t count = 0;
        for (size_t i = 0; i < p.size(); i += 4)
            count += p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2];
        return count;
    };
    EXPECT_GT(unlikeCorner(profile), unlikeCorner(tiles) / 2) << "the profile fills about the bar's place";

    // The section display cuts the profile where it cuts the tiles: along X through the axis,
    // keeping x <= 0; switched off, the bar is shown whole again.
    guiInitSolidDisp();
    const int16_t on = 1, off = 0;
    const long alongX = 56;
    const txpos axis{0, 0, 0};
    ASSERT_EQ(guiSetSolidDisp(&on, &off, &axis, &alongX, &off, nullptr), 0);
    const tagRvlSection* section = wrkTileStock(0)->profile->section;
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->a, -1);
    EXPECT_EQ(section->c, 0);
    EXPECT_NEAR(section->d, -wrkTileStock(0)->settingPos.x, 1e-9) << "the plane in the profile's own frame";
    const std::vector<uint8_t> halved = drawn();
    EXPECT_NE(halved, profile);
    EXPECT_LT(unlikeCorner(halved), unlikeCorner(profile));
    guiResetSolidDisp();
    EXPECT_EQ(wrkTileStock(0)->profile->section, nullptr);
    EXPECT_EQ(drawn(), profile);

    ASSERT_EQ(guiSetShowRvlMode(view, 0), 0);
    EXPECT_EQ(drawn(), tiles);
    EXPECT_FALSE(viewSlot(view)->cutSection) << "the stock's drawing clears it";
    ASSERT_EQ(guiPickTxView(view, kPickPoint, x, y), 1);
    EXPECT_EQ(pickList().elements.back().kind, kPickKindStockPoint) << "the tiles are picked again";
    EXPECT_EQ(guiTermTxView(view), 0);
}

// The tile stock's profile is the revolved stock a chuck grips (here over the bar's far
// end, Z-20 to Z0) and that the stock resolution divides.
TEST_F(TileMillTurn, TheChuckGripsTheBarsProfileAndTheResolutionDividesIt)
{
    runOnNewBar("G00 X70. Z5.\n");
    tagWrkJigInterface chuck{};
    chuck.shape = kShapeChuckBar;
    chuck.dims[1] = 100;
    chuck.dims[5] = 20;
    chuck.pos = {0, 0, -20};
    ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &chuck), 0);
    ASSERT_EQ(wrkRebuildAll(), 0);
    TXLstock* stock = wrkTileStock(0);
    EXPECT_NEAR(stock->profile->forms->start.x, kBarRadius, 1e-9);
    EXPECT_GE(stock->profile->forms->start.z, kBarLength - 20 - 1e-9);

    runOptions().simSwitches |= kSimStockResolution;
    runOptions().simDoubles[2] = 0.01;
    stock->facetsCurrent = 1;
    ASSERT_EQ(wrkBuildWorks(-1, 1), 0);
    EXPECT_EQ(stock->profile->stepCount, 102); // 2 × acos(20.99 / 21) = 3.536°
    EXPECT_EQ(stock->facetsCurrent, 0) << "the profile's facets are made again";
}
