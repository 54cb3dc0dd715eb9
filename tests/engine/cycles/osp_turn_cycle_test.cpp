// The OSP turning-centre cycles that drill, plunge and cut C-axis threads, run by the run
// driver on the OSP lathe fixture (tests/data/osp_l.mch): the levels a clearance gives, the
// holes around C, the passes of the plunge-and-traverse cycle in both step modes, and the
// synchronised records of a thread with its return.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "handlers/axis_paths.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "motion/motion_record_kinds.h"
#include "motion/motion_state.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgWordValue = -2059;
constexpr int kRotaryRecord = kMultiAxisRecord;

// One record of the run: its code, motion type, X (radius), Z and, for the rotary positioning
// records, C.
struct TurnRecord {
    int code, type;
    double x, z, c;
    bool operator==(const TurnRecord&) const = default;
};

void PrintTo(const TurnRecord& r, std::ostream* os)
{
    *os << "{" << r.code << ", " << r.type << ", " << r.x << ", " << r.z << ", " << r.c << "}";
}

class OspTurnRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadLathe({}, {}, "osp_l.mch");
    }
    static std::vector<TurnRecord> records()
    {
        std::vector<TurnRecord> out;
        for (const MofRecord& r : mofRecordedMotions()) {
            if (r.code == kRotaryRecord)
                out.push_back({r.code, r.header.motionType, round4(r.values[0]), round4(r.values[2]),
                               round4(r.values[motRecordValueCount(MotionRecordKind::MultiAxisMove) - 1])});
            else if (r.code == kLineRecord)
                out.push_back({r.code, r.header.motionType, round4(r.values[0]), round4(r.values[2]), 0});
        }
        return out;
    }
    // The drilling-axis levels (X for radial, Z for axial) of the line records of one type.
    static std::vector<double> levels(int type, bool radial)
    {
        std::vector<double> out;
        for (const TurnRecord& r : records())
            if (r.code == kLineRecord && r.type == type)
                out.push_back(radial ? r.x : r.z);
        return out;
    }
};

TEST_F(OspTurnRun, AxialHoleApproachesByTheClearanceAndReturns)
{
    runLathe("S500 M03\nG00 X0 Z100.\nG181 K5. Z-20. F0.1\nG180\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<TurnRecord> expected{{kLineRecord, kRapid, 0, 100, 0}, {kRotaryRecord, kRapid, 0, 100, 0},
                                           {kLineRecord, 84, 0, 100, 0},     {kLineRecord, kRapid, 0, 95, 0},
                                           {kLineRecord, kCut, 0, -20, 0},   {kLineRecord, kRapid, 0, 95, 0}};
    EXPECT_EQ(records(), expected);
}

// With a second axis V parallel to Z (axis 5) a block with V-30. alone drills with V from
// where it stands (0): K5. approaches to V-5, the feed goes to V-30 and the return to V-5,
// every record leaving Z at 100; M136 brings V back to 0.
TEST_F(OspTurnRun, AParallelAxisWordDrillsWithThatAxis)
{
    for (const auto& [mWord, endsAt] : {std::pair{"", -5.0}, std::pair{" M136", 0.0}}) {
        SCOPED_TRACE(mWord);
        loadLathe({{"ADDRESS     GM/", "ADDRESS     GM/V5.3"}}, "ADD_AXIS_1 V 5 Z_AXIS\n", "osp_l.mch");
        runLathe(std::string("S500 M03\nG00 X0 Z100. V0\nG181 K5. V-30. F0.1") + mWord + "\nG180\n");
        EXPECT_TRUE(reported().empty());
        for (const TurnRecord& r : records())
            EXPECT_NEAR(r.z, 100.0, 1e-9);
        EXPECT_NEAR(ncAxisValues().program[4], endsAt, 1e-9);
        EXPECT_NEAR(ncHoleCycleState().bottomLevel, -30.0, 1e-9);
    }
}

