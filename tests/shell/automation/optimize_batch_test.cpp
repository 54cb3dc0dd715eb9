// The feed-optimisation commands of a batch: the values each line hands to the engine's
// optimisation settings, the lines that are syntax errors (nothing runs then), and the
// optimised programs a run writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/engine_batch_host.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace TXBATCH;

namespace {

std::unique_ptr<tagGUIPackParams> setting(long type)
{
    auto block = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetSimSetting(type, block.get()), 0) << type;
    return block;
}

std::vector<double> values(const tagGUIPackParams& block, int from, int count)
{
    return std::vector<double>(block.dbls + from, block.dbls + from + count);
}

class OptimizeBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
    }
    void TearDown() override { guiTermDll(); }
    int run(const std::string& lines)
    {
        const std::wstring path = scratch_.file(L"o.txb");
        writeBytes(path, lines);
        host_ = std::make_unique<EngineBatchHost>();
        return RunBatchFile(path, *host_);
    }
    std::wstring errors() const
    {
        std::wstring out;
        for (const std::wstring& line : host_->Output())
            if (line.rfind(L"error", 0) == 0)
                out += line + L"\n";
        return out;
    }

    TempFolder scratch_{"optimize-batch-"};
    std::unique_ptr<EngineBatchHost> host_;
};

TEST_F(OptimizeBatch, EachLineSetsTheEnginesValues)
{
    ASSERT_EQ(run("OPTIMIZE_F specify_f\nF_MAX 3000\nF_MIN 50\nF_PITCH 10\nBASEDIST 5\nOUTFILE TAPEOUT.NC\n"
                  "OUTFORM withoutdot\nEDGEMARGIN -0.00000000001\nRETRACTMARGIN 3\nOVERRIDE 80\n"
                  "UPDOWN on 1 2 3 4 5 6\nCORNER on 30 0.5 10 20\nAIRCUT on 4000 2\nAPROACH off\nOPTIMIZE f&tool\n"),
              kBatchCompleted)
        << errors();
    const auto outputs = setting(10);
    EXPECT_EQ(outputs->ints[0] & (0x2 | 0x8 | 0x20 | 0x40), 0x2 | 0x8 | 0x20) << "T, F and tapeout.nc without the dot";
    EXPECT_EQ(values(*outputs, 0, 3), (std::vector<double>{0, 0, 3}));
    const auto feed = setting(11);
    EXPECT_EQ(feed->flags[0], 1);
    EXPECT_EQ(values(*feed, 0, 5), (std::vector<double>{3000, 50, 1000, 10, 5}));
    // in the specified-feed mode only the mm/min angle values are taken, in slots 0 1 2 5 4 3
    const auto angles = setting(12);
    EXPECT_EQ(angles->flags[1], 1);
    EXPECT_EQ(values(*angles, 0, 6), (std::vector<double>{1, 2, 3, 6, 5, 4}));
    EXPECT_EQ(values(*angles, 6, 6), (std::vector<double>(6, 100.0)));
    const auto corner = setting(13);
    EXPECT_EQ(corner->flags[1], 1);
    EXPECT_EQ(corner->flags[2], 0) << "the short form is the constant one";
    EXPECT_EQ(values(*corner, 0, 4), (std::vector<double>{30, 10, 20, 0.5}));
    const auto air = setting(14);
    EXPECT_EQ(air->flags[1], 1);
    EXPECT_EQ(values(*air, 0, 3), (std::vector<double>{4000, 0, 2}));
    const auto approach = setting(15);
    EXPECT_EQ(approach->flags[1], 0);
    EXPECT_EQ(approach->dbls[2], 0.0) << "off still sets the distance";
    const auto machineTime = setting(16);
    EXPECT_EQ(values(*machineTime, 0, 2), (std::vector<double>{0.8, 80}));
    EXPECT_NE(host_->Output().back().find(L"$  OPTIMIZE(F, T) on"), std::wstring::npos) << host_->Output().back();
}

