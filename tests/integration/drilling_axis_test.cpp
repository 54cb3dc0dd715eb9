// Hole cycles that drill along another axis than the plane's normal: with an additional axis
// declared parallel to the drilling axis, the block that carries the axis's word drills along
// it, the plane axes and the normal standing still; a lathe's face drilling goes along Z in
// the ZX plane. txshell runs each program on a definition of machines/ given the axis or the
// cycle, and the holes' levels, the axis's end value and the tool's end point are held
// against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_exit.h"
#include "support/csv_lines.h"
#include "support/machine_batch.h"

namespace {

constexpr size_t kZLevelColumn = 12; // "Z level" of the hole report
constexpr size_t kRLevelColumn = 13; // "R level"

struct Process {
    double x, y, zLevel, rLevel;
};

struct Outcome {
    ProgramOutcome run;
    std::string report;
    std::vector<std::string> processes; // the hole report's rows, one per process
};

// The definition with the parallel axis: its letter read like the others, declared as
// axis `number` along `reference`, with a stroke.
std::string withParallelAxis(const std::string& machine, const std::string& address, const std::string& declaration,
                             int number)
{
    std::string text = MachineBatch::definitionText(machine);
    const std::string key = "ADDRESS     GM/%";
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    text.insert(at + key.size(), address);
    return text + declaration + "\nAXIS_LIMIT_MINMAX " + std::to_string(number) + " -600. 600.\n";
}

Outcome run(const std::string& definition, const std::string& program)
{
    const MachineBatch batch;
    Outcome out;
    out.run = batch.runDefinition(definition, program,
                                  "HOLECHECK on\nCUT part.h\nPPOS\nHOLECHECK report holes.csv\n");
    out.report = batch.report();
    out.processes = csvLines(readBytes(batch.file(L"holes.csv")));
    if (!out.processes.empty())
        out.processes.erase(out.processes.begin());
    return out;
}

void expectProcesses(const Outcome& out, const std::vector<Process>& expected)
{
    ASSERT_EQ(out.processes.size(), expected.size()) << out.run.output;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& row = out.processes[i];
        EXPECT_NEAR(csvNumberAt(row, 1), expected[i].x, 1e-3) << row;
        EXPECT_NEAR(csvNumberAt(row, 2), expected[i].y, 1e-3) << row;
        EXPECT_NEAR(csvNumberAt(row, kZLevelColumn), expected[i].zLevel, 1e-3) << row;
        EXPECT_NEAR(csvNumberAt(row, kRLevelColumn), expected[i].rLevel, 1e-3) << row;
    }
}

// A quill W along Z: G81 with W drills with W from where W stands (10) while Z stays at 50,
// so the tool's tip goes to Z 50 + W. G99 leaves W at the R level 2 (tip at 52), the modal X40.
// drills the same depth W-20 (tip 30) with W, and a block with only W-25. under G98 drills
// again at (40, 10) to tip 25 and returns W to its initial 10. The tool's end point is read
// back from W's end positions: X from #5004 after the G98 hole (10), Y after the first (2);
// W10 holds the tip at Z 50 + 10.
TEST(DrillingAxis, FanucQuillDrillsWithWWhileZStands)
{
    const std::string definition = withParallelAxis("fanuc_mill.mch", "W5.3", "ADD_AXIS_1 W 4 Z_AXIS", 4);
    const Outcome out = run(definition, "G90 G54 G00 X0 Y0 Z50. W0\nW10.\nS1000 M03 M08\n"
                                        "G99 G81 X30. Y10. W-20. R2. F100.\n#2=#5004\nX40.\nG98 W-25.\n#1=#5004\n"
                                        "G80\nG00 X#1 Y#2\nM05\nM30\n");
    ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
    EXPECT_EQ(out.report, "0,0,3\n") << out.run.output;
    EXPECT_NE(out.run.output.find("$  X10.0000, Y2.0000, Z60.0000"), std::string::npos) << out.run.output;
    expectProcesses(out, {{30.0, 10.0, 30.0, 52.0}, {40.0, 10.0, 30.0, 52.0}, {40.0, 10.0, 25.0, 52.0}});
}

// Without the W word the same block drills with Z: the tip goes from the R level 2 to Z-20
// and G98 brings Z back to 50.
TEST(DrillingAxis, FanucBlockWithoutTheAxisWordDrillsWithZ)
{
    const std::string definition = withParallelAxis("fanuc_mill.mch", "W5.3", "ADD_AXIS_1 W 4 Z_AXIS", 4);
    const Outcome out = run(definition, "G90 G54 G00 X0 Y0 Z50. W0\nS1000 M03 M08\nG98 G81 X30. Y10. Z-20. R2. F100.\n"
                                        "G80\nM05\nM30\n");
    ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
    EXPECT_EQ(out.report, "0,0,3\n") << out.run.output;
    EXPECT_NE(out.run.output.find("$  X30.0000, Y10.0000, Z50.0000"), std::string::npos) << out.run.output;
    expectProcesses(out, {{30.0, 10.0, -20.0, 2.0}});
}