TEST_F(OspTurnRun, InitialLevelReturnAndHolesAroundC)
{
    runLathe("G00 X0 Z100.\nG181 K5. Z-20. Q4 C0 M136\nG180\n");
    EXPECT_TRUE(reported().empty());
    std::vector<double> angles;
    for (const TurnRecord& r : records())
        if (r.code == kRotaryRecord)
            angles.push_back(r.c);
    EXPECT_EQ(angles, (std::vector<double>{0, 90, 180, 270}));
    EXPECT_EQ(levels(kRapid, false), (std::vector<double>{100, 95, 95, 100, 95, 95, 100, 95, 95, 100, 95, 95, 100}));
}

TEST_F(OspTurnRun, AxisConversionTurnsTheBlockWordsBeforeTheCycleReadsThem)
{
    // with the XY program mapped onto ZX (Z from Y, K from J) the block drills as G181 K5. Z-20.
    loadLathe({}, "G17_TO_G18PXPZMY  G17.1\nG17_TO_G17PLANE   G17.0\n", "osp_l.mch");
    runLathe("G00 X0 Z100.\nG17.1\nG181 J5. Y-20.\nG180\nG17.0\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(levels(kRapid, false), (std::vector<double>{100, 95, 95}));
    EXPECT_EQ(levels(kCut, false), (std::vector<double>{-20}));
}

TEST_F(OspTurnRun, FollowingBlockKeepsTheLevelsAndTheCancelForgetsTheClearance)
{
    // the second block keeps the initial level 100 and the stored K; after the cancel a block
    // without I or K has no drilling axis
    runLathe("G00 X0 Z100.\nG181 K5. Z-20.\nG181 X10. Z-30.\nG180\nG00 "
             "Z50.\nG181 Z-10.\n");
    EXPECT_EQ(timesReported(kMsgWordValue), 1);
    EXPECT_EQ(levels(kCut, false), (std::vector<double>{-20, -30}));
}

TEST_F(OspTurnRun, RadialPlungeStepsOfDAndEqualSteps)
{
    struct Case {
        const char* mode;
        std::vector<double> depths;
    };
    const double e = 10.0 / 6;
    for (const Case& c :
         {Case{"M213", {20, 18, 16, 14, 12, 10, 10}},
          Case{"M214", {20, round4(20 - e), round4(20 - 2 * e), 15, round4(20 - 4 * e), round4(20 - 5 * e), 10, 10}}}) {
        SCOPED_TRACE(c.mode);
        // I10. on a diameter X: a clearance of 5 from the initial X 25; D2 (diameter): steps
        // of 1
        runLathe(std::string("G00 X50. Z-10.\nG190 I10. X20. Z-20. D4. ") + c.mode + "\nG180\n");
        EXPECT_TRUE(reported().empty());
        EXPECT_EQ(levels(kCut, true).size(), 2 * c.depths.size());
        std::vector<double> depths;
        const std::vector<double> cuts = levels(kCut, true);
        for (size_t i = 0; i < cuts.size(); i += 2)
            depths.push_back(cuts[i]);
        EXPECT_EQ(depths, c.depths);
    }
}

// From X40. (radius 20) Z0: every pass feeds down, then across from the lateral start to
// the lateral end (one-way) or back and forth (zig-zag). The cutting lengths by hand: M213 7
// passes, 2+4+6+8+10+10 down and 7 x 10 across; M214 8 passes, 45 down and 80 across; axial
// D2 to Z-6 5 passes, 18 down and 5 x 10 across (X20. is radius 10); zig-zag 7 passes, 10
// down and 70 across. The zig-zag case runs first: the modes stay for later blocks.
TEST_F(OspTurnRun, PlungePassesCrossFromTheLateralStartToItsEnd)
{
    using Across = std::pair<double, double>; // lateral axis from, to
    struct Case {
        const char* block;
        bool radial;
        std::vector<Across> across;
        double cutLength;
    };
    const Across out{0, -10}, back{-10, 0};
    for (const Case& c :
         {Case{"G190 X20. Z-10. I0 D4. F0.2 M212 M213", true, {out, back, out, back, out, back, out}, 80},
          Case{"G190 X20. Z-10. I0 D4. F0.2 M211 M213", true, std::vector<Across>(7, out), 110},
          Case{"G190 X20. Z-10. I0 D4. F0.2 M211 M214", true, std::vector<Across>(8, out), 125},
          Case{"G190 X20. Z-6. K0 W0 D2. F0.2 M211 M213", false, std::vector<Across>(5, {20, 10}), 68}}) {
        SCOPED_TRACE(c.block);
        runLathe(std::string("G99 S500 M04\nG00 X40. Z0.\n") + c.block + "\nG180\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        std::vector<Across> across;
        double length = 0;
        const std::vector<TurnRecord> all = records();
        const auto lateral = [&](const TurnRecord& r) { return c.radial ? r.z : r.x; };
        for (size_t i = 1, cut = 0; i < all.size(); ++i) {
            if (all[i].type != kCut)
                continue;
            length += std::hypot(all[i].x - all[i - 1].x, all[i].z - all[i - 1].z);
            if (cut++ % 2 == 1) // each pass feeds down, then across
                across.push_back({lateral(all[i - 1]), lateral(all[i])});
        }
        EXPECT_EQ(across, c.across);
        EXPECT_NEAR(length, c.cutLength, 1e-3);
    }
}

TEST_F(OspTurnRun, CAxisThreadTurnsCInSegmentsAndReturns)
{
    loadLathe({{"LATHE       DIA", "LATHE       RADIUS"}, {"DIA_X_AXIS  X", "X_AXIS      X"}}, {}, "osp_l.mch");
    runLathe("G00 X20. Z5.\nG185 X20. Z-10. K5. F2.\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<TurnRecord> all = records();
    ASSERT_EQ(all.size(), 1u + 1 + 121 + 2);
    EXPECT_EQ(all[1], (TurnRecord{kRotaryRecord, kRapid, 20, 0, 0}));
    for (int k = 1; k <= 121; ++k) {
        const TurnRecord& r = all[1 + k];
        ASSERT_EQ(r.code, kRotaryRecord);
        ASSERT_EQ(r.type, kCut);
        EXPECT_NEAR(r.c, 1800.0 * k / 121, 1e-4);
        EXPECT_NEAR(r.z, -10.0 * k / 121, 1e-4);
    }
    EXPECT_EQ(all[123], (TurnRecord{kLineRecord, kRapid, 20, -10, 0}));
    EXPECT_EQ(all[124], (TurnRecord{kLineRecord, kRapid, 20, 5, 0}));
}

TEST_F(OspTurnRun, CAxisThreadCountsAsCuttingInTheRunTotals)
{
    loadLathe({{"LATHE       DIA", "LATHE       RADIUS"}, {"DIA_X_AXIS  X", "X_AXIS      X"}}, {}, "osp_l.mch");
    runLathe("G00 X20. Z5.\nS500 M03\nG01 F0.2\nG185 X20. Z-10. K5. F2.\n");
    // the thread cuts 10 along Z while C turns 1800 degrees, which count in the length as
    // every rotary move's degrees do; the approach and the return are rapids
    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutLength, std::hypot(10.0, 1800.0), 1e-6);
    EXPECT_GT(totals.cutTime, 0.0);
}

TEST_F(OspTurnRun, ChainedThreadReturnsAtTheCancel)
{
    loadLathe({{"LATHE       DIA", "LATHE       RADIUS"}, {"DIA_X_AXIS  X", "X_AXIS      X"}}, {}, "osp_l.mch");
    runLathe("G00 X20. Z5.\nG187 X20. Z-1. K1. I2. F6.\nG187 Z-4.\nG180\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<TurnRecord> all = records();
    // one approach to Z4 (the offset K1), the first run tapers X by 1 over 5 of travel, the
    // second continues at X21 over 3 more; the cancel returns to X20, then Z5
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[1], (TurnRecord{kRotaryRecord, kRapid, 20, 4, 0}));
    int approaches = 0;
    for (const TurnRecord& r : all)
        approaches += r.code == kRotaryRecord && r.type == kRapid;
    EXPECT_EQ(approaches, 1);
    const size_t firstRun = 1 + 21; // 300 degrees: 21 segments
    EXPECT_EQ(all[firstRun].x, 21);
    EXPECT_EQ(all[firstRun].z, -1);
    EXPECT_EQ(all[all.size() - 3].z, -4);
    EXPECT_EQ(all[all.size() - 3].x, 21);
    EXPECT_EQ(all[all.size() - 2], (TurnRecord{kLineRecord, kRapid, 20, -4, 0}));
    EXPECT_EQ(all.back(), (TurnRecord{kLineRecord, kRapid, 20, 5, 0}));
}

TEST_F(OspTurnRun, ChainedThreadAlongXLeavesTheRotaryValueOutOfItsRecords)
{
    loadLathe({{"LATHE       DIA", "LATHE       RADIUS"}, {"DIA_X_AXIS  X", "X_AXIS      X"}}, {}, "osp_l.mch");
    struct Case {
        const char* block;
        bool recordsC;
    };
    for (const Case& c : {Case{"G188 X10. Z0. F2.\n", false}, Case{"G186 X10. Z0. F2.\n", true}}) {
        SCOPED_TRACE(c.block);
        runLathe(std::string("G00 X20. Z0.\n") + c.block + "G180\n");
        EXPECT_TRUE(reported().empty());
        int rotary = 0, withC = 0;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kRotaryRecord) {
                ++rotary;
                withC += r.values[motRecordValueCount(MotionRecordKind::MultiAxisMove) - 1] != 0.0;
            }
        EXPECT_GT(rotary, 2);
        EXPECT_EQ(withC, c.recordsC ? rotary - 1 : 0) << "C turns from 0 in every record after the approach";
    }
}

TEST_F(OspTurnRun, ConversionFormsWithoutAConversionRunPlainOrNotAtAll)
{
    // the line form without X and C is a plain cutting move; the arc form makes no move
    runLathe("S500 M03\nG00 X40. Z5.\nG101 Z-5. F0.1\nG102 Z-10. L5.\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(records(), (std::vector<TurnRecord>{{kLineRecord, kRapid, 20, 5, 0}, {kLineRecord, kCut, 20, -5, 0}}));
}

TEST_F(OspTurnRun, CylinderArcSwitchesTheInterpolationOffAfterTheBlock)
{
    runLathe("S500 M03\nG00 X30. Z5.\nG132 Z-5. C20. L10. F0.1\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(ncModal().axisConvMode, kAxisConvNone);
    EXPECT_EQ(ncModal().planeCode, kPlaneZX);
}

TEST_F(OspTurnRun, ThreadsTurningCTooOftenOrLongerThanTheStrokeAreRefused)
{
    const struct {
        const char* what;
        const char* program;
        const char* stroke; // appended to the definition
        size_t records;     // the positioning only, or the cut as well
    } cases[] = {
        {"more than 1,000 turns", "G185 X20. Z-2000. F1.\n", "", 1},
        {"a chain whose first block turns too often starts no chain",
         "G187 X20.00 Z-12287 U-63.00 F2.00\nG187 Z-12.00\nG180\n", "", 1},
        {"longer than the Z stroke", "G185 X20. Z-2000. F5.\n", "AXIS_LIMIT_MINMAX 3 -500. 500.\n", 1},
        {"within the stroke and the turns", "G185 X20. Z-10. K5. F2.\n", "AXIS_LIMIT_MINMAX 3 -500. 500.\n", 1 + 1 + 121 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadLathe({{"LATHE       DIA", "LATHE       RADIUS"}, {"DIA_X_AXIS  X", "X_AXIS      X"}}, c.stroke, "osp_l.mch");
        runLathe(std::string("G00 X20. Z5.\n") + c.program);
        EXPECT_EQ(records().size(), c.records);
        const std::vector<long> codes = allMessageCodes();
        if (c.records == 1) {
            ASSERT_FALSE(codes.empty());
            EXPECT_EQ(codes.front(), -2062);
        } else {
            EXPECT_TRUE(codes.empty());
        }
    }
}

TEST_F(OspTurnRun, RefusedBlocksMoveNothing)
{
    for (const char* block : {"G181 Z-20.", "G181 K-5. Z-20.", "G190 Z-20.", "G190 I10. Z-20. D0", "G185 X20. Z-10. F0",
                              "G185 X20. Z-100000. F0.0001", "G181 K5. Z-20. Q70000"}) {
        SCOPED_TRACE(block);
        runLathe(std::string("G00 X40. Z5.\n") + block + "\n");
        EXPECT_EQ(allMessageCodes().size(), 1u);
        EXPECT_EQ(records().size(), 1u);
    }
}

} // namespace