TEST_F(OptimizeBatch, TheVariableCornerFormTakesFivePairs)
{
    ASSERT_EQ(run("OPTIMIZE_F ncdata_f\nCORNER on 90 variable 10 11 20 21 30 31 40 41 50 51 2 3\n"), kBatchCompleted)
        << errors();
    const auto corner = setting(13);
    EXPECT_EQ(corner->flags[2], 1);
    EXPECT_EQ(values(*corner, 5, 5), (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(values(*corner, 10, 5), (std::vector<double>{11, 21, 31, 41, 51})) << "the rates of the % modes";
    EXPECT_EQ(values(*corner, 15, 5), (std::vector<double>(5, 0.0))) << "the mm/min feeds are not this mode's";
    EXPECT_EQ(values(*corner, 1, 2), (std::vector<double>{2, 3}));
}

TEST_F(OptimizeBatch, BadLinesAreSyntaxErrorsAndNothingRuns)
{
    for (const char* bad : {"OPTIMIZE", "OPTIMIZE z&tool", "OPTIMIZE feed", "OUTFILE out.nc", "OUTFORM dots",
                            "EDGEMARGIN -1", "TOOLMARGIN -1", "F_MAX 0", "F_MIN -5", "F_PITCH", "BASEDIST abc",
                            "UPDOWN on 1 2 3 4 5", "UPDOWN up", "CORNER on 30 0.5 10", "CORNER on 30 variable 1 2 3",
                            "AIRCUT on", "APROACH on 2", "OPTIMIZE_F fast", "OVERRIDE -80"}) {
        EXPECT_EQ(run(std::string("F_MAX 2000\n") + bad + "\n"), kBatchUnparsable) << bad;
        EXPECT_NE(errors().find(L"error -1600: line 2:"), std::wstring::npos) << bad;
        EXPECT_EQ(setting(11)->dbls[0], 1000.0) << bad << ": the good line before it did not run";
    }
}

// The feed setting's "only without radius compensation" flag, set as the settings sheet sets
// it, on a contour cut under G41: set, the compensated blocks keep their text; clear, each
// gets the feed of its own move (the entry ramp in air, the slot that starts in air lighter
// than the full slot after it, the exit that grazes the stock's corner once the tool centre
// leaves the slot's end), not its neighbour's. The box stands off the start
// point so that the first rapid move runs clear of it (a rapid into the stock stops the run).
TEST_F(OptimizeBatch, CompensatedBlocksKeepTheirFeedOnlyWhileTheFlagIsSet)
{
    copyExampleFiles(scratch_, {"job.mch", "job.tol"});
    writeBytes(scratch_.file(L"comp.nc"), "O3000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-20. Y20.\nG01 Z27. F1000.\n"
                                          "G41 D1 G01 X-10. Y20. F500.\nG01 X50. F600.\nG01 Y40.\n"
                                          "G40 G01 X-20. Y-20.\nG00 Z40.\nM30\n");
    struct Case {
        int16_t flag;
        const char* lines;
    };
    for (const Case& c : {
             Case{1, "G41 D1 G01 X-10. Y20. F500.\r\nG01 X50. F600.\r\nG01 Y40.\r\nG40 G01 X-20. Y-20.\r\n"},
             Case{0, "G41 D1 G01 X-10. Y20. F2400.\r\nG01 X50. F815.\r\nG01 Y40. F600.\r\n"
                     "G40 G01 X-20. Y-20. F2349.\r\n"},
         }) {
        auto feed = setting(11);
        feed->flags[1] = c.flag;
        ASSERT_EQ(guiSetSimSetting(11, feed.get(), false), 0);
        ASSERT_EQ(run("LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLBOXX 1 100 80 30 10 10 0\nOPTIMIZE f&tool\n"
                      "OPTIMIZE_F ncdata_f\nF_MIN 100\nF_MAX 2400\nOUTFILE *.opt\nOUTFORM withdot\nCUT comp.nc\n"),
                  kBatchCompleted)
            << errors();
        EXPECT_EQ(setting(11)->flags[1], c.flag);
        const std::string opt = readBytes(scratch_.file(L"comp.nc.opt"));
        EXPECT_NE(opt.find(c.lines), std::string::npos) << "flag " << c.flag << "\n" << opt;
    }
}

} // namespace

namespace {

const char* const kFreshStock = "LOADBOXMATERIAL 100 80 30\nCUTVOLUME on\n";

// The example job through the txshell program: the optimised programs of both OUTFILE forms,
// their feeds, and the stock they cut when they run again.
struct ProgramScratch {
    TempFolder folder{"optimize-program-"}, runtime{"optimize-runtime-"}, data{"optimize-data-"};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    ProgramScratch() { copyExampleFiles(folder); }
    ProgramOutcome run(const std::string& name, const std::string& lines, const char* edition = "-qor_%_") const
    {
        writeBytes(folder.file(platFromUtf8(name)), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n" + lines + "EXIT\n");
        return runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", name});
    }
    std::string file(const char* name) const { return readBytes(folder.file(platFromUtf8(name))); }
    // Writes <stem>.nc and cuts it from a fresh stock: the volume it removed.
    double cutVolume(const std::string& stem, const std::string& program, const char* edition = "-qor_%_") const
    {
        writeBytes(folder.file(platFromUtf8(stem + ".nc")), program);
        const ProgramOutcome plain = run("plain.txb", std::string(kFreshStock) + "CUT " + stem + ".nc\n", edition);
        EXPECT_EQ(plain.status, 0) << plain.output;
        return volume((stem + ".csv").c_str());
    }
    // The cut volume CUTVOLUME reported for a program (its report beside it).
    // The volume cell of the cutting graph's totals line ("Total,,<volume>,...").
    double volume(const char* report) const
    {
        const std::string text = file(report);
        const size_t total = text.rfind("Total,,");
        return total == std::string::npos ? -1.0 : std::atof(text.c_str() + total + 7);
    }
};

// The F values of the lines that carry one.
std::vector<double> feeds(const std::string& program)
{
    std::vector<double> out;
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        const size_t f = line.find(" F");
        if (f != std::string::npos && line.find('(') == std::string::npos)
            out.push_back(std::atof(line.c_str() + f + 2));
    }
    return out;
}

TEST(OptimizeProgram, BothOutputFormsCutTheStockTheProgramCuts)
{
    const ProgramScratch s;
    const ProgramOutcome optimise = s.run(
        "opt.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 100\nF_MAX 2400\nOUTFILE *.opt\nOUTFORM withdot\n") +
                       kFreshStock + "CUT job.nc\n" + kFreshStock + "OUTFILE tapeout.nc\nOUTFORM withoutdot\nCUT job.nc\n");
    ASSERT_EQ(optimise.status, batchExitForOutput(optimise.output)) << optimise.output;
    const std::string opt = s.file("job.nc.opt"), tapeout = s.file("tapeout.nc");
    ASSERT_FALSE(opt.empty());
    ASSERT_FALSE(tapeout.empty());
    // flat: no call words, no statements; the bolt circle's positions at their values
    for (const char* gone : {"M98", "M99", "G65", "WHILE", "#", "O9010", "O1000"})
        EXPECT_EQ(opt.find(gone), std::string::npos) << gone;
    EXPECT_NE(opt.find("G00 X78.978 Y47.765\r\n"), std::string::npos);
    EXPECT_NE(tapeout.find("G00 X78977 Y47764\r\n"), std::string::npos) << "counts, cut to whole ones";
    const std::vector<double> optFeeds = feeds(opt);
    ASSERT_GT(optFeeds.size(), 30u);
    for (double f : optFeeds) {
        EXPECT_GE(f, 100.0);
        EXPECT_LE(f, 2400.0);
    }
    // the heaviest cut of T1 (the first full slot of the pocket) keeps its feed; the facing
    // passes, lighter, run faster
    EXPECT_NE(opt.find("G01 X60. F600.\r\n"), std::string::npos);
    EXPECT_NE(opt.find("G01 X110. F2400.\r\n"), std::string::npos);

    const ProgramOutcome rerun = s.run("rerun.txb", std::string(kFreshStock) + "CUT job.nc\n" + kFreshStock +
                                                        "CUT job.nc.opt\n" + kFreshStock + "CUT tapeout.nc\n");
    ASSERT_EQ(rerun.status, 0) << rerun.output;
    const double original = s.volume("job.csv");
    ASSERT_GT(original, 16000.0);
    EXPECT_NEAR(s.volume("job.nc.csv"), original, 1.0);
    EXPECT_NEAR(s.volume("tapeout.csv"), original, 1.0);
}

// The feed of the first line of the program that starts with the text (without its F).
double firstFeed(const std::string& program, const std::string& start)
{
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        const size_t f = line.find(" F");
        if (f != std::string::npos && line.substr(0, f) == start)
            return std::atof(line.c_str() + f + 2);
    }
    return -1.0;
}

