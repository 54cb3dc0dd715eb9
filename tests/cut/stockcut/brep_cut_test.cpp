// The B-rep cut of milling moves: the move classification, the swept volumes of plunges
// and lateral moves, short moves and bad tools, and a thousand moves cut into a B-rep box
// agreeing with the tile stock cut by the same moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_angle.h"
#include "sl_bass_pool.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "sl_matrix.h"
#include "txl_frames.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"

namespace {

struct BrepDeleter {
    void operator()(tagBreps* s) const { slDestroyBrep(s); }
};
using BrepPtr = std::unique_ptr<tagBreps, BrepDeleter>;

tagToolList BuiltTool(int kind, double dia, double length, double edge)
{
    tagToolList tool = MillingTool(kind, dia, length, edge);
    EXPECT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    return tool;
}

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

long Build(tagBreps* volume, tagToolList& tool, txpos from, txpos to, long flags = kTxlBrepCut)
{
    const tagSLm4x4s id = Identity();
    return txlBuildBrepToolMvVol(volume, &tool, flags, from, to, 0, 0, 0, &id, &id);
}

TEST(BrepMove, DirectionsRoundToTheSectors)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    struct Case {
        double degrees, rounded;
    };
    for (const Case& c : {Case{4.9, 0}, Case{14.9, 10}, Case{5.1, 10}, Case{-4.9, 0}}) {
        const double a = c.degrees * kPi / 180;
        EXPECT_EQ(BuildStretchBoundary(&tool, nullptr, nullptr, {0, 0, 0}, {std::cos(a), std::sin(a), 0}), 1);
        EXPECT_NEAR(std::fmod(txlBrepLastMove()->direction * 180 / kPi + 360, 360.0), c.rounded, 1e-9) << c.degrees;
    }
}

TEST(BrepMove, AxialMovesAreToldFromOthers)
{
    tagToolList tool = BuiltTool(kToolBall, 10, 50, 20);
    struct Case {
        txpos to;
        int axial;
        long result;
    };
    const Case cases[] = {
        {{0, 0, -5}, 1, 0}, {{0, 0, 5}, -1, 0}, {{0, 0, 0}, 1, 0},
        {{0.05 * std::tan(0.05 * kPi / 180), 0, 0.05}, 0, 0}, // |vz| < 0.1: oblique though nearly axial
        {{5, 0, 0}, 0, 1}, {{5, 0, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildStretchBoundary(&tool, nullptr, nullptr, {0, 0, 0}, c.to), c.result) << c.to.x << " " << c.to.z;
        EXPECT_EQ(txlBrepLastMove()->axialState, c.axial) << c.to.x << " " << c.to.z;
    }
    tagToolList drill = BuiltTool(kToolDrill, 10, 50, 20);
    EXPECT_EQ(BuildStretchBoundary(&drill, nullptr, nullptr, {0, 0, 0}, {5, 0, 2}), kTxlBrepErrOblique);
    EXPECT_EQ(BuildStretchBoundary(&drill, nullptr, nullptr, {0, 0, 0}, {5, 0, 0}), 1);
    tagToolList odd = BuiltTool(kToolFlat, 10, 50, 20);
    odd.kind = kToolChamfer;
    EXPECT_EQ(BuildStretchBoundary(&odd, nullptr, nullptr, {0, 0, 0}, {5, 0, 2}), kTxlBrepErrToolKind);
}

// A plunge of 10 with a cutting length of 20: the revolved cutting part at the lower end,
// lengthened by 30.001; a retract of a ball end cuts nothing.
TEST(BrepMove, PlungeLengthensTheRevolvedCuttingPart)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    ASSERT_NEAR(tool.millShape->ringz[tool.millShape->edgering], 20, 1e-12);
    BrepPtr volume(slCreateBrep());
    ASSERT_EQ(Build(volume.get(), tool, {5, 5, 30}, {5, 5, 20}), 1);
    EXPECT_EQ(brCHECKtopology(volume.get()), nullptr);
    txpos lo, hi;
    slMinMaxBrep(&lo, &hi, volume.get());
    EXPECT_NEAR(lo.z, 20, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 20 + 30.001, 1e-9);
    tagToolList ball = BuiltTool(kToolBall, 10, 50, 20);
    EXPECT_EQ(Build(volume.get(), ball, {5, 5, 20}, {5, 5, 30}), 0);
    EXPECT_EQ(Build(volume.get(), ball, {5, 5, 30}, {5, 5, 20}, 2), 0) << "no cut asked for";
}

