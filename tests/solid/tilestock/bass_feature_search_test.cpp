// The feature search's pieces on hand-built boards: the cover test of a pick against a
// tool's bar list, the distance along the tool axis, the reporting of found picks once each,
// and the switches that gate the search.
#include <gtest/gtest.h>

#include "sl_bass_analysis.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_feature_pick.h"

namespace {

BassFeaturePickItem Pick(const BassBar& bar, bool face, int32_t number = 1)
{
    BassFeaturePickItem p{txpos{}, txpos{}, 1, bar, static_cast<uint8_t>(face), -1.0};
    p.number = number;
    return p;
}

BassBarVector ToolList(const std::vector<BassBar>& bars)
{
    BassBarVector v;
    Fill(v, bars);
    return v;
}

TEST(BassFeatureSearch, CoverTestOfAPickAgainstItsToolList)
{
    const uint8_t x = kBarXBoard;
    struct Case {
        const char* name;
        BassFeaturePickItem pick;
        std::vector<BassBar> tool;
        bool hit;
    } cases[] = {
        {"widths summing to 1022 miss", Pick(Bar(511, 500, x | kBarUpperSolid | kBarLowerSolid), false),
         {Bar(511, 400, x | kBarUpperSolid), Bar(511, 600, x | kBarLowerSolid)}, false},
        {"widths summing to 1023 hit", Pick(Bar(511, 500, x | kBarUpperSolid | kBarLowerSolid), false),
         {Bar(512, 400, x | kBarUpperSolid), Bar(512, 600, x | kBarLowerSolid)}, true},
        {"a face just below a tool run on the same side hits whatever the widths",
         Pick(Bar(10, 399, x | kBarLowerSolid | kBarSign), true),
         {Bar(10, 400, x | kBarUpperSolid | kBarSign), Bar(10, 600, x | kBarLowerSolid | kBarSign)}, true},
        {"the same face against a tool on the other side misses",
         Pick(Bar(10, 399, x | kBarLowerSolid | kBarSign), true),
         {Bar(10, 400, x | kBarUpperSolid), Bar(10, 600, x | kBarLowerSolid)}, false},
        {"a pick above the tool misses", Pick(Bar(1024, 700, x | kBarUpperSolid | kBarLowerSolid), false),
         {Bar(1024, 400, x | kBarUpperSolid), Bar(1024, 600, x | kBarLowerSolid)}, false},
        // The first run misses at the pick's height; the second run, higher up, is still tested.
        {"every run of the tool list is tested", Pick(Bar(600, 900, x | kBarUpperSolid | kBarLowerSolid), false),
         {Bar(100, 850, x | kBarUpperSolid), Bar(100, 950, x | kBarLowerSolid), Bar(1024, 880, x | kBarUpperSolid),
          Bar(1024, 990, x | kBarLowerSolid)}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BassFeatureToolCovers(c.pick, ToolList(c.tool)), c.hit) << c.name;
}

TEST(BassFeatureSearch, DistanceAlongTheToolAxis)
{
    BassPtr stock = MakeUnitGridBass(txpos{9, 9, 8});
    BassFeaturePickItem pick = Pick(Bar(1024, 100, kBarXBoard), true);
    pick.point = txpos{5, 2, 4};
    // A move along X at height 10: the pick lies 6 below it along the axis.
    BassFeatureAxisDistance(pick, stock.get(), txpos{0, 2, 10}, txpos{9, 2, 10}, txpos{0, 0, 1});
    EXPECT_NEAR(pick.distance, 6.0, 1e-9);
    // A move along the axis leaves the distance as it was.
    pick.distance = -1.0;
    BassFeatureAxisDistance(pick, stock.get(), txpos{5, 2, 10}, txpos{5, 2, 20}, txpos{0, 0, 1});
    EXPECT_EQ(pick.distance, -1.0);
}

// A swept tool's facets through the whole search: a pick inside the tool is found and
// measured along the posture's tool axis (its translation is no direction); a second pick
// of the same tile above the tool, and picks whose tile lies outside the grid, are not
// found; the stock keeps its bars.
TEST(BassFeatureSearch, SearchOfSweptFacetsMeasuresAlongTheRotatedAxisOnly)
{
    BassPtr stock = MakeBlockStock(9, 9, 8, 1.0, 4);
    BassTiles& t = *stock->pTiles;
    const int32_t inside = BassTileNumber(t, 2, 2);
    const BassBar top = (*BassBoard(stock.get(), 0, inside))[1];
    BassBar above = top;
    above.SetWord(kBassFullWidth, static_cast<uint32_t>(7 * t.dZScale));
    t.pFeaturePick = std::make_shared<CBassFeaturePick>();
    const struct {
        const BassBar& bar;
        int32_t tile;
    } picks[] = {{top, inside}, {above, inside}, {top, 0}, {top, t.nTileCount + 7}};
    int32_t number = 0;
    for (const auto& pick : picks) {
        BassFeaturePickItem p = Pick(pick.bar, false, ++number);
        p.tile = pick.tile;
        p.point = txpos{2.5, 2, 4};
        t.pFeaturePick->Add(p);
    }
    const std::vector<uint8_t> before = StockImage(stock.get());
    slSetFeatureTargetBass(stock.get(), kBassFeatureTargetPicks);
    FacetsPtr tool = BoxFacets(txpos{0, 0, 3}, txpos{9, 9, 6});
    tagSLm4x4s posture{};
    posture.m[0] = posture.m[5] = posture.m[10] = posture.m[15] = 1;
    posture.m[13] = 40;  // a translation along Y
    ASSERT_EQ(slFeatureBass(stock.get(), tool.get(), txpos{0, 2, 10}, txpos{9, 2, 10}, &posture, nullptr), 0);
    long found = 0;
    txpos point{}, second{};
    double distance = 0;
    ASSERT_TRUE(slGetDataFeaturePickBass(stock.get(), &found, &point, &second, &distance));
    EXPECT_EQ(found, 1);
    EXPECT_NEAR(distance, 6.0, 1e-9);
    EXPECT_FALSE(slGetDataFeaturePickBass(stock.get(), &found, &point, &second, &distance));
    EXPECT_EQ(StockImage(stock.get()), before);
    slBassFeatureFree(stock.get());
}

TEST(BassFeatureSearch, FoundPicksAreReportedOnceAndTheSwitchesGateTheSearch)
{
    BassPtr stock = MakeUnitGridBass(txpos{9, 9, 8});
    BassTiles& t = *stock->pTiles;
    EXPECT_FALSE(slGetDataFeaturePickBass(stock.get(), nullptr, nullptr, nullptr, nullptr));
    t.pFeaturePick = std::make_shared<CBassFeaturePick>();
    BassBar bar = Bar(1024, 100, kBarXBoard | kBarLowerSolid);
    bar.CU = 7;
    for (int k = 0; k < 3; ++k) {
        t.pFeaturePick->Add(Pick(bar, false, 0));
        slSetFeaturePickNumberBass(stock.get(), k + 1);
    }
    EXPECT_FALSE(slNeedSearchFeatureBass(stock.get(), 7));  // the search is off
    tagfacets* none = nullptr;
    EXPECT_EQ(slFeatureBass(stock.get(), none, txpos{}, txpos{}, nullptr, nullptr), -1);
    slSetFeatureTargetBass(stock.get(), kBassFeatureTargetPicks);
    EXPECT_TRUE(slNeedSearchFeatureBass(stock.get(), 7));
    EXPECT_FALSE(slNeedSearchFeatureBass(stock.get(), 8));  // no pick carries colour 8
    EXPECT_EQ(slFeatureBass(stock.get(), none, txpos{}, txpos{}, nullptr, nullptr), -503);

    auto& items = t.pFeaturePick->Items();
    items[0].found = items[2].found = true;
    long number = 0;
    txpos point{}, second{};
    double distance = 0;
    std::vector<long> reported;
    while (slGetDataFeaturePickBass(stock.get(), &number, &point, &second, &distance))
        reported.push_back(number);
    EXPECT_EQ(reported, (std::vector<long>{1, 3}));
    EXPECT_EQ(distance, -1.0);
    // Only pick 2 is still numbered; once it is reported too, nothing needs a search.
    items[1].found = true;
    EXPECT_TRUE(slGetDataFeaturePickBass(stock.get(), &number, &point, &second, &distance));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(slNeedSearchFeatureBass(stock.get(), 7));

    slSetFeatureTargetBass(stock.get(), 0);
    EXPECT_EQ(slFeatureBass(stock.get(), none, txpos{}, txpos{}, nullptr, nullptr), -1);
    slBassFeatureFree(stock.get());
    EXPECT_FALSE(t.pFeaturePick);
}

} // namespace
