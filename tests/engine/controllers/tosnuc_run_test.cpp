// TOSNUC programs through the run driver on the TOSNUC_M fixture: V variables, names bound by
// DS, comma assignments, IF ... GO and GO jumps, the G57 H sets and G58 offset setting, the
// hole pattern the end of a block drills, and calls; then the 600 and 520 profiles.
#include <cmath>
#include <string>
#include <vector>

#include "controllers/tosnuc_hooks.h"
#include "core/work_offset_state.h"
#include "engine/controllers/data_machine_run.h"
#include "engine/ncdata/block_word_values.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "handlers/work_offsets.h"
#include "motion/motion_state.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"
#include "macro/macro_engine_values.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "tools/offset_memory.h"

namespace {

// Fixture for TOSNUC programs. SetUp loads the TOSNUC_M profile, and a test that needs another
// controller or other machine codes loads the definition again before it runs a program.
class TosnucRun : public DataMachineRun {
protected:
    void SetUp() override
    {
        DataMachineRun::SetUp();
        loadTosnuc("TOSNUC_M");
    }
    // Takes the profile by rewriting the MACRO row of the one machine file, so the profiles share
    // everything else in it. Text after the name goes into the row too, as in "TOSNUC_M
    // N0201-2_11", which turns an option on.
    void loadTosnuc(const std::string& controller)
    {
        loadDataMachine("tosnuc_m.mch", {{"MACRO       TOSNUC_M", "MACRO       " + controller}});
    }
    // Runs the lines between a program header and M30.
    void runBody(const std::string& body) { runWhole("O1\n" + body + "M30\n"); }
};

// The holes (X, Y) of the feed moves that reach Z-10.
std::vector<std::pair<double, double>> holesAtDepth(const std::vector<std::vector<double>>& moves)
{
    std::vector<std::pair<double, double>> holes;
    // A move is {kind, X, Y, Z}, with kind 3 for a feed and 5 for a rapid. Rapids and feeds that
    // end at another depth drop out, so each drilled hole counts once and the order of drilling is
    // kept.
    for (const std::vector<double>& m : moves)
        if (m[0] == 3 && std::abs(m[3] + 10.0) < 1e-9)
            holes.emplace_back(m[1], m[2]);
    return holes;
}

TEST_F(TosnucRun, AVariableLoopMovesUntilItsConditionFails)
{
    // V1 is 10, 20 and 30 at N5. After the third move it becomes 40, [40 .LT. 40.] is false and
    // the loop ends, so there is no move to X40 and V1 keeps 40.
    runBody("G90 G00 X0 Y0 Z0\n,V1=10.\nN5 G01 X[V1] Y0 F500\n,V1=V1+10.\nIF [V1 .LT. 40.] GO 5\n");
    const std::vector<std::vector<double>> expected = {{5, 0, 0, 0}, {3, 10, 0, 0}, {3, 20, 0, 0}, {3, 30, 0, 0}};
    EXPECT_EQ(moves(), expected);
    EXPECT_EQ(variable(1), 40.0);
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, VariablesByNumberLetterAndName)
{
    // V2 is 2*3 = 6, which needs V1 written before V2 in the same list. V20 is 7+7 = 14, and V3 is
    // given a value first so that assigning V0 can be seen to take it away. DS binds ABC to V12
    // and XPOS to V13, so the next list writes V12 = 3 and V13 = 3+1 = 4.
    runBody(",V1=2,V2=V1*3\n,V9001=7.\n,V20=VA+A\n,V3=1.\n,V3=V0\nDS,ABC=12,XPOS=13\n,ABC=3,XPOS=ABC+1\n"
            "DS,0\n,V21=V5000\n,V5000=8.\n");
    EXPECT_EQ(variable(2), 6.0) << "the list assigns in order";
    EXPECT_EQ(variable(20), 14.0) << "V9001, VA and A are one variable";
    EXPECT_FALSE(defined(3)) << "V0 is undefined";
    EXPECT_EQ(variable(12), 3.0) << "ABC was V12";
    EXPECT_EQ(variable(13), 4.0);
    EXPECT_EQ(tosnucFindVarName(L"ABC"), -1) << "DS,0 unbinds every name";
    EXPECT_TRUE(defined(21)) << "a new number above 699 reads 0, defined";
    EXPECT_EQ(variable(21), 0.0);
    EXPECT_EQ(variable(5000), 8.0);
    EXPECT_EQ(variable(151), 0.0);
    EXPECT_FALSE(defined(450)) << "V450 is no variable";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, TheInterpreterResetForgetsTheBoundNames)
{
    // The program has no DS,0, so the name outlives M30 and the reset alone can be what unbinds
    // it.
    runBody("DS,ABC=12\n,ABC=3\n");
    EXPECT_EQ(tosnucFindVarName(L"ABC"), 12) << "the run bound the name";
    treset_sw(0);
    EXPECT_EQ(tosnucFindVarName(L"ABC"), -1);
}

TEST_F(TosnucRun, TheAlarmVariableReportsItsValueOnce)
{
    // Assigning 3 raises the message. The next block reads V700 after that, and the 0 it copies to
    // V1 shows that the value does not stay to be reported again.
    runBody(",V700=3\n,V1=V700\n");
    EXPECT_EQ(timesReported(kMsgTableAxisTilt), 1);
    std::wstring detail;
    for (const MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kMsgTableAxisTilt)
            detail = n->msg.detail;
    EXPECT_EQ(detail, L",V700=3:V700=3.000000") << "the block with the alarm's value";
    EXPECT_EQ(variable(1), 0.0) << "cleared after the report";
}

TEST_F(TosnucRun, CreatedVariablesStopAtTheirLimit)
{
    // The loop writes V15000 to V25099, which is 10100 new numbers. V24999 is the last one kept,
    // so 10000 fit and the other 100 writes are refused.
    runBody(",V1=15000\nN1 ,V[V1]=V1\n,V1=V1+1\nIF [V1 .LT. 25100] GO 1\n");
    EXPECT_EQ(tosnucDynamicVarCount(), kTosnucDynamicLimit);
    EXPECT_EQ(variable(15000), 15000.0);
    EXPECT_EQ(variable(24999), 24999.0);
    EXPECT_FALSE(defined(25000)) << "past the limit nothing is kept";
    // The test asks for at least one message and leaves open how many of the refused writes
    // report.
    EXPECT_GE(timesReported(kMsgNoSuchVariable), 1);
}

TEST_F(TosnucRun, JumpsToTheTargetOrReportIt)
{
    // GO,[V1+10] goes to N15 and skips V2. With V1 then 4, the first IF is false and V4=1 is
    // dropped with its block, so V4 gets its 2 from the next one. The second IF is true and jumps
    // to N100 past V5.
    runBody(",V1=5\nGO,[V1+10]\n,V2=1\nN15 ,V3=1\n,V1=4\nIF [V1 = 5] GO 100 ,V4=1\n,V4=2\nIF,V1=4,GO 100\n,V5=1\n"
            "N100\n");
    EXPECT_FALSE(defined(2)) << "jumped over";
    EXPECT_EQ(variable(3), 1.0);
    EXPECT_EQ(variable(4), 2.0) << "a false IF drops the rest of its block";
    EXPECT_FALSE(defined(5)) << "the comma form jumps too";
    // The same jump to 15, now in a program without an N15.
    runBody(",V1=5\nGO,[V1+10]\n");
    EXPECT_EQ(timesReported(kMsgNoSequence), 1);
    runBody("GO,[V1+]\nDS,AB\n");
    // The list holds the messages of the latest run alone: the missing sequence of the run before
    // is gone. The broken GO accounts for two entries, the expression and then the jump value, and
    // DS,AB without a number for the third.
    EXPECT_EQ(reported(), (std::vector<long>{kMsgMacroSyntax, kMsgMacroGotoValue, kMsgMacroSyntax}));
}

TEST_F(TosnucRun, BadStatementsReportOrDoNothing)
{
    std::string manyNames;
    // Builds six DS blocks of 40 names. The numbers wrap after 230 and so stay within 1 to 230,
    // which leaves the count of names as the one thing wrong. The ten names too many all fall in
    // the last block, for which a single message is expected.
    for (int i = 0; i < 240; ++i)
        manyNames += (i % 40 == 0 ? "\nDS" : "") + (",N" + std::to_string(i) + "=" + std::to_string(1 + i % 230));
    std::string longCondition = "IF [";
    // Fifty terms of nine characters make a condition of over 450 characters that is well formed,
    // so its length is what gets it refused.
    for (int i = 0; i < 50; ++i)
        longCondition += "V1=0 AND ";
    // The messages must match exactly and in order. An empty list means that the block is passed
    // over without a word.
    struct Case {
        std::string block;
        std::vector<long> messages;
    } cases[] = {
        {",VX1=2\n", {kMsgMacroSyntax}},        // no variable: the evaluator's syntax message
        {",V=2\n", {}},                          // a bare V
        {",V99999999999=2\n", {}},               // past 32 bits
        {"DS,TOOLONGNAME=5\n", {kMsgMacroSyntax}}, // over 7 characters
        {"DS,AB=231\n", {kMsgMacroSyntax}},       // past the 230 numbers
        {manyNames.substr(1) + "\n", {kMsgMacroSyntax}}, // the table holds 230 names
        {"GO\n", {kMsgMacroSyntax}},
        {"SV\n", {kMsgMacroSyntax}},
        {"IF V1 GO 5\n", {kMsgMacroSyntax}},
        {"IF [1] X5.\n", {kMsgMacroSyntax}},
        {",V1000=5\n", {-2507}},                 // a read-only row
        {longCondition + "V1=0] GO 5\n", {kMsgMacroSyntax}}, // past the evaluator's text buffer
        {"G01 X1[V1] F100.\n", {-2004}},        // "[" after a digit is no value: the parser refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.substr(0, 40));
        runBody(c.block);
        EXPECT_EQ(reported(), c.messages);
        tosnucVarName(L'I', L"", L"");
    }
    runBody(",V1=2\nG01 X[V1+1 F100.\n");
    EXPECT_FALSE(reported().empty()) << "an open bracket is no value";
}

TEST_F(TosnucRun, G57HSelectsItsSetAndG58SetsOffsets)
{
    // The memory outlives a program run, and the sums below need H3 to start from nothing.
    toolOffsetMemory() = OffsetMemory{};
    // The engine counts these sets from its own base: H905 is set 8 here, and H902 is set 5 in the
    // test of the 520, so the set is the H value less 897. V1101 gives back the H value as
    // programmed.
    runBody("G57 H905\n,V10=V1101\n");
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 8.0);
    EXPECT_EQ(variable(10), 905.0);
    runBody("G57 H1000\n");
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, -1.0) << "no set H1000";
    EXPECT_EQ(variable(kTosnucG57hNumberVariable), 0.0);

    // G58 sets and G59 adds, with L1 for the geometry and L2 for the wear. H3 gets geometry 2 and
    // wear 0.5+0.25 = 0.75, and V7503 reads that wear.
    runBody("G58 L1 H3 R2.\nG58 L2 H3 R0.5\nG59 L2 H3 R0.25\n,V11=V7503\n");
    EXPECT_EQ(variable(11), 0.75) << "the wear of H3";
    // The value is asked for directly, outside a run, so the block words must hold the H3 that the
    // call looks up.
    setBlockWords<false>({{L'H', 3}});
    AddressDefinition h;
    h.letter = L'H';
    vardats answer;
    cncGetToolOffsetValue(&answer, &h, nullptr);
    EXPECT_EQ(answer.value, 2.75) << "geometry plus wear";
    // A negative, a fractional and a far too large offset number. Had one of them been taken for
    // H3, its wear would now be 1.
    for (const char* block : {"G58 L2 H-3 R1.\n", "G58 L2 H0.5 R1.\n", "G58 L2 H99999 R1.\n"})
        runBody(block);
    EXPECT_EQ(variable(7503), 0.75) << "no other offset moved";

    // The X, Y and further axes of a set take five variables: X of H901 is V3001, X of H902 is
    // V3006 and X of H903 is V3011. Here X becomes 10+1 = 11.
    runBody("G58 H902 X10. Y-5.\nG59 H902 X1.\n,V12=V3007\n,V13=V3006\n");
    EXPECT_EQ(variable(12), -5.0) << "Y of G57H902";
    EXPECT_EQ(variable(13), 11.0) << "X set, then added to";
}

