// The rules of the feed optimisation as a run applies them: small programs of the example
// job's flat end mill run through treset_sw/contexec on the job's stock with the feed
// optimisation on, and the feeds of the optimised program's lines are compared with the
// feeds the rules give by hand. A removal-rate feed is never below the block's default feed
// (the tool's heaviest cut keeps it, lighter ones run faster), so a rule that slows a move
// below its default feed decides the line's feed alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "analysis/opt_feed_rules.h"
#include "gui_engine.h"
#include "gui_optimize.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

namespace {

// The F value of every line of the program that carries one, by the line without its F.
std::multimap<std::string, double> feedsByLine(const std::string& program)
{
    std::multimap<std::string, double> out;
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t f = line.find(" F");
        if (f != std::string::npos)
            out.emplace(line.substr(0, f), std::atof(line.c_str() + f + 2));
    }
    return out;
}

// The F value of the line just before the first line that reads as given without its F:
// the approach piece of a cut split where it enters the stock.
double feedOfLineBefore(const std::string& program, const std::string& line)
{
    double before = -1.0;
    std::istringstream lines(program);
    for (std::string text; std::getline(lines, text);) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t f = text.find(" F");
        if (text.substr(0, f) == line)
            return before;
        before = f == std::string::npos ? -1.0 : std::atof(text.c_str() + f + 2);
    }
    return -1.0;
}

constexpr double kMaxFeed = 5000.0;

struct Expected {
    const char* line;
    double feed; // < 0: a cut no rule slowed: at least the default feed, below F_MAX
};

class FeedRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiSetOptF(1);
        guiSetOptmsPeriodout(1);
        guiSetOptfsMin(10.0);
        guiSetOptfsMax(kMaxFeed);
        guiSetOptfsPitch(1.0);
        guiSetOptDefaultF(1000.0);
    }
    void TearDown() override { guiTermDll(); }

    // Runs the program (the job's T1 loaded first) on a fresh stock and checks the
    // optimised lines.
    void expectFeeds(const std::string& moves, double defaultFeed, std::initializer_list<Expected> expected)
    {
        ASSERT_EQ(jobBuildStock(job_, jobCoarsestFineness()), 0);
        const std::wstring nc = scratch_.file(L"p" + std::to_wstring(++programs_) + L".nc");
        writeBytes(nc, "O1\nG90 G17 G40 G80 G54\nT1 M06\n" + moves + "G00 Z40.\nM30\n");
        ASSERT_EQ(jobRun(nc), 0);
        const std::string opt = readBytes(nc + L".opt");
        optimised_ = opt;
        const auto feeds = feedsByLine(opt);
        for (const Expected& e : expected) {
            const auto found = feeds.find(e.line);
            ASSERT_NE(found, feeds.end()) << e.line << " in\n" << opt;
            if (e.feed < 0.0) {
                EXPECT_GE(found->second, defaultFeed) << e.line << " in\n" << opt;
                EXPECT_LT(found->second, kMaxFeed) << e.line << " in\n" << opt;
            } else {
                EXPECT_EQ(found->second, e.feed) << e.line << " in\n" << opt;
            }
        }
    }

    const TempFolder scratch_{"feed-rules-"};
    const ExampleJob job_{};
    int programs_ = 0;
    std::string optimised_; // the last optimised program
};

// A plunge, ramps down at 60 and 30 degrees, one up at 30 degrees and a flat move: each
// slope gets its slot's feed, given in mm/min or as a rate of the program's feed.
const char* const kSlopes = "G00 X20. Y20. Z35.\n"
                            "G01 Z25. F800.\n"      // down 90
                            "G01 X25.774 Z15.\n"    // down 60
                            "G01 X43.094 Z5.\n"     // down 30
                            "G01 X60.414 Z15.\n"    // up 30, into the stock beside the ramp
                            "G01 X80. Z17.\n";      // up 6: no slot

