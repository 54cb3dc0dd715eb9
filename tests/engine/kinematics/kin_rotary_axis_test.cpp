// Tool directions into rotary angles: the closed forms of the plain axes, the general
// solve for any axis directions, and the single-axis solve the one-axis machine types
// answer after a run's reset.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"
#include "kinematics/kin_work_frame.h"
#include "tx_math.h"

namespace {

constexpr double kRad = 57.29577951308232;

CRotateAxis plainAxis(int32_t code) { return kinPlainRotaryAxis(code); }

class RotaryAxisSolve : public ::testing::Test {
protected:
    void TearDown() override
    {
        kinSolverSettings() = KinSolverSettings{};
        runOptions().debug = CTxDebugSettings{};
    }

    // The reference (0, 0, 1) turned about the axes' directions by a solution (right-handed).
    static txpos turnedReference(const CRotateAxis& first, const CRotateAxis* second, const KinAngleSolution& s)
    {
        txpos v = posMultiM4x4({0, 0, 1},
                               kinM4x4RotAxis(-s.first, first.direction.x, first.direction.y, first.direction.z));
        if (second)
            v = posMultiM4x4(v,
                             kinM4x4RotAxis(-s.second, second->direction.x, second->direction.y, second->direction.z));
        return v;
    }
};

TEST_F(RotaryAxisSolve, TwoPlainAxesGiveBothSolutions)
{
    const CRotateAxis b = plainAxis(kAxisCodeRotB), c = plainAxis(kAxisCodeRotC), a = plainAxis(kAxisCodeRotA);
    CRotateAngleCalculator bc(&b, &c);
    ASSERT_TRUE(bc.solve({1, 0, 0}));
    ASSERT_EQ(bc.count(), 2);
    EXPECT_NEAR(bc.solution(0).first * kRad, 90, 1e-9);
    EXPECT_NEAR(bc.solution(0).second * kRad, -180, 1e-9);
    EXPECT_NEAR(bc.solution(1).first * kRad, -90, 1e-9);
    EXPECT_NEAR(bc.solution(1).second * kRad, 0, 1e-9);

    CRotateAngleCalculator ab(&a, &b);
    ASSERT_TRUE(ab.solve({0.3, -0.4, std::sqrt(0.75)}));
    ASSERT_EQ(ab.count(), 2);
    EXPECT_NEAR(ab.solution(1).first, kPi - ab.solution(0).first, 1e-12) << "A before B: pi - the first";
}

TEST_F(RotaryAxisSolve, OnePlainAxisTurnsOnlyWhatItsComponentAllows)
{
    const CRotateAxis a = plainAxis(kAxisCodeRotA), b = plainAxis(kAxisCodeRotB), c = plainAxis(kAxisCodeRotC);
    struct Case {
        const char* name;
        const CRotateAxis* axis;
        txpos target;
        bool valid;
        double degrees;
    };
    const Case cases[] = {
        {"B leans the tool to +X", &b, {1, 0, 0}, true, 90},
        {"B cannot lean it to Y", &b, {0, 1, 0}, false, 0},
        {"A leans it to -Y", &a, {0, -1, 0}, true, 90},
        {"A: x off by 2e-6 is out of reach", &a, {2e-6, 0, 1}, false, 0},
        {"C about the reference itself", &c, {0, 0, 1}, true, 0},
        {"a zero direction stays where it is", &b, {0, 0, 0}, true, 0},
    };
    for (const Case& k : cases) {
        CRotateAngleCalculator calculator(k.axis, nullptr);
        EXPECT_EQ(calculator.solve(k.target), k.valid) << k.name;
        ASSERT_EQ(calculator.count(), 1) << k.name;
        EXPECT_NEAR(calculator.solution(0).first * kRad, k.degrees, 1e-9) << k.name;
    }
}

TEST_F(RotaryAxisSolve, GeneralModeSolvesAnyAxesAndRefusesWhatNoTurnReaches)
{
    tagGUIPackParams settings{};
    settings.flags[10] = 1; // "RotAxisUseIK"
    guiSetTempEnvSetting(&settings);
    const CRotateAxis b = plainAxis(kAxisCodeRotB), c = plainAxis(kAxisCodeRotC);
    CRotateAxis slantB;
    slantB.code = kAxisCodeRotB;
    slantB.slant = true;
    slantB.angles = {30, 0, 0};
    slantB.initialise();
    EXPECT_NEAR(std::hypot(std::hypot(slantB.direction.x, slantB.direction.y), slantB.direction.z), 1, 1e-12);

    const txpos target{0.5, -0.5, std::sqrt(0.5)};
    for (const CRotateAxis* first : {&b, static_cast<const CRotateAxis*>(&slantB)}) {
        CRotateAngleCalculator calculator(first, &c);
        ASSERT_TRUE(calculator.solve(target));
        ASSERT_GT(calculator.count(), 0);
        for (int i = 0; i < calculator.count(); ++i) {
            const txpos v = turnedReference(*first, &c, calculator.solution(i));
            EXPECT_NEAR(v.x, target.x, 1e-9);
            EXPECT_NEAR(v.y, target.y, 1e-9);
            EXPECT_NEAR(v.z, target.z, 1e-9);
        }
    }

    CRotateAngleCalculator parallel(&c, &c);
    EXPECT_FALSE(parallel.solve({1, 0, 0}));
    EXPECT_EQ(parallel.count(), 0) << "parallel axes";

    CRotateAngleCalculator alongReference(&c, &b);
    ASSERT_TRUE(alongReference.solve({1, 0, 0}));
    ASSERT_EQ(alongReference.count(), 1);
    EXPECT_EQ(alongReference.solution(0).first, 0.0);

    CRotateAngleCalculator aboutZ(&c, nullptr);
    ASSERT_TRUE(aboutZ.solve({0, 0, 1}));
    EXPECT_EQ(aboutZ.solution(0).first, 0.0);
    EXPECT_FALSE(aboutZ.solve({1, 0, 0})) << "the component along the axis changes";
    EXPECT_EQ(aboutZ.count(), 0);

    const double inf = std::numeric_limits<double>::infinity();
    for (const txpos& bad : {txpos{0, 0, 0}, txpos{inf, 0, 1}}) {
        CRotateAngleCalculator calculator(&b, &c);
        calculator.solve(bad);
        for (int i = 0; i < calculator.count(); ++i)
            EXPECT_TRUE(std::isfinite(calculator.solution(i).first) && std::isfinite(calculator.solution(i).second));
    }
}

TEST(RotaryAngles, NormalisedIntoOneTurnFromTheLowEnd)
{
    struct Case {
        double x, low, expected;
    };
    const Case cases[] = {
        {-30, 0, 330}, {359.99999999999, 0, 360}, {725, 0, 5}, {190, -180, -170}, {-190, -180, 170},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normaliseAngle(c.x, c.low), c.expected) << c.x;
}

// The fixture with rotary axes; the run's reset installs the machine type.
class MachineReset : public EngineTest {
protected:
    void TearDown() override
    {
        kinPathRecords().fill(KinPathRecord{});
        kinEngine().slots.fill(nullptr);
        EngineTest::TearDown();
    }