// An OSP lathe with a second axis V along Z: G181 with V drills with V from where V stands (0)
// while Z stays at 10, K5. approaching to V-5 (tip 5) and feeding to V-30 (tip -20), and the
// tip ends at the approach level 5 with V. The same block with Z-30. instead drills with Z
// and ends at the approach level Z5.
TEST(DrillingAxis, OspLatheDrillsWithTheParallelAxisItsBlockNames)
{
    const std::string definition = withParallelAxis("osp_l.mch", "V5.3", "ADD_AXIS_1 V 5 Z_AXIS", 5);
    struct Case {
        const char* name;
        const char* drillWord;
        const char* endsAt;
        double zLevel;
    } cases[] = {
        {"V drills", "V-30.", "$  X0.0000, Y0.0000, Z5.0000", -20.0},
        {"Z drills", "Z-30.", "$  X0.0000, Y0.0000, Z5.0000", -30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = run(definition, std::string("G00 X50. Z10. V0\nS500 M03 M08\nG181 X0 ") + c.drillWord +
                                                " K5. F0.1\nG180\nM05\nM02\n");
        ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
        EXPECT_EQ(out.report, "0,0,3\n") << out.run.output;
        EXPECT_NE(out.run.output.find(c.endsAt), std::string::npos) << out.run.output;
        expectProcesses(out, {{0.0, 0.0, c.zLevel, 5.0}});
    }
}

// The plunge-and-traverse G190 plunges with V the same way: K2. approaches V to -2, the passes
// go to V-6 and across to X30. (radius 15), and the tool ends with Z still at 10, V at the
// approach -2 (tip 8) and X at its start (radius 25); with Z-6. the plunges go with Z and
// end at the approach Z8.
TEST(DrillingAxis, OspPlungeAndTraverseGoesWithTheParallelAxis)
{
    const std::string definition = withParallelAxis("osp_l.mch", "V5.3", "ADD_AXIS_1 V 5 Z_AXIS", 5);
    for (const auto& [drillWord, endsAt] : {std::pair{"V-6.", "$  X25.0000, Y0.0000, Z8.0000"},
                                           std::pair{"Z-6.", "$  X25.0000, Y0.0000, Z8.0000"}}) {
        SCOPED_TRACE(drillWord);
        const Outcome out = run(definition, std::string("G00 X50. Z10. V0\nS500 M03 M08\nG190 X30. ") + drillWord +
                                                " K2. D3. F0.1\nG180\nM05\nM02\n");
        ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
        EXPECT_EQ(out.report, "0,0,3\n") << out.run.output;
        EXPECT_NE(out.run.output.find(endsAt), std::string::npos) << out.run.output;
    }
}

// A lathe's face drilling L_CYCLE83 in the ZX plane drills along Z: from Z10. the R level is
// 10 - 5 = 5, the bottom Z-20., and the return to the R level leaves the tool at Z5.
TEST(DrillingAxis, LatheFaceDrillingRecordsItsDepthAlongZ)
{
    std::string definition = MachineBatch::definitionText("fanuc_lathe.mch");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"17-19 21 ", "17-19 21 80 83 "},
                                   {"MODAL_GROUP  14", "MODAL_GROUP   9  G80 G83\nMODAL_GROUP  14"}}) {
        const size_t at = definition.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        definition.replace(at, from.size(), to);
    }
    definition += "MODAL_GROUP_CYCLEMOVE 9\nMC_CYCLE80 G80\nL_CYCLE83 G83\n";
    const Outcome out = run(definition, "G00 X0 Z10.\nS500 M03 M08\nG83 Z-20. R-5. F0.1\nG80\nM05\nM30\n");
    ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
    EXPECT_EQ(out.report, "0,0,3\n") << out.run.output;
    EXPECT_NE(out.run.output.find("$  X0.0000, Y0.0000, Z5.0000"), std::string::npos) << out.run.output;
    expectProcesses(out, {{0.0, 0.0, -20.0, 5.0}});
}

// The quill W carries the D10 end mill along Z, so its moves cut: in the 30 high box, from
// Z30. W-5. plunges 5 deep (pi x 25 x 5 = 392.7 mm3) and X60. then cuts the rest of the 50
// long slot (2 x 5 x 50 x 5 = 2500); G81 feeds W from the R level -15 (tip 35) to W-25.
// (tip 25), a hole 5 deep into the box. The program position stays Z50 throughout.
TEST(DrillingAxis, TheParallelAxisCarriesTheToolThatCuts)
{
    const std::string definition = withParallelAxis("fanuc_mill.mch", "W5.3", "ADD_AXIS_1 W 4 Z_AXIS", 4);
    constexpr double kPlunge = 3.14159265358979 * 25.0 * 5.0;
    struct Case {
        const char* name;
        const char* moves;
        double volume;
    } cases[] = {
        {"G01 W-5. then X60.", "G00 X10. Y20. Z50. W20.\nG01 W-20. F300.\nW-25.\nX60. F600.\nG00 W0\n",
         kPlunge + 2500.0},
        {"G81 with W", "G00 X30. Y20. Z50. W0\nG98 G81 X30. Y20. W-25. R-15. F100.\nG80\n", kPlunge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineBatch batch;
        const ProgramOutcome run = batch.runDefinition(
            definition, std::string("G90 G21 G17 G40 G49 G80\nT1 M06\nS3000 M03 M08\n") + c.moves + "M05\nM30\n",
            "CUTVOLUME on\nCUT part.h\nPPOS\n");
        ASSERT_EQ(run.status, batchExitForOutput(run.output)) << run.output;
        EXPECT_EQ(batch.report(), "0,0,3\n") << run.output;
        EXPECT_NEAR(batch.cutVolume(), c.volume, 0.01 * c.volume) << run.output;
        EXPECT_NE(run.output.find("Z50.0000"), std::string::npos) << run.output;
    }
}

} // namespace