// A lateral move of a flat end mill: the 36-gon swept by 40 along x, its bottom one strip of
// 36 triangles without the tip vertices; the revolved tool is cached once in the solid.
TEST(BrepMove, LateralMoveOfAFlatEndMill)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    BrepPtr volume(slCreateBrep());
    ASSERT_EQ(Build(volume.get(), tool, {0, 0, 0}, {40, 0, 0}), 1);
    EXPECT_EQ(brCHECKtopology(volume.get()), nullptr);
    const double height = tool.millShape->ringz[tool.millShape->edgering] - tool.millShape->ringz[0];
    const double polygon = 18 * 25 * std::sin(10 * kPi / 180);
    EXPECT_NEAR(slVolumeBrep(volume.get()), (polygon + 10 * 40) * height, 1e-6);
    int bottom = 0;
    for (int32_t f = 0; f < volume->fcnt; ++f) {
        const tagBrepFacets& t = volume->ftbl[f];
        bool low = true;
        for (int32_t v : t.vid)
            low = low && std::fabs(volume->vtbl[v].pos.z) < 1e-9;
        bottom += low;
    }
    EXPECT_EQ(bottom, 36);
    for (int32_t v = 0; v < volume->vcnt; ++v) {
        const txpos p = volume->vtbl[v].pos;
        EXPECT_FALSE(std::fabs(p.z) < 1e-9 && std::fabs(p.y) < 1e-9 && (std::fabs(p.x) < 1e-9 || std::fabs(p.x - 40) < 1e-9))
            << "a tip vertex at " << p.x;
    }
    tagBreps* cached = tool.millShape->toolbrep;
    ASSERT_NE(cached, nullptr);
    ASSERT_EQ(Build(volume.get(), tool, {0, 0, 0}, {0, 30, 0}), 1);
    EXPECT_EQ(tool.millShape->toolbrep, cached);
}

