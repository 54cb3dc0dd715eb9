// Rotary moves through the run driver on a machine whose C table turns the work: the move
// is divided into steps of the step angle, each step turns the table and hands the tool
// point to the linear interpolator, and the C axis follows.
#include <cmath>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_path_record.h"
#include "motion/axis_values.h"
#include "motion/motion_buffer.h"
#include "motion/motion_executor.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/rotary_step.h"
#include "stockengine/stock_engine.h"
#include "tx_math.h"

namespace {

// What the cut slot sees of one step: the step's tool point (the linear interpolator's), the
// C axis target, that point carried back into the table's frame, and the cut's own start
// and end, which lie on the work on the table.
struct SeenStep {
    txpos point;
    double axisC;
    txpos inTable;
    double axisX, axisY;
    txpos cutStart, cutEnd;
};

std::vector<SeenStep>& seenSteps()
{
    static std::vector<SeenStep> steps;
    return steps;
}

int reportedCount(long code)
{
    int n = 0;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        n += m->msg.code == code;
    return n;
}

int failureCount()
{
    int n = 0;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        n += m->msg.code < 0;
    return n;
}

constexpr int kAxisC = 3; // the fourth axis of the definition

int32_t recordStep(int32_t, const StockCutMove& move)
{
    const txpos &start = move.start, &end = move.end;
    double c = axisValues().target[kAxisC];
    txpos p = motionExecState().stepPoint, inTable;
    kinCallHandler(inTable, KIN_CMD_UNROTATE_POINT, nullptr, nullptr, &c, &p);
    seenSteps().push_back({p, c, inTable, axisValues().target[0], axisValues().target[1], start, end});
    return 0;
}

class FiveAxisRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        seenSteps().clear();
        stkSlots().cut = recordStep;
        savedSwitches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting;
    }

    void TearDown() override
    {
        stkSlots().cut = nullptr;
        runOptions().simSwitches = savedSwitches_;
        // the table and its handler are engine-wide: the next test's machine has neither
        kinPathRecords().fill(KinPathRecord{});
        kinEngine().slots.fill(nullptr);
        EngineTest::TearDown();
    }

    // The fixture with a C table at the origin, direction factors 1.
    void openTableMachine(const char* type = "TABLE_C 0 0 0 1 1 1 0", const std::string& extra = "")
    {
        const std::string definition = fixtureDefinitionWith(
            {{"X5.3Y5.3Z5.3", "X5.3Y5.3Z5.3B5.3C5.3"},
             {"Z_AXIS      Z  3  +GZ", std::string("Z_AXIS      Z  3  +GZ\r\nC_AXIS      C  4  +GC\r\nB_AXIS      B  5  +GB\r\n") +
                                          extra + "MULTIAXIS   " + type}});
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
    }

    void open(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        takePosted();
        msgRebuildFilteredList(0);
    }

    uint32_t savedSwitches_ = 0;
};

// G01 X50. C90. from X0 C0 at Z100: 18 steps of 5 degrees; step k hands (50k/18, 0, 100)
// to the linear interpolator with C at 5k, the point lying at radius 50k/18 and polar angle
// 5k degrees in the turned table's frame.
void expectSteppedTableTurn()
{
    ASSERT_EQ(seenSteps().size(), 18u) << "90 degrees in steps of 5";
    EXPECT_EQ(motionExecState().stepCount, 18);
    for (int k = 1; k <= 18; ++k) {
        SCOPED_TRACE(k);
        const SeenStep& s = seenSteps()[k - 1];
        EXPECT_NEAR(s.point.x, 50.0 * k / 18, 1e-9);
        EXPECT_NEAR(s.point.y, 0, 1e-9);
        EXPECT_NEAR(s.point.z, 100, 1e-9);
        EXPECT_NEAR(s.axisC, 5.0 * k, 1e-9);
        EXPECT_NEAR(std::hypot(s.inTable.x, s.inTable.y), 50.0 * k / 18, 1e-9);
        EXPECT_NEAR(std::atan2(s.inTable.y, s.inTable.x) * 180 / kPi, 5.0 * k, 1e-9);
        // the linear axes carry the point in the turned table's frame
        EXPECT_NEAR(s.axisX, s.inTable.x, 1e-9);
        EXPECT_NEAR(s.axisY, s.inTable.y, 1e-9);
        // the work turns with the table: the cut runs there, each step from where the last ended
        EXPECT_NEAR(s.cutEnd.x, s.inTable.x, 1e-9);
        EXPECT_NEAR(s.cutEnd.y, s.inTable.y, 1e-9);
        EXPECT_NEAR(s.cutEnd.z, s.inTable.z, 1e-9);
        const txpos last = k == 1 ? txpos{0, 0, 100} : seenSteps()[k - 2].cutEnd;
        EXPECT_NEAR(s.cutStart.x, last.x, 1e-9);
        EXPECT_NEAR(s.cutStart.y, last.y, 1e-9);
        EXPECT_NEAR(s.cutStart.z, last.z, 1e-9);
    }
    EXPECT_NEAR(kinCurrentRecord().angleCache[2], 90, 1e-12);
    EXPECT_EQ(reportedCount(kMsgUnknownMotionKind), 0);
}

