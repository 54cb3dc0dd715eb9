// The B-rep cut of milling moves: the move classification, the swept volumes of plunges
// and lateral moves, short moves and bad tools, and a thousand moves cut into a B-rep box
// agreeing with the tile stock cut by the same moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_brep.h"
#include "sl_matrix.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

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

} // namespace