// Moves that are neither level nor along the axis stretch the tool along its silhouette:
// the volume is the tool's own plus the move's length times the tool's shadow across it.
// For the flat end mill's 36-gon prism (area A, height h, 10 wide across x) moved by
// (dx, 0, dz) that is A h + A dz + 10 h dx, with the solid closed.
TEST(BrepMove, AnInclinedMoveSweepsTheToolsShadow)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const double h = tool.millShape->ringz[tool.millShape->edgering] - tool.millShape->ringz[0];
    const double area = 18 * 25 * std::sin(10 * kPi / 180);
    const struct {
        const char* what;
        txpos to;
    } cases[] = {{"rising", {40, 0, 10}}, {"descending", {40, 0, -10}}, {"steep", {3, 0, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrepPtr volume(slCreateBrep());
        ASSERT_EQ(Build(volume.get(), tool, {0, 0, 0}, c.to), 1);
        EXPECT_EQ(brCHECKtopology(volume.get()), nullptr);
        EXPECT_NEAR(slVolumeBrep(volume.get()), area * h + area * std::fabs(c.to.z) + 10 * h * c.to.x, 1e-6);
    }
}

TEST(BrepMillCut, ShortMovesAndMissingToolsCutNothing)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    BrepPtr stock(slCreateBrep());
    slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
    const tagSLm4x4s id = Identity();
    EXPECT_EQ(txlMillCutBrep(stock.get(), &tool, 3, {10, 10, 25}, {10 + 5e-5, 10 + 5e-5, 25 - 5e-5}, 0, 0, 0, &id, &id), 0);
    EXPECT_EQ(stock->ftbl_sav, nullptr) << "the boolean ran";
    tagToolList bare = MillingTool(kToolFlat, 10, 50, 20);
    EXPECT_LT(txlMillCutBrep(stock.get(), &bare, 3, {10, 10, 25}, {50, 10, 25}, 0, 0, 0, &id, &id), 0);
    EXPECT_NEAR(slVolumeBrep(stock.get()), 240000, 1e-6);
    EXPECT_EQ(txlMillCutBrep(stock.get(), &tool, 3, {10, 10, 25}, {50, 10, 25}, 0, 0, 0, nullptr, nullptr), 1)
        << "null matrices act as the identity";
    EXPECT_EQ(txlTurnCutBrep(stock.get(), &tool, 3, {10, 30, 25}, {50, 30, 25}, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(brCHECKtopology(stock.get()), nullptr);
}

// The check after the cut on a 100 x 80 x 30 box (top at z 30) with a flat end mill D10 of
// cutting length 20 and length 50: 0x800 sweeps the whole tool, 0x1000 the shank; lateral
// moves count any contact, moves along the axis only flutes going down.
TEST(BrepMillCut, InterferenceCheckSweepsTheNonCuttingParts)
{
    struct Case {
        const char* what;
        long flags;
        txpos from, to;
        long status;
        bool cuts;
    };
    const Case cases[] = {
        {"rapid through the stock", 0x1802, {10, 10, 25}, {50, 10, 25}, -1020, false},
        {"rapid over the stock", 0x1802, {10, 10, 31}, {50, 10, 31}, 0, false},
        {"cut 5 deep, shank clear", 0x1003, {10, 10, 25}, {50, 10, 25}, 1, true},
        {"cut 25 deep, shank rubs the new wall", 0x1003, {10, 10, 5}, {50, 10, 5}, -1020, true},
        {"plunge 25 deep, only the shank meets", 0x1003, {10, 10, 40}, {10, 10, 5}, 1, true},
        {"rapid plunge, flutes going down", 0x1802, {10, 10, 40}, {10, 10, 20}, -1020, false},
        {"rapid plunge over the stock", 0x1802, {10, 10, 60}, {10, 10, 31}, 0, false},
        {"without a check a rapid cuts nothing", 0x2, {10, 10, 25}, {50, 10, 25}, 0, false},
    };
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const tagSLm4x4s id = Identity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrepPtr stock(slCreateBrep());
        slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
        EXPECT_EQ(txlMillCutBrep(stock.get(), &tool, c.flags, c.from, c.to, 0, 0, 0, &id, &id), c.status);
        EXPECT_EQ(slVolumeBrep(stock.get()) < 240000 - 1, c.cuts);
        EXPECT_EQ(brCHECKtopology(stock.get()), nullptr);
    }
}

TEST(BrepMillCut, RetractingUpACutHoleIsNoInterference)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const tagSLm4x4s id = Identity();
    BrepPtr stock(slCreateBrep());
    slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
    ASSERT_EQ(txlMillCutBrep(stock.get(), &tool, 3, {10, 10, 40}, {10, 10, 15}, 0, 0, 0, &id, &id), 1);
    // the flutes along the hole's wall while moving away from the tip do not count
    EXPECT_EQ(txlMillCutBrep(stock.get(), &tool, 0x1802, {10, 10, 15}, {10, 10, 40}, 0, 0, 0, &id, &id), 0);
}

// A motion frame cuts its own ends with its own matrices, as the linear cut would.
TEST(BrepMillCut, FramesCutTheirEndsLikeTheLinearCut)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const tagSLm4x4s id = Identity();
    BrepPtr direct(slCreateBrep()), framed(slCreateBrep());
    for (tagBreps* s : {direct.get(), framed.get()})
        slBuildBrepBox(s, 100, 80, 30, 2, {50, 40, 15});
    ASSERT_EQ(txlMillCutBrep(direct.get(), &tool, 3, {10, 10, 25}, {50, 30, 25}, 0, 0, 0, &id, &id), 1);
    tagTmfcb list{};
    tagTmf frame{};
    frame.startPos = {1000, 1000, 1000}; // machine positions are not what is cut
    frame.workStart = {10, 10, 25};
    frame.workEnd = {50, 30, 25};
    frame.rotMatrix = frame.invRotMatrix = id;
    EXPECT_EQ(txlMillCutBrepByTmf(framed.get(), &tool, 3, &list, nullptr, 0, 0), 0);
    EXPECT_EQ(txlTurnCutBrepByTmf(framed.get(), &tool, 3, nullptr, &frame, 0, 0), 0);
    EXPECT_EQ(framed->ftbl_sav, nullptr) << "the boolean ran";
    EXPECT_EQ(txlTurnCutBrepByTmf(framed.get(), &tool, 3, &list, &frame, 0, 0), 1);
    EXPECT_NEAR(slVolumeBrep(framed.get()), slVolumeBrep(direct.get()), 1e-9 * 240000);
}

} // namespace

