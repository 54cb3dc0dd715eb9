// Programs written as each control's programmers write them, run through txshell on the
// definitions of machines/: where the tool ends (machine coordinates), which holes it drilled,
// how long it dwelt and how many errors the batch counted, each worked out by hand from the
// program and the offsets it sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plat_text.h"
#include "support/csv_lines.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/batch_exit.h"

namespace {

constexpr size_t kCuttingTimeColumn = 6; // "Cutting time(min)" of the machining report
constexpr size_t kOtherTimeColumn = 7;   // "Other time(min)"
constexpr double kNoDwell = -1.0;

struct Hole {
    double x, y;
};

struct Case {
    const char* name;
    const char* machine; // a file of machines/ (or a path from there)
    const char* program;
    int errors;          // the errors the batch counted
    const char* endsAt;  // the position the batch prints after the run, or null
    std::vector<Hole> holes = {};
    double dwellSeconds = kNoDwell; // the report's other time, when the row checks it
    const char* edition = "-qor_%_";
};

struct Outcome {
    ProgramOutcome run;
    std::string report;
    std::vector<std::string> holes;   // the hole report's rows
    double otherSeconds = kNoDwell;
    double cuttingMinutes = 0.0;
};

bool isLathe(const std::string& machine)
{
    for (const char* lathe : {"lathe", "_t.mch", "500l", "osp_l", "macturn", "osp5000l", "ospu100l", "ospp200l",
                              "multus"})
        if (machine.find(lathe) != std::string::npos)
            return true;
    return false;
}

// Runs the program as part.h on the machine: the box (a bar on a lathe) and the example
// tools, the hole check, the machining report and the tool's position after the run.
Outcome runCase(const Case& c)
{
    const TempFolder folder{"dialect-"}, runtime{"dialect-runtime-"}, data{"dialect-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const bool lathe = isLathe(c.machine);
    std::filesystem::copy_file(std::string(TX_MACHINES_DIR) + "/" + c.machine, platToUtf8(folder.file(L"m.mch")));
    std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + (lathe ? "/lathe_turn.tol" : "/job.tol"),
                               platToUtf8(folder.file(L"t.tol")));
    writeBytes(folder.file(L"part.h"), c.program);
    writeBytes(folder.file(L"run.txb"),
               std::string("LOADMACHINE m.mch\nLOADTOOLSET t.tol\n") +
                   (lathe ? "LOADBARMATERIAL 60 100 0 0 -200\n" : "LOADBOXMATERIAL 100 80 30\n") +
                   "HOLECHECK on\nREPORT clear\nCUT part.h\nPPOS\nHOLECHECK report holes.csv\n"
                   "REPORT time report.csv\nEXIT\n");
    Outcome out;
    out.run = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                         {c.edition, "-batchmode", "-batch", "run.txb", "-batchmanager", "manager.txt"});
    out.report = readBytes(folder.file(L"manager.txt"));
    out.holes = csvLines(readBytes(folder.file(L"holes.csv")));
    if (!out.holes.empty())
        out.holes.erase(out.holes.begin());
    const std::vector<std::string> times = csvLines(readBytes(folder.file(L"report.csv")));
    if (times.size() >= 2) {
        out.otherSeconds = csvNumberAt(times.back(), kOtherTimeColumn) * 60.0;
        out.cuttingMinutes = csvNumberAt(times.back(), kCuttingTimeColumn);
    }
    return out;
}

void check(const Case& c)
{
    SCOPED_TRACE(std::string(c.name) + " on " + c.machine);
    const Outcome out = runCase(c);
    ASSERT_EQ(out.run.status, batchExitForOutput(out.run.output)) << out.run.output;
    ASSERT_NE(out.report.find(','), std::string::npos) << out.run.output;
    EXPECT_EQ(std::atoi(out.report.c_str()), c.errors) << out.run.output;
    EXPECT_EQ(out.report.substr(out.report.find(',')), ",0,3\n") << "no warning, and the run ended";
    if (c.endsAt) {
        EXPECT_NE(out.run.output.find(std::string("$  ") + c.endsAt), std::string::npos) << out.run.output;
    }
    if (!c.holes.empty()) {
        ASSERT_EQ(out.holes.size(), c.holes.size()) << out.run.output;
        for (size_t i = 0; i < c.holes.size(); ++i) {
            EXPECT_NEAR(csvNumberAt(out.holes[i], 1), c.holes[i].x, 1e-3) << out.holes[i];
            EXPECT_NEAR(csvNumberAt(out.holes[i], 2), c.holes[i].y, 1e-3) << out.holes[i];
        }
    }
    if (c.dwellSeconds != kNoDwell) { // the report gives minutes with four decimals
        EXPECT_NEAR(out.otherSeconds, c.dwellSeconds, 0.00006 * 60.0) << out.run.output;
    }
}

// G10 L2 P1 is G54 and P2 G55 on FANUC, MELDAS and NEDAC alike: G54 at (-100, -50, -200)
// puts work (10, 20, 230) at machine (-90, -30, 30), G55 at (20, 10, -100) puts work
// (10, 20, 130) at (30, 30, 30).
const char* const kTwoOffsets = "G10 L2 P1 X-100. Y-50. Z-200.\nG10 L2 P2 X20. Y10. Z-100.\n"
                                "G90 G54 G00 X10. Y20. Z230.\n";
