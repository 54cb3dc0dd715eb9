// The grid editions' checks through txshell: what a face mill, a flat taper, a user-defined
// tool without a usable outline and a turning tool in either grid report, how a 5-axis cut
// failure gives its detail, and what the 3-axis grid's collision check of the example job
// costs; against it, what the tile edition's check of the job reports; the leaning-holder
// check the batch turns on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/user_outline_tools.h"
#include "tx_math.h"

namespace {

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct Session {
    TempFolder folder{"gridchk-"}, runtime{"gridchk-runtime-"}, data{"gridchk-data-"};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};

    ProgramOutcome run(const char* edition, const std::string& batch)
    {
        writeBytes(folder.file(L"b.txb"), batch);
        return runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
    }
};

// Neither grid has an outline for a face mill, nor for a flat taper, whose tool line gives
// no taper, nor for a user-defined tool whose outline has no point or takes more levels than
// a tool may: the tool load says the face mill cannot cut there, each run of the program
// says once, at the tool's first move, why nothing was cut, and the 3-axis grid's volume
// list gives no move a removed volume.
TEST(GridChecksBatch, AToolWithoutAnOutlineInAGridIsRefusedOnceARunInWords)
{
    const std::string noOutline = ": the height grid has no outline to cut with it";
    const struct {
        const char* name;
        const char* tools;
        const char* toolLines; // written as tools.tol when set
        int tool;              // the facing program's tool number
        size_t loadRefusals;
        std::string why;
    } cases[] = {
        {"face mill", "facemill.tol", nullptr, 7, 1, "T7 is a face mill" + noOutline},
        {"flat taper", "tools.tol", "T7 FLATTAPER 10 50 20 1\n", 7, 0, "T7 is a tapered flat end mill" + noOutline},
        {"user-defined outline without a point", "tools.tol", kUserToolsWithoutGridLevels, 5, 0,
         "T5 is a user-defined tool whose outline gives the height grid no point to cut with"},
        {"user-defined outline of 50 levels", "tools.tol", kUserToolsWithoutGridLevels, 6, 0,
         "T6 is a user-defined tool whose outline takes more than 47 levels (an arc takes at least 5), too fine for "
         "the height grid to cut with"},
    };
    for (const auto& c : cases)
        for (const char* edition : {"-brenmo_%_", "-kestal_%_"}) {
            SCOPED_TRACE(std::string(c.name) + " " + edition);
            Session s;
            copyExampleFiles(s.folder, {"job.mch", "facemill.tol", "facemill.nc"});
            if (c.toolLines)
                writeBytes(s.folder.file(L"tools.tol"), c.toolLines);
            std::string program = readBytes(s.folder.file(L"facemill.nc"));
            program.replace(program.find("T7 M06"), 2, "T" + std::to_string(c.tool));
            writeBytes(s.folder.file(L"p.nc"), program);
            const bool volumes = std::string(edition) == "-brenmo_%_"; // the 5-axis edition lists none
            const ProgramOutcome outcome =
                s.run(edition, std::string("LOADMACHINE job.mch\nLOADTOOLSET ") + c.tools +
                                   "\nLOADBOXMATERIAL 100 80 30\n" + (volumes ? "CUTVOLUME on\n" : "") +
                                   "CUT p.nc\nCUT p.nc\nEXIT\n");
            EXPECT_EQ(occurrences(outcome.output, "error -1159"), c.loadRefusals) << outcome.output;
            EXPECT_EQ(occurrences(outcome.output, "error -7012"), 2u) << outcome.output;
            EXPECT_EQ(occurrences(outcome.output, c.why + ", so its moves remove no material"), 2u) << outcome.output;
            if (volumes) {
                const std::vector<std::string> lines = csvLines(readBytes(s.folder.file(L"p.csv")));
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back().rfind("Total,,0.000,", 0), 0u) << lines.back();
            }
        }
}