constexpr const char* kTableTurnProgram = "G90G00X0Y0Z100.B0C0S3000M03M08\nG01X50.C90.F1000.\nM30\n";

TEST_F(FiveAxisRun, ATableTurnIsSteppedAndEachStepCarriesItsAngle)
{
    for (const char* type : {"TABLE_C 0 0 0 1 1 1 0", "TABLE_ConB 0 0 0 1 1 1 0"}) {
        SCOPED_TRACE(type);
        openTableMachine(type);
        open(kTableTurnProgram);
        blockexec();
        seenSteps().clear();
        blockexec();
        expectSteppedTableTurn();
    }
}

// The same run from the five-axis fixture on disk (B carrying a C table, both at the origin).
TEST_F(FiveAxisRun, TheFiveAxisFixtureRunsTheTableTurn)
{
    const std::string path = std::string(TX_TEST_DATA_DIR) + "/fanuc_mill_table_conb.mch";
    ASSERT_EQ(guiFileOpenMch(platFromUtf8(path).c_str()), 0);
    open(kTableTurnProgram);
    blockexec();
    seenSteps().clear();
    blockexec();
    expectSteppedTableTurn();
}

// A table whose C line stands off the origin turns the work about that line: the cut and the
// linear axes both carry step k's tool point turned by 5k degrees about the centre. The
// centre is the definition's ORIGIN plus the axis origin, so both definitions put it at
// (10, 5).
TEST_F(FiveAxisRun, TheLinearAxesCarryThePointTurnedAboutTheTablesCentre)
{
    const txpos centre{10, 5, 0};
    const char* const centreLines[] = {"C_AXIS_ORIGIN  10.  5.\r\n", "ORIGIN  4.  3.  0.\r\nC_AXIS_ORIGIN  6.  2.\r\n"};
    for (const char* type : {"TABLE_C 0 0 0 1 1 1 0", "TABLE_ConB 0 0 0 1 1 1 0", "SPN_B_TBL_C 0 0 0 1 1 1 0"}) {
        for (const char* lines : centreLines) {
            SCOPED_TRACE(std::string(type) + " / " + lines);
            openTableMachine(type, lines);
            open(kTableTurnProgram);
            blockexec();
            seenSteps().clear();
            blockexec();
            ASSERT_EQ(seenSteps().size(), 18u);
            for (int k = 1; k <= 18; ++k) {
                SCOPED_TRACE(k);
                const SeenStep& s = seenSteps()[k - 1];
                const double turn = 5.0 * k * kPi / 180, dx = s.point.x - centre.x, dy = s.point.y - centre.y;
                const txpos turned{centre.x + dx * std::cos(turn) - dy * std::sin(turn),
                                   centre.y + dx * std::sin(turn) + dy * std::cos(turn), s.point.z};
                EXPECT_NEAR(s.cutEnd.x, turned.x, 1e-9);
                EXPECT_NEAR(s.cutEnd.y, turned.y, 1e-9);
                EXPECT_NEAR(s.axisX, turned.x, 1e-9);
                EXPECT_NEAR(s.axisY, turned.y, 1e-9);
            }
        }
    }
}

// Every type with a C table cuts the C turn on the turned work: step k's cut ends at the
// step's tool point turned by 5k degrees about the table's line, and starts where the last
// one ended; an upside-down table has the work turned over about Y before the turn.
TEST_F(FiveAxisRun, EveryTypeWithACTableCutsTheTurnOnTheTurnedWork)
{
    struct Case {
        const char* type;
        bool turnedOver;
    };
    const Case cases[] = {
        {"TABLE_C_InvZ", true},       {"TABLE_ABC", false},         {"SPN_UINDEX", false},
        {"SPN_UINDEX_BonC", false},   {"SPN_B_TBL_C", false},       {"SPN_B_M0L90_TBL_C", false},
        {"TGR_200", false},           {"SPN_A90_TBL_BonC", false},  {"SPN_A90_TBL_AonC", false},
        {"SPN_INDEX_TBL_YonC", false}, {"TURRET_TBL_C", false},     {"TURRET_Bp90_TBL_C", false},
        {"TURRET_Bm90_TBL_C", false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.type);
        openTableMachine((std::string(t.type) + " 0 0 0 1 1 1 0").c_str());
        open(kTableTurnProgram);
        blockexec();
        seenSteps().clear();
        blockexec();
        ASSERT_EQ(seenSteps().size(), 18u) << "90 degrees in steps of 5";
        EXPECT_EQ(failureCount(), 0);
        for (int k = 1; k <= 18; ++k) {
            SCOPED_TRACE(k);
            const SeenStep& s = seenSteps()[k - 1];
            EXPECT_NEAR(s.axisC, 5.0 * k, 1e-9);
            EXPECT_NEAR(std::hypot(s.point.x, s.point.y), 50.0 * k / 18, 1e-9);
            const double turn = 5.0 * k * kPi / 180, side = t.turnedOver ? -1.0 : 1.0;
            // an upside-down table's work is turned back over first, then turned back by C
            const double x = side * s.point.x;
            const txpos onWork{x * std::cos(turn) - s.point.y * std::sin(turn),
                               x * std::sin(turn) + s.point.y * std::cos(turn), side * s.point.z};
            EXPECT_NEAR(s.cutEnd.x, onWork.x, 1e-9);
            EXPECT_NEAR(s.cutEnd.y, onWork.y, 1e-9);
            EXPECT_NEAR(s.cutEnd.z, onWork.z, 1e-9);
            if (k > 1) {
                EXPECT_NEAR(s.cutStart.x, seenSteps()[k - 2].cutEnd.x, 1e-9);
                EXPECT_NEAR(s.cutStart.y, seenSteps()[k - 2].cutEnd.y, 1e-9);
                EXPECT_NEAR(s.cutStart.z, seenSteps()[k - 2].cutEnd.z, 1e-9);
            }
        }
    }
}