const char* const kTwoOffsetsG55 = "G10 L2 P1 X-100. Y-50. Z-200.\nG10 L2 P2 X20. Y10. Z-100.\n"
                                   "G90 G54 G00 X10. Y20. Z230.\nG55 X10. Y20. Z130.\nM30\n";

TEST(ControlDialects, WorkOffsetsCallsAndReturns)
{
    const std::string g54 = std::string(kTwoOffsets) + "M30\n";
    for (const char* machine : {"meldas_m.mch", "fanuc_mill.mch", "nedac.mch"}) {
        check({"G10 L2 P1 is G54", machine, g54.c_str(), 0, "X-90.0000, Y-30.0000, Z30.0000"});
        check({"G10 L2 P2 is G55", machine, kTwoOffsetsG55, 0, "X30.0000, Y30.0000, Z30.0000"});
    }
    // G10 L20 P1 sets G54.1 P1: work (10, 10, 50) at (40, 30, 45)
    for (const char* machine : {"meldas_m.mch", "fanuc_mill.mch"})
        check({"G10 L20 P1 and G54.1 P1", machine, "G10 L20 P1 X30. Y20. Z-5.\nG90 G54.1 P1 G00 X10. Y10. Z50.\nM30\n",
               0, "X40.0000, Y30.0000, Z45.0000"});
    // and the FANUC mills read the selection back from #4014 as the lathe does below
    for (const char* machine : {"fanuc_mill.mch", "fanuc30i.mch", "fanuc15.mch", "fanuc_16m.mch", "fanuc_cncex.mch"})
        check({"#4014 after G54.1 P1", machine,
               "G10 L20 P1 X30. Y20. Z-5.\nG90 G54.1 P1 G00 X10. Y10. Z50.\n"
               "IF [#4014 NE 54.1] THEN #3000=1 (NOT G54.1)\nM30\n",
               0, "X40.0000, Y30.0000, Z45.0000"});
    // the lathes' extra offsets (48 on the SEICOS, 300 on the FANUC T): G54.1 P3 (Z-7.5) and
    // the last row (Z2.) put Z5. at -2.5 and 7; X40. is a diameter, shown as 20; #4014 reads
    // the selection back
    const char* const latheExtra = "G10 L20 P3 X0 Z-7.5\nG10 L20 P%d X0 Z2.\nG54.1 P%d\n"
                                   "IF [#4014 NE 54.1] THEN #3000=1 (NOT G54.1)\nG00 X40. Z5.\nM30\n";
    for (const auto& [machine, last] : {std::pair{"seicos_t.mch", 48}, {"fanuc_t.mch", 300}})
        for (const auto& [row, endsAt] : {std::pair{3, "X20.0000, Y0.0000, Z-2.5000"}, {last, "X20.0000, Y0.0000, Z7.0000"}}) {
            char program[200];
            std::snprintf(program, sizeof program, latheExtra, last, row);
            check({"G10 L20 and G54.1 P on a lathe", machine, program, 0, endsAt});
        }
    // G91 G10 adds to the offset on a mill, nothing doubled: G55 X at 20 + 5
    check({"G91 G10 L2 P2", "fanuc_mill.mch",
           "G10 L2 P2 X20. Y10. Z-100.\nG91\nG10 L2 P2 X5.\nG90 G55 G00 X10. Y20. Z130.\nM30\n", 0,
           "X35.0000, Y30.0000, Z30.0000"});
    // M99 P100 returns to N100: N90 and its move to X90 are passed over
    check({"M99 P100", "meldas_m.mch",
           "%\nO1000\nG90 G54 G00 X0 Y0 Z50.\nM98 P2000\nN90 G00 X90.\nN100 G00 Y70.\nM30\nO2000\nG00 X10.\nM99 P100\n%\n",
           0, "X10.0000, Y70.0000, Z50.0000"});
    // M98 P31070: O1070 three times, 10 along X each
    check({"M98 P31070", "fanuc_mill.mch",
           "%\nO1000\nG90 G54 G00 X0 Y10. Z50.\nM98 P31070\nM30\nO1070\nG91 G00 X10.\nG90\nM99\n%\n", 0,
           "X30.0000, Y10.0000, Z50.0000"});
    // G65 with B and C: B is #2, C is #3
    for (const char* machine : {"meldas_m.mch", "nedac.mch"})
        check({"G65 B and C", machine, "%\nO1000\nG65 P9100 B3. C5.\nM30\nO9100\nG90 G00 X[#2*10.] Y[#3*10.] Z50.\nM99\n%\n",
               0, "X30.0000, Y50.0000, Z50.0000"});
    // FANUC 7M calls by L: L203 runs program 200 three times; it has no G65
    check({"7M L203", "fanuc_7m.mch", "%\nO100\nG90 G00 X0 Y10. Z50.\nL203\nM30\nO200\nG91 G00 X10.\nG90\nM99\n%\n", 0,
           "X30.0000, Y10.0000, Z50.0000"});
    check({"7M G65", "fanuc_7m.mch", "G90 G00 X0 Y10. Z50.\nG65 P9100\nM30\n", 1, "X0.0000, Y10.0000, Z50.0000"});
    // a G04 jump to a missing N6000 is one error, though the pre-scan follows the jump too;
    // the run goes on with the next block
    check({"7M G04 I6. without N6000", "fanuc_7m.mch", "G90 G00 X0 Y0 Z50.\nG04 I6.\nG00 X99.\nN5000 G00 Y7.\nM30\n", 1,
           "X99.0000, Y7.0000, Z50.0000"});
    // a lathe's macro takes the arguments B, C and V too: X40. (a diameter, shown as 20), Z 3*2*5
    for (const char* machine : {"fanuc_t.mch", "fanuc_lathe.mch", "meldas_500l.mch"})
        check({"G65 A B C V on a lathe", machine,
               "%\nO1000\nG65 P9100 A40. B3. C2. V5.\nM30\nO9100\nG00 X#1 Z[#2*#3*#22]\nM99\n%\n", 0,
               "X20.0000, Y0.0000, Z30.0000"});
    // NEDAC_M has no custom macro: M123 calls O123 (and M98 L2 it twice more), M199 returns;
    // G65 is no code of its definition and moves nothing
    const char* const nedacM = "%\nO1000\nG90 G00 X0 Y10. Z50.\nM123\nM98 L2\nM30\nO123\nG91 G00 X10.\nG90\nM199\n%\n";
    check({"NEDAC_M M123", "nedac_m.mch", nedacM, 0, "X30.0000, Y10.0000, Z50.0000"});
    check({"NEDAC_M G65", "nedac_m.mch", "G90 G00 X0 Y10. Z50.\nG65 P9100 A2.\nM30\n", 1,
           "X0.0000, Y10.0000, Z50.0000"});
    // TOSNUC sets offsets with G58 and G59: G10 is refused and sets nothing
    check({"TOSNUC G10", "tosnuc_m.mch", "G10 L2 P1 X50.\nG90 G54 G00 X10. Y10. Z50.\nM30\n", 1,
           "X10.0000, Y10.0000, Z50.0000"});
}