TEST_F(FeedRules, SlopesTakeTheirZAngleFeed)
{
    guiSetOptzsOptimA(1);
    for (long slot = 0; slot < 6; ++slot) {
        guiSetOptzsDF(slot, 100.0 * (slot + 1), 1);
        guiSetOptzsD(6 + slot, 10.0 * (slot + 1), 1);
    }
    struct Case {
        int16_t mode;
        double defaultFeed, down90, down60, down30, up30;
    };
    for (const Case& c : {Case{1, 1000.0, 100, 200, 300, 600}, Case{2, 800.0, 80, 160, 240, 480}}) {
        SCOPED_TRACE(c.mode);
        guiSetOptfsFs(c.mode);
        expectFeeds(kSlopes, c.defaultFeed,
                    {{"G01 Z25.", c.down90}, {"G01 X25.774 Z15.", c.down60}, {"G01 X43.094 Z5.", c.down30},
                     {"G01 X60.414 Z15.", c.up30}, {"G01 X80. Z17.", -1}});
    }
}

// A slot whose end turns by 90 degrees, two short moves after the turn and one longer run;
// then a turn of 45 degrees, which is no corner at a corner angle of 120.
const char* const kCorners = "G00 X-10. Y20. Z28.\n"
                             "G01 X30. F500.\n"
                             "G01 Y22.\n"
                             "G01 Y24.\n"
                             "G01 Y50.\n"
                             "G01 X31. Y51.\n"
                             "G01 X60.\n";

TEST_F(FeedRules, CornersSlowTheMovesWithinTheirDistances)
{
    guiSetOptfsFs(2);
    guiSetOptcsOptimC(1);
    guiSetOptcsAngle(120.0);
    guiSetOptcsBefore(2.0);
    guiSetOptcsAfter(3.0);
    // one value for every angle, or the table from 0 to the corner angle (40 % at 90)
    guiSetOptcsCorner(50.0);
    const double ranges[] = {0, 30, 60, 90, 120};
    for (long k = 0; k < 5; ++k) {
        guiSetOptcsRange(k, ranges[k]);
        guiSetOptcsCornerO(k, 10.0 * (k + 1), 1);
    }
    for (const auto& [table, slow] : {std::pair<int16_t, double>{0, 250.0}, {1, 200.0}}) {
        SCOPED_TRACE(table);
        guiSetOptcsRate(table);
        // the move after the turn and the next (2 mm in) lie within 3 mm of it; the long run
        // starts 4 mm after it
        expectFeeds(kCorners, 500.0,
                    {{"G01 X30.", slow}, {"G01 Y22.", slow}, {"G01 Y24.", slow}, {"G01 Y50.", -1},
                     {"G01 X31. Y51.", -1}, {"G01 X60.", -1}});
    }
}

TEST_F(FeedRules, TangentArcsMakeNoCorner)
{
    guiSetOptfsFs(2);
    guiSetOptcsOptimC(1);
    guiSetOptcsAngle(170.0); // the arc's chords would turn by 45 degrees: 135 would be a corner
    guiSetOptcsCorner(50.0);
    expectFeeds("G00 X-10. Y20. Z28.\nG01 X30. F500.\nG03 X40. Y30. R10.\nG01 Y60.\n", 500.0,
                {{"G01 X30.", -1}, {"G03 X40. Y30. R10.", -1}, {"G01 Y60.", -1}});
}

// The first cut after a rapid enters the stock and is slowed; the cut that follows it is
// not, and neither is a move that cuts nothing.
TEST_F(FeedRules, AMoveEnteringTheStockTakesTheApproachFeed)
{
    guiSetOptapsApproach(1);
    guiSetOptapsRate1(150.0, 1);
    guiSetOptapsRate2(30.0, 1);
    const char* program = "G00 X-10. Y20. Z28.\nG01 X30. F500.\nG01 Y50.\nG00 Z40.\n"
                          "G00 X70. Y20.\nG01 Z28. F500.\nG01 Z40.\n";
    for (const auto& [mode, defaultFeed] : {std::pair<int16_t, double>{1, 1000.0}, {2, 500.0}}) {
        SCOPED_TRACE(mode);
        guiSetOptfsFs(mode);
        // each entering cut starts in air: it is split where it meets the stock, and its
        // approach piece takes the approach feed; the plunge runs to Z28 at X70 Y20 through
        // the top at Z30 (air to 2 mm over it), the retract after it cuts nothing: F_MAX
        expectFeeds(program, defaultFeed,
                    {{"X30.", -1}, {"G01 Y50.", -1}, {"G01 Z32.", 5000.0}, {"Z28.", 150.0}, {"G01 Z40.", 5000.0}});
        EXPECT_EQ(feedOfLineBefore(optimised_, "X30."), 150.0) << optimised_;
    }
}