// The lines of the block that ends with the line starting with the text (its F word cut
// off): the block's own line and the axis-word pieces it was split into, each as its text
// without the F word and its feed.
std::vector<std::pair<std::string, double>> blockPieces(const std::string& program, const std::string& end)
{
    std::vector<std::pair<std::string, double>> lines;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);) {
        const size_t f = line.find(" F");
        lines.push_back({line.substr(0, f), f == std::string::npos ? -1.0 : std::atof(line.c_str() + f + 2)});
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].first != end)
            continue;
        size_t first = i;
        while (first > 0 && std::string("XYZ").find(lines[first].first[0]) != std::string::npos)
            --first;
        return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(i) + 1};
    }
    return {};
}

// The feeds of those lines.
std::vector<double> blockFeeds(const std::string& program, const std::string& end)
{
    std::vector<double> feeds;
    for (const auto& piece : blockPieces(program, end))
        feeds.push_back(piece.second);
    return feeds;
}

// The Z-angle, approach and corner rules as the example batch sets them, on the example job
// with the program's feeds as the default: the slow-downs are rates of a block's own feed.
TEST(OptimizeProgram, TheRulesShapeTheFeedsOfTheOptimisedProgram)
{
    const ProgramScratch s;
    copyExampleFiles(s.folder, {"optimize_rules.txb"});
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, s.folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "optimize_rules.txb"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string opt = s.file("job.nc.opt");
    struct Case {
        const char* end; // the block's last line
        std::vector<double> feeds;
        const char* why;
    };
    for (const Case& c : {
             Case{"X110.", {2400, 480, 2400}, "the first facing pass enters the stock from air: F_MAX, 40 % of F1200, "
                                              "then the pass, half the tool's width, at F_MAX"},
             Case{"G01 Y8.", {2400}, "the step-over beside the stock cuts nothing: F_MAX"},
             Case{"X-10.", {2400, 480, 2400}, "each pass enters the stock after the step-over"},
             Case{"G01 Z24.", {120}, "the pocket's plunge starts 2 mm over the faced top: no air piece, and the "
                                     "approach piece reaches its end: 40 % of F300"},
             Case{"G01 X60.", {300}, "the slot after the plunge's corner: 50 % of F600"},
             Case{"G01 X65.", {300}, "before the pocket's first corner"},
             Case{"Z19.", {60, 75}, "each drilling enters the stock: 40 % of F150 to the drill's radius past the "
                                    "top, then down 90 at 50 %"},
         })
        EXPECT_EQ(blockFeeds(opt, c.end), c.feeds) << c.why << "\n" << opt;
    // the plunge's approach piece ends where the block ends: no piece of no length after it
    EXPECT_EQ(opt.find("\nZ24. F"), std::string::npos) << opt;
}