// On a lathe programmed in diameter a G10 work offset's X is a diameter too, on the tile and
// the turning edition alike: X4. moves the work's zero 2 out, so G55 X40. ends at radius 22;
// U, the incremental X, adds its diameter to the offset wherever the tool stands.
TEST(ControlDialects, LatheWorkOffsetXIsADiameter)
{
    const struct {
        const char* name;
        const char* program;
        const char* endsAt;
    } cases[] = {
        {"G10 L2 P2 X4.", "G10 L2 P2 X4.\nG55 G00 X40. Z5.\nM30\n", "X22.0000, Y0.0000, Z5.0000"},
        {"G10 L2 P2 U4. away from X0", "G00 X30. Z5.\nG10 L2 P2 U4.\nG55 G00 X40. Z5.\nM30\n",
         "X22.0000, Y0.0000, Z5.0000"},
        {"X4. Z3. then U-2.", "G10 L2 P2 X4. Z3.\nG10 L2 P2 U-2.\nG55 G00 X40. Z5.\nM30\n",
         "X21.0000, Y0.0000, Z8.0000"},
        {"X4. then X6.", "G10 L2 P2 X4.\nG10 L2 P2 X6.\nG55 G00 X40. Z5.\nM30\n", "X23.0000, Y0.0000, Z5.0000"},
    };
    for (const char* machine : {"fanuc_t.mch", "seicos_t.mch"})
        for (const char* edition : {"-qor_%_", "-dravik_%_"})
            for (const auto& c : cases) {
                SCOPED_TRACE(edition);
                check({c.name, machine, c.program, 0, c.endsAt, {}, kNoDwell, edition});
            }
}

// The M2A's G22 block is a list of settings and its calls hand A to #101: #500 = 1.5 puts
// the cut at Z28.5, O100 steps 5 mm along X from X30, and the end height is 50 + 1.5 - 2.
TEST(ControlDialects, MeldasM2ASettingListsAndLocals)
{
    check({"G22 #500=1.5#501=-2", "meldas_m2a.mch",
           "O1\nG90 G00 X0 Y10. Z50.\nS3000 M03 M08\n#1=10.\nG22 #500=1.5#501=-2\nG00 X#1\n"
           "G01 Z[30.-#500] F600.\nX[#1+20.]\nG65 P100 A5.\nG00 Z[50.+#500+#501]\nM30\n"
           "O100\nG91 G01 X#101\nG90\nM99\n",
           0, "X35.0000, Y10.0000, Z49.5000"});
}

// A 7M tape as its programmers punch it: the main program without a header, then the
// sub-programs headed by L in hundreds after the end of the one before. G81 makes every
// following axis block position the tool and then run program 8100 (Y up by 1 each: X20
// and X40 give Y12), G80 runs 8000 (Z down 10), L203 runs 200 three times and L2 once
// (X40 + 4 x 10). An L in hundreds inside a program is no header: L8200 after L82 calls
// nothing, while the one after M99 heads program 8200.
TEST(ControlDialects, Fanuc7MFindsItsProgramsByTheirLHeaders)
{
    const char* const subPrograms = "L200\nG91 G00 X10.\nG90\nM99\nL8100\nG91 Y1.\nG90\nM99\n"
                                    "L8000\nG91 Z-10.\nG90\nM99\nL8200\nG91 Y5.\nG90\nM99\n%\n";
    const std::string cycles = std::string("%\nG90 G00 X0 Y10. Z50.\nG81\nX20.\nX40.\nG80\nL203\nL2\nM30\n") + subPrograms;
    check({"L headers and cycle programs", "fanuc_7m.mch", cycles.c_str(), 0, "X80.0000, Y12.0000, Z40.0000"});
    const std::string headerInside = std::string("%\nG90 G00 X0 Y10. Z50.\nL82\nL8200\nM30\n") + subPrograms;
    check({"L8200 inside the main program", "fanuc_7m.mch", headerInside.c_str(), 0, "X0.0000, Y15.0000, Z50.0000"});
}

