// Thread cutting blocks in programs run by the run driver: the feed locked to the spindle,
// the feed given back after the block, the lead words of the three forms and a block
// without a lead.

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgThreadWithoutLead = -1202;

// Gives each of the three thread keywords its own G code, so one machine serves all the tests.
class ThreadRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // G32, G33 and G34 join the motion group beside G00 to G03. Q gets seven digits before the
        // point for words as long as Q9999999, and E is declared because the G33 form takes its
        // lead from it.
        loadMachine("SCREW_CUTTING_MOVE  G32\nSCREW_CUTTING_MOVE_SEICOS  G33\nSCREW_CUTTING_MOVE_MELDAS  G34\n"
                    "SELECT_MPM  G94\nSELECT_MPR  G95\n",
                    {{"G00 G01 G02 G03", "G00 G01 G02 G03 G32 G33 G34"}, {"Q5.3R5.3", "Q7.3R5.3"}, {"F5.3X5.3", "F5.3E5.3U5.3W5.3X5.3"}});
    }
    // Returns copies in recorded order, so element 0 of a result is the first such record and
    // later clearing does not touch it.
    static std::vector<MofRecord> recordsOf(int code)
    {
        std::vector<MofRecord> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == code)
                out.push_back(r);
        return out;
    }
};

TEST_F(ThreadRun, FeedIsTheLeadTimesTheSpeedAndComesBackAfterTheBlock)
{
    for (const char* mode : {"G95", "G94"}) {
        SCOPED_TRACE(mode);
        open(std::string("G90G01X0Y0Z0F0.3\n") + mode + "\nS500\nG32Z-20.F2.\nG01X5.\nM30\n");
        // Three steps run the blocks up to S500, so the next step is the thread block alone.
        step(3);
        // This must be a copy: the thread block changes the modal state it is later compared with.
        const ModalState before = ncModal();
        mofClearRecordedMotions();
        step();
        const std::vector<MofRecord>& records = mofRecordedMotions();
        const auto move = std::find_if(records.begin(), records.end(), [](const MofRecord& r) { return r.code == kLineRecord; });
        ASSERT_NE(move, records.end());
        // A line record in first place would have no predecessor, and the std::prev below would be
        // undefined.
        ASSERT_NE(move, records.begin());
        EXPECT_EQ(std::prev(move)->code, kFeedChangeRecord);
        // Lead 2 times speed 500 gives 1000, in G94 as in G95.
        EXPECT_DOUBLE_EQ(std::prev(move)->values[0], 1000.0) << "the thread's feed";
        EXPECT_DOUBLE_EQ(move->values[2], -20.0);
        ASSERT_EQ(records.back().code, kFeedChangeRecord);
        EXPECT_DOUBLE_EQ(records.back().values[0], before.feedModal) << "the feed before the block comes back";
        EXPECT_DOUBLE_EQ(ncModal().feedModal, before.feedModal);
        EXPECT_DOUBLE_EQ(ncModal().feedPerRev, before.feedPerRev);
        // The lead outlives the block, while the thread cutting flag is down again.
        EXPECT_DOUBLE_EQ(ncModal().threadLead, 2.0);
        EXPECT_EQ(ncModal().threadCutting, 0);
    }
}