    void reset(const std::string& type, const std::string& axes = "A_AXIS      A  4  +GA\r\nB_AXIS      B  5  +GB\r\n")
    {
        const std::string definition = fixtureDefinitionWith(
            {{"X5.3Y5.3Z5.3", "X5.3Y5.3Z5.3A5.3B5.3C5.3"},
             {"Z_AXIS      Z  3  +GZ", "Z_AXIS      Z  3  +GZ\r\n" + axes + "MULTIAXIS   " + type}});
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
        ASSERT_EQ(prgOpenProgram(writeFile("G90G00X0Y0Z100.\nM30\n").c_str()), 0);
        treset_sw(0);
        takePosted();
        msgRebuildFilteredList(0);
    }

    void resetTableConB(const std::string& origins)
    {
        reset("TABLE_ConB 0 0 0 1 1 1 0", "B_AXIS      B  4  +GB\r\nC_AXIS      C  5  +GC\r\n" + origins);
    }

    static double solve(const txpos& direction, long command = KIN_CMD_SOLVE)
    {
        kinCurrentRecord().toolVector = {direction.x, direction.y, direction.z};
        txpos out{};
        EXPECT_TRUE(kinCallHandler(out, command, nullptr, nullptr, nullptr, nullptr));
        return out.x + out.y + out.z;
    }

    static int reported(long code)
    {
        int n = 0;
        for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
            n += m->msg.code == code;
        return n;
    }
};

using SingleAxisSolve = MachineReset;

TEST_F(SingleAxisSolve, TheTypesAxisTurnsFromWhereItStands)
{
    const double s = std::sqrt(0.5);
    struct Case {
        const char* type;
        txpos direction;
        double standing, turn;
    };
    const Case cases[] = {
        {"SPN_B 0 0 0 1 1 1 0", {1, 0, 0}, 0, 90},      // the head leans the tool
        {"SPN_B 0 0 0 1 1 1 0", {s, 0, s}, 90, -45},     // from 90 back to 45
        {"TABLE_B 0 0 0 1 1 1 0", {1, 0, 0}, 0, 90},    // the table leans the work the other way,
        {"TABLE_A 0 0 0 1 1 1 0", {0, -1, 0}, 0, 90},   // so the tool stands in it as the head's
        {"TABLE_A 0 0 0 1 1 1 0", {0, 0, 1}, 350, 10},   // upright again, the short way
        {"SPN_B 0 0 0 1 1 1 0", {0, 0, 0}, 30, -30},     // no direction: upright
    };
    for (const Case& c : cases) {
        reset(c.type);
        const int axis = c.type[6] == 'A' ? 0 : 1;
        kinRotaryState().lastMachine[axis] = c.standing;
        for (long command : {KIN_CMD_SOLVE, KIN_CMD_SOLVE_PLUS, KIN_CMD_SOLVE_MINUS})
            EXPECT_NEAR(solve(c.direction, command), c.turn, 1e-9) << c.type << " from " << c.standing;
        EXPECT_EQ(reported(kMsgRotarySolveFailed), 0);
    }
}

// The stroke link of a loaded machine model, with the axis standing at 0.
bool linkedAtZero(int, double* position, double* tolerance)
{
    *position = 0.0;
    *tolerance = 1e-10;
    return true;
}

// Under the stroke link the head's B turns by whole turns into its stroke: the lean to -X is
// B -90 from 0, which a stroke of 0 to 400 takes as 270; a stroke that holds neither leaves
// the turn as it is.
TEST_F(SingleAxisSolve, UnderTheStrokeLinkTheTurnGoesRoundIntoTheStroke)
{
    struct Case {
        const char* stroke;
        double turn;
    } cases[] = {{"0. 400.", 270.0}, {"-100. 0.", -90.0}, {"0. 200.", -90.0}};
    const KinStrokeLinkSource installed = kinStrokeLinkSource();
    for (const Case& c : cases) {
        reset("SPN_B 0 0 0 1 1 1 0",
              std::string("A_AXIS      A  4  +GA\r\nB_AXIS      B  5  +GB\r\nAXIS_LIMIT_MINMAX 5 ") + c.stroke + "\r\n");
        kinStrokeLinkSource() = linkedAtZero;
        EXPECT_NEAR(solve({-1, 0, 0}), c.turn, 1e-9) << c.stroke;
        kinStrokeLinkSource() = installed;
        EXPECT_NEAR(solve({-1, 0, 0}), -90.0, 1e-9) << "without a model: " << c.stroke;
    }
}

TEST_F(SingleAxisSolve, AnUnreachableDirectionOrAMissingAxisIsReported)
{
    reset("TABLE_B 0 0 0 1 1 1 0");
    EXPECT_EQ(solve({0, 1, 0}), 0.0) << "B cannot lean the tool to Y";
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 1);

    reset("TABLE_B 0 0 0 1 1 1 0", "A_AXIS      A  4  +GA\r\n");
    EXPECT_EQ(solve({1, 0, 0}), 0.0) << "the path has no B axis";
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 1);
}

// The forward composite carries a program point to the turned tables and the inverse one
// brings it back, whether the table lines meet or not and on a machine turned on its side.
TEST_F(MachineReset, TableConBCompositesUndoEachOther)
{
    const double poses[] = {0, 30, -30, 90, 179.9, 180, 359.9};
    const txpos point{12.5, -7, 30};
    for (const char* origins : {"", "B_AXIS_ORIGIN 10. 5.\r\nC_AXIS_ORIGIN 20. -3.\r\n"}) {
        resetTableConB(origins);
        const int32_t expectedState = *origins ? 1 : 0;
        EXPECT_EQ(kinCurrentRecord().state, expectedState);
        for (int32_t plane : {10, 13}) {
            kinEngine().machinePlane = plane;
            kinResetPathMatrices();
            for (double b : poses)
                for (double c : poses) {
                    txpos out;
                    double bb = b, cc = c;
                    ASSERT_TRUE(kinCallHandler(out, KIN_CMD_SET_ANGLES, nullptr, &bb, &cc, nullptr));
                    const KinPathRecord& r = kinCurrentRecord();
                    const txpos back = posMultiM4x4(posMultiM4x4(point, r.inverseMatrix), r.forwardMatrix);
                    EXPECT_NEAR(back.x, point.x, 1e-9) << "B" << b << " C" << c << " plane " << plane;
                    EXPECT_NEAR(back.y, point.y, 1e-9) << "B" << b << " C" << c << " plane " << plane;
                    EXPECT_NEAR(back.z, point.z, 1e-9) << "B" << b << " C" << c << " plane " << plane;
                    EXPECT_FALSE(r.inverseSingular);
                }
        }
        kinEngine().machinePlane = kMachinePlaneXY;
    }
}

