// The cut colours and the cut-colour-by-feed table: the tables as the settings pages hand
// them to the engine and read them back, and the colour a run's cut then shows in the view.
#include "engine/view/view_fixture.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <set>

#include "core/engine_state.h"
#include "sl_bass_pool.h"
#include "sl_color.h"
#include "tilestock/bass_record.h"
#include "txl_stock.h"
#include "work/work_units.h"

namespace {

struct FeedRow {
    int32_t colour;
    double feed;
    int16_t on;
};

tagGUIPackParams feedBlock(const std::vector<FeedRow>& rows, int32_t restColour = 0, int16_t restOn = 0)
{
    tagGUIPackParams p{};
    for (size_t k = 0; k < 20; ++k) {
        const FeedRow row = k < rows.size() ? rows[k] : FeedRow{0, 0, 0};
        p.ints[k] = row.colour;
        p.dbls[k] = row.feed;
        p.flags[k] = row.on;
    }
    p.ints[20] = restColour;
    p.flags[20] = restOn;
    return p;
}

// Colour i of the block's colour table (the trailing doubles from the 49th on).
void setBlockColour(tagGUIPackParams& p, int i, uint32_t colour)
{
    std::memcpy(reinterpret_cast<char*>(&p.trailDbls[48]) + static_cast<size_t>(i) * sizeof colour, &colour,
                sizeof colour);
}

class CutColourTest : public ViewJobTest {};

TEST_F(CutColourTest, TheFeedTableIsSortedByFeedAndRefusedWithANonFiniteFeed)
{
    tagGUIPackParams read{};
    EXPECT_EQ(guiGetCutColor_F(&read), -1) << "no table yet";
    EXPECT_EQ(guiGetCutColor_FEnv(&read), 0);

    tagGUIPackParams set = feedBlock({{4, 300, 1}, {9, 1200, 1}, {7, 600, 0}, {2, 600, 1}}, 11, 1);
    ASSERT_EQ(guiSetCutColor_F(&set), 0);
    ASSERT_EQ(guiGetCutColor_F(&read), 0);
    const FeedRow want[] = {{9, 1200, 1}, {2, 600, 1}, {7, 600, 0}, {4, 300, 1}};
    for (size_t k = 0; k < std::size(want); ++k) {
        EXPECT_EQ(read.ints[k], want[k].colour) << k;
        EXPECT_EQ(read.dbls[k], want[k].feed) << k;
        EXPECT_EQ(read.flags[k], want[k].on) << k;
    }
    EXPECT_EQ(read.ints[20], 11);
    EXPECT_EQ(read.flags[20], 1);

    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        tagGUIPackParams refused = feedBlock({{1, bad, 1}});
        EXPECT_EQ(guiSetCutColor_F(&refused), -1);
        tagGUIPackParams again{};
        ASSERT_EQ(guiGetCutColor_F(&again), 0);
        EXPECT_EQ(again.ints[0], 9) << "the table is unchanged";
    }
    EXPECT_EQ(guiSetCutColor_F(nullptr), -1);
}

TEST_F(CutColourTest, TheFeedTableTextsRoundTrip)
{
    tagGUIPackParams set = feedBlock({{3, 1234.56789, 1}, {5, 0.5, 0}}, 8, 1);
    ASSERT_EQ(guiSetCutColor_F(&set), 0);
    tagGUIPackParams texts{};
    ASSERT_EQ(guiGetCutColor_FEnv(&texts), 1);
    EXPECT_EQ(std::wcsncmp(texts.texts[1], L"1234.5679:0.5000:0.0000:", 24), 0);
    EXPECT_EQ(std::wcsncmp(texts.texts[0], L"3:5:0:", 6), 0);
    const std::wstring colours = texts.texts[0];
    EXPECT_EQ(colours.substr(colours.size() - 2), L"8:") << "the rest's colour last";

    tagGUIPackParams before{};
    ASSERT_EQ(guiGetCutColor_F(&before), 0);
    ASSERT_EQ(guiSetCutColor_FEnv(&texts), 0);
    tagGUIPackParams after{};
    ASSERT_EQ(guiGetCutColor_F(&after), 0);
    for (int k = 0; k <= 20; ++k) {
        EXPECT_EQ(after.ints[k], before.ints[k]) << k;
        EXPECT_EQ(after.flags[k], before.flags[k]) << k;
    }
    EXPECT_NEAR(after.dbls[0], 1234.5679, 1e-9);

    tagGUIPackParams broken = texts;
    std::wcscpy(broken.texts[1], L"12:x:");
    EXPECT_EQ(guiSetCutColor_FEnv(&broken), -1);
    tagGUIPackParams kept{};
    ASSERT_EQ(guiGetCutColor_F(&kept), 0);
    EXPECT_EQ(kept.ints[0], after.ints[0]);

    tagGUIPackParams defaults{};
    guiSetDefault_CutColor_F(&defaults);
    EXPECT_EQ(defaults.ints[0], 1);
    EXPECT_EQ(defaults.ints[19], 20);
    EXPECT_EQ(defaults.ints[20], 0);
}