TEST_F(TosnucRun, SystemRowsReadTheModalWordsAndPositions)
{
    runBody("G90 G00 X12. Y-4. Z3.\nT7\nD5\n,V10=V958\n,V11=V1441\n,V12=V1442\n,V13=V1100\n");
    EXPECT_EQ(variable(10), 7.0) << "T-code modal value";
    EXPECT_EQ(variable(11), 12.0) << "block-end X";
    EXPECT_EQ(variable(12), -4.0);
    EXPECT_TRUE(defined(13)) << "D-code modal value";
    // Writing a system row that can only be read gives the same -2507 as V1000 does in the test of
    // bad statements.
    runBody(",V1521=1.\n");
    EXPECT_EQ(reported(), std::vector<long>{-2507}) << "the skip position is read-only";
}

TEST_F(TosnucRun, G158CopiesASetShiftedAndG53GivesUpTheCoordinateShift)
{
    // The copy goes from the set in A to the set in H, adding X and taking off U and W: X is
    // 10+5-1 = 14, Y stays 20 and Z is 30-2 = 28. With A1000 the X1. is dropped as well, so X of
    // H903 stays 0.
    runBody("G58 H901 X10. Y20. Z30.\nG158 H902 A901. X5. U1. W2.\n,V10=V3006\n,V11=V3007\n,V12=V3008\n"
            "G158 H903 A1000. X1.\n,V13=V3011\n");
    EXPECT_EQ(variable(10), 14.0) << "X of H901 + X - U";
    EXPECT_EQ(variable(11), 20.0);
    EXPECT_EQ(variable(12), 28.0) << "Z of H901 - W";
    EXPECT_EQ(variable(13), 0.0) << "no set A1000: nothing copied";

    // G92 calls the point at X50 zero, so V1441 reads 0 with a shift of 50 behind it. G53 gives
    // that shift back without a move, and the same variable reads 50 again.
    runBody("G90 G00 X50. Y0 Z0\nG92 X0 Y0 Z0\n,V20=V1441\nG53\n,V21=V1441\n");
    EXPECT_EQ(variable(20), 0.0);
    EXPECT_EQ(ncCoordinateShift().coordinateShiftXYZ.x, 0.0) << "G53 gave up the shift";
    EXPECT_EQ(variable(21), 50.0) << "the block-end X plus its shift";
}