// The approach distance of the example batch's APROACH line: at 2 mm only the pocket's
// 7 mm plunge is slowed; at 30 mm the slot's 20 and 5 mm cuts after it are too (40 % of
// F600), and the cut beyond the distance keeps its feed.
TEST(OptimizeProgram, TheApproachDistanceReachesTheCutsAfterTheEntry)
{
    const ProgramScratch s;
    std::string batch = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/optimize_rules.txb"));
    const size_t approach = batch.find("APROACH on 2 40");
    ASSERT_NE(approach, std::string::npos);
    std::map<std::string, std::string> optimised;
    for (const char* line : {"APROACH on 2 40", "APROACH on 30 40"}) {
        batch.replace(approach, batch.find('\n', approach) - approach, line);
        writeBytes(s.folder.file(L"rules.txb"), batch);
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, s.folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "rules.txb"});
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        optimised[line] = s.file("job.nc.opt");
    }
    const std::string& near = optimised["APROACH on 2 40"];
    const std::string& far = optimised["APROACH on 30 40"];
    EXPECT_EQ(firstFeed(near, "G01 Z24."), 120) << near;
    EXPECT_EQ(firstFeed(far, "G01 Z24."), 120) << far;
    for (const char* line : {"G01 X60.", "G01 X65."}) {
        EXPECT_EQ(firstFeed(near, line), 300) << line << "\n" << near;
        EXPECT_EQ(firstFeed(far, line), 240) << line << "\n" << far;
    }
    EXPECT_EQ(firstFeed(far, "G01 Y47."), firstFeed(near, "G01 Y47.")) << far;
}

// With the approach rule on, a straight cut that starts in air is written in pieces where it
// meets the stock. By hand, for the slot of the D10 flat end mill from X-30 to X50 (the stock
// begins at X0): the tool's edge meets it at X-5, so the air piece ends 2 mm (the approach
// distance) before, at X-7 (AIRCUT feed 2000), the approach piece where the axis is the
// radius past the contact, at X0 (50 % of F600), and the cut runs on at the slot's own feed.
// The D6 ball's plunge from Z35 meets the top at Z30: air to Z32, approach to Z27, the cut to
// Z25 at F400. A move that never meets the stock stays whole, and without the rule no block
// is split. The optimised program cuts what the program cuts: by hand the slot
// 50 · 10 · 5 + π · 5² · 5 / 2 = 2,696.3 mm³ and the ball's plunge 5 deep
// π · 3² · 2 + 2π · 3³ / 3 = 113.1 mm³. The 3-axis grid meets the tool where the figures by
// hand say (to its height unit), the tile stock within 0.2 mm; the grid's removed cells differ
// by a few where a move is cut in two (2 to 4 mm³ here, the cells at the joint).
struct Edition {
    const char* name;
    double position, volume; // how near the pieces' ends and the re-cut volume come
};