// #4108 reads back the last E word a block wrote (0 before any), as #4109 does the F word:
// Z goes to 0 + 7, then to 2.5 x 10 after the E block.
TEST(ControlDialects, TheModalEReadsBackTheLastEWord)
{
    for (const char* machine : {"fanuc_lathe.mch", "fanuc_t.mch"}) {
        check({"before any E", machine, "G00 X70. Z5.\nG00 Z[#4108+7.]\nM30\n", 0, "X35.0000, Y0.0000, Z7.0000"});
        check({"after E2.5", machine, "G00 X70. Z5.\nG00 Z4. E2.5\nX72.\nG00 Z[#4108*10.]\nM30\n", 0,
               "X36.0000, Y0.0000, Z25.0000"});
    }
}

// A code the definition does not list, whole or with a decimal, is refused and moves nothing;
// a fractional code it lists runs.
TEST(ControlDialects, UnlistedCodesAreRefused)
{
    const char* const fractional = "G90 G00 X10. Y10. Z50.\nG2.5 X60. Y0. R30.\nG0.5 X70.\nG17.5 X80.\nG90.1 X90.\nM30\n";
    for (const char* machine : {"fanuc_mill.mch", "fanuc_0m.mch", "fanuc30i.mch", "meldas_m.mch", "yasnac.mch"})
        check({"G2.5 G0.5 G17.5 G90.1", machine, fractional, 4, "X10.0000, Y10.0000, Z50.0000"});
    check({"SIEMENS G2.5", "siemens.mch", "G90 G00 X10 Y10 Z50\nG2.5 X50\nM30\n", 1,
           "X10.0000, Y10.0000, Z50.0000"});
    // G68.2 X Y Z I J K tilts the feature frame at the origin X Y Z by the Euler angles I, J, K (Z, then the new X,
    // then the new Z); the block itself moves nothing. At (20, 30, 0) turned I90: (10, 0, 50) is (20, 40, 50); I90 J90
    // turns (0, 0, 10) to (10, 0, 0); G69 takes the frame off again.
    for (const char* machine : {"fanuc_mill.mch", "fanuc30i.mch"}) {
        check({"G68.2 I90", machine, "G90 G00 X10. Y10. Z50.\nG68.2 X20. Y30. Z0 I90. J0 K0\nG00 X10. Y0 Z50.\nM30\n", 0,
               "X20.0000, Y40.0000, Z50.0000"});
        check({"G68.2 I90 J90", machine, "G90 G00 X10. Y10. Z50.\nG68.2 X0 Y0 Z0 I90. J90. K0\nG00 X0 Y0 Z10.\nM30\n", 0,
               "X10.0000, Y0.0000, Z0.0000"});
        check({"G68.2 then G69", machine, "G68.2 X20. Y30. Z0 I90. J0 K0\nG69\nG90 G00 X10. Y10. Z50.\nM30\n", 0,
               "X10.0000, Y10.0000, Z50.0000"});
    }
    // the OSP lathes know G94-G97
    check({"OSP G94-G97", "osp_l.mch", "G97 S500 M03\nG94\nG00 X50. Z10.\nG96 S100\nG95\nG97 S500\nM05\nM30\n", 0,
           nullptr});
}

// G80 without a move does not make the next G98 cycle forget the Z before it: the hole at
// (30, 10) goes from Z50 to Z20 and back to Z50. The drilling cycles G73 and G76 run on the
// FANUC-family mills.
TEST(ControlDialects, HoleCyclesAndTheirCancel)
{
    for (const char* machine : {"fanuc_mill.mch", "meldas_m.mch", "fanuc_16m.mch"})
        check({"G80 then G98", machine, "G90 G54 G00 X0 Y0 Z50. S1000 M03 M08\nG80\nG98 G81 X30. Y10. Z20. R32. F100.\nG80\nM30\n",
               0, "X30.0000, Y10.0000, Z50.0000", {{30.0, 10.0}}});
    check({"G73 and G76", "fanuc_mill.mch",
           "G90 G54 G00 X0 Y0 Z50.\nS1000 M03 M08\nG98 G73 X20. Y20. Z20. R32. Q3. F100.\nG76 X40. Q0.5\nG80\nM05\nM30\n",
           0, "X40.0000, Y20.0000, Z50.0000", {{20.0, 20.0}, {40.0, 20.0}}});
    // a frame block under an MCALL is not a move: holes at (20, 20) and, ATRANS X10 on, (30, 40)
    check({"SIEMENS ATRANS under MCALL", "siemens.mch",
           "G90 G17 G54\nT3 M06\nS900 M03 M08\nG01 F150.\nG00 X50. Y40. Z50.\nMCALL CYCLE81(50,30,2,20)\nX20. Y20.\n"
           "ATRANS X10.\nX20. Y40.\nMCALL\nTRANS\nM05\nM30\n",
           0, nullptr, {{20.0, 20.0}, {30.0, 40.0}}});
}