TEST_F(TosnucRun, G73LeavesOutTheLengthOffsetForItsBlockOnly)
{
    toolOffsetMemory() = OffsetMemory{};
    open("O1\nG58 L1 H1 R100.\nG90 G54 G00 X0 Y0 Z200.\nG43 Z50. H1\nG73 G00 Z10.\nG00 Z20.\nM30\n");
    // The O line counts as a step, so four steps end with the G43 block. The G73 and the plain G00
    // blocks then take one step each, to be looked at apart.
    step(4);
    EXPECT_NEAR(ncModal().machinePos.z, 150.0, 1e-9) << "Z50 plus the length 100";
    step();
    EXPECT_NEAR(ncModal().machinePos.z, 10.0, 1e-9) << "G73: the machine set without the length";
    step();
    EXPECT_NEAR(ncModal().machinePos.z, 120.0, 1e-9) << "the next block has its length again";
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 0.0) << "the set stays";
}

TEST_F(TosnucRun, The520SetsOffsetsByItsOwnRules)
{
    loadTosnuc("TOSNUC520");
    toolOffsetMemory() = OffsetMemory{};
    // The second and third blocks name neither H nor D and go to offset 1 in both the length and
    // the radius table: 1 set, then 0.5 added, gives 1.5. In the first block L2 means geometry,
    // where TOSNUC_M takes it as wear.
    runBody("G58 L2 H3 D4 R2.\nG58 R1.\nG59 R0.5\nG58 L5 H902 X4. Y-1.\nG58 L5 H903\n");
    double geometry = 0.0, wear = 0.0, first = 0.0, firstD = 0.0, x = 0.0;
    toolGetOffset(OffsetTable::Length, 3, false, &geometry);
    toolGetOffset(OffsetTable::Length, 3, true, &wear);
    toolGetOffset(OffsetTable::Length, 1, false, &first);
    toolGetOffset(OffsetTable::Radius, 1, false, &firstD);
    EXPECT_EQ(geometry, 2.0) << "L2 writes the geometry on the 520";
    EXPECT_EQ(wear, 0.0);
    EXPECT_EQ(first, 1.5) << "without H the offset is 1";
    EXPECT_EQ(firstD, 1.5) << "and without D too";
    workOffsetGetAxisValue(5, macroWorkOffsetAxisCode(0), &x);
    EXPECT_EQ(x, 4.0) << "an L other than 1 and 2 sets G57H902";

    // The sub-program's rapid to X5 is the last move, so the call by E was made.
    runWhole("O1\nG90 G00 X0 Y0 Z0\nM98 E200\nM30\nO200\nG00 X5.\nM99\n");
    EXPECT_EQ(moves().back(), (std::vector<double>{5, 5, 0, 0})) << "E names the sub-program";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, TheOptionG57AddsItsSetsAndNamesMacrosByP)
{
    // G58 and G59 are moved from setting offsets to selecting sets, which is why G198 and G199
    // take over the data input. The longer O format is needed for the program O80008001 called
    // below.
    loadDataMachine("tosnuc_m.mch", {{"MACRO       TOSNUC_M", "MACRO       TOSNUC_M  N0201-2_11"},
                                     {"N5O4P5", "N5O8P5"}, // program numbers of eight digits
                                     {"PROGRAMMABLE_DATA_INPUT  G58\nPROGRAMMABLE_DATA_INPUT  G59",
                                      "SELECT_WORK58       G58\nSELECT_WORK59       G59\n"
                                      "PROGRAMMABLE_DATA_INPUT  G198\nPROGRAMMABLE_DATA_INPUT  G199"}});
    // With the option G57, G58 and G59 select sets 103 to 105, while G54 keeps the ordinary set 1.
    const std::pair<const char*, double> selections[] = {{"G57", 103}, {"G58", 104}, {"G59", 105}, {"G54", 1}};
    for (const auto& [block, set] : selections) {
        runBody(std::string(block) + "\n");
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, set) << block;
    }
    runBody("G198 H901 X10.\nG199 H901 X1.\n,V10=V3001\n");
    EXPECT_EQ(variable(10), 11.0) << "G198 sets and G199 adds";
    // P8001 is turned into the eight-digit number and P100 is not. Both calls stand in one
    // program, so the two rules are seen side by side.
    runWhole("O1\nG65 P8001 A2.\nG65 P100\nM30\nO80008001\n,V100=VA\nM99\nO100\n,V101=1\nM99\n");
    EXPECT_EQ(variable(100), 2.0) << "P8001 calls the program 80008001";
    EXPECT_EQ(variable(101), 1.0) << "other numbers call as written";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, WithTheOptionG57ACommaBeforeCOrRIsACorner)
{
    loadDataMachine("tosnuc_m.mch", {{"MACRO       TOSNUC_M", "MACRO       TOSNUC_M  N0201-2_11\nNC_PARAM    N0201-2_11  1"},
                                     {"GM/N5", "GM/,N5"},
                                     {"CUTTING_MOVE        G01", "CUTTING_MOVE        G01  tmill"}});
    runBody("G90 G00 X0 Y0 Z0\nG01 X10. Y0 ,C2. F100. ,V1=5.\nY10.\n");
    // The corner is at X10 Y0. A chamfer of 2 ends the first feed at X8, cuts across to X10 Y2 and
    // goes on from there to Y10.
    const std::vector<std::vector<double>> expected = {
        {5, 0, 0, 0}, {3, 8, 0, 0}, {3, 10, 2, 0}, {3, 10, 10, 0}};
    EXPECT_EQ(moves(), expected) << "the chamfer of 2 between the moves";
    EXPECT_EQ(variable(1), 5.0) << "a comma before a V still assigns";
}