void expectSplitPieces(const Edition& edition)
{
    const ProgramScratch s;
    const double volume = s.cutVolume("enter", "O2000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-30. Y40.\nG00 Z25.\n"
                                               "G01 X50. F600.\nG00 Z35.\nG01 X-20. Y10. F600.\nT2 M06\nG00 X20. Y20.\n"
                                               "G00 Z35.\nG01 Z25. F400.\nG00 Z35.\nM30\n", edition.name);
    EXPECT_NEAR(volume, 2696.3 + 113.1, (2696.3 + 113.1) * 0.02);
    struct Piece {
        double position, feed;
    };
    struct Case {
        const char* approach;
        const char* end; // the block's last line
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"APROACH on 2 50\n", "X50.", {{-7, 2000}, {0, 300}, {50, 600}}},
        {"APROACH on 2 50\n", "Z25.", {{32, 2000}, {27, 200}, {25, 400}}},
        {"APROACH on 2 50\n", "G01 X-20. Y10.", {{-20, 2000}}},
        {"APROACH off\n", "G01 X50.", {{50, 600}}},
        {"APROACH off\n", "G01 Z25.", {{25, 400}}},
    };
    std::map<std::string, std::string> optimised;
    for (const char* approach : {"APROACH on 2 50\n", "APROACH off\n"}) {
        const ProgramOutcome outcome =
            s.run("enter.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 50\nF_MAX 3000\nBASEDIST 200\n"
                                           "AIRCUT on 2000\nOUTFILE *.opt\nOUTFORM withdot\n") +
                                   approach + kFreshStock + "CUT enter.nc\n", edition.name);
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        optimised[approach] = s.file("enter.nc.opt");
        const ProgramOutcome rerun = s.run("rerun.txb", std::string(kFreshStock) + "CUT enter.nc.opt\n", edition.name);
        ASSERT_EQ(rerun.status, 0) << rerun.output;
        EXPECT_NEAR(s.volume("enter.nc.csv"), volume, edition.volume) << approach;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.approach) + c.end);
        const std::string& opt = optimised[c.approach];
        const auto pieces = blockPieces(opt, c.end);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << opt;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::string& words = pieces[i].first;
            const size_t axis = words.find_last_of("XZ");
            ASSERT_NE(axis, std::string::npos) << words;
            EXPECT_NEAR(std::atof(words.c_str() + axis + 1), c.pieces[i].position, edition.position) << words;
            EXPECT_EQ(pieces[i].second, c.pieces[i].feed) << words;
        }
    }
}

TEST(OptimizeProgram, ACutEnteringTheStockFromAirIsSplitWhereItMeetsTheStock)
{
    for (const Edition& edition : {Edition{"-qor_%_", 0.2, 0.01}, Edition{"-brenmo_%_", 0.002, 5.0}}) {
        SCOPED_TRACE(edition.name);
        expectSplitPieces(edition);
    }
}

// On the 3-axis grid a move that cuts nothing runs at the near feed when it passes within the
// AIRCUT distance of the stock, the D10 flat end mill widened and lowered by that distance
// meeting a stock cell (the box's top at Z30, its wall at X0), else at the air-cut feed; how
// far along the path it is from a cut does not matter. By hand, with the distance 5: 0.5 and
// 2.5 mm above the top, and 3 mm beside the wall (axis at X-8), are near; 11 mm beside it
// (X-16) is not, though the slot follows it. With the distance 1 only the passes 0.5 mm above
// the top (and the ramp up from there) are. The program's feed is the default (F300).
TEST(OptimizeProgram, OnTheGridTheNearFeedIsForMovesWithinTheDistanceOfTheStock)
{
    const ProgramScratch s;
    writeBytes(s.folder.file(L"near.nc"), "O1\nG90 G17 G40 G80 G54\nT1 M06\nG00 X20. Y40. Z50. S3000 M03\n"
                                            "G01 Z30.5 F300.\nG01 X70.\nG01 Z32.5\nG01 X20.\nG00 X-8. Y10.\n"
                                            "G01 Z20.\nG01 Y70.\nG01 X-16.\nG01 Y10.\nG01 X10.\nG00 Z50.\nM30\n");
    struct Case {
        const char* aircut;
        std::vector<std::pair<const char*, double>> feeds;
    };
    const Case cases[] = {
        {"AIRCUT on 2000 5 1500\n",
         {{"G01 Z30.5", 1500}, {"G01 X70.", 1500}, {"G01 Z32.5", 1500}, {"G01 X20.", 1500}, {"G01 Z20.", 1500},
          {"G01 Y70.", 1500}, {"G01 X-16.", 1500}, {"G01 Y10.", 2000}}},
        {"AIRCUT on 2000 1 1500\n",
         {{"G01 Z30.5", 1500}, {"G01 X70.", 1500}, {"G01 Z32.5", 1500}, {"G01 X20.", 2000}, {"G01 Z20.", 2000},
          {"G01 Y70.", 2000}, {"G01 X-16.", 2000}, {"G01 Y10.", 2000}}},
        // without a near speed a move near the stock keeps its block's default feed
        {"AIRCUT on 2000 5\n", {{"G01 X70.", 300}, {"G01 Y70.", 300}, {"G01 Y10.", 2000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircut);
        const ProgramOutcome outcome =
            s.run("near.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 50\nF_MAX 2400\nOUTFILE *.opt\n"
                                          "OUTFORM withdot\n") + c.aircut + kFreshStock + "CUT near.nc\n",
                  "-brenmo_%_");
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        const std::string opt = s.file("near.nc.opt");
        for (const auto& [line, feed] : c.feeds)
            EXPECT_EQ(firstFeed(opt, line), feed) << line << "\n" << opt;
    }
}

// The grid reaches a tenth of the box's height (3 mm) above its top; a distance of 5 reaches
// past that: the pass 4 mm above the top is near, the one 5.1 mm above is not.
TEST(OptimizeProgram, OnTheGridAMoveAboveTheGridIsStillNearTheStockWithinTheDistance)
{
    const ProgramScratch s;
    writeBytes(s.folder.file(L"above.nc"), "O1\nG90 G17 G40 G80 G54\nT1 M06\nG00 X20. Y40. Z50. S3000 M03\n"
                                             "G00 Z34.\nG01 X70. F300.\nG00 Z35.1\nG01 X20.\nG00 Z50.\nM30\n");
    const ProgramOutcome outcome =
        s.run("above.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 50\nF_MAX 2400\nOUTFILE *.opt\n"
                                       "OUTFORM withdot\nAIRCUT on 2000 5 1500\n") + kFreshStock + "CUT above.nc\n",
              "-brenmo_%_");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string opt = s.file("above.nc.opt");
    EXPECT_EQ(firstFeed(opt, "G01 X70."), 1500) << opt;
    EXPECT_EQ(firstFeed(opt, "G01 X20."), 2000) << opt;
}

