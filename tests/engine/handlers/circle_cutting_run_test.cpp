// Circle cutting (G12/G13) in programs run by the run driver: the arcs of the circle, the
// programmed circle beside an offset one, and a block without its radius.
#include <cmath>
#include <ostream>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "tools/offset_memory.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgCircleWithoutRadius = -2013;

struct CircleArc {
    int code;
    int16_t type;
    int lineKind;
    double endX, endY, centreX, centreY;
    // The doubles are compared exactly, which works because arcs() rounds the recorded values
    // before they get here.
    bool operator==(const CircleArc& o) const
    {
        return code == o.code && type == o.type && lineKind == o.lineKind && endX == o.endX && endY == o.endY &&
               centreX == o.centreX && centreY == o.centreY;
    }
};

// gtest prints the arcs of a failed comparison through this operator; without it they would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const CircleArc& a)
{
    return out << a.code << "/" << a.type << "/" << a.lineKind << " (" << a.endX << "," << a.endY << ") about ("
               << a.centreX << "," << a.centreY << ")";
}

// The four arcs of a circle of radius r about (x, y).
std::vector<CircleArc> circle(int code, int16_t type, int lineKind, double x, double y, double r)
{
    // Only ends and centres are listed, since each arc starts where the one before ended. For r =
    // 8 about (0, 0): a half circle from the centre out to (8, 0) about (4, 0), two halves through
    // (-8, 0) back to (8, 0), and a half circle home to the centre.
    return {{code, type, lineKind, x + r, y, x + r / 2, y},
            {code, type, lineKind, x - r, y, x, y},
            {code, type, lineKind, x + r, y, x, y},
            {code, type, lineKind, x, y, x + r / 2, y}};
}

class CircleCuttingRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("CLWCIR_MOVE  G12\nCCWCIR_MOVE  G13\nCLWCIR_MOVE  G112  tosnuc\nCCWCIR_MOVE  G113  tosnuc\n"
                    "CLWCIR_MOVE  G114  tosnuc  outside\n");
    }
    void TearDown() override
    {
        // The offset table is global, so a radius offset set by one test would shrink the circles
        // of the next.
        toolOffsetMemory() = OffsetMemory{};
        ProgramRun::TearDown();
    }
    // Rounding to nine decimals removes the noise of the arc calculation. Adding 0.0 turns -0.0
    // into 0.0, which compares equal anyway but would print with a sign.
    static double rounded(double v) { return std::round(v * 1e9) / 1e9 + 0.0; }
    // The arcs put by the last block.
    static std::vector<CircleArc> arcs()
    {
        std::vector<CircleArc> out;
        // Codes ending in 12 take in both the clockwise and the counter-clockwise XY arcs. The
        // size check comes before the values are read by index.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code % 100 == 12 && r.values.size() >= 12)
                out.push_back({r.code, r.header.motionType, r.lineKind, rounded(r.values[0]), rounded(r.values[1]),
                               rounded(r.values[2]), rounded(r.values[3])});
        return out;
    }
};

TEST_F(CircleCuttingRun, OffsetCircleAndProgrammedCircle)
{
    struct Case {
        const char* block;
        bool compensation;
        std::vector<CircleArc> expected;
    };
    // With an offset of 2 the circle of radius 10 is cut at 10 - 2 = 8, and the programmed circle
    // follows as four more arcs with their own motion type and line kind. With an offset of 0 the
    // two would coincide, and just the first is expected.
    std::vector<CircleArc> withPath = circle(kArcCwXYRecord, 3, 3, 0, 0, 8);
    for (const CircleArc& a : circle(kArcCwXYRecord, 2, 7, 0, 0, 10))
        withPath.push_back(a);
    const Case cases[] = {
        {"G12I10.", true, withPath},
        {"G12I10.", false, circle(kArcCwXYRecord, 3, 3, 0, 0, 10)},
        {"G13I10.", true, [] {
             std::vector<CircleArc> v = circle(kArcCcwXYRecord, 3, 3, 0, 0, 8);
             for (const CircleArc& a : circle(kArcCcwXYRecord, 2, 7, 0, 0, 10))
                 v.push_back(a);
             return v;
         }()},
        {"G18G12I10.", true, withPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // The offset is written for each case, zero included, because the table keeps the value of
        // the case before. The D2 ahead of the tested block selects this entry.
        toolSetOffset(OffsetTable::Radius, 2, false, c.compensation ? 2.0 : 0.0);
        runLastBlock("G90G01X0Y0Z-1.F100\nD2\n", c.block);
        EXPECT_EQ(arcs(), c.expected);
        EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-12) << "the block ends at the centre";
    }
}