// A cut the 5-axis grid cannot subtract (a tool of 0.01 collapses its silhouette) names
// what went wrong once, beside the message's text, on the batch's output and in its log.
TEST(GridChecksBatch, AFiveAxisCutFailureGivesItsDetailOnce)
{
    Session s;
    copyExampleFiles(s.folder, {"job.mch"});
    writeBytes(s.folder.file(L"tiny.tol"), "/1 STD_HOLDER 40 60\nT3 FLAT 0.01 0.01 0.005 1 /1\n");
    writeBytes(s.folder.file(L"p.nc"), "G90 G54\nT3 M06\nS3000 M03 M08\nG00 X-20. Y40. Z40.\nZ20.\nG01 Z-10. F500\nX120.\nM30\n");
    const ProgramOutcome outcome =
        s.run("-kestal_%_", "LOADMACHINE job.mch\nLOADTOOLSET tiny.tol\nLOADBOXMATERIAL 100 80 30\nCUT p.nc\nEXIT\n");
    EXPECT_EQ(occurrences(outcome.output, "p.nc:7: error -7905: The cut cannot be subtracted from the stock, or the "
                                          "silhouette is too short. (vrtxcnt:"),
              1u)
        << outcome.output;
    EXPECT_EQ(occurrences(outcome.output, "vrtxcnt:"), 1u) << outcome.output;
    const std::string log = readBytes(s.folder.file(L"b.log"));
    EXPECT_EQ(occurrences(log, "error : The cut cannot be subtracted"), 1u) << log;
    EXPECT_EQ(occurrences(log, "vrtxcnt:"), 1u) << log;
}

// Neither grid cuts with a turning insert: each run says so once, at the tool's first move.
TEST(GridChecksBatch, ATurningToolInAGridIsReportedOnceARun)
{
    for (const char* edition : {"-brenmo_%_", "-kestal_%_"}) {
        SCOPED_TRACE(edition);
        Session s;
        copyExampleFiles(s.folder, {"job.mch"});
        writeBytes(s.folder.file(L"turn.tol"), "T1 0 1 RIGHTBITE OUTERCUT 2 95 25 20 20 16 5 Q 80 12.7 0.8\n");
        writeBytes(s.folder.file(L"p.nc"), "G90 G54\nT1 M06\nG00 X-30. Y0. Z40.\nG01 Z29. F1000\nX130.\nY35.\nM30\n");
        const ProgramOutcome outcome =
            s.run(edition, "LOADMACHINE job.mch\nLOADTOOLSET turn.tol\nLOADBOXMATERIAL 100 80 30\n"
                           "CUT p.nc\nCUT p.nc\nEXIT\n");
        EXPECT_EQ(occurrences(outcome.output, "error -7005"), 2u) << outcome.output;
        EXPECT_EQ(occurrences(outcome.output, "p.nc:3: error -7005"), 2u) << outcome.output;
    }
}

// The check screens each cell by the lowest the holder and tool can reach over it before it
// searches the swept surface exactly: checked, the example job takes about what it takes
// unchecked (the exact search over every cell under the holder took some 25 times as long).
TEST(GridChecksBatch, TheExampleJobsCollisionCheckCostsAboutWhatItsCutDoes)
{
    Session s;
    copyExampleFiles(s.folder);
    const std::string load = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";
    const ProgramOutcome plain = s.run("-brenmo_%_", load + "CUT job.nc\nEXIT\n");
    const ProgramOutcome checked = s.run("-brenmo_%_", load + "COLLISIONCHECK ON\nCUT job.nc\nEXIT\n");
    EXPECT_NE(checked.output.find("error -5000: The tool meets the stock above its cutting part."), std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("error -5001: The tool meets the stock in a rapid move, or its holder does."), std::string::npos) << checked.output;
    EXPECT_LT(checked.seconds, 4 * plain.seconds + 1.0) << "checked " << checked.seconds << " s, plain "
                                                        << plain.seconds << " s";
}

// The tile stock checks a plunge of a plain tool for its edge and holder only: the example
// job's first rapid through the stock is reported, the drill's plunge below its 2.4 mm point
// (block 60) is not, as the 3-axis grid reports it.
TEST(GridChecksBatch, TheTileEditionChecksTheExampleJobsRapidButNotTheDrillsPlunge)
{
    Session s;
    copyExampleFiles(s.folder);
    const ProgramOutcome checked = s.run("-qor_%_", "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n"
                                                    "LOADBOXMATERIAL 100 80 30\nCOLLISIONCHECK ON\nCUT job.nc\nEXIT\n");
    EXPECT_EQ(occurrences(checked.output, "job.nc:7: error -5001: The tool meets the stock in a rapid move, or its holder does."), 1u)
        << checked.output;
    EXPECT_EQ(occurrences(checked.output, "error -5000"), 0u) << checked.output;
}