// On the 3-axis grid (cells of 0.2 mm, PRECISION's default) a level move shorter than one
// and a half cells that lowers no cell right after an engaged cut is still in the cut: it
// takes over the cut's engagement, and its feed, until 1.44 cells (0.288 mm) of travel are
// used up. The third 0.25 mm step back along the slot is past that and runs at F_MAX.
TEST(OptimizeProgram, OnTheGridShortMovesAfterACutTakeOverItsEngagement)
{
    const ProgramScratch s;
    writeBytes(s.folder.file(L"back.nc"), "O1\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y40. Z50. S3000 M03\n"
                                            "G00 Z25.\nG01 X50. F600.\nG01 X49.75\nG01 X49.5\nG01 X49.25\n"
                                            "G00 Z50.\nM30\n");
    const ProgramOutcome outcome =
        s.run("back.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 50\nF_MAX 2400\nOUTFILE *.opt\n"
                                      "OUTFORM withdot\n") + kFreshStock + "CUT back.nc\n",
              "-brenmo_%_");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string opt = s.file("back.nc.opt");
    for (const auto& [line, feed] : {std::pair{"G01 X50.", 600}, {"G01 X49.75", 600}, {"G01 X49.5", 600},
                                     {"G01 X49.25", 2400}})
        EXPECT_EQ(firstFeed(opt, line), feed) << line << "\n" << opt;
}

// BASEDIST, the segment distance: a long straight cut is measured in segments, so a block
// that runs through air before it cuts a full slot keeps the slot's feed. Measured as one
// move its removal rate is averaged over the air and it would run the slot 160/60 times too
// fast. The removed volume, and the cutting graph's total, stay the run's.
TEST(OptimizeProgram, TheSegmentDistanceLetsTheHeaviestStretchOfAMoveSetItsFeed)
{
    const ProgramScratch s;
    const double volume = s.cutVolume("seg", "O2000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y20.\nG00 Z27.\n"
                                             "G01 X0. F600.\nG01 X40.\nG00 Z35.\nG00 X-100. Y50.\nG00 Z27.\n"
                                             "G01 X60.\nG00 Z35.\nM30\n");
    ASSERT_GT(volume, 0.0);
    std::map<int, std::string> optimised;
    for (int distance : {10, 200}) {
        const ProgramOutcome outcome =
            s.run("seg.txb", "OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 50\nF_MAX 3000\nOUTFILE *.opt\n"
                             "OUTFORM withdot\nBASEDIST " + std::to_string(distance) + "\n" + kFreshStock + "CUT seg.nc\n");
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        optimised[distance] = s.file("seg.nc.opt");
        EXPECT_NEAR(s.volume("seg.csv"), volume, volume * 1e-6) << distance;
    }
    EXPECT_NEAR(firstFeed(optimised[10], "G01 X40."), 600, 30) << optimised[10];
    EXPECT_NEAR(firstFeed(optimised[10], "G01 X60."), 600, 30) << optimised[10];
    EXPECT_NEAR(firstFeed(optimised[200], "G01 X40."), 600, 30) << optimised[200];
    EXPECT_GT(firstFeed(optimised[200], "G01 X60."), 1400) << optimised[200];
}

