// SEICOS_T programs through the run driver on the SEICOS_T lathe fixture: IF with ELSE,
// relation symbols, loops of moves, the store's numbers and G10.
#include <string>
#include <vector>

#include "controllers/seicos_t_hook.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "engine/controllers/data_machine_run.h"
#include "handlers/work_offsets.h"
#include "macro/macro_engine_values.h"
#include "macro/macro_values.h"

namespace {

class SeicosRun : public DataMachineRun {
protected:
    void SetUp() override
    {
        DataMachineRun::SetUp();
        engState().turning = true; // a lathe's offsets hold diameters where turning halves them
        loadDataMachine("seicos_t.mch");
        ASSERT_EQ(cncSelection().cncDialectHook, seicosHook);
    }
    void TearDown() override
    {
        engState().turning = false;
        DataMachineRun::TearDown();
    }
    static double workOffsetX(int set)
    {
        double x = 0.0;
        workOffsetGetAxisValue(set, macroWorkOffsetAxisCode(0), &x);
        return x;
    }
};

TEST_F(SeicosRun, ALoopCutsAndRapidsUntilItsConditionFails)
{
    runWhole("O1\nG00 X50. Z5. S1000 M03\n#1=40.\nWHILE[#1GT20.]DO1\nG01 X#1 Z-30. F0.2\nG00 X[#1+4.] Z2.\n#1=#1-10.\nEND1\n"
             "M30\n");
    const std::vector<std::vector<double>> expected = {
        {5, 25, 0, 5}, {3, 20, 0, -30}, {5, 22, 0, 2}, {3, 15, 0, -30}, {5, 17, 0, 2}};
    EXPECT_EQ(moves(), expected);
    EXPECT_EQ(variable(1), 20.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(SeicosRun, IfTakesItsThenOrItsElsePart)
{
    struct Case {
        const char* program;
        double first, second; // #2 for #1 = 1 and for #1 = 2; 0 when left undefined
    } cases[] = {
        {"IF[#1EQ1]THEN#2=5 ELSE #2=6\n", 5, 6},
        {"IF[#1=1]THEN#2=5 ELSE #2=6\n", 5, 6},
        {"IF[#1<>1]THEN#2=5 ELSE #2=6\n", 6, 5},
        {"IF[#1>=2]#2=7\n", 0, 7},            // no THEN needed
        {"IF[#1LT2]THEN#2=5\n", 5, 0},        // a false IF without ELSE drops the block
        {"IF[#1EQ2]GOTO10 (ELSE) #2=1\n", 0, 0}, // an ELSE in a comment is none
        {"IF[#1EQ1]GOTO10 ELSE #2=6\n", 0, 6},   // a jump or the ELSE part
        {"WHILE[#1<2]DO1\n#2=#1\n#1=#1+1\nEND1\n", 1, 0}, // a symbol relation loops, or never enters
    };
    for (const Case& c : cases) {
        for (int one = 1; one <= 2; ++one) {
            SCOPED_TRACE(std::string(c.program) + " #1=" + std::to_string(one));
            runWhole("O1\n#2=#0\n#1=" + std::to_string(one) + "\n" + c.program + "M30\nN10 M30\n");
            const double expected = one == 1 ? c.first : c.second;
            EXPECT_EQ(defined(2), expected != 0.0);
            EXPECT_EQ(variable(2), expected);
        }
    }
    EXPECT_TRUE(reported().empty());
}

// A refused END says that the loop refused it and that the END closes no innermost loop.
TEST_F(SeicosRun, ARefusedEndIsReportedWithTheInnermostLoopMessage)
{
    struct Case {
        const char* program;
        std::vector<long> reported;
    } cases[] = {
        {"END4\n", {-2521, -2520}}, // no loop open
        // another loop's number closes the open loop, so its own END then finds none open
        {"#1=0\nWHILE[#1LT1]DO1\n#1=#1+1\nEND2\nEND1\n", {-2521, -2520, -2521, -2520}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        runWhole(std::string("O1\n") + c.program + "M30\n");
        EXPECT_EQ(reported(), c.reported);
    }
}

TEST_F(SeicosRun, TheStoreHasTheSeicosNumbers)
{
    runWhole("O1\n#500=3.\n#100=1.\n#9000=2.\nG10 L20 P48 X1.\nG10 L20 P49 X2.\n#101=#3011\nM30\n");
    EXPECT_EQ(workOffsetX(55), 1.0) << "P48 is set 55";
    EXPECT_EQ(workOffsetX(56), 0.0) << "no P49";
    EXPECT_FALSE(defined(101)) << "no date variable";
    EXPECT_TRUE(defined(100));
    EXPECT_EQ(variable(9000), 2.0);
    runWhole("O1\nM30\n");
    EXPECT_FALSE(defined(100)) << "a full reset clears #100";
    EXPECT_FALSE(defined(9000)) << "and #9000";
    EXPECT_EQ(variable(500), 3.0) << "but keeps #500";

    runWhole("O1\n#3007=1\nM30\n");
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 1) << "#3007 is read-only";
    runWhole("O1\n#2001=0.5\n#102=#2001\nM30\n");
    EXPECT_EQ(variable(102), 0.5);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(SeicosRun, G541SelectsTheFortyEightExtraSets)
{
    loadDataMachine("seicos_t.mch", {{"SELECT_WORK54       G54", "SELECT_WORK54       G54\nSELECT_WORK5X       G54.1"}});
    const std::pair<const char*, double> selections[] = {{"G54.1 P1", 8}, {"G54.1 P48", 55}, {"G54.1 P49", -1}};
    for (const auto& [block, set] : selections) {
        runWhole(std::string("O1\n") + block + "\nM30\n");
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, set) << block;
    }
}

TEST_F(SeicosRun, TheWideOffsetRowsShowOneHundredSixtyOffsetsReadOnly)
{
    runWhole("O1\n#2001=0.5\n#2701=3.\n#100=#10001\n#101=#15001\n#102=#10160\n#10001=1.\nM30\n");
    EXPECT_EQ(variable(100), 0.5) << "#10001 is the X wear of offset 1";
    EXPECT_EQ(variable(101), 3.0) << "#15001 its X";
    EXPECT_TRUE(defined(102)) << "offset 160 is the last";
    EXPECT_EQ(variable(2001), 0.5) << "the write was refused";
    EXPECT_EQ(reported(), std::vector<long>{kMsgMacroWriteRefused});

    loadDataMachine("seicos_t.mch", {{"MACRO       SEICOS_T", "MACRO       SEICOS_T  MEMORY_A"}});
    runWhole("O1\n#2701=3.\n#100=#10001\nM30\n");
    EXPECT_EQ(variable(100), 3.0) << "with MEMORY_A #10001 is the X";
}

TEST_F(SeicosRun, PositionsReadInDiameterAndG10SetsTheExternalOffset)
{
    runWhole("O1\nG00 X30. Z4.\n#100=#5001\nM30\n");
    EXPECT_NEAR(variable(100), 30.0, 1e-9) << "X as a diameter";

    runWhole("O1\nG90 G10 L2 P0 X10.\nM30\n");
    EXPECT_NEAR(workOffsetX(1), 10.0, 1e-9) << "absolute: set";
    open("O1\nG10 L2 P0 X10.\nG10 L2 P0 X10.\nM30\n");
    step(2);
    ncModal().incrementalMode = 1; // the fixture has no G91: U and W are its increments
    step();
    EXPECT_NEAR(workOffsetX(1), 20.0, 1e-9) << "incremental: added";
}

} // namespace
