// The section-based volumes in the stock cut: random horizontal, axial and oblique moves of
// flat, ball and bull-nose end mills cut a tile stock the same whether the volumes come from
// the classic solid or from a section-based solid of the same profile; a move of no length
// cuts nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_bass_surface.h"
#include "sl_matrix.h"
#include "sl_stl.h"
#include "support/scratch_folder.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};
using StockPtr = std::unique_ptr<TXLstock, StockDeleter>;

// Highest surface corner per grid cell of one STL read (the reader's callback takes no
// context). Corners, not triangle centres: where a merged flat face or wall puts its
// triangles' centres depends on how it was cut into triangles, its corners do not.
std::map<std::pair<long, long>, double>* gTops = nullptr;
double gCell = 1;

int32_t CollectTop(txpos, txpos a, txpos b, txpos c)
{
    for (const txpos& p : {a, b, c}) {
        const std::pair<long, long> key{static_cast<long>(std::floor(p.x / gCell)),
                                        static_cast<long>(std::floor(p.y / gCell))};
        auto [it, added] = gTops->emplace(key, p.z);
        if (!added)
            it->second = std::fmax(it->second, p.z);
    }
    return 0;
}

std::map<std::pair<long, long>, double> TopHeights(TXLstock* stock, const std::wstring& path, double cell)
{
    std::map<std::pair<long, long>, double> tops;
    EXPECT_EQ(slSaveBassToStl(stock->bass, path.c_str(), 1), 0);
    gTops = &tops;
    gCell = cell;
    slReadSTL(path.c_str(), CollectTop);
    gTops = nullptr;
    return tops;
}

struct ToolCase {
    const char* name;
    int kind;
    double corner;
    unsigned long arcSplit; // arc divisions per circle, as the classic solid divides its arcs
    std::vector<udefparam> profile;
};

struct Move {
    txpos from, to;
    long direction;
};

std::vector<Move> RandomMoves(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(-5, 105), y(-5, 85), z(14, 28), len(2, 60), turn(0, 6.283185307179586);
    std::vector<Move> moves;
    for (int i = 0; i < count; ++i) {
        const txpos a{x(random), y(random), z(random)};
        const double t = turn(random), l = len(random);
        switch (i % 3) {
        case 0: moves.push_back({a, {a.x + l * std::cos(t), a.y + l * std::sin(t), a.z}, 0}); break;
        case 1: moves.push_back({{a.x, a.y, 35}, a, 1}); break;
        default: moves.push_back({a, {a.x + l * std::cos(t), a.y + l * std::sin(t), z(random)}, 0}); break;
        }
    }
    return moves;
}

class SectionVolumeCut : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
    TempFolder folder;
};

long Cut(TXLstock* stock, tagToolList& tool, const Move& m, long* cutResult = nullptr)
{
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    long direction = m.direction;
    return txlLinMillStock(stock, &tool, kTxlCutRemove, m.from, m.to, &identity, &identity, &direction, 3, 0.01,
                           cutResult, nullptr);
}

// The classic record turned section-based: its edge solid is built from the same profile.
void MakeSectionBased(tagToolList& tool, const std::vector<udefparam>& profile)
{
    tool.kind = kToolFaceMill;
    tool.edgeShapeEx = new CTxlToolShapeEx();
    tool.edgeShapeEx->Set(profile);
}

TEST_F(SectionVolumeCut, RandomMovesCutLikeTheClassicSolids)
{
    const std::vector<ToolCase> tools = {
        {"flat", kToolFlat, 0, 36, {{0, 0, 0, false}, {5, 0, 0, false}, {5, 50, 0, false}, {0, 50, 0, false}}},
        {"ball", kToolBall, 0, 36, {{0, 0, 0, false}, {5, 5, 5, true}, {5, 50, 0, false}, {0, 50, 0, false}}},
        {"bull-nose", kToolBullnose, 2, 24,
         {{0, 0, 0, false}, {3, 0, 0, false}, {5, 2, 2, true}, {5, 50, 0, false}, {0, 50, 0, false}}},
    };
    unsigned seed = 44;
    for (const ToolCase& c : tools) {
        SCOPED_TRACE(c.name);
        tagToolList classic = MillingTool(c.kind, 10, 50, 20);
        classic.param3 = c.corner;
        ASSERT_EQ(txlBuildToolShape(&classic, nullptr, 1, 0, 36), 0);
        tagToolList section = classic;
        ASSERT_EQ(txlBuildToolShape(&section, nullptr, 1, 0, 36), 0);
        CTxlToolShapeEx::SetFixSplitCount(c.arcSplit);
        MakeSectionBased(section, c.profile);
        CTxlToolShapeEx::SetFixSplitCount(36);

        StockPtr a(MakeBoxStock(100, 80, 30, 3)), b(MakeBoxStock(100, 80, 30, 3));
        ASSERT_TRUE(a && b);
        const double before = slVolumeBass(a->bass);
        for (const Move& m : RandomMoves(seed++, 200)) {
            ASSERT_EQ(Cut(a.get(), classic, m), 0);
            ASSERT_EQ(Cut(b.get(), section, m), 0);
        }
        slBassSubtractGetResult(a->bass);
        slBassSubtractGetResult(b->bass);
        const double removedA = before - slVolumeBass(a->bass), removedB = before - slVolumeBass(b->bass);
        EXPECT_GT(removedA, 10000);
        EXPECT_NEAR(removedB, removedA, removedA * 0.01);

        const double tile = slGetBassTileSize(a->bass);
        const auto topA = TopHeights(a.get(), folder.file(L"a.stl"), 2 * tile);
        const auto topB = TopHeights(b.get(), folder.file(L"b.stl"), 2 * tile);
        long compared = 0, apart = 0;
        for (const auto& [cell, z] : topA) {
            const auto other = topB.find(cell);
            if (other == topB.end())
                continue;
            ++compared;
            apart += std::fabs(other->second - z) > tile + 1e-9 ? 1 : 0;
        }
        // Along the cut edges the two solids leave the bars a hair apart, and the closed surface
        // follows the bars: a few cells on an edge take the top of the wall beside them in one
        // stock and not in the other. The classic tools are cut in closed form, the exact
        // tool against the section tool's rings of 36 points and its arcs' steps, and keep
        // below one cell in two hundred.
        EXPECT_GT(compared, 1000);
        EXPECT_LE(apart, compared / 200) << "of " << compared << " cells; tile " << tile;
        section.DeleteShapeCoreEx();
    }
}

TEST_F(SectionVolumeCut, MoveOfNoLengthCutsNothing)
{
    tagToolList tool = MillingTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    MakeSectionBased(tool, {{0, 0, 0, false}, {5, 0, 0, false}, {5, 50, 0, false}, {0, 50, 0, false}});
    StockPtr stock(MakeBoxStock(100, 80, 30, 3));
    const double before = slVolumeBass(stock->bass);
    long cutResult = -99;
    ASSERT_EQ(Cut(stock.get(), tool, {{20, 20, 25}, {60, 20, 25}, 0}, &cutResult), 0);
    EXPECT_EQ(cutResult, 1);
    const double afterSlot = slVolumeBass(stock->bass);
    EXPECT_LT(afterSlot, before);
    cutResult = -99;
    EXPECT_EQ(Cut(stock.get(), tool, {{70, 60, 20}, {70, 60, 20}, 0}, &cutResult), 0);
    EXPECT_EQ(cutResult, 0);
    EXPECT_EQ(slVolumeBass(stock->bass), afterSlot);
    tool.DeleteShapeCoreEx();
}

} // namespace