// The lines of a program without their F words, a line feed after each.
std::string withoutFeeds(const std::string& program)
{
    std::string out;
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t f = line.find(" F");
        out += (f == std::string::npos ? line : line.substr(0, f)) + "\n";
    }
    return out;
}

// Corner words (",R" rounding, ",C" chamfer) make the move engine read the blocks after the
// corner ahead; a block read ahead that runs nothing of its own (a comment, a sequence
// number) is not scanned again, and its line once went missing. On a machine whose
// address list lacks the comma the corner blocks are refused, and are still written as
// read. Either way every block but the program number and the statement reaches the
// optimised program once, in order, and the optimised program cuts the same stock.
TEST(OptimizeProgram, BlocksAroundCornerWordsAllReachTheOptimisedProgram)
{
    const ProgramScratch s;
    std::string machine = s.file("job.mch");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"ADDRESS     GM/", "ADDRESS     GM/,"},
                                   {"K5.3\r\n", "K5.3C5.3\r\n"},
                                   {"CUTTING_MOVE        G01", "CUTTING_MOVE        G01  fmill"}}) {
        const size_t at = machine.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        machine.replace(at, from.size(), to);
    }
    writeBytes(s.folder.file(L"corner.mch"), machine);
    const std::string head = "G90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y-10.\nG00 Z25.\n";
    const std::string corners = "G01 X20. Y10. F600.\nG01 X80.,R5.\n{statement}(AFTER THE ROUNDING)\n"
                                "G01 Y60.,C3.\nN40\nG01 X{x}\nG01 Y10.\nG40 G00 X-10.\nG00 Z40.\nM30\n";
    const auto fill = [](std::string text, const std::string& statement, const std::string& x) {
        text.replace(text.find("{statement}"), 11, statement);
        text.replace(text.find("{x}"), 3, x);
        return text;
    };
    struct Case {
        const char* machine;
        const char* comp;
    };
    for (const Case& c : {Case{"corner.mch", ""}, Case{"corner.mch", "G41 D1 "}, Case{"job.mch", ""},
                          Case{"job.mch", "G41 D1 "}}) {
        SCOPED_TRACE(std::string(c.machine) + " " + c.comp);
        writeBytes(s.folder.file(L"corner.nc"), "O2000\n" + head + c.comp + fill(corners, "#100=2\n", "[20+#100]"));
        const std::string load = std::string("LOADMACHINE ") + c.machine + "\nLOADTOOLSET job.tol\n";
        const ProgramOutcome optimise =
            s.run("corner.txb", load + "OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 100\nF_MAX 2400\n"
                                       "OUTFILE *.opt\nOUTFORM withdot\n" + kFreshStock + "CUT corner.nc\n");
        ASSERT_EQ(optimise.status, batchExitForOutput(optimise.output)) << optimise.output;
        const std::string opt = s.file("corner.nc.opt");
        EXPECT_EQ(withoutFeeds(opt), withoutFeeds(head + c.comp + fill(corners, "", "22."))) << opt;
        const ProgramOutcome rerun =
            s.run("rerun.txb", load + kFreshStock + "CUT corner.nc\n" + kFreshStock + "CUT corner.nc.opt\n");
        ASSERT_EQ(rerun.status, batchExitForOutput(rerun.output)) << rerun.output;
        const double volume = s.volume("corner.csv");
        EXPECT_GT(volume, 0.0);
        EXPECT_NEAR(s.volume("corner.nc.csv"), volume, 1e-3);
    }
}

// A cut at feed 0 (no F programmed) has no removal rate to scale; its optimised feed is
// F_MIN, not the quotient 0/0 written as "nan".
TEST(OptimizeProgram, ACutWithoutAFeedGetsTheLeastFeed)
{
    const ProgramScratch s;
    writeBytes(s.folder.file(L"nofeed.nc"), "O2000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y40.\nG00 Z25.\nG01 X110.\n"
                                            "G00 Z40.\nM30\n");
    const ProgramOutcome outcome =
        s.run("nofeed.txb", std::string("OPTIMIZE f&tool\nOPTIMIZE_F ncdata_f\nF_MIN 100\nF_MAX 2400\nOUTFILE *.opt\n"
                                        "OUTFORM withdot\n") + kFreshStock + "CUT nofeed.nc\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string opt = s.file("nofeed.nc.opt");
    EXPECT_NE(opt.find("G01 X110. F100.\r\n"), std::string::npos) << opt;
}

TEST(OptimizeProgram, TheNcProgramNamedTapeoutIsNeverWrittenOver)
{
    const ProgramScratch s;
    writeBytes(s.folder.file(L"tapeout.nc"), s.file("job.nc"));
    const ProgramOutcome outcome =
        s.run("t.txb", std::string("OPTIMIZE f&tool\nOUTFILE tapeout.nc\n") + kFreshStock + "CUT tapeout.nc\n");
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(s.file("tapeout.nc"), s.file("job.nc"));
}

} // namespace