// Points the table carries (turned by the angles' slots, each the negative turn) and turns
// back: B about its line, then C about its own.
TEST_F(MachineReset, TableConBTurnsPointsAboutItsLines)
{
    resetTableConB("B_AXIS_ORIGIN 10. 0.\r\nC_AXIS_ORIGIN 10. 0.\r\n");
    txpos p{20, 0, 0}, out;
    double b = 90, c = 90;
    kinCallHandler(out, KIN_CMD_TABLE_POINT, nullptr, &b, nullptr, &p);
    // about the line x = 10, z = 0 parallel to Y: (20, 0, 0) goes up to z = 10
    EXPECT_NEAR(out.x, 10, 1e-9);
    EXPECT_NEAR(out.y, 0, 1e-9);
    EXPECT_NEAR(out.z, 10, 1e-9);
    kinCallHandler(out, KIN_CMD_TABLE_POINT, nullptr, nullptr, &c, &p);
    EXPECT_NEAR(out.x, 10, 1e-9) << "C about the line x = 10, y = 0";
    EXPECT_NEAR(out.y, -10, 1e-9);
    p = {1, 0, 0};
    kinCallHandler(out, KIN_CMD_UNROTATE_POINT, nullptr, nullptr, &c, &p);
    EXPECT_NEAR(out.x, 0, 1e-9);
    EXPECT_NEAR(out.y, 1, 1e-9) << "turned back by C, no translation";
    kinCallHandler(out, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 1.0);
    EXPECT_EQ(out.z, 1.0);
}

class RotaryChoice : public ::testing::Test {
protected:
    void TearDown() override
    {
        kinEngine().directionMode = 0;
        kinRotaryState() = KinRotaryState{};
    }
};

// Candidates of an axis standing at offset within its stroke.
KinRotaryCandidates limitedB(std::array<double, 2> angle, std::array<double, 2> move, double offset = 0.0,
                             double lower = 0.0, double upper = 120.0)
{
    KinRotaryCandidates r{0, angle, move};
    r.limited = true;
    r.offset = offset;
    r.lower = lower;
    r.upper = upper;
    return r;
}

TEST_F(RotaryChoice, TheBlocksDirectionRulePicksACandidate)
{
    struct Case {
        const char* name;
        int32_t mode;
        KinRotaryCandidates r1, r2;
        int pick;
    };
    const Case cases[] = {
        {"shorter first move", 0, {0, {10, 10}, {10, -350}}, {}, 1},
        {"170 against -190", 0, {0, {170, 170}, {170, -190}}, {}, 1},
        {"half turns tie: the second axis decides", 0, {0, {180, 0}, {180, -180}}, {0, {0, 20}, {0, 20}}, 1},
        {"everything ties: a negative second move loses", 0, {0, {180, 0}, {180, -180}}, {}, 0},
        {"plus refuses the full turn", 3, {}, {0, {10, 360}, {10, 0}}, 1},
        {"plus takes the larger angle", 3, {}, {0, {10, 20}, {10, 20}}, 0},
        {"minus takes the smaller angle", 4, {}, {0, {30, 20}, {30, 20}}, 0},
        {"mode 1 keeps a first angle up to a half turn", 1, {0, {180, 0}, {}}, {}, 1},
        {"mode 2 refuses a first angle under a half turn", 2, {0, {90, 0}, {}}, {}, 0},
        // under the stroke link (B at 0 with limits 0 to 120 unless said)
        {"the shorter move leaves the stroke", 0, limitedB({315, 45}, {-45, 45}), {}, 0},
        {"a move turned the other way round counts at its new length", 0, limitedB({250, 270}, {-150, 170}, 100, -10, 300),
         {}, 0},
        {"neither fits: the second is taken", 0, limitedB({130, 140}, {130, 140}), {}, 0},
        {"plus compares the positions reached", 3, {}, limitedB({30, 350}, {30, -10}, 100, -200, 300), 1},
        {"minus compares the positions reached", 4, {}, limitedB({30, 350}, {30, -10}, 100, -200, 300), 0},
    };
    for (const Case& c : cases) {
        kinEngine().directionMode = c.mode;
        EXPECT_EQ(kinPreferSolution(c.r1, c.r2, false), c.pick) << c.name;
    }
}

TEST_F(RotaryChoice, TheSecondSolutionIsTakenWhenTheAxesStandNearer)
{
    struct Case {
        const char* name;
        int32_t first, second;
        bool flag;
        double standing1, standing2, d, e, angle1, angle2;
    };
    const Case cases[] = {
        {"A then C, standing at 180", 33, 35, false, 180, 180, 30, 200, 210, 160},
        {"the same as moves", 33, 35, true, 180, 180, 30, 200, 30, -20},
        {"standing at 0 the first stays", 33, 35, false, 0, 0, 30, 200, 30, 200},
        {"B then the carried C", 34, 87, true, 0, 0, 270, 180, 90, 0},
    };
    for (const Case& c : cases) {
        kinRotaryState().lastMachine = {0, 0, 0};
        kinRotaryState().lastMachine[c.first - 33] = c.standing1;
        kinRotaryState().lastMachine[(c.second > 80 ? c.second - 52 : c.second) - 33] = c.standing2;
        double a1 = c.d, a2 = c.e;
        kinRotarySolutionStep(c.first, c.second, c.flag, 0, false, &a1, &a2);
        EXPECT_NEAR(a1, c.angle1, 1e-9) << c.name;
        EXPECT_NEAR(a2, c.angle2, 1e-9) << c.name;
    }
}