TEST_F(TosnucRun, CodesCallTheirProgramsWithLetterArguments)
{
    loadDataMachine("tosnuc_m.mch", {{"TOOL_NUMBER       T", "CALLBYT           T1001\nCALLBYGM          M100  O9100\n"
                                                             "CALLBYGM          M200  O9200\n"
                                                             "MODALCALL2BYGM    M300  O9300"}});
    // M100 passes A3. and B2., so V100 is 6. The M100 A5. inside O9100 starts no new call, which
    // would enter the same program again, and VA keeps its 3. M200 there is a different code and
    // does call O9200.
    runWhole("O1\nG90 G00 X0 Y0 Z0\nM100 A3. B2.\nM300 C1.\nM30\nO9100\n,V100=VA*VB\nM100 A5.\n,V101=VA\nM200\nM99\n"
             "O9200\n,V102=1\nM99\nO9300\n,V103=VC\nM99\n");
    EXPECT_EQ(variable(100), 6.0) << "M100 calls O9100 with VA and VB";
    EXPECT_EQ(variable(101), 3.0) << "M100 inside its own program calls nothing";
    EXPECT_EQ(variable(102), 1.0) << "another M code calls from inside it";
    EXPECT_EQ(variable(103), 1.0) << "M300 calls with its arguments";
    EXPECT_EQ(reported(), std::vector<long>{});

    // G66 is still open when M300 comes, so M300 is refused with a message and O9300 never sets
    // V104.
    runWhole("O1\nG66 P9200\nM300 C1.\nG67\nM30\nO9200\nM99\nO9300\n,V104=1\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgModalCallRegistered}) << "not while a modal call is open";
    EXPECT_FALSE(defined(104));
}

TEST_F(TosnucRun, ATCodeCallsItsProgramWithVT)
{
    loadDataMachine("tosnuc_m.mch", {{"TOOL_NUMBER       T", "CALLBYT           T1001"}});
    // T12 calls O1001, the program named in the CALLBYT row, and hands over 12 as VT. VT belongs
    // to the called program, so the caller's V101=VT finds nothing.
    runWhole("O1\nG90 G00 X0 Y0 Z0\nT12 X5.\n,V101=VT\nM30\nO1001\n,V100=VT\nT13\nM99\n");
    EXPECT_EQ(variable(100), 12.0) << "the T value in VT";
    EXPECT_FALSE(defined(101)) << "the caller's VT is its own";
    EXPECT_EQ(moves().back(), (std::vector<double>{5, 5, 0, 0})) << "the block's other words run";
    EXPECT_EQ(reported(), std::vector<long>{}) << "T13 inside the called program calls nothing";
}

TEST_F(TosnucRun, ACannedCycleGivesItsSetUpToTheModalCallOnlyInsideIt)
{
    open("O1\nG90 G00 X0 Y0 Z0\nG66 P100\nG01 X10. F100.\nG67\nM30\nO100\n,V100=1\nM99\n");
    step(2);
    EXPECT_EQ(cncQueryCycleOverride(), 0) << "outside the call";
    step(2); // the move and the call after it
    // The depth of 1 proves that the run stands inside O100. Without this check the next line
    // could pass for a reason that has nothing to do with the call.
    ASSERT_EQ(ncCallDepth(), 1);
    EXPECT_NE(cncQueryCycleOverride(), 0);
}

TEST_F(TosnucRun, APatternBlockDrillsItsHolesAtTheEndOfTheBlock)
{
    // L0 stores the cycle without drilling, so every hole comes from G501. P3 over I40 gives steps
    // of 40/2 = 20 and K2 over J10 a second row at Y10, which is drilled backwards from X40.
    runBody("G90 G00 X0 Y0 Z50.\nG99 G81 R2. Z-10. L0 F100.\nG501 X0 Y0 P3 K2 I40. J10.\nG80\n");
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {20, 0}, {40, 0}, {40, 10}, {20, 10}, {0, 10}};
    EXPECT_EQ(holesAtDepth(moves()), expected);
}