// YASNAC reads ATAN with both values inside its bracket; the other dialects' ATAN[a]/[b] is
// refused rather than read as atan(a) / b: one error, the malformed ATAN.
TEST(ControlDialects, YasnacAtanForms)
{
    check({"ATAN[40./30.] and ATAN[40.]/[30.]", "yasnac.mch",
           "#1=ATAN[40./30.]\nG90 G00 X#1 Y10. Z50.\n#2=ATAN[40.]/[30.]\nM30\n", 1,
           "X53.1301, Y10.0000, Z50.0000"});
}

// A statement that cannot be evaluated is one error, however the dialect reads it, and its
// block moves nothing: the search run before the run tells nothing, and the parser does not
// read the refused statement again as words.
TEST(ControlDialects, FailingStatementIsOneError)
{
    const char* const open = "G90 G00 X10. Y10. Z50.\nG00 X30. #2=[1+2\nM30\n";
    for (const char* machine : {"fanuc_mill.mch", "fanuc_16m.mch", "fanuc_0m.mch", "yasnac.mch", "meldas_m.mch",
                                "nedac.mch"})
        check({"#2=[1+2", machine, open, 1, "X10.0000, Y10.0000, Z50.0000"});
    check({"FN 99", "heidenhain.mch", "BEGIN PGM P MM\nL X+10 Y+10 Z+50 FMAX\nFN 99: Q1=1\nEND PGM P MM\n", 1,
           "X10.0000, Y10.0000, Z50.0000"});
    // a cycle the dialect reads but does not carry out warns once
    const Outcome cycle16 = runCase({"CYCL DEF 16", "heidenhain.mch",
                                     "BEGIN PGM P MM\nCYCL DEF 16.0 OUTLINE\nL X+10 Y+10 Z+50 FMAX\nEND PGM P MM\n", 0,
                                     nullptr});
    EXPECT_EQ(cycle16.report, "0,1,3\n") << cycle16.run.output;
}

// APPR and DEP join the contour L X+0 Y+20 -> L X+50 Y+20 from (-20, 40), at F100 above the
// box, so that the cutting time gives the path's length (mm / 100). Worked by hand, with the
// tool left of the contour (the side RL puts it on):
//   APPR LT LEN15: to (-15, 20), then 15 along: 20.6155 + 15; DEP LT LEN12.5: 12.5 on to (62.5, 20).
//   APPR LN LEN10: to (0, 30), then 10 down: 22.3607 + 10; DEP LN LEN8: 8 up to (50, 28).
//   APPR CT CCA90 R+5: centre (0, 25), to (-5, 25) then a quarter turn: 21.2132 + 7.8540;
//     DEP CT CCA90 R+5: centre (50, 25), a quarter turn to (55, 25).
//   APPR LCT R5: the line touches the circle about (0, 25) at 24.4949 from the start, then
//     48.41 degrees of arc: 4.2243; DEP LCT to (70, 40) the same, mirrored.
// CTP after a plain L from the start (28.2843): from (50, 20) heading +X to CC (50, 40) at
// PR 20, PA 90: the half circle about CC.
TEST(ControlDialects, HeidenhainApproachAndDeparture)
{
    struct Join {
        const char* approach;
        const char* departure;
        double pathLength;
        const char* endsAt;
    };
    const Join joins[] = {
        {"APPR LT X+0 Y+20 LEN15 R0 F100", "DEP LT LEN12.5", 98.1155, "X62.5000, Y20.0000, Z50.0000"},
        {"APPR LN X+0 Y+20 LEN10 R0 F100", "DEP LN LEN8", 90.3607, "X50.0000, Y28.0000, Z50.0000"},
        {"APPR CT X+0 Y+20 CCA90 R+5 R0 F100", "DEP CT CCA90 R+5", 86.9212, "X55.0000, Y25.0000, Z50.0000"},
        {"APPR LCT X+0 Y+20 R5 R0 F100", "DEP LCT X+70 Y+40 R5", 107.4384, "X70.0000, Y40.0000, Z50.0000"},
        {"L X+0 Y+20 F100", "CC X+50 Y+40\nCTP PR+20 PA+90", 28.2843 + 50.0 + 62.8319, "X50.0000, Y60.0000, Z50.0000"},
    };
    for (const Join& j : joins) {
        const std::string program = std::string("BEGIN PGM JOIN MM\nTOOL CALL 1 Z S3000\nL Z+50 R0 FMAX M3 M8\nL X-20 Y+40 FMAX\n") + j.approach +
                                    "\nL X+50 Y+20\n" + j.departure + "\nEND PGM JOIN MM\n";
        const Case c{j.approach, "heidenhain.mch", program.c_str(), 0, j.endsAt};
        check(c);
        EXPECT_NEAR(runCase(c).cuttingMinutes * 100.0, j.pathLength, 0.01) << j.approach;
    }
    // an outside contour cut with the tool's radius: approached and left by arcs of R10
    check({"APPR LCT RL around a block", "heidenhain.mch",
           "BEGIN PGM CONT MM\nTOOL CALL 1 Z S3000\nL Z+35 R0 FMAX M3 M8\nL X-20 Y-20 FMAX\nL Z+25 F300\n"
           "APPR LCT X+10 Y+10 R10 RL F400\nL Y+70\nL X+90\nL Y+10\nL X+10\nDEP LCT X-20 Y-20 R10 F1000\n"
           "L Z+100 R0 FMAX\nM5\nEND PGM CONT MM\n",
           0, nullptr});
    // a departure ends the compensation: DEP LT LEN20 from (10, 10) heading -X leaves the
    // tool's centre at (-10, 10), and the retract after it needs no R0; DEP CT CCA90 R+10 ends
    // at (0, 0), the arc's end, once the retract has taken the offset off
    const std::string around = "BEGIN PGM CONT MM\nTOOL CALL 1 Z S3000\nL Z+35 R0 FMAX M3 M8\nL X-20 Y-20 FMAX\nL Z+25 F300\n"
                               "APPR LT X+10 Y+10 LEN15 RL F400\nL Y+70\nL X+90\nL Y+10\nL X+10\n";
    check({"DEP LT under RL", "heidenhain.mch", (around + "DEP LT LEN20 F1000\nL Z+100 FMAX\nM5\nEND PGM CONT MM\n").c_str(),
           0, "X-10.0000, Y10.0000, Z100.0000"});
    check({"DEP CT under RL", "heidenhain.mch",
           (around + "DEP CT CCA90 R+10 F1000\nL Z+100 FMAX\nM5\nEND PGM CONT MM\n").c_str(), 0,
           "X0.0000, Y0.0000, Z100.0000"});
}