// An inclined axis has no closed-form second solution: both calculator solutions become an
// axis's candidates, in degrees with the axis's sign and direction factor, moved by whole
// turns into [0, 360], with the move from where the axis stands.
TEST_F(RotaryChoice, SlantCandidatesComeFromBothCalculatorSolutions)
{
    struct Case {
        const char* name;
        int32_t code;
        double factor, standing, angle1, angle2; // angles in degrees
        KinRotaryCandidates want;
    };
    const Case cases[] = {
        {"both solutions", 34, 1, 0, 90, -90, {0, {90, 270}, {90, -90}}},
        {"a negated axis", -35, 1, 300, 30, -150, {300, {330, 150}, {30, -150}}},
        {"the direction factor", 33, -1, 350, 10, 170, {350, {350, 190}, {0, -160}}},
        {"a move across zero", 34, 1, 350, 10, 0, {350, {10, 0}, {20, 10}}},
        {"an extreme factor stays within a turn", 34, 1e9, 0, 1, 0, {0, {280, 0}, {-80, 0}}},
    };
    const auto factors = kinParams();
    for (const Case& c : cases) {
        kinParams()[3 + std::abs(c.code) - kAxisCodeRotA] = c.factor;
        kinRotaryState().lastMachine[std::abs(c.code) - kAxisCodeRotA] = c.standing;
        const KinRotaryCandidates r = kinFillCandidate(c.code, c.angle1 / kRad, c.angle2 / kRad);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(r.angle[k], c.want.angle[k], 1e-6) << c.name << " candidate " << k + 1;
            EXPECT_NEAR(r.move[k], c.want.move[k], 1e-6) << c.name << " move " << k + 1;
        }
        EXPECT_EQ(r.current, c.standing) << c.name;
        kinParams() = factors;
    }
}

// The plus and minus commands give moves and let the CR_DIRECTION axis's rule decide; the
// other commands give moves only with the flag, else angles.
TEST_F(RotaryChoice, SlantChoiceFollowsTheCommand)
{
    struct Case {
        const char* name;
        long command;
        bool flag;
        int32_t crAxis;
        double first, second;
        int32_t modeAfter;
    };
    // Axis 3 (index 2) first: candidates 10 and 20, moves 10 and 20; second: 30 and 5.
    const KinRotaryCandidates r1{0, {10, 20}, {10, 20}}, r2{0, {30, 5}, {30, 5}};
    const Case cases[] = {
        {"nearest as angles", KIN_CMD_SOLVE, false, 0, 10, 30, 0},
        {"nearest as moves", KIN_CMD_SOLVE, true, 0, 10, 30, 0},
        {"plus by the first axis", KIN_CMD_SOLVE_PLUS, false, 3, 20, 5, 3},
        {"plus by the second axis", KIN_CMD_SOLVE_PLUS, false, 0, 10, 30, 3},
        {"minus by the second axis", KIN_CMD_SOLVE_MINUS, false, 1, 20, 5, 4},
        {"minus by the first axis", KIN_CMD_SOLVE_MINUS, false, 3, 10, 30, 4},
    };
    for (const Case& c : cases) {
        kinEngine().directionMode = 0;
        kinEngine().crDirectionAxis = c.crAxis;
        double first = -1, second = -1;
        kinChooseRotarySolution(r1, r2, 2, c.command, c.flag, &first, &second);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_EQ(kinEngine().directionMode, c.modeAfter) << c.name;
    }
    kinEngine().crDirectionAxis = 0;
}

// A solved pose tilts the B table so that the tool, seen from the work, has a direction of
// the XZ plane.
TEST_F(MachineReset, TableConBSolvesDirectionsTheToolThenHas)
{
    resetTableConB("");
    const double s = std::sqrt(0.5);
    const txpos directions[] = {{1, 0, 0}, {s, 0, s}, {-0.6, 0, 0.8}, {0, 0, -1}, {0, 0.6, 0.8}, {0.48, -0.6, 0.64}, {0, -1, 0}};
    for (const txpos& d : directions) {
        for (long command : {KIN_CMD_SOLVE, KIN_CMD_SOLVE_PLUS, KIN_CMD_SOLVE_MINUS}) {
            kinRotaryState().lastMachine = {0, 0, 0};
            kinCurrentRecord().toolVector = {d.x, d.y, d.z};
            txpos turns, seen;
            ASSERT_TRUE(kinCallHandler(turns, command, nullptr, nullptr, nullptr, nullptr));
            // The tool seen from the work: back through the base table B, then the carried C.
            double zero = 0;
            txpos tool{0, 0, 1}, tilted;
            kinCallHandler(tilted, KIN_CMD_UNROTATE_POINT, nullptr, &turns.y, &zero, &tool);
            kinCallHandler(seen, KIN_CMD_UNROTATE_POINT, nullptr, &zero, &turns.z, &tilted);
            EXPECT_NEAR(seen.x, d.x, 1e-9) << d.x << " " << d.y << " " << d.z << " command " << command;
            EXPECT_NEAR(seen.y, d.y, 1e-9) << d.x << " " << d.y << " " << d.z << " command " << command;
            EXPECT_NEAR(seen.z, d.z, 1e-9) << d.x << " " << d.y << " " << d.z << " command " << command;
        }
    }
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 0);
}

TEST_F(MachineReset, TableConBUprightNeedsNoTurnAndAMissingAxisIsReported)
{
    resetTableConB("");
    kinCurrentRecord().toolVector = {0, 0, 1};
    txpos turns;
    kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(turns.y, 0.0);
    EXPECT_EQ(turns.z, 0.0);
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 0);

    reset("TABLE_ConB 0 0 0 1 1 1 0", "C_AXIS      C  4  +GC\r\n");
    kinCurrentRecord().toolVector = {1, 0, 0};
    kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(turns.y, 0.0);
    EXPECT_EQ(turns.z, 0.0);
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 1) << "the path has no B axis";
}

} // namespace