namespace {

struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};

struct Path {
    std::vector<txpos> points;
    void To(txpos p) { points.push_back(p); }
};

// A zigzag raster of lines along x at height z, each line cut in `pieces` moves.
void Raster(Path& path, double z, double y0, double y1, double step, int pieces)
{
    bool forward = true;
    for (double y = y0; y <= y1 + 1e-9; y += step, forward = !forward)
        for (int i = 0; i <= pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            path.To({forward ? 5 + 90 * t : 95 - 90 * t, y, z});
        }
}

// Rectangles shrinking towards the centre of [25, 75] x [20, 60], ramping down by `ramp`
// along each first side, each side cut in `pieces` moves.
void Pocket(Path& path, double z, double ramp, int pieces)
{
    for (double inset = 0; inset < 16; inset += 4) {
        const txpos corner[4] = {{25 + inset, 20 + inset, 0}, {75 - inset, 20 + inset, 0}, {75 - inset, 60 - inset, 0},
                                 {25 + inset, 60 - inset, 0}};
        for (int side = 0; side < 4; ++side) {
            const txpos a = corner[side], b = corner[(side + 1) % 4];
            for (int i = 1; i <= pieces; ++i) {
                const double t = static_cast<double>(i) / pieces;
                const double h = side == 0 ? z + ramp * (1 - t) : z;
                path.To({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, h});
            }
        }
    }
}

class BrepMillCutRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

struct RunFigures {
    long moves = 0, cuts = 0, failures = 0, drifted = 0;
    double brepVolume = 0, tileVolume = 0;
    int facets = 0;
};

// Flat and ball end moves (plunges, rasters, ramps, a pocket) cut into a 100 x 80 x 30
// B-rep box through txlMillCutBrep and into the tile stock through txlLinMillStock; the
// B-rep must stay a closed solid after every move.
RunFigures RunMoves(long count)
{
    struct Stage {
        tagToolList tool;
        Path path;
    };
    Stage flat{BuiltTool(kToolFlat, 10, 50, 20), {}};
    flat.path.To({8, 8, 40});
    flat.path.To({8, 8, 26});
    Raster(flat.path, 26, 8, 72, 7, 22);
    flat.path.To({92, 72, 40});
    flat.path.To({8, 8, 40});
    flat.path.To({8, 8, 22});
    Raster(flat.path, 22, 8, 72, 7, 21);
    Stage ball{BuiltTool(kToolBall, 8, 50, 20), {}};
    ball.path.To({25, 20, 40});
    ball.path.To({25, 20, 20});
    for (double z = 18; z >= 12; z -= 3)
        Pocket(ball.path, z, 2, 12);
    std::unique_ptr<TXLstock, StockDeleter> tiles(MakeBoxStock(100, 80, 30, 3));
    BrepPtr brep(slCreateBrep());
    slBuildBrepBox(brep.get(), 100, 80, 30, 2, {50, 40, 15});
    const tagSLm4x4s id = Identity();
    RunFigures f;
    const long driftedBefore = slBooleanBrepDriftCount();
    for (Stage* stage : {&flat, &ball}) {
        const std::vector<txpos>& p = stage->path.points;
        for (size_t i = 1; i < p.size() && f.moves < count; ++i, ++f.moves) {
            const long r = txlMillCutBrep(brep.get(), &stage->tool, 3, p[i - 1], p[i], 0, 0, 0, &id, &id);
            f.cuts += r == 1;
            f.failures += r < 0;
            EXPECT_EQ(brCHECKtopology(brep.get()), nullptr) << "move " << f.moves;
            const bool down = p[i].x == p[i - 1].x && p[i].y == p[i - 1].y;
            long direction = down ? (p[i].z < p[i - 1].z ? 1 : -1) : 0;
            txlLinMillStock(tiles.get(), &stage->tool, kTxlCutRemove, p[i - 1], p[i], &id, &id, &direction, 3, 0.01,
                            nullptr, nullptr);
        }
    }
    // The tile cuts run on the worker pool: they must all have landed before the stock is
    // measured, and none may still be running when it is destroyed.
    slBassThreadPoolWait();
    f.drifted = slBooleanBrepDriftCount() - driftedBefore;
    f.brepVolume = slVolumeBrep(brep.get());
    f.tileVolume = slVolumeBass(tiles->bass);
    f.facets = brep->fcnt;
    std::printf("%ld moves: %ld cut, %ld failed, %ld drifted; B-rep %.1f, tiles %.1f, %d facets\n", f.moves, f.cuts,
                f.failures, f.drifted, f.brepVolume, f.tileVolume, f.facets);
    return f;
}