// Cycle 26 scales each axis about its own centre: X10 at 1.5 about CCX+20 is 5, Y10 at 2
// about 0 is 20; factors of 1 take it off again.
TEST(ControlDialects, HeidenhainAxisSpecificScaling)
{
    const char* const scaled = "BEGIN PGM P MM\nCYCL DEF 26.0 AXIS-SPECIFIC SCALING\nCYCL DEF 26.1 X1.5 Y2 CCX+20\n"
                               "L X+10 Y+10 Z+50 FMAX\n";
    check({"26.1 X1.5 Y2 CCX+20", "heidenhain.mch", (std::string(scaled) + "END PGM P MM\n").c_str(), 0,
           "X5.0000, Y20.0000, Z50.0000"});
    check({"26.1 X1 Y1", "heidenhain.mch",
           (std::string(scaled) + "CYCL DEF 26.0 AXIS-SPECIFIC SCALING\nCYCL DEF 26.1 X1 Y1\nL X+10 Y+10 Z+50 FMAX\n"
                                  "END PGM P MM\n").c_str(),
           0, "X10.0000, Y10.0000, Z50.0000"});
    check({"26.1 X0", "heidenhain.mch", "BEGIN PGM P MM\nCYCL DEF 26.1 X0\nL X+10 Y+10 Z+50 FMAX\nEND PGM P MM\n", 1,
           "X10.0000, Y10.0000, Z50.0000"});
}

// An error on the program's first line is the program's, not the batch line's: "B" is no
// word of the example job's definition.
TEST(ControlDialects, FirstLineErrorIsReportedAgainstTheProgram)
{
    const Outcome out = runCase({"B on job.mch", "../examples/job.mch", "B5.\nG90 G00 X10. Y10. Z50.\nM30\n", 1, nullptr});
    EXPECT_NE(out.run.output.find("part.h:1: error -2004"), std::string::npos) << out.run.output;
}

// The dwell forms each control's programmers write, 1.5 s each: the report's other time.
TEST(ControlDialects, DwellForms)
{
    for (const char* machine : {"fanuc_mill.mch", "fanuc_0m.mch", "fanuc_16m.mch", "fanuc30i.mch", "fanuc15.mch",
                                "fanuc_cncex.mch", "yasnac.mch", "asahi8450.mch", "meldas_m.mch", "nedac.mch",
                                "../examples/job.mch"}) {
        check({"G04 P1500", machine, "G04 P1500\nM30\n", 0, nullptr, {}, 1.5});
        check({"G04 X1.5", machine, "G04 X1.5\nM30\n", 0, nullptr, {}, 1.5});
    }
    // a lathe waits seconds under feed per revolution too
    for (const char* machine : {"fanuc_lathe.mch", "fanuc_t.mch", "meldas_500l.mch", "seicos_t.mch"}) {
        check({"G99 S600 G04 X1.5", machine, "G99 S600\nG04 X1.5\nM30\n", 0, nullptr, {}, 1.5});
        check({"G98 G04 U1.5", machine, "G98\nG04 U1.5\nM30\n", 0, nullptr, {}, 1.5});
        check({"G99 S600 G04 P1500", machine, "G99 S600\nG04 P1500\nM30\n", 0, nullptr, {}, 1.5});
    }
    check({"SIEMENS G4 F1.5", "siemens.mch", "G4 F1.5\nM30\n", 0, nullptr, {}, 1.5});
    check({"HEIDENHAIN cycle 9", "heidenhain.mch",
           "BEGIN PGM PART MM\nCYCL DEF 9.0 DWELL TIME\nCYCL DEF 9.1 DWELL 1.5\nEND PGM PART MM\n", 0, nullptr, {},
           1.5});
}