TEST_F(CircleCuttingRun, ACircleAboutAnotherPointKeepsItsHeight)
{
    runLastBlock("G90G01X5.Y-3.Z-2.F100\n", "G12I4.");
    const std::vector<CircleArc> expected = circle(kArcCwXYRecord, 3, 3, 5, -3, 4);
    EXPECT_EQ(arcs(), expected);
    for (const MofRecord& r : mofRecordedMotions()) {
        if (r.code != kArcCwXYRecord)
            continue;
        EXPECT_DOUBLE_EQ(r.values[4], -2.0);
        // Values 6 and 7 hold the way from the arc's end to its centre. The first arc ends at (9,
        // -3) about (7, -3), so they are -2 and 0.
        EXPECT_NEAR(r.values[0] + r.values[6], r.values[2], 1e-9) << "end to centre";
        EXPECT_NEAR(r.values[1] + r.values[7], r.values[3], 1e-9);
    }
}

TEST_F(CircleCuttingRun, WithoutARadiusNothingIsCut)
{
    runLastBlock("G90G01X0Y0Z0F100\n", "G12");
    EXPECT_TRUE(arcs().empty());
    // The count of one also rules out a second report of the same block.
    EXPECT_EQ(timesReported(kMsgCircleWithoutRadius), 1);
}

// The TOSNUC forms: the circle's lead-in point, the radii and depth levels of a pocket, and
// the words refused before anything is cut.
class TosnucCircleRun : public CircleCuttingRun {
protected:
    // The pointers lead into the recorded motions, so they must be used before another block is
    // run.
    static std::vector<const MofRecord*> records(int code)
    {
        std::vector<const MofRecord*> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == code)
                out.push_back(&r);
        return out;
    }
    // The radii of the circles cut, in order: the ends of the half circles about the centre
    // on the +X side.
    static std::vector<double> radii()
    {
        // This works for circles about (0, 0) only: the centre test drops the lead-in and lead-out
        // arcs, and the sign test drops the half that ends on the -X side. Equal neighbours are
        // merged, so one radius cut at six depths is listed once.
        std::vector<double> out;
        for (const MofRecord* r : records(kArcCwXYRecord))
            if (r->values[2] == 0.0 && r->values[3] == 0.0 && r->values[0] > 0)
                if (out.empty() || out.back() != rounded(r->values[0]))
                    out.push_back(rounded(r->values[0]));
        return out;
    }
    static std::vector<double> circleLevels()
    {
        // Value 4 is the arc's Z. Arcs at the same depth follow one another, so comparing with the
        // last entry leaves one entry per level.
        std::vector<double> out;
        for (const MofRecord* r : records(kArcCwXYRecord))
            if (out.empty() || out.back() != r->values[4])
                out.push_back(r->values[4]);
        return out;
    }
    static std::wstring detailOf(long code)
    {
        // The first message with the code wins; an absent list or code gives an empty text.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return n->msg.detail;
        return L"";
    }
};

TEST_F(TosnucCircleRun, LeadInPointFollowsTheSense)
{
    struct Case {
        const char* block;
        double x, y;
    };
    // The lead-in goes to half the radius in X and in Y: for R10 that is (5, 5) clockwise and (5,
    // -5) counter-clockwise.
    for (const Case& c : {Case{"G112R10.", 5, 5}, Case{"G113R10.", 5, -5}}) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G01X0Y0Z0F100\n", c.block);
        const std::vector<const MofRecord*> lines = records(kLineRecord);
        ASSERT_EQ(lines.size(), 2u) << "lead-in and back to the centre";
        EXPECT_DOUBLE_EQ(lines[0]->values[0], c.x);
        EXPECT_DOUBLE_EQ(lines[0]->values[1], c.y);
        EXPECT_EQ(lines[1]->values[0], 0.0);
        EXPECT_EQ(arcs().size(), 4u);
    }
}

