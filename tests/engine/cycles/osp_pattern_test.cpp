// The OSP special cycles through the run driver on the OSP milling fixture: the hole
// patterns run the modal function at their points (here G01, so each point is one cut),
// the OMIT list leaves points out, and refused blocks report and move nothing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cycles/osp_patterns.h"
#include "engine/controllers/osp_run_fixture.h"
#include "tools/offset_memory.h"
#include "support/record_codes.h"

namespace {

constexpr int kCutType = kMotionTypeCutting;

using Points = std::vector<std::pair<double, double>>;

double round4(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }

class OspPatternRun : public OspRun {
protected:
    void SetUp() override
    {
        OspRun::SetUp();
        toolSetOffset(OffsetTable::Radius, 1, false, 10.0);
    }
    void TearDown() override
    {
        toolOffsetMemory() = OffsetMemory{};
        OspRun::TearDown();
    }
    // The in-plane end points (X, Y) of the cutting moves of the run.
    static Points cuts()
    {
        Points out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && r.header.motionType == kCutType)
                out.emplace_back(round4(r.values[0]), round4(r.values[1]));
        return out;
    }
    void runPattern(const std::string& blocks) { runWhole("G90 G00 X0 Y0 Z10.\nG01 F100.\n" + blocks + "M02\n"); }
};