// The first raster lines: every move cuts, and the volume removed agrees with the tile
// stock's within the tiles' own resolution.
TEST_F(BrepMillCutRun, RasterMovesStayClosedAndAgreeWithTheTileStock)
{
    const RunFigures f = RunMoves(80);
    EXPECT_EQ(f.moves, 80);
    EXPECT_EQ(f.failures, 0);
    EXPECT_NEAR(240000 - f.brepVolume, 240000 - f.tileVolume, (240000 - f.tileVolume) * 0.01);
}

// The whole thousand moves: run by hand (minutes); the stock grows past 1e5 facets.
TEST_F(BrepMillCutRun, DISABLED_ThousandMovesAgreeWithTheTileStock)
{
    const RunFigures f = RunMoves(1000);
    EXPECT_EQ(f.moves, 1000);
    EXPECT_NEAR(f.brepVolume, f.tileVolume, f.tileVolume * 0.01);
}

} // namespace

namespace {

// Arcs of a flat end mill of diameter 10 in a B-rep box, 5 deep: a quarter circle of radius
// 20 is 10 steps and one boolean, a full circle two pieces; each removes about its groove.
TEST(BrepArcCut, QuarterAndFullCircles)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const tagSLm4x4s id = Identity();
    struct Case {
        txpos end;
        long steps, pieces;
        double degrees;
    };
    for (const Case& c : {Case{{50, 60, 25}, 10, 1, 90}, Case{{70, 40, 25}, 37, 2, 360}}) {
        BrepPtr stock(slCreateBrep());
        slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
        const long calls = slBooleanBrepCallId();
        const long r = txlMillArcBrep(stock.get(), &tool, kTxlBrepCut | kTxlBrepArcCcw | kTxlBrepArcXY, {70, 40, 25},
                                      c.end, {50, 40, 25}, 0, 0, &id, nullptr);
        EXPECT_EQ(r, 1) << c.degrees;
        long pieces = 0;
        EXPECT_EQ(txlBrepArcLastSteps(&pieces), c.steps);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_GE(slBooleanBrepCallId() - calls, c.pieces);
        EXPECT_EQ(brCHECKtopology(stock.get()), nullptr);
        const double groove = kPi * (25.0 * 25 - 15.0 * 15) * c.degrees / 360 * 5;
        const double ends = c.degrees < 360 ? kPi * 25 * 5 : 0;
        EXPECT_NEAR(240000 - slVolumeBrep(stock.get()), groove + ends, (groove + ends) * 0.03) << c.degrees;
    }
}

TEST(BrepArcCut, ArcsWithoutDirectionOrOnTheirCentreCutNothing)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    BrepPtr stock(slCreateBrep());
    slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
    EXPECT_EQ(txlMillArcBrep(stock.get(), &tool, kTxlBrepCut, {70, 40, 25}, {50, 60, 25}, {50, 40, 25}, 0, 0, nullptr,
                             nullptr),
              0);
    EXPECT_EQ(txlMillArcBrep(stock.get(), &tool, kTxlBrepCut | kTxlBrepArcCw, {50, 40, 25}, {50, 40, 22},
                             {50, 40, 25}, 0, 0, nullptr, nullptr),
              kTxlBrepErrToolKind);
    EXPECT_NEAR(slVolumeBrep(stock.get()), 240000, 1e-6);
}