TEST_F(TosnucRun, UnderAModalCallEachPatternPointCallsTheProgram)
{
    const std::string drill = "O100\nG01 Z-10. F100.\nG00 Z50.\nM99\n";
    // V100 starts undefined and counts as 0 in the sum, so it ends as the number of times the
    // pattern block ran.
    runWhole("O1\nG90 G00 X0 Y0 Z50.\nG66 P100\nG501 X0 Y0 P3 K2 I40. J10. ,V100=V100+1\nG67\nG00 X70.\nM30\n" + drill);
    const std::vector<std::pair<double, double>> grid = {{0, 0}, {20, 0}, {40, 0}, {40, 10}, {20, 10}, {0, 10}};
    EXPECT_EQ(holesAtDepth(moves()), grid) << "the base point and five steps, one call each";
    EXPECT_EQ(variable(100), 6.0) << "the pattern block ran once per point";
    EXPECT_EQ(moves().back(), (std::vector<double>{5, 70, 10, 50})) << "after G67 a move calls nothing";
    EXPECT_EQ(reported(), std::vector<long>{});

    // begun where the tool stands: no base hole, and the way back follows the last call
    runWhole("O1\nG90 G00 X5. Y5. Z50.\nG66 P100\nG501 P3 K2 I40. J10.\nG67\nM30\n" + drill);
    // I40 J10 is the far corner in absolute terms, not a length. From X5 the columns lie (40-5)/2
    // = 17.5 apart, at 5, 22.5 and 40, and the second row is at Y10. The starting point itself
    // gets no hole.
    const std::vector<std::pair<double, double>> steps = {{22.5, 5}, {40, 5}, {40, 10}, {22.5, 10}, {5, 10}};
    const std::vector<std::vector<double>> all = moves();
    EXPECT_EQ(holesAtDepth(all), steps);
    // The tail below reaches three moves back from the end, so a shorter list must stop the test
    // here.
    ASSERT_GE(all.size(), 3u);
    const std::vector<std::vector<double>> tail(all.end() - 3, all.end());
    const std::vector<std::vector<double>> expected = {{3, 5, 10, -10}, {5, 5, 10, 50}, {5, 5, 5, 50}};
    EXPECT_EQ(tail, expected) << "the last hole, its retract, then back to the start";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, MacroCallsPassLetterVariablesAndReturnToTheOBlock)
{
    // The call sets its own VA to 2 and VB to 3, so V100 is 6, and V101 then reads the caller's 1.
    // O200 returns to N20, past the block that would set V102.
    runWhole("O1\n,VA=1.\nG65 P100 A2. B3.\n,V101=VA\nM98 P200\n,V102=1\nN20 ,V103=1\nM30\n"
             "O100\n,V100=VA*VB\nM99\nO200\nM99 O20\n");
    EXPECT_EQ(variable(100), 6.0) << "A and B are VA and VB of the macro";
    EXPECT_EQ(variable(101), 1.0) << "the caller's VA is back";
    EXPECT_FALSE(defined(102)) << "M99 O20 returned to N20";
    EXPECT_EQ(variable(103), 1.0);
    EXPECT_EQ(reported(), std::vector<long>{});

    // V101 is 1+3+4 = 8. V4 stays undefined because I, J and K fill their letters alone. P goes in
    // as VP = 100 even though it also names the program.
    runWhole("O1\nG65 P100 A2 I1. J3 K4.\nM30\nO100\n,V100=VA\n,V101=VI+VJ+VK\n,V102=V4\n,V103=VP\nM99\n");
    EXPECT_EQ(variable(100), 2.0) << "A2 as written, no scale";
    EXPECT_EQ(variable(101), 8.0) << "I, J and K are VI, VJ and VK";
    EXPECT_FALSE(defined(102)) << "not the sets of #4-#6";
    EXPECT_EQ(variable(103), 100.0) << "every letter passes";
}