// The definitions of the controller rows that share their family's words: each runs a program
// of its dialect to the hand end point (a lathe's X shown as the radius: X100. is 50).
TEST(ControlDialects, EveryControllerRowRunsItsDefinition)
{
    const char* const mill = "G90 G54 G00 X10. Y20. Z50.\nS1000 M03 M08\nG01 Z28. F300.\nX60.\nG00 Z50.\nM05\nM30\n";
    const char* const ospMill = "G15 H1\nG00 X10. Y20. Z50.\nS1000 M03 M08\nG01 Z28. F300\nX60.\nG00 Z50.\nM05\nM02\n";
    const char* const ospLathe = "G00 X60. Z5.\nS500 M04 M08\nG01 Z-20. F0.2\nX80.\nG00 X100. Z50.\nM05\nM02\n";
    for (const char* machine : {"meldas_m2a.mch", "nedac_m.mch", "tosnuc520.mch", "tosnuc600.mch"})
        check({"mill", machine, mill, 0, "X60.0000, Y20.0000, Z50.0000"});
    for (const char* machine : {"ospu100m.mch", "osp7000.mch"})
        check({"OSP mill", machine, ospMill, 0, "X60.0000, Y20.0000, Z50.0000"});
    for (const char* machine : {"osp5000l.mch", "ospu100l.mch", "ospp200l.mch", "multus.mch", "multus_l.mch"})
        check({"OSP lathe", machine, ospLathe, 0, "X50.0000, Y0.0000, Z50.0000"});
}

// The OSP-family lathes repeat a COPY range with the G11 shift the controller writes between
// the passes and G10 to end it: three passes 10 apart end at Z-120, and the shift is gone
// after the range (the X move keeps Z where the last pass left it).
TEST(ControlDialects, OspLathesCopyARangeAtItsShifts)
{
    const char* const copy = "G00 X64. Z-95.\nN10 COPY Q3\nG00 Z-100.\nN50 COPYE Z-10.\nG00 X70.\nM02\n";
    for (const char* machine : {"osp_l.mch", "osp5000l.mch", "ospu100l.mch", "ospp200l.mch", "macturn.mch", "multus.mch",
                                "multus_l.mch"})
        check({"COPY Q3 ... COPYE Z-10.", machine, copy, 0, "X35.0000, Y0.0000, Z-120.0000"});
}

// Every shipped definition has strokes: a move past one is an over-travel error; the moves
// of the other rows stay inside them.
TEST(ControlDialects, OverTravelIsReported)
{
    check({"X1200. past X1000.", "fanuc_mill.mch", "G90 G00 X10. Y10. Z50.\nX1200.\nM30\n", 1, nullptr});
    check({"Y900 past Y800", "siemens.mch", "G90 G0 X10 Y10 Z50\nY900\nM30\n", 1, nullptr});
    check({"Z700. past Z600.", "fanuc_lathe.mch", "G00 X60. Z5.\nZ700.\nM30\n", 1, nullptr});
}

// SIEMENS G4 F1.5 is a time, not a feed: the 10 mm after it still cut at F100 (0.2 min for
// the 20 mm).
TEST(ControlDialects, SiemensDwellKeepsTheFeed)
{
    const Outcome out = runCase({"G4 F1.5 between cuts", "siemens.mch",
                                 "G90 G17 G54\nT1 M06\nG0 X0 Y10 Z50\nG1 X10 F100\nG4 F1.5\nG1 X20\nM30\n", 0, nullptr});
    EXPECT_NEAR(out.cuttingMinutes, 0.2, 0.0001) << out.run.output;
    EXPECT_NEAR(out.otherSeconds, 1.5 + 5.0, 0.00006 * 60.0) << "the dwell and the tool change";
}

