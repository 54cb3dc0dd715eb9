// A grooved profile cut by the turning subtraction travels with a work's stock body: saved
// by the stock object in both body kinds and loaded back with every stored field and its
// volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_rvl_ops.h"
#include "support/scratch_fixture.h"
#include "tx_math.h"

namespace {

// Builds one grooved bar, stores it as the profile of a box stock, writes the stock to a scratch
// file and reads it into a fresh stock, once per body kind. The loaded outline is then walked in
// step with the saved one. The fixture starts the thread pool before the first test of the suite
// and ends it after the last.
class RvlStockFile : public ScratchFolder {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(2); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

// Returns a bar of radius 25 (the two 50s are diameters) and length 100, grooved from z 40 to 50
// down to radius 20.
tagRvls* GroovedBar()
{
    tagRvls* bar = slCreateRvl();
    EXPECT_EQ(slBuildRvl(bar, kRvlBuildFrustum, 50, 50, 100, nullptr, 3), 0);
    slSetRvlState(bar, 1);
    tagRvls* tool = slCreateRvl();
    const txpos corners[4] = {{20, 0, 40}, {30, 0, 40}, {30, 0, 50}, {20, 0, 50}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&tool->forms, kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, 7, 0x40002, tagRvlAux{}, 1);
    EXPECT_EQ(slSubtRvl(bar, tool), 1);
    slDestroyRvl(tool);
    // Numbered after the cut, which changes the set of elements, so the ids that are saved and
    // compared belong to the final outline.
    slNumberingRvlForm(bar);
    return bar;
}

TEST_F(RvlStockFile, GroovedProfileKeepsItsFieldsAndVolume)
{
    struct Case {
        long kind;
        const char* word;
    };
    for (const Case c : {Case{kTxlStockBodyLegacy, "WORK_FILE"}, Case{kTxlStockBodyV2, "WORK_FILE2"}}) {
        SCOPED_TRACE(c.word);
        TXLstock* stock = MakeBoxStock(12, 8, 6);
        ASSERT_NE(stock, nullptr);
        stock->profile = GroovedBar();
        const double volume = slVolumeRvl(stock->profile);
        // 60250 pi, about 189281: the full bar's 62500 pi less a ring of 225 pi over a length of
        // 10.
        EXPECT_NEAR(volume, kPi * 625 * 100 - kPi * (625 - 400) * 10, 1e-9 * volume);
        const std::wstring path = Path("grooved.wrk");
        ASSERT_EQ(txlSaveStock(stock, path.c_str(), WorkFileHeader(c.word).c_str(), c.kind), 0);
        TXLstock* loaded = txlCreateStock();
        ASSERT_EQ(txlLoadStock(loaded, path.c_str(), 0), 0);
        ASSERT_NE(loaded->profile, nullptr);
        // Has to stop the test on a mismatch, because the walk below advances b without checking
        // it for null.
        ASSERT_EQ(slCountRvlForm(loaded->profile), slCountRvlForm(stock->profile));
        EXPECT_EQ(slVolumeRvl(loaded->profile), volume);
        const tagRvlForms* b = loaded->profile->forms;
        for (const tagRvlForms* a = stock->profile->forms; a; a = a->next, b = b->next) {
            // Compared byte by byte, so even a change in the last bit of a coordinate shows.
            EXPECT_EQ(std::memcmp(&a->start, &b->start, sizeof a->start), 0);
            EXPECT_EQ(std::memcmp(&a->end, &b->end, sizeof a->end), 0);
            EXPECT_EQ(std::memcmp(&a->startNormal, &b->startNormal, sizeof a->startNormal), 0);
            EXPECT_EQ(std::memcmp(&a->endNormal, &b->endNormal, sizeof a->endNormal), 0);
            EXPECT_EQ(a->kind, b->kind);
            EXPECT_EQ(a->color, b->color);
            EXPECT_EQ(a->state, b->state);
            EXPECT_EQ(a->id, b->id);
            EXPECT_EQ(std::memcmp(&a->aux, &b->aux, sizeof a->aux), 0);
        }
        // The groove's faces came from the tool and say so.
        EXPECT_NE(slFindRvlState(loaded->profile, 2, 0), nullptr);
        txlDestroyStock(loaded);
        txlDestroyStock(stock);
    }
}

} // namespace