TEST_F(TosnucRun, AssignmentsOfABlockThatCallsGoToTheCalledProgram)
{
    // The move is followed by a call to O100, so its list waits for that program: V1 is 7 and V4
    // is 7+1 = 8 there. V2 reads the caller's V1 after G67 and finds it undefined.
    runWhole("O1\nG90 G00 X0 Y0 Z0\nG66 P100\nG01 X10. F100. ,V1=7.,V4=V1+1.\nG67\n,V2=V1\nM30\n"
             "O100\n,V100=V1\n,V101=V4\nM99\n");
    EXPECT_EQ(variable(100), 7.0) << "the called program sees the block's V1";
    EXPECT_EQ(variable(101), 8.0) << "and the block's later reads the waiting value";
    EXPECT_FALSE(defined(2)) << "the caller's own V1 was never written";
    runBody("G01 X5. F100. ,V1=3.,V2=V1\n");
    EXPECT_EQ(variable(2), 3.0) << "without a call the writes are at once";
    EXPECT_EQ(reported(), std::vector<long>{});

    // the 600: while a modal call is open, locals are the arguments of the next call
    loadTosnuc("TOSNUC600");
    // The list stands in a block of its own that calls nothing. VA still waits for the call after
    // the next move, while the common V100 is written straight away.
    runWhole("O1\nG90 G00 X0 Y0 Z0\nG66 P100\n,VA=3.,V100=1.\nG01 X10. F100.\nG67\n,V2=VA\nM30\n"
             "O100\n,V101=VA\nM99\n");
    EXPECT_EQ(variable(101), 3.0) << "VA of the called program";
    EXPECT_FALSE(defined(2)) << "not the caller's";
    EXPECT_EQ(variable(100), 1.0) << "commons are written at once";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, AListAfterACallingCodeIsTheCalledProgramsWhereverTheCodeStands)
{
    loadDataMachine("tosnuc_m.mch", {{"TOOL_NUMBER       T", "TOOL_NUMBER       T\nCALLBYGM          M100  O9100"}});
    // The called program adds up, so both calls leave their trace: the first brings V1 = 5 and no
    // V2, the second V2 = 6 and no V1.
    runWhole("O1\nM100 ,V1=5.\nM100 A1. ,V2=6.\nM30\nO9100\n,V101=V101+V1\n,V102=V102+V2\nM99\n");
    EXPECT_EQ(variable(101), 5.0) << "the code just before the comma";
    EXPECT_EQ(variable(102), 6.0) << "a word between them";
    EXPECT_FALSE(defined(1)) << "the caller's own V1 was never written";
    EXPECT_FALSE(defined(2));
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, ProgramsNamedByLettersAreCalledByTheirNames)
{
    runWhole("O1\nG65 OSUB1 A2.\nM98 ODRILL L2\nG65 P100\nM30\nOSUB1\n,V100=VA\nM99\nODRILL\n,V101=V101+1\nM99\n"
             "O100\n,V102=1\nM99\n");
    EXPECT_EQ(variable(100), 2.0) << "G65 OSUB1 with its argument";
    EXPECT_EQ(variable(101), 2.0) << "M98 ODRILL twice";
    EXPECT_EQ(variable(102), 1.0) << "numbers still call by number";
    // The name is kept without its leading O, and the call of the numbered O100 after it leaves it
    // in place.
    EXPECT_EQ(tosnucProgramName(), L"DRILL") << "the last name read";
    EXPECT_EQ(reported(), std::vector<long>{});

    runWhole("O1\n,V1=100\nG65 O[V1] A4.\nM30\nO100\n,V103=VA\nM99\n");
    EXPECT_EQ(variable(103), 4.0) << "a bracketed O is a program number";
}