// After the entering cut the approach feed holds for every cut joined to it that starts
// within the approach distance of where the entering cut began (the 12 mm plunge, then
// 2 mm steps); the entering cut's approach piece is slowed whatever the distance. The plunge
// meets the top at Z30: with no approach distance its air piece ends there, with one longer
// than its 10 mm in air it has no air piece.
TEST_F(FeedRules, TheApproachFeedHoldsOverTheApproachDistance)
{
    guiSetOptfsFs(2);
    guiSetOptapsApproach(1);
    guiSetOptapsRate2(30.0, 1);
    const char* program = "G00 X5. Y20. Z40.\nG01 Z28. F500.\nG01 X7.\nG01 X9.\nG01 X30.\n";
    struct Case {
        double distance;
        const char* plunge; // the plunge's approach piece
        double x7, x9;      // -1: not slowed
    };
    for (const Case& c : {Case{0.0, "Z28.", -1, -1}, Case{13.0, "G01 Z28.", 150.0, -1},
                          Case{14.5, "G01 Z28.", 150.0, 150.0}}) {
        SCOPED_TRACE(c.distance);
        guiSetOptapsDist(c.distance);
        expectFeeds(program, 500.0, {{c.plunge, 150.0}, {"G01 X7.", c.x7}, {"G01 X9.", c.x9}, {"G01 X30.", -1}});
    }
}

// Moves that cut nothing run at the air-cut feed, those some part of which lies within the
// near distance before or after a cut at the near feed.
TEST_F(FeedRules, AirMovesNearACutTakeTheNearFeed)
{
    guiSetOptfsFs(2);
    guiSetOptasAircut(1);
    guiSetOptasSpeed(3000.0);
    guiSetOptasNearSpeed(800.0);
    guiSetOptasDist(5.0);
    expectFeeds("G00 X-20. Y20. Z28.\nG01 X-14. F500.\nG01 X-8.\nG01 X30.\nG01 Z40.\nG01 X60.\n", 500.0,
                {{"G01 X-14.", 3000.0}, {"G01 X-8.", 800.0}, {"G01 X30.", -1}, {"G01 Z40.", 800.0},
                 {"G01 X60.", 3000.0}});
}

// With the feed setting's "only without radius compensation" flag set, the blocks from the
// one that starts the compensation to the one that cancels it keep the program's feed; the
// cut after the compensation is optimised.
TEST_F(FeedRules, BlocksUnderRadiusCompensationKeepTheirFeedWhileTheFlagIsSet)
{
    tagGUIPackParams feed{};
    ASSERT_EQ(guiGetSimSetting(11, &feed), 0);
    feed.flags[1] = 1;
    ASSERT_EQ(guiSetSimSetting(11, &feed, false), 0);
    guiSetOptfsFs(2);
    expectFeeds("G00 X-20. Y20. Z28.\nG41 D1 G01 X-10. Y25. F500.\nG01 X30. F450.\nG01 Y50. F100.\n"
                "G40 G01 X60. Y60. F700.\nG00 Z40.\nG00 X50. Y-10.\nG01 Z28. F400.\nG01 Y10.\n",
                400.0,
                {{"G41 D1 G01 X-10. Y25.", 500.0}, {"G01 X30.", 450.0}, {"G01 Y50.", 100.0},
                 {"G40 G01 X60. Y60.", 700.0}, {"G01 Y10.", -1}});
}

// One facing pass, the only cut and so the heaviest: its removal-rate feed is the program's,
// and the material override scales it; the override means nothing when feeds are given.
TEST_F(FeedRules, TheMaterialOverrideScalesTheCuttingFeeds)
{
    guiSetOptM(1);
    guiSetOptmtsOverrideS(80.0);
    guiSetOptmtsOverrideM(0.5); // the table's value: this machine definition has no table
    const char* program = "G00 X-10. Y20. Z29.\nG01 X110. F600.\n";
    guiSetOptfsFs(2);
    expectFeeds(program, 600.0, {{"G01 X110.", 480.0}});
    guiSetOptfsFs(1);
    expectFeeds(program, 1000.0, {{"G01 X110.", 1000.0}});
}