namespace {

// The line before the first line of the program that is the text (carriage return dropped).
std::string lineBefore(const std::string& program, const std::string& text)
{
    std::istringstream lines(program);
    std::string previous;
    for (std::string line; std::getline(lines, line); previous = line) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == text)
            return previous.empty() || previous.back() != '\r' ? previous : previous.substr(0, previous.size() - 1);
    }
    return {};
}

// The collision messages (-5000 to -5099) of a run's output, from their code on, a line each.
std::string collisionMessages(const std::string& output)
{
    std::string out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find("error -50"); at != std::string::npos)
            out += line.substr(at) + "\n";
    return out;
}

// The Z optimisation on the 3-axis grid: each retract, its rapid traverse and the descent
// after it come down to the lowest level that keeps the traverse RETRACTMARGIN (10) over the
// stock under the tool (D10 flat, tip) and its holder (D40, bottom face 60 above the tip),
// never below where the retract starts or the descent ends. By hand, on the 100 x 80 x 30
// box: a traverse over the top clears it by 80 - 30 = 50, so it may come 40 down, to Z40;
// beside the box (tool over X-13..-3, holder over X-28..12) only the holder is over the
// stock, 80 + 60 - 30 = 110 clear, so Z-20, where the holder's face is 10 over the top (the
// tool alone has no stock under it there); over no stock at all nothing measures the
// traverse and it stays. The optimised program cuts the same stock and, checked, meets
// nothing.
TEST(OptimizeProgram, TheZOptimisationLowersEachTraverseToItsClearance)
{
    const ProgramScratch s;
    const std::string program =
        "O1000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-20. Y40.\nG00 Z25.\nG01 X30. F600.\n"
        "G00 Z80.\nG00 X70.\nG00 Z32.\nG01 Z25. F300.\nG01 Y60. F600.\n"
        "G00 Z80.\nG00 X20. Y10.\nG00 Z45.\nG01 Z25. F300.\nG01 X40. F600.\n"
        "G00 Z80.\nG00 X-8. Y-20.\nG00 Z-25.\nG01 Y100. F1000.\n"
        "G00 Z80.\nG00 Y-20.\nG00 Z-25.\nG01 X-40. F1000.\n"
        "G00 Z80.\nG00 Y100.\nG00 Z-25.\nG00 Z80.\nM30\n";
    const double volume = s.cutVolume("zopt", program, "-brenmo_%_");
    ASSERT_GT(volume, 0.0);
    const ProgramOutcome outcome =
        s.run("zopt.txb", std::string("OPTIMIZE z&tool\nRETRACTMARGIN 10\nOUTFILE *.opt\nOUTFORM withdot\n") +
                              kFreshStock + "CUT zopt.nc\n", "-brenmo_%_");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string opt = s.file("zopt.nc.opt");
    struct Case {
        const char* traverse;
        const char* retract; // the line before it
        const char* why;
    };
    for (const Case& c : {
             Case{"G00 X70.", "G00 Z40.", "over the top: 10 over Z30"},
             Case{"G00 X20. Y10.", "G00 Z45.", "the descent ends at Z45: no lower"},
             Case{"G00 X-8. Y-20.", "G00 Z40.", "over the top to beside the box"},
             Case{"G00 Y-20.", "G00 Z-20.", "beside the box: the holder's face 10 over the top"},
             Case{"G00 Y100.", "G00 Z80.", "nothing under tool or holder: as written"},
         })
        EXPECT_EQ(lineBefore(opt, c.traverse), c.retract) << c.why << "\n" << opt;
    EXPECT_NE(opt.find("G01 Z25. F300.\r\n"), std::string::npos) << "the feeds stay the program's\n" << opt;

    // the checks find what they find in the program as written: its first rapid, from the
    // start point at Z0, runs through the box's corner
    std::vector<std::string> contacts;
    for (const char* name : {"zopt.nc", "zopt.nc.opt"}) {
        const ProgramOutcome checked =
            s.run("check.txb", std::string(kFreshStock) + "COLLISIONCHECK ON\nCUT " + name + "\n", "-brenmo_%_");
        ASSERT_EQ(checked.status, batchExitForOutput(checked.output)) << checked.output;
        contacts.push_back(collisionMessages(checked.output));
    }
    EXPECT_EQ(contacts[1], contacts[0]);
    EXPECT_EQ(contacts[0], "error -5001: The tool meets the stock in a rapid move, or its holder does. (T1 G00 X-20. Y40. / Work1)\n");
    EXPECT_NEAR(s.volume("zopt.nc.csv"), volume, 1.0);
}

} // namespace