// The O word names the program of a call and a P beside it is an argument; only TOSNUC_M's
// option N0201-2_11 lets a G65's P name the program instead, and P is then no argument.
TEST_F(TosnucRun, TheOWordNamesTheCalledProgramWhateverPHolds)
{
    // Both programs are there in each case, so a call that takes the wrong word still finds a
    // program and shows up in V102 instead of failing.
    const std::string programs = "O2000\n,V100=VA\n,V101=VP\nM99\nO5\n,V102=1\nM99\n";
    struct Case {
        const char* controller;
        const char* call; // the block or blocks that call
        bool pIsArgument;
    } cases[] = {
        {"TOSNUC_M", "G65 O2000 P5. A3.\n", true},
        {"TOSNUC600", "G65 O2000 P5. A3.\n", true},
        {"TOSNUC_M", "G90 G00 X0 Y0 Z0\nG66 O2000 P5. A3.\nG00 X10.\nG67\n", true},
        {"TOSNUC600", "G90 G00 X0 Y0 Z0\nG66 O2000 P5. A3.\nG00 X10.\nG67\n", true},
        {"TOSNUC_M  N0201-2_11", "G65 O5 P2000 A3.\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + ": " + c.call);
        loadTosnuc(c.controller);
        runWhole(std::string("O1\n") + c.call + "M30\n" + programs);
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(variable(100), 3.0) << "O2000 ran with its argument A";
        EXPECT_FALSE(defined(102)) << "program 5 was not called";
        if (c.pIsArgument)
            EXPECT_EQ(variable(101), 5.0);
        else
            EXPECT_FALSE(defined(101)) << "the P that names the program is no argument";
    }
}

TEST_F(TosnucRun, M99ReturnsToTheSequenceOfItsOWord)
{
    runWhole("O1\nG65 O100\n,V1=1\nN20 ,V2=1\nN30 ,V3=1\nM30\nO100\nM99 O30 P20\n");
    EXPECT_EQ(reported(), std::vector<long>{});
    // V3 is set whether the return goes to N20 or N30, so the undefined V2 is what tells the two
    // apart.
    EXPECT_FALSE(defined(2)) << "the O word, not P, names the block to go on at";
    EXPECT_TRUE(defined(3));
}

// The 520 has no variables: where it goes on shows in its moves. Its M99 goes on after the
// call whatever sequence the block names.
TEST_F(TosnucRun, The520M99GoesOnAfterTheCall)
{
    loadTosnuc("TOSNUC520");
    for (const char* ret : {"M99 O20", "M99 P20", "M99 O20 P20"}) {
        SCOPED_TRACE(ret);
        runWhole(std::string("O1\nG90 G00 X0 Y0 Z0\nM98 E200\nG00 X1.\nN20 G00 X2.\nM30\nO200\nG00 X5.\n") + ret +
                 "\n");
        std::vector<double> xs;
        for (const std::vector<double>& m : moves())
            xs.push_back(m[1]);
        // The 1 is the move just after the call. A return to N20 would leave it out and give 0, 5,
        // 2.
        EXPECT_EQ(xs, (std::vector<double>{0, 5, 1, 2}));
        EXPECT_EQ(reported(), std::vector<long>{});
    }
}

TEST_F(TosnucRun, SynchronisedTappingFeedsPerRevolutionUntilItEnds)
{
    open("O1\nG90 G94 G00 X0 Y0 Z0\nS1000 M29\nG01 Z-15. F1.5\nM28\nG01 Z-30. F1500.\nM30\n");
    step(3);
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 2) << "counter-clockwise";
    // The totals run on from block to block, so the time of a cut is the difference between two
    // readings.
    const double before = motRunTotals().cutTime;
    step();
    // F1.5 at S1000 is 1.5*1000 = 1500 mm/min. The 15 mm take 0.01 minutes, the same as the second
    // cut at F1500, which is how the times show that both feeds agree.
    EXPECT_DOUBLE_EQ(ncModal().feedModal, 1500.0) << "1.5 per revolution at 1000 per minute";
    const double tapping = motRunTotals().cutTime - before;
    EXPECT_NEAR(tapping, 15.0 / 1500.0, 1e-9) << "minutes of 15 mm";
    step(2);
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 0);
    EXPECT_EQ(ncModal().feedPerRevMode, 0);
    EXPECT_DOUBLE_EQ(ncModal().feedModal, 1500.0) << "F per minute again";
    EXPECT_NEAR(motRunTotals().cutTime - before - tapping, tapping, 1e-12) << "15 mm at 1500 mm/min both";

    // the look-ahead pass changes neither spindle nor feed mode
    const int32_t kind = engRunState().runKind;
    // The run state is shared, so the kind is put back right after the direct call. In a normal
    // run this function's M29 left the spindle at 2; here spindle and feed mode must stay at 0.
    engRunState().runKind = kRunLookAheadScan;
    tosnucSynctapCcw(ncCurrentBlockWords(), nullptr, nullptr);
    engRunState().runKind = kind;
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 0);
    EXPECT_EQ(ncModal().feedPerRevMode, 0);
}