// A helix whose tool reaches over its centre is cut step by step as straight moves: a flat
// end mill of radius 5 on a radius-4 helix descending 3 over one turn, starting 2 deep,
// bores a hole of radius 9 between 2 and 5 deep, with a ramp on its floor.
TEST(BrepArcCut, HelixOverTheCentreIsCutStepByStep)
{
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    struct Case {
        const char* what;
        long plane;
        txpos start, end, centre;
    };
    // in each arc plane, the tool axis along the plane's third axis, into the face of the
    // box that axis leaves through
    const Case cases[] = {
        {"XY", kTxlBrepArcXY, {54, 40, 28}, {54, 40, 25}, {50, 40, 28}},
        {"ZX", kTxlBrepArcZX, {50, 78, 19}, {50, 75, 19}, {50, 78, 15}},
        {"YZ", kTxlBrepArcYZ, {98, 44, 15}, {95, 44, 15}, {98, 40, 15}},
    };
    const double hole = kPi * 9 * 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrepPtr stock(slCreateBrep());
        slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
        const double before = slVolumeBrep(stock.get());
        EXPECT_EQ(txlMillArcBrep(stock.get(), &tool, kTxlBrepCut | kTxlBrepArcCcw | c.plane, c.start, c.end, c.centre,
                                 0, 0, nullptr, nullptr),
                  1);
        EXPECT_EQ(brCHECKtopology(stock.get()), nullptr);
        const double removed = before - slVolumeBrep(stock.get());
        // at least the hole at the start depth and the last position's disc 3 deeper
        EXPECT_GT(removed, 0.98 * (hole * 2 + kPi * 5 * 5 * 3));
        EXPECT_LT(removed, hole * 5);
    }
}

// The area within `reach` of the arc of radius r about the origin from a0 to a1 (radians,
// a0 < a1), counted on a fine grid.
double GrooveArea(double r, double a0, double a1, double reach)
{
    const double h = 0.02, span = r + reach + 1;
    long inside = 0;
    for (double x = -span; x <= span; x += h)
        for (double y = -span; y <= span; y += h) {
            double a = std::atan2(y, x);
            while (a < a0)
                a += 2 * kPi;
            double d;
            if (a <= a1)
                d = std::fabs(std::hypot(x, y) - r);
            else
                d = std::min(std::hypot(x - r * std::cos(a0), y - r * std::sin(a0)),
                             std::hypot(x - r * std::cos(a1), y - r * std::sin(a1)));
            inside += d <= reach;
        }
    return inside * h * h;
}

// A tool of radius 5 on arcs of radius 4 and 2 reaches over the centre: each piece is cut
// as the whole tool at both ends and the sweep between, its inner side cut off at the arc
// axis; the stock stays closed and loses the groove the tool covers.
TEST(BrepArcCut, ToolsReachingOverTheCentre)
{
    struct Case {
        long kind;
        long direction;
        txpos start, end;
        double a0, a1;
    };
    const Case cases[] = {
        {kToolFlat, kTxlBrepArcCcw, {54, 40, 25}, {50, 44, 25}, 0, kPi / 2},
        {kToolFlat, kTxlBrepArcCw, {50, 44, 25}, {54, 40, 25}, 0, kPi / 2},
        {kToolFlat, kTxlBrepArcCcw, {52, 40, 25}, {52, 40, 25}, 0, 2 * kPi},
        {kToolBall, kTxlBrepArcCcw, {54, 40, 25}, {46, 40, 25}, 0, kPi},
    };
    for (const Case& c : cases) {
        tagToolList tool = BuiltTool(c.kind, 10, 50, 20);
        BrepPtr stock(slCreateBrep());
        slBuildBrepBox(stock.get(), 100, 80, 30, 2, {50, 40, 15});
        const long r = txlMillArcBrep(stock.get(), &tool, kTxlBrepCut | c.direction | kTxlBrepArcXY, c.start, c.end,
                                      {50, 40, 25}, 0, 0, nullptr, nullptr);
        const double radius = std::hypot(c.start.x - 50, c.start.y - 40);
        EXPECT_EQ(r, 1) << c.kind << " " << radius;
        EXPECT_EQ(brCHECKtopology(stock.get()), nullptr);
        const double removed = 240000 - slVolumeBrep(stock.get());
        if (c.kind == kToolFlat) {
            const double groove = GrooveArea(radius, c.a0, c.a1, 5) * 5;
            EXPECT_NEAR(removed, groove, groove * 0.03) << radius << " " << c.a1;
        } else {
            // A ball of radius 5 five deep: less than the flat tool's groove, more than the
            // groove of the ball's radius at half depth.
            EXPECT_LT(removed, GrooveArea(radius, c.a0, c.a1, 5) * 5);
            EXPECT_GT(removed, GrooveArea(radius, c.a0, c.a1, 5 * std::sqrt(0.75)) * 2.5);
        }
    }
}

} // namespace