TEST_F(CutColourTest, CutColoursRoundTripAndTheDefaultsStay)
{
    tagGUIPackParams colours{};
    ASSERT_EQ(guiGetCutColor(&colours), 0);
    EXPECT_EQ(colours.leadInts[7], 120);
    tagGUIPackParams defaults{};
    ASSERT_EQ(guiGetDefaultCutColor(&defaults), 0);
    EXPECT_EQ(defaults.leadInts[7], 120);
    EXPECT_EQ(std::memcmp(defaults.trailDbls, colours.trailDbls, sizeof colours.trailDbls), 0)
        << "a started engine shows the defaults";

    setBlockColour(colours, 5, 0x0000ff);
    colours.leadInts[7] = 6;
    ASSERT_EQ(guiSetCutColor(&colours), 0);
    tagGUIPackParams changed{};
    ASSERT_EQ(guiGetCutColor(&changed), 0);
    EXPECT_EQ(std::memcmp(changed.trailDbls, colours.trailDbls, sizeof colours.trailDbls), 0);
    tagGUIPackParams stillDefault{};
    ASSERT_EQ(guiGetDefaultCutColor(&stillDefault), 0);
    EXPECT_EQ(std::memcmp(stillDefault.trailDbls, defaults.trailDbls, sizeof defaults.trailDbls), 0);
    EXPECT_EQ(guiGetCutColor(nullptr), -1);
    EXPECT_EQ(guiSetCutColor(nullptr), -1);
    EXPECT_EQ(guiGetDefaultCutColor(nullptr), -1);
}

TEST_F(CutColourTest, TheColourMapsFirstColoursComeAsAskedFor)
{
    struct Case {
        int32_t asked, written;
    };
    for (const Case c : {Case{13, 13}, Case{128, 128}, Case{500, 128}, Case{0, 0}, Case{-3, 0}}) {
        tagGUIPackParams p{};
        const uint32_t unset = 0xA5A5A5A5u;
        for (int i = 0; i < 128; ++i)
            setBlockColour(p, i, unset);
        p.leadInts[7] = c.asked;
        guiGetColor(&p);
        EXPECT_EQ(p.leadInts[7], c.written > 0 ? c.written : c.asked) << c.asked;
        for (int i = 0; i < 128; ++i) {
            uint32_t word = 0;
            std::memcpy(&word, reinterpret_cast<const char*>(&p.trailDbls[48]) + static_cast<size_t>(i) * sizeof word,
                        sizeof word);
            EXPECT_EQ(word == unset, i >= c.written) << c.asked << " colour " << i;
        }
    }
    // Colour i is the map's entry i as 0x00BBGGRR.
    tagGUIPackParams p{};
    p.leadInts[7] = 13;
    guiGetColor(&p);
    const tagColorMap& map = *engState().colorMap;
    for (int i = 0; i < 13; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, reinterpret_cast<const char*>(&p.trailDbls[48]) + static_cast<size_t>(i) * sizeof word,
                    sizeof word);
        const tagColorEntry& e = map.entry[i];
        EXPECT_EQ(word, e.red | e.green << 8 | static_cast<uint32_t>(e.blue) << 16) << i;
    }
    guiGetColor(nullptr);
}

// The colour codes of the example's stock top faces, as its cut left them.
std::set<int> topColours()
{
    slBassThreadPoolWait();
    TXLstock* stock = *wrkStockEntry(0);
    std::set<int> codes;
    if (!stock || !stock->bass || !stock->bass->pTiles || !stock->bass->pTiles->pStore)
        return codes;
    for (const auto& set : stock->bass->pTiles->pStore->sets)
        for (const auto& board : set)
            for (const BassBar& bar : board)
                codes.insert(bar.CU);
    return codes;
}

// The facing pass runs at F1200, the pocket at F600 and the drilling at F150: a feed row
// from 1000 on gives the facing cut the row's colour, the rest keep their tools'.
TEST_F(CutColourTest, ARunCutsInTheColourItsFeedRowNames)
{
    constexpr int kRowColour = 5, kRowEntry = 136 + kRowColour;
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::set<int> byTool = topColours();
    ASSERT_FALSE(byTool.empty());
    ASSERT_EQ(byTool.count(kRowEntry), 0u);

    tagGUIPackParams table = feedBlock({{kRowColour, 1000, 1}, {9, 100, 0}});
    ASSERT_EQ(guiSetCutColor_F(&table), 0);
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::set<int> byFeed = topColours();
    EXPECT_EQ(byFeed.count(kRowEntry), 1u) << "the faced top";
    std::set<int> others = byFeed;
    others.erase(kRowEntry);
    EXPECT_FALSE(others.empty()) << "the pocket and the holes keep their tools' colours";
    for (const int code : others)
        EXPECT_EQ(byTool.count(code), 1u) << code;

    // a table without a row in force and without the rest colours nothing by feed
    tagGUIPackParams off = feedBlock({{kRowColour, 1000, 0}});
    ASSERT_EQ(guiSetCutColor_F(&off), 0);
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    EXPECT_EQ(topColours(), byTool);
}

} // namespace