namespace {

// Every solving type, solved from zero and turned to its solution, brings the tool onto the
// direction as the work sees it: through its mount and the head's own turn, then back
// through the base table and the carried one.
TEST_F(MachineReset, SolvedTurnsBringTheToolOntoTheDirection)
{
    const std::string a = "A_AXIS      A  4  +GA\r\n", b = "B_AXIS      B  5  +GB\r\n", c = "C_AXIS      C  6  +GC\r\n";
    struct Case {
        const char* type;
        std::string axes;
        int tables[2]; // table axes (0 A, 1 B, 2 C), base first; -1 none
    };
    const Case cases[] = {
        {"SPN_AonB", a + b, {-1, -1}},     {"SPN_BonA", a + b, {-1, -1}},
        {"SPN_AonC", a + c, {-1, -1}},     {"SPN_BonC", b + c, {-1, -1}},
        {"SPN_A_TBL_B", a + b, {1, -1}},   {"SPN_A_TBL_C", a + c, {2, -1}},
        {"SPN_B_TBL_A", a + b, {0, -1}},   {"SPN_B90_TBL_C", b + c, {2, -1}},
        {"EX_SPN_B_TBL_C", b + c, {2, -1}}, {"TABLE_ConA", a + c, {0, 2}},
        {"TABLE_ConB", b + c, {1, 2}},     {"TABLE_AonB", a + b, {1, 0}},
        {"TABLE_BonA", a + b, {0, 1}},     {"TABLE_ConB43", b + c, {1, 2}},
    };
    const double s = std::sqrt(0.5);
    const txpos directions[] = {{1, 0, 0}, {0, 1, 0}, {s, 0, s}, {0, -s, s}, {0.48, -0.6, 0.64}, {-0.36, 0.48, 0.8}};
    for (const Case& k : cases) {
        reset(std::string(k.type) + " 0 0 0 1 1 1 0", k.axes);
        for (const txpos& d : directions) {
            if (std::string(k.type) == "TABLE_ConB43" && d.z < 0.5)
                continue; // the inclined table reaches only the upper directions
            kinRotaryState().lastMachine = {0, 0, 0};
            kinCurrentRecord().toolVector = {d.x, d.y, d.z};
            txpos turns{};
            ASSERT_TRUE(kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr));
            double angles[3] = {turns.x, turns.y, turns.z};
            kinTurnTo(angles[0], angles[1], angles[2]);
            // the tool's own axis: Z, or where the station's mount turns it
            txpos axis = posMultiM4x4({0, 0, 1}, kinStationToolSetting());
            double zero = 0;
            txpos origin{}, tool{};
            kinCallHandler(origin, KIN_CMD_HEAD_POINT, &zero, &zero, &zero, nullptr);
            kinCallHandler(tool, KIN_CMD_HEAD_POINT, &axis.x, &axis.y, &axis.z, nullptr);
            tool = {tool.x - origin.x, tool.y - origin.y, tool.z - origin.z};
            for (int axis : k.tables) {
                if (axis < 0)
                    continue;
                double only[3] = {0, 0, 0};
                only[axis] = angles[axis];
                txpos seen{};
                kinCallHandler(seen, KIN_CMD_UNROTATE_POINT, &only[0], &only[1], &only[2], &tool);
                tool = seen;
            }
            const std::string what = std::string(k.type) + " for " + std::to_string(d.x) + " " + std::to_string(d.y) +
                                     " " + std::to_string(d.z);
            EXPECT_NEAR(tool.x, d.x, 1e-9) << what;
            EXPECT_NEAR(tool.y, d.y, 1e-9) << what;
            EXPECT_NEAR(tool.z, d.z, 1e-9) << what;
            // the cut orients the tool on the work alike
            const txpos cut = posMultiM4x4({0, 0, 1}, kinToolToWork());
            EXPECT_NEAR(cut.x, d.x, 1e-9) << what << " (cut)";
            EXPECT_NEAR(cut.y, d.y, 1e-9) << what << " (cut)";
            EXPECT_NEAR(cut.z, d.z, 1e-9) << what << " (cut)";
        }
        EXPECT_EQ(reported(kMsgRotarySolveFailed), 0) << k.type;
    }
}

