// The leaning-holder check of the 3-axis grid through the run driver: a ball end mill on a
// 30-degree index head runs along a trench, the check records the stock around it, and the
// tool report writes the projection lengths at which the holder clears the trench's walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "engine/core/fixture_definition.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/holder_check.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "gui_tools.h"
#include "plat_text.h"
#include "stockengine/cut_observers.h"
#include "tx_math.h"

namespace {

constexpr double kPitch = 0.5;
constexpr double kTilt = 30 * kPi / 180;
constexpr double kBallRadius = 5, kHolderRadius = 20;
// the trench's walls: their distance from the tool's track and their height over its floor
struct Walls {
    double distance = 25, height = 20;
};
// one projection-length step: four cells along the lean
constexpr double kLengthStep = 4 * kPitch / 0.5;

class HolderCheck : public GridRunFixture {
protected:
    void SetUp() override
    {
        GridRunFixture::SetUp();
        savedOpt_ = runOptions().optOutputs;
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({}, "CHANGE_INDEXHEAD  M60  IDX0\n"
                                                                     "CANCEL_INDEXHEAD  M62\n"),
                                           L"mch-")
                                     .c_str()),
                  0);
        // a head turning the tool 30 degrees off the vertical, no offsets of its own
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_2 0 0 0 0 60 0\n", L"idx-").c_str()), 0);
        log_ = writeFile("", L"log-");
        runlogSetReportPath(log_.c_str());
    }
    void TearDown() override
    {
        runlogSetReportPath(L"");
        runOptions().optOutputs = savedOpt_;
        stkCutObserver(kCutObserverLoad) = {};
        GridRunFixture::TearDown();
    }
    void setFmt(bool on)
    {
        runOptions().optOutputs = on ? (savedOpt_ | kOptFmt) : (savedOpt_ & ~kOptFmt);
    }
    // A 100 x 60 x 30 box under the zero, cut to a trench along Y: its floor 50 wide at the
    // model height floorZ, centred on the model x given.
    void buildTrench(double centre, double floorZ = 10, Walls walls = {})
    {
        tagWrkJigInterface r = boxRecord(0, 100, 60, 30);
        r.pos = txpos{0, 0, -30};
        r.prec = kPitch;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        GridStock& g = grdModel();
        ASSERT_EQ(g.mode, kGridMode3Axis);
        ASSERT_LE(floorZ + walls.height, g.maxz);
        const auto floor = static_cast<uint16_t>(grdHeight(g, floorZ));
        const auto wall = static_cast<uint16_t>(grdHeight(g, floorZ + walls.height));
        const int32_t from = grdCellX(g, centre - walls.distance), to = grdCellX(g, centre + walls.distance);
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix)
                g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height = ix > from && ix < to ? floor : wall;
    }
    void run(const std::string& program)
    {
        seen_ = messageCodes().size();
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    static std::vector<long> messageCodes()
    {
        std::vector<long> out;
        for (const MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            out.push_back(n->msg.code);
        return out;
    }
    long count(long code) const
    {
        const std::vector<long> all = messageCodes();
        return std::count(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end(), code);
    }
    std::vector<std::string> logLines() const
    {
        std::ifstream in(platToUtf8(log_));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // The last holder-check report of the log, from its title line on; empty without one.
    std::vector<std::string> lastReport() const
    {
        const std::vector<std::string> text = logLines();
        const auto last = std::find(text.rbegin(), text.rend(), "Holder check of the leaning tool");
        if (last == text.rend())
            return {};
        return std::vector<std::string>(std::prev(last.base()), text.end());
    }
    uint32_t savedOpt_ = 0;
    size_t seen_ = 0;
    std::wstring log_;
};

// T1, its holder (40 across, 60 long) and the lines after it.
std::string ballTool(const std::string& extra)
{
    return "/1 STD_HOLDER 40 60\nT1 BALL 10 50 20 2 /1\n" + extra;
}

// The program: the head on, the tool down to the trench floor, a pass along Y, back up.
std::string trenchPass(bool head)
{
    return std::string("G90 G17 G54 T1 M06\n") + (head ? "M60\n" : "") +
           "G00 X50. Y10. Z10.\nG01 Z-20. F500.\nY50.\nG00 Z10.\nM30\n";
}

// The end of the last cutting sweep (model frame), as the load analysis's slot sees it.
txpos& lastSweepEnd()
{
    static txpos end{};
    return end;
}

TEST_F(HolderCheck, ASetUpTheCheckCannotUseIsReportedOnce)
{
    const struct {
        const char* name;
        std::string tools;
        long code;
    } cases[] = {
        {"flat end mill", "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 2 /1\n<    CUTTER_XYZ 0 0 -5\n",
         kMsgHolderCheckNotBall},
        {"no axial offset", ballTool(""), kMsgHolderCheckOffset},
        {"offset above the tip", ballTool("<    CUTTER_XYZ 0 0 5\n"), kMsgHolderCheckOffset},
        {"offset a pitch short of the radius", ballTool("<    CUTTER_XYZ 0 0 -4.5\n"), kMsgHolderCheckOffset},
        {"offset at the ball's centre", ballTool("<    CUTTER_XYZ 0 0 -5\n"), 0},
    };
    setFmt(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadTools(c.tools);
        buildTrench(50);
        run(trenchPass(true));
        EXPECT_EQ(count(kMsgHolderCheckNotBall), c.code == kMsgHolderCheckNotBall ? 1 : 0);
        EXPECT_EQ(count(kMsgHolderCheckOffset), c.code == kMsgHolderCheckOffset ? 1 : 0);
        EXPECT_EQ(grdHolderCheckPrepared(), c.code == 0);
    }
    // with the option off nothing is checked or reported
    setFmt(false);
    loadTools(ballTool(""));
    buildTrench(50);
    run(trenchPass(true));
    EXPECT_EQ(count(kMsgHolderCheckOffset), 0);
    EXPECT_FALSE(grdHolderCheckPrepared());
}

// The first projection length at which the holder, leaning towards a wall about the ball's
// centre, clears both the trench's floor and the wall. Seen along the wall, the holder's
// lowest outline is its nose disc, from its back rim point B down to its front rim point F,
// then its side line rising beyond F.
double geometricFirstClearLength(const Walls& w)
{
    const double s = std::sin(kTilt), c = std::cos(kTilt);
    auto clear = [&](double length) {
        const double fx = kHolderRadius * c + (length - kBallRadius) * s;
        const double fz = -kHolderRadius * s + (length - kBallRadius) * c + kBallRadius;
        const double atWall = fx >= w.distance ? fz : fz + (w.distance - fx) * c / s;
        const double overFloor = fx <= w.distance ? fz : fz + (fx - w.distance) * s / c;
        return atWall > w.height && overFloor > 0 && (fx < w.distance || fz > w.height);
    };
    double lo = 0, hi = 200;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (clear(mid) ? hi : lo) = mid;
    }
    return hi;
}

TEST_F(HolderCheck, TheReportGivesTheLengthsAtWhichTheHolderClearsTheWall)
{
    loadTools(ballTool("<    CUTTER_XYZ 0 0 -5\n"));
    // where the head puts the tip on the floor, found by a run without the check
    setFmt(false);
    buildTrench(50);
    stkCutObserver(kCutObserverLoad).begin = [](const txpos&, const txpos& b, double) {
        lastSweepEnd() = b;
    };
    run(trenchPass(true));
    const txpos tip = lastSweepEnd();
    stkCutObserver(kCutObserverLoad) = {};

    const struct {
        const char* name;
        Walls walls;
        bool bodyHit; // the shank above the cutting length reaches the wall
    } cases[] = {
        {"walls 25 away, 20 high", {25, 20}, false},
        {"walls 30 away, 15 high", {30, 15}, false},
        {"walls 12 away: the shank meets them", {12, 20}, true},
    };
    setFmt(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildTrench(tip.x, tip.z, c.walls);
        guiClearReport();
        run(trenchPass(true));
        ASSERT_TRUE(grdHolderCheckPrepared());
        ASSERT_EQ(guiToolReport(), 0);
        // the report of this run is the log's last
        const std::vector<std::string> title = lastReport();
        ASSERT_GE(title.size(), 7u) << ::testing::PrintToString(logLines());
        EXPECT_EQ(title[1], std::string(45, '*'));
        EXPECT_EQ(title[2], "Tool 1  Holder 1  Attachment 0");
        EXPECT_EQ(title[4], "Projection lengths keeping the holder clear");
        EXPECT_EQ(title[6], c.bodyHit ? "Result: the tool body above its cutting length meets the stock" : "Result: clear");
        // one range, from the first clear length to the last step
        double from = 0, to = 0;
        char word[8] = {};
        ASSERT_EQ(std::sscanf(title[5].c_str(), "%lf %7s %lf", &from, word, &to), 3) << title[5];
        EXPECT_STREQ(word, "to");
        const double expected = geometricFirstClearLength(c.walls);
        EXPECT_NEAR(from, expected, kLengthStep) << "geometric " << expected;
        EXPECT_GT(to, from);
        EXPECT_NEAR(std::remainder(from, kLengthStep), 0, 1e-9) << "lengths come in whole steps";
    }
}

TEST_F(HolderCheck, AnUprightToolHasNoLengthToVary)
{
    const struct {
        const char* name;
        std::string program;
    } cases[] = {
        {"no head", trenchPass(false)},
        // the head off and the tool back on: the check starts over for the upright set-up
        {"head taken off after a pass", "G90 G17 G54 T1 M06\nM60\nG00 X50. Y10. Z10.\nG01 Z-20. F500.\nY50.\n"
                                        "G00 Z10.\nM62\nT1 M06\nG00 X50. Y10.\nG01 Z-20.\nY50.\nG00 Z10.\nM30\n"},
    };
    loadTools(ballTool("<    CUTTER_XYZ 0 0 -5\n"));
    setFmt(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildTrench(50);
        run(c.program);
        ASSERT_TRUE(grdHolderCheckPrepared());
        ASSERT_EQ(guiToolReport(), 0);
        const std::vector<std::string> title = lastReport();
        ASSERT_GE(title.size(), 6u) << ::testing::PrintToString(logLines());
        EXPECT_EQ(title[2], "Tool 1  Holder 1  Attachment -1");
        EXPECT_EQ(title[5], "Result: no projection length keeps the holder clear");
    }
}

// A holder of no width on a head without parts of its own has no faces to place: the report
// says that no length was checked instead of reading every length as clear.
TEST_F(HolderCheck, AHolderWithoutFacesReportsThatNothingWasChecked)
{
    loadTools("/1 USER_HOLDER 0 0 0 60\nT1 BALL 10 50 20 2 /1\n<    CUTTER_XYZ 0 0 -5\n");
    setFmt(true);
    buildTrench(50);
    run(trenchPass(true));
    ASSERT_TRUE(grdHolderCheckPrepared());
    ASSERT_EQ(guiToolReport(), 0);
    const std::vector<std::string> title = lastReport();
    ASSERT_GE(title.size(), 6u) << ::testing::PrintToString(logLines());
    EXPECT_EQ(title[4], "Projection lengths keeping the holder clear");
    EXPECT_EQ(title[5], "Result: no length was checked: the holder and the attachment have no faces to place")
        << "no range of lengths comes before the result";
}

// The grid's tool report: the run's summary, the tool's section with the optimised edge
// length a grid stock has, and the holder check's part after it, all in the one report.
TEST_F(HolderCheck, TheToolReportEndsWithTheHolderChecksPart)
{
    loadTools(ballTool("<    CUTTER_XYZ 0 0 -5\n"));
    setFmt(true);
    buildTrench(50);
    guiClearReport();
    run(trenchPass(true));
    ASSERT_TRUE(grdHolderCheckPrepared());
    ASSERT_EQ(guiToolReport(), 0);
    const std::vector<std::string> text = logLines();
    const auto at = [&text](const std::string& prefix) {
        return std::find_if(text.rbegin(), text.rend(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; })
            .base();
    };
    const auto header = at("Tool report"), tool = at("T01  BALL"), edge = at("Optimised edge length"),
               length = at("Optimised tool length"), check = at("Holder check of the leaning tool");
    for (const auto& line : {header, tool, edge, length, check})
        ASSERT_NE(line, text.begin()) << ::testing::PrintToString(text);
    EXPECT_LT(header, tool);
    EXPECT_EQ(edge + 1, length) << "the edge length comes last but one in the tool's section";
    EXPECT_LT(length, check) << "the holder check follows the tool sections";
}

// Counting the tools afresh (a tool file loaded) starts the leaning-holder check over: the
// lengths it measured belong to the tools of the run before.
TEST_F(HolderCheck, LoadingAToolFileStartsTheCheckOver)
{
    const std::string tools = ballTool("<    CUTTER_XYZ 0 0 -5\n");
    loadTools(tools);
    setFmt(true);
    buildTrench(50);
    run(trenchPass(false));
    ASSERT_TRUE(grdHolderCheckPrepared());
    loadTools(tools);
    EXPECT_FALSE(grdHolderCheckPrepared());
    run(trenchPass(false));
    EXPECT_TRUE(grdHolderCheckPrepared()) << "the next run prepares it again";
}

} // namespace