TEST_F(TosnucCircleRun, PocketRadiiAndDepthLevels)
{
    struct Case {
        const char* block;
        std::vector<double> radii, levels;
    };
    const Case cases[] = {
        {"G112I5.J12.K3.R2.Z-1.", {5, 8, 11, 12}, {-1}},
        {"G112I5.R2.Z-4.Q1.", {5}, {1, 0, -1, -2, -3, -4}},
        {"G112I5.R2.Z-4.Q1.5C0.", {5}, {0, -1.5, -3, -4}},
        {"G112I5.R2.Z1.Q1.9", {5}, {1}}, // a first infeed deeper than the pocket stops at Z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G00X0Y0Z10.\n", c.block);
        EXPECT_TRUE(reported().empty());
        EXPECT_EQ(radii(), c.radii);
        EXPECT_EQ(circleLevels(), c.levels);
        EXPECT_DOUBLE_EQ(ncModal().programPos.z, 2.0) << "back at the R level";
    }
}

TEST_F(TosnucCircleRun, OnlyAClearanceWordSendsThePocketsCirclesBackInRapid)
{
    struct Case {
        const char* block;
        int rapidReturns;
    };
    // four circles at Z-1: without a clearance word each goes back to the centre at feed; with
    // one the first clears to the word and each later one to the circle before
    for (const Case& c : {Case{"G112I5.J12.K3.R2.Z-1.", 0}, Case{"G112I5.I3.J12.K3.R2.Z-1.", 4}}) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G00X0Y0Z10.\n", c.block);
        EXPECT_TRUE(reported().empty());
        int rapid = 0, back = 0;
        for (const MofRecord* r : records(kLineRecord))
            if (r->values[0] == 0.0 && r->values[1] == 0.0 && r->values[2] == -1.0) {
                // The infeed at the centre ends at the same point as the returns and is counted
                // too, hence the lower bound. It has to run at feed, or the case without a
                // clearance word would not count 0 rapids.
                ++back;
                rapid += r->header.motionType == kMotionTypeRapid;
            }
        EXPECT_GE(back, 4) << "the infeed and each circle's way back";
        EXPECT_EQ(rapid, c.rapidReturns);
    }
}

// Outside: from the current point a half circle in to the circle, round it in two halves,
// and the half circle back out, for each radius.
TEST_F(TosnucCircleRun, OutsidePocketCircles)
{
    runLastBlock("G90G00X20.Y0Z10.\n", "G114I10.J10.K1.R2.Z-1.X0Y0");
    EXPECT_TRUE(reported().empty());
    const std::vector<CircleArc> expected = {{kArcCcwXYRecord, 3, 3, 10, 0, 15, 0},
                                             {kArcCwXYRecord, 3, 3, -10, 0, 0, 0},
                                             {kArcCwXYRecord, 3, 3, 10, 0, 0, 0},
                                             {kArcCcwXYRecord, 3, 3, 20, 0, 15, 0}};
    EXPECT_EQ(arcs(), expected);
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 20.0);
}

TEST_F(TosnucCircleRun, RefusedWordsCutNothing)
{
    struct Case {
        const char* block;
        const wchar_t* tag;
        int32_t site;
    };
    // C is refused without a Q, although 1 lies between R and Z, and with a Q when it lies above
    // R, as 5 does over 2. The last two cases are refused for their counts: (99.999 - 0.001) /
    // 0.001 radii and (2 + 99) / 0.001 levels.
    const Case cases[] = {
        {"G112I5.R2.Z-1.C1.", L"(C)", 2},
        {"G112I5.R2.Z-1.Q0", L"(Q)", 0},
        {"G112J5.R2.Z-1.", L"(I)", 2},
        {"G112I5.R2.Q1.", L"(Z)", 2},
        {"G112I5.R2.Z-1.Q1.C5.", L"(R < C > Z)", 0},
        {"G112I0.001J99.999K0.001R2.Z-1.", L"(K)", 0}, // 99,998 radii
        {"G112I5.R2.Z-99.Q0.001", L"(Q)", 0},           // 101,000 depth levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G00X0Y0Z10.\n", c.block);
        // No record at all may exist, not even an infeed, so the words have to be checked before
        // the first motion is put.
        EXPECT_TRUE(mofRecordedMotions().empty());
        EXPECT_EQ(reported(), std::vector<long>{-2531});
        EXPECT_EQ(detailOf(-2531), c.tag);
        ASSERT_NE(msgList()->first, nullptr);
        // The tag alone does not tell the cases apart, since (Q) is expected for both a zero and a
        // tiny infeed; the location adds the site of the report.
        EXPECT_EQ(msgList()->first->msg.location, msgLocation(413, c.site));
    }
}

} // namespace