TEST_F(ThreadRun, LeadAndStartAngleWords)
{
    struct Case {
        const char* block;
        double lead, angle;
    };
    // Q counts thousandths of a degree: 450000 is 450, less one turn 90. 720000 comes out as 360,
    // not 0, so a full turn is kept. E is the reciprocal of the lead: E8. gives 1 / 8 = 0.125.
    const Case cases[] = {{"G32Z-5.F1.5Q90000", 1.5, 90.0}, {"G32Z-5.F1.5Q450000", 1.5, 90.0},
                          {"G32Z-5.F1.5Q720000", 1.5, 360.0}, {"G33Z-5.E8.", 0.125, 0.0},
                          {"G34X1.F1.", 1.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G01X0Y0Z0F100.\nS500\n", c.block);
        EXPECT_DOUBLE_EQ(ncModal().threadLead, c.lead);
        EXPECT_DOUBLE_EQ(ncModal().threadStartAngle, 0.0) << "the angle is for one thread";
        EXPECT_EQ(recordsOf(kLineRecord).size(), 1u);
        EXPECT_EQ(timesReported(kMsgThreadWithoutLead), 0);
    }
}

// Without a lead the block ends before the thread is cut, and its start angle stays.
TEST_F(ThreadRun, WithoutALeadNothingMoves)
{
    struct Case {
        const char* block;
        double angle;
    };
    // Q9999999 is 9999.999 degrees; 27 whole turns (9720) leave 279.999, and the expected 279
    // shows that the fraction is dropped.
    const Case cases[] = {{"G32Z-20.", 0.0}, {"G32Z-20.Q90000", 90.0}, {"G32Z-20.Q450000", 90.0},
                          {"G32Z-20.Q720000", 360.0}, {"G32Z-20.Q9999999", 279.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G01X0Y0Z0F100.\nS500\n", c.block);
        EXPECT_TRUE(recordsOf(kLineRecord).empty());
        EXPECT_EQ(timesReported(kMsgThreadWithoutLead), 1);
        EXPECT_DOUBLE_EQ(ncModal().threadStartAngle, c.angle);
    }
}

TEST_F(ThreadRun, AStoppedSpindleKeepsTheLeadForTheNextThread)
{
    // The G32 under S0 still stores lead 2, so the last block, with no F word, cuts at 2 * 500 =
    // 1000 without the missing lead message.
    runLastBlock("G90G01X0Y0Z0F100.\nS0\nG32Z-5.F2.\nS500\n", "G32Z-10.");
    EXPECT_EQ(timesReported(kMsgThreadWithoutLead), 0);
    ASSERT_EQ(recordsOf(kLineRecord).size(), 1u);
    const std::vector<MofRecord> feeds = recordsOf(kFeedChangeRecord);
    ASSERT_FALSE(feeds.empty());
    EXPECT_DOUBLE_EQ(feeds[0].values[0], 1000.0);
}

// The thread's feed is the block's feed, not a rewrite of its F word: the word stays as the
// block wrote it, and the next block's feed word gives its own feed.
TEST_F(ThreadRun, TheFeedWordStaysAsWrittenAndTheNextBlockFeedsItsOwn)
{
    struct Case {
        const char* block;
        bool fPresent;
        double fValue;
    };
    // The second block has no F and takes its lead from the G32 before it; its 0.0 is never
    // compared.
    const Case cases[] = {{"G32Z-20.F2.", true, 2.0}, {"G32Z-20.", false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G01X0Y0Z0F0.3\nG94\nS500\nG32Z-5.F2.\n", c.block);
        const BlockWord& f = ncBlockWords().at(L'F');
        EXPECT_EQ(f.present != 0, c.fPresent);
        if (c.fPresent)
            EXPECT_DOUBLE_EQ(f.value, c.fValue);
        const std::vector<MofRecord> feeds = recordsOf(kFeedChangeRecord);
        EXPECT_TRUE(std::any_of(feeds.begin(), feeds.end(), [](const MofRecord& r) { return r.values[0] == 1000.0; }))
            << "the thread's feed";
        open(std::string("G90G01X0Y0Z0F0.3\nG94\nS500\n") + c.block + "\nG01X5.F200.\nM30\n");
        // Four steps end with the thread block, so after the clearing only the G01 block's records
        // are left.
        step(4);
        mofClearRecordedMotions();
        step();
        EXPECT_DOUBLE_EQ(ncModal().feedModal, 200.0);
        const std::vector<MofRecord> next = recordsOf(kFeedChangeRecord);
        ASSERT_FALSE(next.empty());
        // Under G94 the word F200. is the feed itself, so the first change must carry 200, not the
        // thread's 1000.
        EXPECT_DOUBLE_EQ(next[0].values[0], 200.0);
    }
}

} // namespace