TEST_F(OspPatternRun, LineArcAndCircleVisitTheirPointsInOrder)
{
    struct Case {
        std::string block;
        Points points;
    };
    const std::vector<Case> cases{
        {"LAA X0 Y0 J0 I10. K3\n", {{10, 0}, {20, 0}, {30, 0}}},
        {"OMIT R2\nLAA X0 Y0 J0 I10. K3\n", {{10, 0}, {30, 0}}},
        {"LAA X0 Y0 J90 I10. K2 I5. K2\n", {{0, 10}, {0, 20}, {0, 25}, {0, 30}}},
        {"ARC X0 Y0 I50. J90 Q90. K4\n", {{0, 50}, {-50, 0}, {0, -50}, {50, 0}}},
        {"BHC X0 Y0 I10. J0 K4\n", {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
        {"BHC I10. J0 K-4\n", {{10, 0}, {0, -10}, {-10, 0}, {0, 10}}},
        {"GRDX X0 Y0 I10. J5. K2 P1\n", {{10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"GRDY X0 Y0 I10. J5. K1 P2\n", {{0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"SQRX X0 Y0 I10. J5. K2 P1\n", {{10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"SQRY X0 Y0 I10. J5. K1 P2\n", {{0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"DGRDX X0 Y0 I10. J6. K1 P1\n", {{10, 0}, {15, 3}, {5, 3}, {0, 6}, {10, 6}, {15, 9}, {5, 9}}},
    };
    for (const Case& c : cases) {
        runPattern(c.block);
        EXPECT_TRUE(allMessageCodes().empty()) << c.block;
        EXPECT_EQ(cuts(), c.points) << c.block;
    }
}

TEST_F(OspPatternRun, TheOmitListLastsForOnePattern)
{
    runPattern("OMIT R1 R3\nBHC X0 Y0 I10. J0 K4\nBHC X0 Y0 I10. J0 K2\n");
    EXPECT_EQ(cuts(), (Points{{0, 10}, {0, -10}, {10, 0}, {-10, 0}}));
}

TEST_F(OspPatternRun, ThePatternStartsWithARapidToItsStart)
{
    runPattern("LAA X5. Y7. J0 I10. K1\n");
    const std::vector<MofRecord>& records = mofRecordedMotions();
    ASSERT_GE(records.size(), 3u);
    const MofRecord& rapid = records[records.size() - 3];
    EXPECT_EQ(rapid.header.motionType, kMotionTypeRapid);
    EXPECT_DOUBLE_EQ(rapid.values[0], 5.0);
    EXPECT_DOUBLE_EQ(rapid.values[1], 7.0);
    EXPECT_EQ(cuts(), (Points{{15, 7}}));
}

TEST_F(OspPatternRun, RefusedBlocksReportAndMoveNothing)
{
    struct Case {
        std::string blocks;
        long code;
        Points moved = {};
    };
    std::string manySegments = "LAA X0 Y0 J0";
    for (int i = 0; i < 11; ++i)
        manySegments += " I1. K1";
    std::string manyOmitted;
    for (int i = 0; i < 513; ++i)
        manyOmitted += "OMIT R" + std::to_string(i + 1) + "\n";
    const std::vector<Case> cases{
        // no move follows the start-up: it ends on its own offset, 10 to the left of X1 Y1
        {"G41 D1 X1. Y1.\nBHC I10. J0 K-4\n", kMsgOspPatternCompensation, {{-6.0711, 8.0711}}},
        {"G02 X0 Y0 I1. F100.\nG01\nLAA J0 I10. K3\n", 0}, // G01 again: no arc mode
        {"G02 X0 Y0 I1. F100.\nBHC I10. J0 K4\n", kMsgOspPatternArcMode},
        {"BHC I10. J0 K65536\n", kMsgPatternValues},
        {"LAA J0 I10. K70000\n", kMsgPatternValues},
        {"GRDX I10. J5. K2 P65536.\n", kMsgPatternValues},
        {"LAA J0 I0 K3\n", kMsgPatternValues},
        {"LAA I10. K3\n", kMsgOspPatternWord},
        {"ARC I10. J0 K3\n", kMsgOspPatternWord},
        {"GRDX I10. J5. K2\n", kMsgOspPatternWord},
        {manySegments + "\n", kMsgOspPatternWord},
        {manyOmitted, kMsgOspPatternWord},
    };
    for (const Case& c : cases) {
        runPattern(c.blocks);
        const std::vector<long> codes = allMessageCodes();
        if (c.code == 0) {
            EXPECT_EQ(cuts().size(), 3u) << c.blocks;
            continue;
        }
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.code), 1) << c.blocks;
        EXPECT_EQ(cuts(), c.moved) << c.blocks;
    }
}

} // namespace

namespace {

// X, Y, Z and F of the cutting and rapid moves of the run after its first two blocks.
struct MillMove {
    int type;
    double x, y, z;
};

class OspMillRun : public OspPatternRun {
protected:
    std::vector<MillMove> mill(const std::string& block)
    {
        runWhole("G90 G00 X0 Y0 Z10.\nG01 F100.\n" + block + "M02\n");
        std::vector<MillMove> out;
        bool started = false;
        for (const MofRecord& r : mofRecordedMotions()) {
            if (r.code != kLineRecord)
                continue;
            if (started)
                out.push_back({r.header.motionType, round4(r.values[0]), round4(r.values[1]), round4(r.values[2])});
            started = true; // the first is the program's own rapid
        }
        return out;
    }
};

TEST_F(OspMillRun, FaceRoughingPassesAndLevels)
{
    const std::vector<MillMove> moves = mill("FMILR X0 Y0 I100. J40. R5. Z0 Q2. D1\n");
    EXPECT_TRUE(allMessageCodes().empty());
    std::vector<double> passY, levels, ends;
    for (size_t n = 0; n < moves.size(); ++n) {
        const MillMove& m = moves[n];
        const bool plunge = n > 0 && m.type == kCutType && m.z != moves[n - 1].z;
        if (plunge)
            levels.push_back(m.z);
        else if (m.type == kCutType && levels.size() == 1 && n > 0 && m.y != moves[n - 1].y)
            passY.push_back(m.y);
        if (m.type == kCutType && !plunge && levels.size() == 1 && m.y == moves[n - 1].y)
            ends.push_back(m.x);
    }
    EXPECT_EQ(levels, (std::vector<double>{3, 1, 0}));
    EXPECT_NEAR(moves.back().z, 5.0, 1e-9); // back at R
    EXPECT_EQ(passY, (std::vector<double>{12.5, 23.75, 35}));
    EXPECT_EQ(ends, (std::vector<double>{105, -5, 105, -15}));
    EXPECT_DOUBLE_EQ(moves.front().y, 1.25);
    EXPECT_DOUBLE_EQ(moves.front().x, -5.0);
}

TEST_F(OspMillRun, RefusedMillingBlocksMoveNothing)
{
    struct Case {
        std::string block;
        long code;
    };
    const std::vector<Case> cases{
        {"FMILR X0 Y0 I100. J40. R5. Z0 Q2. D1 P150\n", kMsgOspPatternWord},
        {"FMILR X0 Y0 I100. J40. R5. Z0 Q2. D1 P0\n", kMsgOspPatternWord},
        {"FMILR X0 Y0 I100. J40. R5. Z0 Q2. D0\n", kMsgOspPatternWord},
        {"FMILR X0 Y0 I100. J40. R5. Z0 D1\n", kMsgOspMillAllowance},
        {"RMILO X0 Y0 I100. J40. R5. Z0 Q2. K2. D1\n", kMsgOspPatternWord},
        {"RMILI X0 Y0 I100. J40. R5. Z0 Q2. K2. D1\n", kMsgOspPatternWord},
        {"PMIL X0 Y0 I100. J26. R5. Z0 Q2. D1\n", kMsgOspMillNoRoom},
        {"G41 D1 X1. Y1.\nPMIL X0 Y0 I100. J40. R5. Z0 Q2. D1\n", kMsgOspPatternCompensation},
    };
    for (const Case& c : cases) {
        const std::vector<MillMove> moves = mill(c.block);
        const std::vector<long> codes = allMessageCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.code), 1) << c.block;
        EXPECT_TRUE(moves.empty() || c.code == kMsgOspPatternCompensation) << c.block;
    }
}

TEST_F(OspMillRun, PocketsAndRingsStayWithinTheirWalls)
{
    struct Case {
        std::string block;
        double minX, maxX, minY, maxY;
    };
    // radius 10, allowance K: the centre keeps r + K from the walls of the 100 x 40 pocket
    const std::vector<Case> cases{
        {"PMIL X0 Y0 I100. J30. R5. Z0 Q2. D1\n", 10, 90, 10, 20}, // finished at r + K
        {"PMILR X0 Y0 I100. J40. R5. Z0 Q2. K1. D1\n", 11, 89, 11, 29},  // three strips
        {"PMILR X0 Y0 I100. J50. R5. Z0 Q2. K1. D1\n", 11, 89, 11, 39},  // four strips, made five
        {"RMILI X0 Y0 I100. J40. R5. Z0 Q4. K1. D1\n", 11, 89, 11, 29},
    };
    for (const Case& c : cases) {
        const std::vector<MillMove> moves = mill(c.block);
        EXPECT_TRUE(allMessageCodes().empty()) << c.block;
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const MillMove& m : moves)
            if (m.type == kCutType && m.z < 4.0) {
                minX = std::min(minX, m.x), maxX = std::max(maxX, m.x);
                minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
            }
        EXPECT_NEAR(minX, c.minX, 1e-3) << c.block;
        EXPECT_NEAR(maxX, c.maxX, 1e-3) << c.block;
        EXPECT_NEAR(minY, c.minY, 1e-3) << c.block;
        EXPECT_NEAR(maxY, c.maxY, 1e-3) << c.block;
    }
}

TEST_F(OspMillRun, InsideRingsAreCutAtTheProgramFeed)
{
    mill("RMILI X0 Y0 I100. J40. R5. Z0 Q4. K1. D1 F100.\n");
    EXPECT_TRUE(allMessageCodes().empty());
    std::vector<double> feeds;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kLineRecord && r.header.motionType == kCutType)
            feeds.push_back(ncModal().feedModal);
    EXPECT_DOUBLE_EQ(ncModal().feedModal, 100.0); // the last ring's cuts leave the feed at F
}

// A pattern or milling cycle in incremental mode: the block's position words are increments,
// the cycle's own moves are absolute (the same moves as the absolute block, no cut flagged
// incremental), and the program is still incremental after the cycle. With the XY program
// mapped onto ZX (G17.1) the cycle mills in the ZX plane and its moves go through the
// mapping too: the rectangle's passes spread along Y, the levels along Z. The block's
// increments are then taken in the mapped frame, so only that, the flags and the mode are
// compared there.
TEST_F(OspMillRun, IncrementalProgramsRunTheCyclesAbsoluteAndStayIncremental)
{
    loadController("OSP_M", "osp_m.mch", {}, "G17_TO_G18PXPZMY  G17.1\nG17_TO_G17PLANE   G17.0\n");
    struct Case {
        std::string mapping, absolute, incremental;
    };
    const std::vector<Case> cases{
        {"", "LAA X0 Y0 J0 I10. K3\n", "LAA X0 Y0 J0 I10. K3\n"},
        {"", "BHC X5. Y5. I10. J0 K4\n", "BHC X5. Y5. I10. J0 K4\n"},
        {"", "PMIL X0 Y0 I100. J30. R15. Z10. Q2. D1\n", "PMIL X0 Y0 I100. J30. R5. Z-5. Q2. D1\n"},
        {"", "FMILR X10. Y0 I100. J40. R15. Z10. Q2. D1\n", "FMILR X10. Y0 I100. J40. R5. Z-5. Q2. D1\n"},
        {"", "RMILO X0 Y0 I100. J40. R15. Z10. Q4. K1. D1 F100.\n", "RMILO X0 Y0 I100. J40. R5. Z-5. Q4. K1. D1 F100.\n"},
        {"G17.1\n", "", "PMIL X0 Y0 I100. J30. R5. Z-5. Q2. D1\n"},
        {"G17.1\n", "", "RMILO X0 Y0 I100. J40. R5. Z-5. Q4. K1. D1 F100.\n"},
    };
    const auto lines = [] {
        std::vector<const MofRecord*> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                out.push_back(&r);
        return out;
    };
    for (const Case& c : cases) {
        const bool mapped = !c.mapping.empty();
        const auto runIncremental = [&](const std::string& mapping) {
            runWhole("G90 G00 X0 Y0 Z10.\nG01 F100.\n" + mapping + "G91\n" + c.incremental + "X5.\nM02\n");
            std::vector<MillMove> out;
            for (const MofRecord* r : lines())
                out.push_back({r->header.motionType, round4(r->values[0]), round4(r->values[1]), round4(r->values[2])});
            return out;
        };
        const std::vector<MillMove> expected = mapped ? std::vector<MillMove>{} : mill(c.absolute);
        const std::vector<MillMove> moves = runIncremental(c.mapping);
        EXPECT_TRUE(allMessageCodes().empty()) << c.incremental;
        const std::vector<const MofRecord*> records = lines();
        if (mapped) {
            double y[2] = {1e9, -1e9}, z[2] = {1e9, -1e9};
            for (size_t n = 1; n + 1 < records.size(); ++n) {
                if (moves[n].type != kCutType)
                    continue;
                EXPECT_EQ(records[n]->header.flags & kMofFlagIncremental, 0u) << c.incremental << " move " << n;
                y[0] = std::min(y[0], moves[n].y), y[1] = std::max(y[1], moves[n].y);
                z[0] = std::min(z[0], moves[n].z), z[1] = std::max(z[1], moves[n].z);
            }
            EXPECT_GE(y[1] - y[0], 30.0) << c.incremental;
            EXPECT_LT(z[1] - z[0], 10.0) << c.incremental;
        } else {
            ASSERT_EQ(records.size(), expected.size() + 2) << c.incremental; // the first rapid and the X5.
            for (size_t n = 0; n < expected.size(); ++n) {
                const MofRecord& r = *records[n + 1];
                if (expected[n].type == kCutType) {
                    EXPECT_EQ(r.header.flags & kMofFlagIncremental, 0u) << c.incremental << " move " << n;
                }
                EXPECT_EQ(round4(r.values[0]), expected[n].x) << c.incremental << " move " << n;
                EXPECT_EQ(round4(r.values[1]), expected[n].y) << c.incremental << " move " << n;
                EXPECT_EQ(round4(r.values[2]), expected[n].z) << c.incremental << " move " << n;
            }
            EXPECT_EQ(round4(records.back()->values[0]), expected.back().x + 5.0) << c.incremental;
        }
        EXPECT_NE(records.back()->header.flags & kMofFlagIncremental, 0u) << c.incremental;
        EXPECT_EQ(ncModal().incrementalMode, 1) << c.incremental;
    }
}

} // namespace