// A batch run in a folder of its own, with the user's settings file holding the Common keys
// given, on a copy of a shipped machine definition.
struct SettingsBatch {
    const TempFolder folder{"dialect-"}, runtime{"dialect-runtime-"}, data{"dialect-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    SettingsBatch(const std::string& commonKeys, const char* machine)
    {
        std::filesystem::create_directories(data.path() / "txshell");
        writeBytes(platFromUtf8((data.path() / "txshell" / "txshell2025.xml").string()),
                   "<config><Common>" + commonKeys + "</Common></config>");
        std::filesystem::copy_file(std::string(TX_MACHINES_DIR) + "/" + machine, platToUtf8(folder.file(L"m.mch")));
    }
    ProgramOutcome run(const std::string& batch, std::vector<std::string> switches = {}) const
    {
        writeBytes(folder.file(L"run.txb"), batch);
        switches.insert(switches.end(), {"-qor_%_", "-batchmode", "-batch", "run.txb"});
        return runProgram(TXSHELL_PROGRAM, folder.path().string(), switches);
    }
    std::vector<std::string> lines(const wchar_t* name) const
    {
        std::vector<std::string> found;
        std::istringstream file(readBytes(folder.file(name)));
        for (std::string line; std::getline(file, line);)
            found.push_back(line);
        return found;
    }
};

// The batch result file's second file takes the common variables #500-#999 as a run starts,
// one line each, "<null>" for a null one: the second CUT saves what the first one set.
// Whichever serves the controller, its class object or (EnableClassicNC) its hook, saves
// them; a settings file that only switches the macro recorder on leaves the object serving.
TEST(ControlDialects, BatchResultSavesTheCommonVariables)
{
    for (const char* settings :
         {"", "<EnableClassicNC>1</EnableClassicNC>", "<MacroRecorder>1</MacroRecorder>"}) {
        for (const char* machine : {"fanuc30i.mch", "fanuc_mill.mch", "fanuc_cncex.mch", "asahi8450.mch"}) {
            SCOPED_TRACE(std::string(machine) + " " + settings);
            const SettingsBatch batch{settings, machine};
            writeBytes(batch.folder.file(L"part.nc"), "#500=12.5\n#502=-3.\nG90 G00 X10. Y10. Z50.\nM30\n");
            const ProgramOutcome run = batch.run("LOADMACHINE m.mch\nLOADBOXMATERIAL 100 80 30\nCUT part.nc\n"
                                                 "VANDORDE_BCOM res OK cmv\nCUT part.nc\nEXIT\n");
            ASSERT_EQ(run.status, 0) << run.output;
            const std::vector<std::string> lines = batch.lines(L"part.cmv");
            ASSERT_EQ(lines.size(), 500u) << run.output;
            EXPECT_EQ(lines[0], "12.5 ");
            EXPECT_EQ(lines[1], "<null> ");
            EXPECT_EQ(lines[2], "-3 ");
            EXPECT_EQ(batch.lines(L"part.res"), std::vector<std::string>{"OK"});
        }
    }
}

// A controller that keeps no common-variable file (FANUC 16M's hook, an OSP class object)
// writes no second file and says so; the result file still holds only the run's errors.
TEST(ControlDialects, BatchResultSaysWhyTheCommonVariablesAreNotSaved)
{
    for (const char* machine : {"fanuc_16m.mch", "osp_m.mch"}) {
        SCOPED_TRACE(machine);
        const SettingsBatch batch{"", machine};
        writeBytes(batch.folder.file(L"part.nc"), "G90 G00 X10. Y10. Z50.\nM30\n");
        const ProgramOutcome run =
            batch.run("LOADMACHINE m.mch\nLOADBOXMATERIAL 100 80 30\nVANDORDE_BCOM res OK cmv\nCUT part.nc\nEXIT\n");
        EXPECT_FALSE(std::filesystem::exists(platToUtf8(batch.folder.file(L"part.cmv"))));
        EXPECT_NE(run.output.find("The common variables are not saved"), std::string::npos) << run.output;
        EXPECT_EQ(batch.lines(L"part.res"), std::vector<std::string>{"OK"}) << run.output;
    }
}

// A common variable of the non-volatile block outlives a new machine definition unless the
// settings' InitNonVolatileVars empties the block as the controller is set up again: the
// second program sets nothing and the result file shows what #500 holds as it starts. The
// same holds for the hook (EnableClassicNC) as for the class object.
TEST(ControlDialects, TheSettingEmptiesTheNonVolatileCommonsAtANewDefinition)
{
    struct Row {
        const char* setting;
        const char* first; // #500 as the second run starts
    };
    for (const char* serving : {"", "<EnableClassicNC>1</EnableClassicNC>"}) {
        for (const Row row : {Row{"", "12.5 "}, Row{"<InitNonVolatileVars>0</InitNonVolatileVars>", "12.5 "},
                              Row{"<InitNonVolatileVars>1</InitNonVolatileVars>", "<null> "}}) {
            SCOPED_TRACE(std::string(serving) + row.setting);
            const SettingsBatch batch{std::string(serving) + row.setting, "fanuc30i.mch"};
            writeBytes(batch.folder.file(L"set.nc"), "#500=12.5\nG90 G00 X10. Y10. Z50.\nM30\n");
            writeBytes(batch.folder.file(L"part.nc"), "G90 G00 X20. Y10. Z50.\nM30\n");
            const ProgramOutcome run = batch.run("LOADMACHINE m.mch\nLOADBOXMATERIAL 100 80 30\nCUT set.nc\n"
                                                 "LOADMACHINE m.mch\nVANDORDE_BCOM res OK cmv\nCUT part.nc\nEXIT\n");
            ASSERT_EQ(run.status, 0) << run.output;
            const std::vector<std::string> lines = batch.lines(L"part.cmv");
            ASSERT_FALSE(lines.empty()) << run.output;
            EXPECT_EQ(lines[0], row.first) << run.output;
        }
    }
}

// The start-up's common-variable file (-cvalf) sets the commons before every run, whichever
// serves the controller; a line past the 500th goes on into #1000 and after. The second
// CUT saves what the first one computed from the file.
TEST(ControlDialects, TheStartUpCommonVariableFileIsReadBeforeARun)
{
    std::string commons = "7.5\n";
    for (int line = 2; line <= 500; ++line)
        commons += "<null> \n";
    commons += "77\n";
    for (const char* serving : {"", "<EnableClassicNC>1</EnableClassicNC>"}) {
        SCOPED_TRACE(serving);
        const SettingsBatch batch{serving, "fanuc_mill.mch"};
        writeBytes(batch.folder.file(L"in.cmv"), commons);
        writeBytes(batch.folder.file(L"part.nc"), "#700=#1000\n#701=#500\nG90 G00 X10. Y10. Z50.\nM30\n");
        const ProgramOutcome run = batch.run("LOADMACHINE m.mch\nLOADBOXMATERIAL 100 80 30\nCUT part.nc\n"
                                             "VANDORDE_BCOM res OK cmv\nCUT part.nc\nEXIT\n",
                                             {"-cvalf", "in.cmv"});
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = batch.lines(L"part.cmv");
        ASSERT_EQ(lines.size(), 500u) << run.output;
        EXPECT_EQ(lines[0], "7.5 ");
        EXPECT_EQ(lines[200], "77 ") << "#700 from #1000, line 501 of the file";
        EXPECT_EQ(lines[201], "7.5 ");
    }
}

} // namespace