// A machine point seen on the work: turned back by each table about the line through its
// centre; a head leaves the work where the machine has it. Points and the tool's axis turn
// alike when the tables turn about the origin.
TEST_F(MachineReset, TheWorkSeesAMachinePointTurnedBackAboutEachTable)
{
    const std::string b = "B_AXIS      B  4  +GB\r\n", c = "C_AXIS      C  5  +GC\r\n";
    const std::string a = "A_AXIS      A  4  +GA\r\n", ac = a + c;
    const std::string abc = a + "B_AXIS      B  5  +GB\r\nC_AXIS      C  6  +GC\r\n";
    struct Case {
        const char* name;
        const char* type;
        std::string axes;
        double angles[3];
        txpos machine, work;
    };
    const Case cases[] = {
        {"C table at the origin", "TABLE_C 0 0 0 1 1 1 0", c, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
        {"C table about X10", "TABLE_C 0 0 0 1 1 1 0", c + "C_AXIS_ORIGIN 10. 0.\r\n", {0, 0, 90}, {20, 0, 5}, {10, 10, 5}},
        {"C table at rest", "TABLE_C 0 0 0 1 1 1 0", c + "C_AXIS_ORIGIN 10. 0.\r\n", {0, 0, 0}, {20, 0, 5}, {20, 0, 5}},
        {"B head", "SPN_BonC 0 0 0 1 1 1 0", b + c, {0, 30, 60}, {20, 0, 5}, {20, 0, 5}},
        // a quarter turn of A, B or C; (20, 0, 5) by hand
        {"A table", "TABLE_A 0 0 0 1 1 1 0", a, {90, 0, 0}, {20, 0, 5}, {20, -5, 0}},
        {"B table", "TABLE_B 0 0 0 1 1 1 0", b, {0, 90, 0}, {20, 0, 5}, {5, 0, -20}},
        // the table hangs turned over about Y: the work is turned back over, then by C
        {"upside-down C table", "TABLE_C_InvZ 0 0 0 1 1 1 0", c, {0, 0, 90}, {20, 0, 5}, {0, -20, -5}},
        {"upside-down C table at rest", "TABLE_C_InvZ 0 0 0 1 1 1 0", c, {0, 0, 0}, {20, 0, 5}, {-20, 0, -5}},
        {"three tables, C", "TABLE_ABC 0 0 0 1 1 1 0", abc, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
        {"three tables, B", "TABLE_ABC 0 0 0 1 1 1 0", abc, {0, 90, 0}, {20, 0, 5}, {5, 0, -20}},
        {"three tables, A", "TABLE_ABC 0 0 0 1 1 1 0", abc, {90, 0, 0}, {20, 0, 5}, {20, -5, 0}},
        // C carries A, which carries B: the work is turned back by A, then by B
        {"three tables, A then B", "TABLE_ABC 0 0 0 1 1 1 0", abc, {90, 90, 0}, {20, 0, 5}, {0, -5, -20}},
        {"universal index head", "SPN_UINDEX 0 0 0 1 1 1 0", abc, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
        {"B head over C, no pivot", "SPN_B_TBL_C 0 0 0 1 1 1 0", b + c, {0, 30, 90}, {20, 0, 5}, {0, 20, 5}},
        {"B head over C with a pivot", "SPN_B_TBL_C 0 0 0 1 1 1 0 pivot=100.", b + c, {0, 30, 90}, {20, 0, 5},
         {0, 20, 5}},
        {"B head at 90 over C", "SPN_B_M0L90_TBL_C 0 0 0 1 1 1 0", b + c, {0, 30, 90}, {20, 0, 5}, {0, 20, 5}},
        {"A90 head over B on C, C", "TGR_200 0 0 0 1 1 1 0", b + c, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
        {"A90 head over B on C, B", "SPN_A90_TBL_BonC 0 0 0 1 1 1 0", b + c, {0, 90, 0}, {20, 0, 5}, {5, 0, -20}},
        {"A90 head over A on C, A", "SPN_A90_TBL_AonC 0 0 0 1 1 1 0", ac, {90, 0, 0}, {20, 0, 5}, {20, -5, 0}},
        // C carries A: C's turn comes first
        {"A90 head over A on C, both", "SPN_A90_TBL_AonC 0 0 0 1 1 1 0", ac, {90, 0, 90}, {20, 0, 5}, {0, -5, 20}},
        // C on B with lines apart (B through X0 Z20, C through X10 Y0): back by B about its
        // line, then by C about its line as it stands at B0
        {"C on B, lines apart", "TABLE_ConB 0 0 0 1 1 1 0",
         b + c + "B_AXIS_ORIGIN 0. 20.\r\nC_AXIS_ORIGIN 10. 0.\r\n", {0, 90, 90}, {20, 0, 5}, {10, -25, 0}},
        {"indexing head over a C table on Y", "SPN_INDEX_TBL_YonC 0 0 0 1 1 1 0", b + c, {0, 0, 90}, {20, 0, 5},
         {0, 20, 5}},
        {"turret over C", "TURRET_TBL_C 0 0 0 1 1 1 0", b + c, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
        {"turret at -90 over C", "TURRET_Bm90_TBL_C 0 0 0 1 1 1 0", b + c, {0, 0, 90}, {20, 0, 5}, {0, 20, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset(k.type, k.axes);
        kinTurnTo(k.angles[0], k.angles[1], k.angles[2]);
        const txpos w = kinWorkPoint(k.machine);
        EXPECT_NEAR(w.x, k.work.x, 1e-9);
        EXPECT_NEAR(w.y, k.work.y, 1e-9);
        EXPECT_NEAR(w.z, k.work.z, 1e-9);
        const txpos onWork = posMultiM4x4(k.machine, kinToolToWork());
        const txpos origin = posMultiM4x4({0, 0, 0}, kinToolToWork());
        // no head and the tables about the origin: the tool's axes turn as the points
        if (std::string(k.type).rfind("TABLE_", 0) == 0 && k.axes.find("ORIGIN") == std::string::npos) {
            EXPECT_NEAR(onWork.x - origin.x, k.work.x, 1e-9) << "(tool axes)";
            EXPECT_NEAR(onWork.y - origin.y, k.work.y, 1e-9) << "(tool axes)";
            EXPECT_NEAR(onWork.z - origin.z, k.work.z, 1e-9) << "(tool axes)";
        }
    }

    // in index mode an indexing head or turret turns, not its table
    for (const char* type : {"TURRET_TBL_C 0 0 0 1 1 1 0", "SPN_INDEX_TBL_YonC 0 0 0 1 1 1 0", "SPN_UINDEX 0 0 0 1 1 1 0"}) {
        SCOPED_TRACE(type);
        reset(type, abc);
        kinCurrentRecord().indexMode = 1;
        kinTurnTo(0, 0, 90);
        EXPECT_FALSE(kinTurnsTheWork());
        const txpos w = kinWorkPoint({20, 0, 5});
        EXPECT_NEAR(w.x, 20, 1e-9);
        EXPECT_NEAR(w.y, 0, 1e-9);
        kinCurrentRecord().indexMode = 0;
    }

    resetTableConB("");
    kinTurnTo(0, 30, 60);
    EXPECT_TRUE(kinTurnsTheWork());
    const KinM4 toolOnWork = kinToolToWork();
    for (const txpos& p : {txpos{20, 0, 5}, txpos{-3, 7, 40}}) {
        const txpos point = kinWorkPoint(p), direction = posMultiM4x4(p, toolOnWork);
        EXPECT_NEAR(point.x, direction.x, 1e-9);
        EXPECT_NEAR(point.y, direction.y, 1e-9);
        EXPECT_NEAR(point.z, direction.z, 1e-9);
    }
    EXPECT_GT(std::fabs(kinWorkPoint({0, 0, 1}).x), 0.1) << "the tilted table tilts the tool on the work";
}

// A C table carrying the tilting one (TABLE_BonC, TABLE_AonC) and a tilting table carrying the
// C table (TABLE_ConB, TABLE_ConA) differ only in the order of the turns: with one of the two
// at rest the work sees a machine point alike.
TEST_F(MachineReset, TheOrderOfTheTablesMattersOnlyWhenBothAreTurned)
{
    struct Pair {
        const char *cOnTilt, *tiltOnC;
        std::string axes;
        int tilt; // 0 A, 1 B
    };
    const Pair pairs[] = {
        {"TABLE_ConB 0 0 0 1 1 1 0", "TABLE_BonC 0 0 0 1 1 1 0", "B_AXIS      B  4  +GB\r\nC_AXIS      C  5  +GC\r\n", 1},
        {"TABLE_ConA 0 0 0 1 1 1 0", "TABLE_AonC 0 0 0 1 1 1 0", "A_AXIS      A  4  +GA\r\nC_AXIS      C  5  +GC\r\n", 0},
    };
    const txpos p{20, -7, 5};
    auto seen = [&](const char* type, const std::string& axes, int tilt, double t, double c) {
        reset(type, axes);
        double angles[3] = {0, 0, c};
        angles[tilt] = t;
        kinTurnTo(angles[0], angles[1], angles[2]);
        return kinWorkPoint(p);
    };
    for (const Pair& k : pairs) {
        SCOPED_TRACE(k.tiltOnC);
        for (const auto& [t, c] : {std::pair{0.0, 60.0}, std::pair{30.0, 0.0}}) {
            const txpos a = seen(k.cOnTilt, k.axes, k.tilt, t, c), b = seen(k.tiltOnC, k.axes, k.tilt, t, c);
            EXPECT_NEAR(a.x, b.x, 1e-9) << t << " " << c;
            EXPECT_NEAR(a.y, b.y, 1e-9) << t << " " << c;
            EXPECT_NEAR(a.z, b.z, 1e-9) << t << " " << c;
            EXPECT_GT(std::hypot(a.x - p.x, a.y - p.y, a.z - p.z), 1.0) << "the turn moves the point";
        }
        const txpos a = seen(k.cOnTilt, k.axes, k.tilt, 30, 60), b = seen(k.tiltOnC, k.axes, k.tilt, 30, 60);
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 1.0) << "both turned: the order tells";
    }
}

} // namespace

namespace {

// Named poses: the upright tool needs no turn, the inclined table's angles, and a direction
// beyond its tilt limit.
TEST_F(MachineReset, SolvedValuesAtNamedPoses)
{
    const std::string b = "B_AXIS      B  5  +GB\r\n", c = "C_AXIS      C  6  +GC\r\n";
    const double low = -0.06, lower = -0.1;
    struct Case {
        const char* type;
        txpos direction;
        double turnB, turnC;
        int tiltReports;
    };
    const Case cases[] = {
        {"SPN_BonC", {0, 0, 1}, 0, 0, 0},
        {"TABLE_ConB", {0, 0, 1}, 0, 0, 0},
        {"TABLE_ConB43", {0, 0, 1}, 0, 0, 0},
        {"EX_SPN_B_TBL_C", {0, 0, 1}, 0, 0, 0},
        {"TABLE_ConB43", {1, 0, 0}, -150.410, 111.170, 0},
        {"TABLE_ConB43", {0.3, -0.4, 0.5}, -63.101, 104.148, 0},
        {"TABLE_ConB43", {std::sqrt(1 - low * low), 0, low}, -169.04, 0, 1},
        {"TABLE_ConB43", {std::sqrt(1 - lower * lower), 0, lower}, 0, 0, 1}, // folded: no turn
        {"SPN_B90_TBL_C", {0, 1, 0}, 0, 90, 0}, // B counted from the head's quarter turn on its mount
    };
    for (const Case& k : cases) {
        reset(std::string(k.type) + " 0 0 0 1 1 1 0", b + c);
        kinRotaryState().lastMachine = {0, 0, 0};
        kinCurrentRecord().toolVector = {k.direction.x, k.direction.y, k.direction.z};
        txpos turns{};
        ASSERT_TRUE(kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr));
        EXPECT_NEAR(turns.y, k.turnB, 5e-4) << k.type << " " << k.direction.z;
        if (k.turnC != 0 || k.turnB == 0) {
            EXPECT_NEAR(turns.z, k.turnC, 5e-4) << k.type << " " << k.direction.z;
        }
        EXPECT_TRUE(std::isfinite(turns.x) && std::isfinite(turns.y) && std::isfinite(turns.z));
        EXPECT_EQ(reported(-2095), k.tiltReports) << k.type;
        EXPECT_EQ(reported(kMsgRotarySolveFailed), 0) << k.type;
    }
}

// The B head sits a quarter turn on its mount: the solved B counts from there, so the upright
// tool is B -90 and a level one B 0, and every solved pose, by each solve command, stands the
// tool along the direction on the turned table.
TEST_F(MachineReset, TheMountedHeadOverATableStandsTheToolAlongTheDirection)
{
    reset("SPN_B90_TBL_C 0 0 0 1 1 1 0", "B_AXIS      B  5  +GB\r\nC_AXIS      C  6  +GC\r\n");
    struct Case {
        txpos direction;
        double b; // NAN: only the direction on the work is checked
    };
    const Case cases[] = {
        {{0, 0, 1}, -90},       {{1, 0, 0}, 0},      {{0, 1, 0}, 0},          {{0, -1, 0}, 0},
        {{0.6, 0, 0.8}, NAN},   {{0, 0.6, 0.8}, NAN}, {{-0.6, 0, 0.8}, NAN}, {{0.48, 0.36, 0.8}, NAN},
    };
    for (const Case& k : cases)
        for (long command : {KIN_CMD_SOLVE, KIN_CMD_SOLVE_PLUS, KIN_CMD_SOLVE_MINUS}) {
            SCOPED_TRACE(testing::Message() << k.direction.x << " " << k.direction.y << " " << k.direction.z << " #"
                                            << command);
            kinRotaryState().lastMachine = {0, 0, 0};
            kinTurnTo(0, 0, 0);
            kinCurrentRecord().toolVector = {k.direction.x, k.direction.y, k.direction.z};
            txpos turns{};
            ASSERT_TRUE(kinCallHandler(turns, command, nullptr, nullptr, nullptr, nullptr));
            if (!std::isnan(k.b)) {
                EXPECT_NEAR(turns.y, k.b, 1e-9);
            }
            kinTurnTo(0, turns.y, turns.z);
            const txpos onWork = posMultiM4x4({0, 0, 1}, kinToolToWork());
            EXPECT_NEAR(onWork.x, k.direction.x, 1e-9);
            EXPECT_NEAR(onWork.y, k.direction.y, 1e-9);
            EXPECT_NEAR(onWork.z, k.direction.z, 1e-9);
        }
}

// A tool angle laid down by the definition (TOOLANGLE: the first station's tool lying along
// X) turns the tool on the work as it turns the machine's composite; the table's turn then
// swings the lying tool round on the work.
TEST_F(MachineReset, AToolAngleTurnsTheToolOnTheWorkAsTheComposite)
{
    reset("SPN_INDEX_TBL_YonC 0 0 0 1 1 1 0", "B_AXIS      B  5  +GB\r\nC_AXIS      C  6  +GC\r\nTOOLANGLE  1  -X\r\n");
    const KinM4& forward = kinCurrentRecord().forwardMatrix;
    const txpos o = posMultiM4x4({0, 0, 0}, forward), z = posMultiM4x4({0, 0, 1}, forward);
    const txpos mounted = posMultiM4x4({0, 0, 1}, kinToolToWork());
    EXPECT_NEAR(std::fabs(mounted.x), 1.0, 1e-9) << "the tool lies along X";
    EXPECT_NEAR(mounted.x, z.x - o.x, 1e-9);
    EXPECT_NEAR(mounted.y, z.y - o.y, 1e-9);
    EXPECT_NEAR(mounted.z, z.z - o.z, 1e-9);
    kinTurnTo(0, 0, 30);
    const txpos turned = posMultiM4x4({0, 0, 1}, kinToolToWork());
    EXPECT_NEAR(std::fabs(turned.x), std::cos(kPi / 6), 1e-9);
    EXPECT_NEAR(std::fabs(turned.y), 0.5, 1e-9);
    EXPECT_NEAR(turned.z, 0.0, 1e-9);
}

// The inclined head reaches no direction whose vertical part its swivel cannot give: reported,
// and no turn.
TEST_F(MachineReset, InclinedHeadReportsAnUnreachableDirection)
{
    reset("EX_SPN_B_TBL_C 0 0 0 1 1 1 0 A30.", "B_AXIS      B  5  +GB\r\nC_AXIS      C  6  +GC\r\n");
    kinCurrentRecord().toolVector = {0, 0, -1};
    txpos turns{9, 9, 9};
    kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(turns.x + turns.y + turns.z, 0.0);
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 1);
}

} // namespace

namespace {

// The user's rotary tolerance reaches the solver when the engine starts; none configured
// keeps the default, under which an x component 2e-6 off is out of reach of an A turn.
TEST_F(MachineReset, TheEngineStartTakesTheConfiguredRotaryTolerance)
{
    struct Case {
        double configured;
        bool reachable;
    };
    const CRotateAxis a = plainAxis(kAxisCodeRotA);
    for (const Case& c : {Case{1e-5, true}, Case{0.0, false}, Case{-1.0, false}, Case{1e-7, false}}) {
        tagGUIPackParams settings{};
        settings.dbls[2] = c.configured;
        guiSetTempEnvSetting(&settings);
        guiTermDll();
        ASSERT_EQ(startEngineIn(tempFolder_), 0);
        CRotateAngleCalculator calculator(&a, nullptr);
        EXPECT_EQ(calculator.solve({2e-6, 0, 1}), c.reachable) << c.configured;
    }
    // the slant formulas' tolerance is the user's rotary-axis tolerance, taken by each axis
    tagGUIPackParams settings{};
    settings.dbls[1] = 1e-7; // "RotateAxisTolerance"
    guiSetTempEnvSetting(&settings);
    CRotateAxis slant = plainAxis(kAxisCodeRotB);
    slant.slant = true;
    slant.initialise();
    EXPECT_EQ(slant.tolerance, 1e-7);
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
    kinSolverSettings() = KinSolverSettings{};
}

// An inclined axis line given to a type that cannot turn about it is reported once; a type
// that takes inclined lines runs with it. The engine is restarted before each definition, so
// every one is the first read of its engine.
TEST_F(MachineReset, InclinedAxisLinesNeedATypeThatTakesThem)
{
    const std::string axes = "B_AXIS      B  4  +GB\r\nC_AXIS      C  5  +GC\r\nROTATE_AXIS_ANGLE 4 0. 0. 10.\r\n";
    struct Case {
        const char* type;
        int reports;
    };
    for (const Case& c : {Case{"SPN_B 0 0 0 1 1 1 0", 1}, Case{"SPN_BonC 0 0 0 1 1 1 0", 0},
                          Case{"SPN_B 0 0 0 1 1 1 0", 1}}) {
        guiTermDll();
        ASSERT_EQ(startEngineIn(tempFolder_), 0);
        msgRebuildFilteredList(0);
        const std::string definition = fixtureDefinitionWith(
            {{"X5.3Y5.3Z5.3", "X5.3Y5.3Z5.3B5.3C5.3"},
             {"Z_AXIS      Z  3  +GZ", "Z_AXIS      Z  3  +GZ\r\n" + axes + "MULTIAXIS   " + c.type}});
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
        ASSERT_EQ(prgOpenProgram(writeFile("G90G00X0Y0Z100.\nM30\n").c_str()), 0);
        treset_sw(0);
        treset_sw(0);
        EXPECT_EQ(reported(-1020), c.reports) << c.type;
        const CRotateAxis* b = kinRotaryAxisObject(kinEngine().kinAxisIndexB);
        ASSERT_NE(b, nullptr) << c.type;
        EXPECT_EQ(b->slant, c.reports == 0) << c.type;
    }
}

} // namespace

namespace {

// A head whose B axis line is inclined: every direction is solved through both calculator
// solutions, the one nearer to where the axes stand is taken, and turning the head to it
// brings the tool onto the direction.
TEST_F(MachineReset, InclinedHeadTurnsTheToolOntoTheDirection)
{
    reset("SPN_BonC 0 0 0 1 1 1 0", "B_AXIS      B  4  +GB\r\nC_AXIS      C  5  +GC\r\nROTATE_AXIS_ANGLE 4 0. 0. 10.\r\n");
    const CRotateAxis* b = kinRotaryAxisObject(kinEngine().kinAxisIndexB);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->slant);
    const double s = std::sqrt(0.5);
    const txpos directions[] = {{1, 0, 0}, {0, 1, 0}, {s, 0, s}, {0, -s, s}, {0.48, -0.6, 0.64}, {-0.36, 0.48, -0.8}};
    for (const txpos& d : directions) {
        txpos chosen[2];
        for (int standing = 0; standing < 2; ++standing) {
            kinRotaryState().lastMachine = {0, standing * 180.0, standing * 180.0};
            kinCurrentRecord().toolVector = {d.x, d.y, d.z};
            txpos turns{};
            ASSERT_TRUE(kinCallHandler(turns, KIN_CMD_SOLVE, nullptr, nullptr, nullptr, nullptr));
            ASSERT_TRUE(std::isfinite(turns.y) && std::isfinite(turns.z));
            // The solve gives the turns from where the axes stand.
            double angles[3] = {0, standing * 180.0 + turns.y, standing * 180.0 + turns.z};
            chosen[standing] = {0, normaliseAngle(angles[1], 0), normaliseAngle(angles[2], 0)};
            kinCallHandler(turns, KIN_CMD_SET_ANGLES, &angles[0], &angles[1], &angles[2], nullptr);
            // the tool's own axis: Z, or where the station's mount turns it
            txpos axis = posMultiM4x4({0, 0, 1}, kinStationToolSetting());
            double zero = 0;
            txpos origin{}, tool{};
            kinCallHandler(origin, KIN_CMD_HEAD_POINT, &zero, &zero, &zero, nullptr);
            kinCallHandler(tool, KIN_CMD_HEAD_POINT, &axis.x, &axis.y, &axis.z, nullptr);
            const std::string what = "standing " + std::to_string(standing * 180) + " for " + std::to_string(d.x) +
                                     " " + std::to_string(d.y) + " " + std::to_string(d.z);
            EXPECT_NEAR(tool.x - origin.x, d.x, 1e-9) << what;
            EXPECT_NEAR(tool.y - origin.y, d.y, 1e-9) << what;
            EXPECT_NEAR(tool.z - origin.z, d.z, 1e-9) << what;
        }
        // Standing half a turn away on both axes takes the other solution.
        EXPECT_GT(wrap180(chosen[0].y - chosen[1].y) + wrap180(chosen[0].z - chosen[1].z), 1.0)
            << d.x << " " << d.y << " " << d.z;
    }
    EXPECT_EQ(reported(kMsgRotarySolveFailed), 0);
}

} // namespace