TEST_F(TosnucRun, ASecondModalCallReplacesTheFirstOnlyOnTosnucM)
{
    struct Case {
        const char* controller;
        long calledProgram; // the common variable the called program counts in
    } cases[] = {{"TOSNUC_M", 101}, {"TOSNUC600", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadTosnuc(c.controller);
        runWhole("O1\nG90 G00 X0 Y0 Z0\nG66 P100\nG66 P200\nG01 X10. F100.\nG67\nG01 X20.\nM30\n"
                 "O100\n,V100=1\nM99\nO200\n,V101=1\nM99\n");
        // Both profiles report the second G66, so the message does not tell which call stays open.
        // The variable set by the program that ran does: V101 for O200, V100 for O100.
        EXPECT_EQ(reported(), std::vector<long>{kMsgModalCallRegistered});
        EXPECT_TRUE(defined(c.calledProgram));
        EXPECT_FALSE(defined(c.calledProgram == 100 ? 101 : 100));
    }
}

TEST_F(TosnucRun, The600GivesEveryModalCallTheAssignmentsOfItsG74Block)
{
    // G74 as a word of no motion: only its assignments matter here
    loadDataMachine("tosnuc_m.mch", {{"MACRO       TOSNUC_M", "MACRO       TOSNUC600"},
                                     {"SELECT_ABS          G90", "SELECT_ABS          G90\nSELECT_ABS          G74"}});
    // The %s is a marker that the two variants below replace, not a format. O100 ends by clearing
    // its VA, so the second call has 3 again only if the assignments are given anew.
    const std::string program = "O1\nG90 G00 X0 Y0 Z0\nG66 P100\nG74 ,VA=3.\nG01 X10. F100.\nX20.\nG67\n%sX30.\nM30\n"
                                "O100\n,V1=VA\n,V100=V100+V1\n,VA=0\nM99\n";
    std::string once = program, twice = program;
    once.replace(once.find("%s"), 2, "");
    twice.replace(twice.find("%s"), 2, "G66 P100\nX40.\nG67\n");
    runWhole(once);
    EXPECT_EQ(variable(100), 6.0) << "VA is 3 in both calls, and the called program's V1 its own";
    // Had the assignments lasted past G67, the third call would have brought the sum to 9. The 6
    // also shows that V100 starts afresh with this run.
    runWhole(twice);
    EXPECT_EQ(variable(100), 6.0) << "G67 forgot the assignments: the third call has no VA";
    EXPECT_EQ(reported(), std::vector<long>{});
}

TEST_F(TosnucRun, AJumpStaysInsideItsProgram)
{
    runWhole("O1\nGO 100\n,V1=1\nM30\nO200\nN100 ,V2=1\nM99\n");
    EXPECT_EQ(reported(), std::vector<long>{kMsgNoSequence}) << "N100 belongs to O200";
    EXPECT_FALSE(defined(2));
    // N100 now stands in both programs, and the jump must take the one in O1: V2 is set and V3 is
    // not.
    runWhole("O1\nGO 100\n,V1=1\nN100 ,V2=1\nM30\nO200\nN100 ,V3=1\nM99\n");
    EXPECT_TRUE(defined(2));
    EXPECT_FALSE(defined(1));
    EXPECT_FALSE(defined(3));
}

TEST_F(TosnucRun, M99InTheMainProgramEndsItWithAMessageOutsideThe520)
{
    struct Case {
        const char* controller;
        std::vector<long> messages;
    } cases[] = {{"TOSNUC_M", {kMsgReturnOutsideMain}}, {"TOSNUC600", {kMsgReturnOutsideMain}}, {"TOSNUC520", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadTosnuc(c.controller);
        runWhole("O1\nG90 G00 X0 Y0 Z0\nM99\nG00 X10.\nM30\n");
        EXPECT_EQ(reported(), c.messages);
        // The last X is still 0, so the G00 X10. after the M99 was not reached on any of the three
        // profiles.
        EXPECT_EQ(moves().back()[1], 0.0) << "nothing after the M99 runs";
    }
}

TEST_F(TosnucRun, TheOtherProfilesHaveTheirOwnMaps)
{
    loadTosnuc("TOSNUC600");
    ASSERT_EQ(cncSelection().cncDialectHook, tosnuc600Hook);
    // V5000 is the contrast to TOSNUC_M, where reading a new number of that range creates it as a
    // defined 0. Here it stays undefined and so does V3.
    runBody(",V651=4.\n,V1=VA\n,V4000=1\n,V2=V4000\n,V3=V5000\nDS,V5=3.\nDS,ABC=7\n");
    EXPECT_EQ(variable(1), 4.0) << "V651 is VA";
    EXPECT_EQ(variable(5), 3.0) << "DS goes on at its list";
    EXPECT_EQ(tosnucFindVarName(L"ABC"), -1) << "and binds no name";
    EXPECT_FALSE(defined(2)) << "V4000-V7899 keep nothing";
    EXPECT_FALSE(defined(3)) << "no created variables";

    loadTosnuc("TOSNUC520");
    ASSERT_EQ(cncSelection().cncDialectHook, tosnuc520Hook);
    wchar_t text[] = L",V1=2";
    // Getting back the pointer it was given means that the 520 consumed none of the text.
    EXPECT_EQ(cncExecuteStatement(text, nullptr, 0), text) << "no statements";
}

} // namespace