TEST_F(FiveAxisRun, TheTurnIsTheMachineTypesTurnOfTheWord)
{
    struct Case {
        const char* name;
        const char* type;
        const char* program;
        int steps;
        double angle, axisC;
    };
    const Case cases[] = {
        // C350 was the short way back from 0: the axis stands at -10
        {"the short way over zero", "TABLE_C 0 0 0 1 1 1 0", "G90G00X0Y0Z100.C350.\nG01C10.F1000.\nM30\n", 4, 10, 10},
        {"incremental words add", "TABLE_C 0 0 0 1 1 1 0", "G90G00X0Y0Z100.C30.\nG91G01C-45.F1000.\nM30\n", 9, 345, -15},
        {"a reversed table turns the other way", "TABLE_C 0 0 0 1 1 -1 0", "G90G00X0Y0Z100.C0\nG01C90.F1000.\nM30\n", 18,
         270, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTableMachine(c.type);
        open(c.program);
        blockexec();
        seenSteps().clear();
        blockexec();
        EXPECT_EQ(seenSteps().size(), static_cast<size_t>(c.steps));
        EXPECT_NEAR(kinCurrentRecord().angleCache[2], c.angle, 1e-9);
        EXPECT_NEAR(axisValues().target[kAxisC], c.axisC, 1e-9);
    }
}

TEST_F(FiveAxisRun, AnOverflowingRotaryWordMovesNothingAndNoNaNReachesTheAxes)
{
    openTableMachine();
    open("G90G00X0Y0Z100.C0\nG01X50.C1" + std::string(400, '9') + ".F1000.\nM30\n");
    blockexec();
    seenSteps().clear();
    blockexec();
    for (double v : axisValues().target)
        EXPECT_TRUE(std::isfinite(v));
    for (double v : kinCurrentRecord().angleCache)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(seenSteps().empty());
    EXPECT_GT(failureCount(), 0) << "the block is refused";
}

// A hole cycle's positioning carries the block's rotary word to every hole: an absolute
// word turns the table once, an incremental one again at each hole.
TEST_F(FiveAxisRun, ARotaryWordOfAHoleCycleTurnsAsTheWordSays)
{
    struct Case {
        const char* cycle;
        double angle;
    };
    const Case cases[] = {{"G90G81X10.Y0Z-5.R2.C90.K2F100.", 90}, {"G91G81X0Y0Z-7.R-98.C30.K3F100.", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        openTableMachine();
        open(std::string("G90G00X10.Y0Z100.C0S3000M03M08\n") + c.cycle + "\nG80\nM30\n");
        blockexec();
        blockexec();
        EXPECT_NEAR(kinCurrentRecord().angleCache[2], c.angle, 1e-9);
        EXPECT_NEAR(axisValues().target[kAxisC], c.angle, 1e-9);
        EXPECT_EQ(failureCount(), 0);
    }
}

// A hole drilled after the table turned is recorded where it lies on the work.
TEST_F(FiveAxisRun, AHoleDrilledOnTheTurnedTableIsRecordedWhereTheWorkHasIt)
{
    static std::vector<txpos> bottoms;
    bottoms.clear();
    const auto kept = motSinks().recordHole;
    motSinks().recordHole = [](const txpos&, const txpos& end) { bottoms.push_back(end); };
    runOptions().simSwitches |= kSimHoleCheck; // the fixture restores the switches
    openTableMachine();
    open("G90G00X10.Y0Z100.C90.\nG81X10.Y0Z-5.R2.F100.\nG80\nM30\n");
    blockexec();
    blockexec();
    motSinks().recordHole = kept;
    ASSERT_FALSE(bottoms.empty());
    EXPECT_NEAR(bottoms.back().x, 0, 1e-9);
    EXPECT_NEAR(bottoms.back().y, 10, 1e-9);
    EXPECT_NEAR(bottoms.back().z, -5, 1e-9);
}

} // namespace