// A machine definition with a material table: the machine-time settings hand the table's
// names and values, and the table's override (a fraction) scales the feeds instead of the
// percentage.
TEST_F(FeedRules, AMaterialTableGivesTheOverride)
{
    JobFiles files = jobExampleFiles();
    const std::wstring mch = scratch_.file(L"materials.mch");
    writeBytes(mch, readBytes(files.mch) + "\nMATERIAL S45C 85.\nMATERIAL A5052 120.\n");
    files.mch = mch;
    ASSERT_EQ(jobLoad(files, job_, jobCoarsestFineness()), 0);
    guiSetOptM(1);
    guiSetOptmtsOverrideS(80.0);
    guiSetOptmtsOverrideM(0.5);
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetSimSetting(16, &block), 0);
    EXPECT_EQ(block.flags[1], 1);
    EXPECT_EQ(block.dbls[0], 0.5);
    EXPECT_EQ(block.dbls[1], 80.0);
    ASSERT_EQ(block.ints[0], 2);
    EXPECT_EQ(std::wstring(block.texts[2]), L"S45C");
    EXPECT_EQ(std::wstring(block.texts[3]), L"A5052");
    EXPECT_EQ(block.dbls[2], 85.0);
    EXPECT_EQ(block.dbls[3], 120.0);
    // a set takes the switch and the overrides and leaves the table as the definition has it
    block.dbls[2] = 1.0;
    block.ints[0] = 0;
    ASSERT_EQ(guiSetSimSetting(16, &block, false), 0);
    tagGUIPackParams again{};
    ASSERT_EQ(guiGetSimSetting(16, &again), 0);
    EXPECT_EQ(again.ints[0], 2);
    EXPECT_EQ(again.dbls[2], 85.0);

    guiSetOptfsFs(2);
    expectFeeds("G00 X-10. Y20. Z29.\nG01 X110. F600.\n", 600.0, {{"G01 X110.", 300.0}});
}

// A block whose words are bracketed expressions is written with their values as they were
// before the block ran; the feed word's value is the optimised feed.
TEST(OptimisedProgram, ExpressionsAreWrittenAtTheirValues)
{
    const TempFolder scratch{"optimised-expressions-"};
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    const ExampleJob job;
    ASSERT_EQ(jobLoad(jobExampleFiles(), job, jobCoarsestFineness()), 0);
    guiSetOptF(1);
    guiSetOptmsPeriodout(1);
    const std::wstring nc = scratch.file(L"e.nc");
    writeBytes(nc, "O1\nG90 G17 G54\nT1 M06\n#1=20.\n#2=3.\nG00 X-10. Y[#1*2] Z[30.-#2/3]\n"
                   "G01 X[#1+ABS[-10.]] Y-[-#1*2] F[#1*30]\nG00 Z40.\nM30\n");
    ASSERT_EQ(jobRun(nc), 0);
    const std::string opt = readBytes(nc + L".opt");
    EXPECT_NE(opt.find("G00 X-10. Y40. Z29.\r\n"), std::string::npos) << opt;
    EXPECT_NE(opt.find("G01 X30. Y40. F"), std::string::npos) << opt;
    EXPECT_EQ(opt.find('['), std::string::npos) << opt;
    EXPECT_EQ(opt.find('#'), std::string::npos) << opt;
    guiTermDll();
}

TEST(FeedRuleGeometry, AnglesOfCornersAndSlopes)
{
    EXPECT_EQ(optCornerAngle({1, 0, 0}, {1, 0, 0}), 180);
    EXPECT_EQ(optCornerAngle({1, 0, 0}, {0, 1, 0}), 90);
    EXPECT_EQ(optCornerAngle({1, 0, 0}, {-1, 0.01, 0}), 1);
    EXPECT_EQ(optCornerAngle({0, 0, 0}, {1, 0, 0}), -1);
    EXPECT_EQ(optZAngleSlot({0, 0, -1}), 0);
    EXPECT_EQ(optZAngleSlot({1, 0, 1.7320508}), 4);
    EXPECT_EQ(optZAngleSlot({1, 1, -0.5}), -1) << "19 degrees";
    EXPECT_EQ(optZAngleSlot({0.866, 0, 0.5}), 5);
    EXPECT_EQ(optZAngleSlot({1, 0, 0}), -1);
}

} // namespace