// The leaning-holder check from the batch: "OPTIMIZE tool fm 0" names the index head IDX0,
// which leans the ball end mill 30 degrees; a pass with the tip d below the flat top leaves
// the holder (radius 20, its nose at the projection length L along the tool from the tip)
// clear of the top once the nose's low rim, pivoting about the ball's centre (r 5), lies
// above it: L = r + (20 sin 30 - r + d) / cos 30. The run report gives the lengths in steps
// of four 0.2 mm cells along the lean, 4 * 0.2 / sin 30 = 1.6 mm. A head the channel lacks
// leaves the option off.
TEST(GridChecksBatch, TheBatchsHolderCheckReportsTheClearLengthsOfTheLeaningHolder)
{
    constexpr double kStep = 1.6, kBall = 5, kHolder = 20;
    const double s30 = std::sin(kPi / 6), c30 = std::cos(kPi / 6);
    const struct {
        const char* name;
        int head;
        int depth;
        bool checked;
    } cases[] = {
        {"tip on the top", 0, 0, true},
        {"tip 5 deep", 0, 5, true},
        {"a head the channel lacks", 7, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        copyExampleFiles(s.folder, {"job.mch"});
        writeBytes(s.folder.file(L"m.mch"), readBytes(s.folder.file(L"job.mch")) +
                                                "\nINDEXHEAD_LIB heads.idx\nCHANGE_INDEXHEAD  M60  IDX0\n");
        writeBytes(s.folder.file(L"heads.idx"), "IDX0 IDX_STDTYPE_2 0 0 0 0 60 0\n");
        writeBytes(s.folder.file(L"t.tol"), "/1 STD_HOLDER 40 60\nT1 BALL 10 50 20 2 /1\n<    CUTTER_XYZ 0 0 -5\n");
        const std::string z = std::to_string(30 - static_cast<int>(c.depth)) + ".";
        writeBytes(s.folder.file(L"p.nc"), "O1\nG90 G17 G54 T1 M06\nM60\nG00 X50. Y10. Z150.\nG01 Z" + z +
                                               " F500.\nY50.\nG00 Z150.\nM30\n");
        // the run report is the base project's, b.txt beside it
        writeBytes(s.folder.file(L"b.prjx"), "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\n"
                                             ".mchfile m.mch\n.tolfiles1 t.tol\n.WUD0.work 0 8451 Stock 0\n"
                                             ".wrkjig.param 100 60 0 0 30 0 0 0 0 0 0 0 0\n");
        const ProgramOutcome outcome = s.run("-brenmo_%_", "FROMPOINT 50 10 150\nOPTIMIZE tool fm " +
                                                               std::to_string(c.head) +
                                                               "\nREPORT clear\nCUT p.nc\nREPORT time\nEXIT\n");
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(c.checked ? "$  OPTIMIZE(FMT) on" : "$  OPTIMIZE off"), std::string::npos)
            << outcome.output;
        const std::string report = readBytes(s.folder.file(L"b.txt"));
        const size_t part = report.find("Holder check of the leaning tool");
        ASSERT_EQ(part != std::string::npos, c.checked) << report;
        if (!c.checked)
            continue;
        EXPECT_NE(report.find("Tool 1  Holder 1  Attachment 0", part), std::string::npos) << report;
        EXPECT_NE(report.find("Result: clear", part), std::string::npos) << report;
        const size_t range = report.find("Projection lengths keeping the holder clear", part);
        ASSERT_NE(range, std::string::npos) << report;
        double from = 0, to = 0;
        ASSERT_EQ(std::sscanf(report.c_str() + report.find('\n', range) + 1, "%lf to %lf", &from, &to), 2) << report;
        const double first = kBall + (kHolder * s30 - kBall + c.depth) / c30;
        EXPECT_GE(from, first - 1e-9) << "hand figure " << first;
        EXPECT_LT(from, first + kStep) << "hand figure " << first;
        EXPECT_GT(to, from);
    }
}

} // namespace
