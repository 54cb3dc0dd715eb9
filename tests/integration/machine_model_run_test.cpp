// The machine model during a run, through txshell. The choice between the two rotary
// solutions of a tool direction: with a model loaded the machine takes the solution that
// keeps its axes inside their stroke limits, without one the shortest turn however far it
// runs. The example's B table tilting a C table turns the tool onto a feature plane tilted
// 45 degrees about X: B -45 with C 270 and B +45 with C 90 both stand the tool along its
// normal, and from B0 C0 the shortest rule takes B -45. And an extra axis of the model
// (VMACT_AXIS) is checked for collisions where its move ends, and the holder optimisation
// reports what it meets under its own numbers and lengthens the tool's stick-out until its
// holder clears the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_exit.h"
#include "support/machine_batch.h"

namespace {

// One table component carrying the work; the model's axes follow the definition's numbers.
const char* const kRotaryModel =
    "MSFVER 2.0\r\nVM_MACHINENAME \"TABLE C ON B\"\r\n"
    "COMP_START\r\nCOMP_ID 1\r\nCOMP_NAME table\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 100 100 10\r\n"
    "COMP_OFFSET 0 0 -500\r\nCOLLISION_CHECK NO\r\nCOMP_SETPOINT WORK 0 0 0 5\r\nCOMP_END\r\n"
    "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_END\r\nAXIS_START 2\r\nAXIS_MOVE +Y_AXIS\r\nAXIS_END\r\n"
    "AXIS_START 3\r\nAXIS_MOVE +Z_AXIS\r\nAXIS_END\r\n"
    "AXIS_START 4\r\nAXIS_MOVE +C_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n"
    "AXIS_START 5\r\nAXIS_MOVE +B_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n";

const char* const kProgram = "O1\nG90 G54 G00 X0 Y0 Z100. B0 C0\nG68.2 X0 Y0 Z0 I0 J45. K0\nG53.1\nG00 Z50.\nM30\n";

std::string exampleText(const char* name) { return readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name)); }

// The batch's output of a run that asks for its status to be that of its messages.
std::string outputOf(const ProgramOutcome& outcome)
{
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(outcome.output.find("-3201"), std::string::npos) << "the model takes the work: " << outcome.output;
    return outcome.output;
}

// Runs the program on the example's table machine with B held in the stroke limits, with or
// without the model; the batch's output.
std::string runWithLimits(const std::string& limits, bool withModel, const std::string& axisLines = "")
{
    std::string definition = exampleText("five_axis_table.mch");
    const std::string rotation = "ROTATE_ON           G68\r\n";
    const size_t at = definition.find(rotation);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        definition.insert(at + rotation.size(), "ROTATE_ON  G68.2  feature\r\nROTTOOL_FEATURE  G53.1\r\n");
    const MachineBatch batch;
    writeBytes(batch.file(L"table.msf"), kRotaryModel);
    return outputOf(batch.runDefinition(definition + axisLines + "AXIS_LIMIT_MINMAX 5 " + limits + "\r\n", kProgram,
                                        std::string(withModel ? "LOAD_VM on table.msf\n" : "") + "CUT part.h\n"));
}

TEST(MachineModelRun, AMachineModelKeepsTheTurnInsideTheStrokeLimits)
{
    struct Case {
        const char* limits;
        bool withModel;
        bool overTravel; // B is reported beyond its stroke at the G53.1 block
    } cases[] = {
        {"0. 120.", false, true},   // the shortest turn: B -45
        {"0. 120.", true, false},   // B +45 with C 90 instead
        {"-120. 0.", false, false}, // B -45 lies inside
        {"-120. 0.", true, false},
        {"0. 40.", true, true},     // neither solution fits: the second is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limits) + (c.withModel ? " with the model" : " without a model"));
        const std::string output = runWithLimits(c.limits, c.withModel);
        EXPECT_EQ(output.find("part.h:4: error -5021") != std::string::npos, c.overTravel) << output;
    }
}

// The B line inclined 10 degrees about Z: without a model the choice leans B the
// positive way, and the model's link takes the other where the stroke holds only negative B.
TEST(MachineModelRun, AMachineModelKeepsATurnAboutAnInclinedLineInsideTheStroke)
{
    for (const bool withModel : {false, true}) {
        SCOPED_TRACE(withModel ? "with the model" : "without a model");
        const std::string output = runWithLimits("-120. 0.", withModel, "ROTATE_AXIS_ANGLE 5 0. 0. 10.\r\n");
        EXPECT_EQ(output.find("part.h:4: error -5021") != std::string::npos, !withModel) << output;
        EXPECT_EQ(output.find("-1020"), std::string::npos) << "the type turns about inclined lines: " << output;
    }
}

// The example mill with a slide of its own (U, axis 4 of the model) that a VMACT_AXIS word
// moves along X: at U100 it stands clear, at U400 inside the column.
TEST(MachineModelRun, AnExtraAxisMoveIsCheckedForCollisionsWhereItEnds)
{
    std::string definition = exampleText("mill3.mch");
    const std::string address = "K5.3";
    ASSERT_NE(definition.find(address), std::string::npos);
    definition.replace(definition.find(address), address.size(), "K5.3U5.3");
    const MachineBatch batch;
    writeBytes(batch.file(L"u.msf"),
               exampleText("mill3.msf") +
                   "\n#\nCOMP_START\nCOMP_ID 6\nCOMP_NAME slide\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 50 50 50\n"
                   "COMP_OFFSET -400 300 350\nCOLLISION_CHECK YES\nCOMP_SHOW YES\nCOMP_END\n"
                   "#\nAXIS_START 4\nAXIS_NAME \"U\"\nAXIS_MOVE +X_AXIS\nAXIS_COMP 6\nAXIS_END\n");
    const std::string output = outputOf(batch.runDefinition(definition + "\r\nVMACT_AXIS U 4\r\n",
                                                            "O1\nG90 G00 U100.\nU400.\nM30\n",
                                                            "LOAD_VM on u.msf\nCUT part.h\n"));
    EXPECT_NE(output.find("part.h:3: error -5020: Machine collision: slide meets column"), std::string::npos) << output;
    EXPECT_EQ(batch.report(), "1,0,3\n") << output;
}

// A bar of 300 standing 150 deep on the example mill's table: the head coming down beside
// it meets the work in every edition that keeps a stock, the turning one too.
TEST(MachineModelRun, TheHeadMeetsTheWorkInEveryEditionWithAStock)
{
    for (const char* edition : {"-qor_%_", "-kestal_%_", "-dravik_%_"}) {
        SCOPED_TRACE(edition);
        const MachineBatch batch;
        writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
        const std::string output = batch.runEdition(edition, "LOADBARMATERIAL 300 300 0 0 -150", exampleText("mill3.mch"),
                                                    "O1\nG90 G00 X0 Y0 Z0\nG00 X50. Y40.\nG00 Z-190.\nG00 Z0\nM30\n",
                                                    "LOAD_VM on mill3.msf\nCUT part.h\n")
                                         .output;
        EXPECT_NE(output.find("part.h:4: error -5020: Machine collision: head meets Work1"), std::string::npos) << output;
    }
}

// A run on the example job machine with its model and one short tool, whose holder leaves the
// head close above the tool's tip: the batch's output.
std::string runWithShortTool(const MachineBatch& batch, const char* edition, const std::string& stock,
                             const std::string& program, const std::string& commands)
{
    writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
    writeBytes(batch.file(L"short.tol"), "/1 STD_HOLDER 12 3\nT1 FLAT 10 12 12 1 /1\n");
    return batch.runEdition(edition, stock, exampleText("job.mch"), program, "LOADTOOLSET short.tol\n" + commands)
        .output;
}

// The 100 x 80 x 30 box faced down to Z20 over Y45 to Y80 on the example job machine, then the
// head brought down over the faced part: with its face at Z25 it clears the cut stock by more
// than the margin, at Z19 it meets it. The grid edition holds its stock as heights, and its
// machine model must meet the stock as cut, not the box as loaded: whether the model was
// loaded before the cut (it follows the cuts) or after (it takes the stock as it is then).
TEST(MachineModelRun, TheHeadMeetsTheStockAsCutNotTheLoadedBox)
{
    const std::string facing = "O1\nG90 G00 X-10. Y50. Z50.\nT1 M06\nG01 Z20. F3000.\nG01 X110.\nG01 Y58.\n"
                               "G01 X-10.\nG01 Y66.\nG01 X110.\nG01 Y74.\nG01 X-10.\nG01 Y82.\nG01 X110.\n"
                               "G01 Y90.\nG01 X-10.\nG01 Y98.\nG00 Z50.\nM30\n";
    const std::string head = "O2\nG90 G00 Z0\nG00 X-80. Y40.\nG00 Z-175.\nG00 Z0\nG00 Z-181.\nG00 Z0\nM30\n";
    struct Case {
        const char* order;
        const char* commands;
    };
    const Case orders[] = {{"model before the cut", "LOAD_VM on mill3.msf\nCUT part.h\nCUT head.h\n"},
                           {"model after the cut", "CUT part.h\nLOAD_VM on mill3.msf\nCUT head.h\n"}};
    for (const char* edition : {"-qor_%_", "-kestal_%_"})
        for (const Case& c : orders) {
            SCOPED_TRACE(std::string(edition) + ", " + c.order);
            const MachineBatch batch;
            writeBytes(batch.file(L"head.h"), head);
            const std::string output = runWithShortTool(batch, edition, "LOADBOXMATERIAL 100 80 30", facing, c.commands);
            EXPECT_EQ(output.find("head.h:4: error -5020"), std::string::npos) << output;
            EXPECT_NE(output.find("head.h:6: error -5020: Machine collision: head meets Work1"), std::string::npos)
                << output;
        }
}

// A box turned 30 degrees about Z: the grid holds it turned while the model turns the work's
// component by the same rotation, so the grid edition meets the head where the tile one does.
TEST(MachineModelRun, TheHeadMeetsATurnedStockWhereItStands)
{
    struct Case {
        const char* at;
        bool meets;
    };
    const Case cases[] = {{"X-150. Y10.", true}, {"X-150. Y50.", true}, {"X-150. Y-30.", false}};
    for (const char* edition : {"-qor_%_", "-kestal_%_"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(edition) + " " + c.at);
            const MachineBatch batch;
            const std::string output =
                runWithShortTool(batch, edition, "LOADBOXMATERIAL 100 40 30 20 10 0 0 0 30",
                                 std::string("O1\nG90 G00 Z0\nG00 ") + c.at + "\nG00 Z-181.\nG00 Z0\nM30\n",
                                 "LOAD_VM on mill3.msf\nCUT part.h\n");
            EXPECT_EQ(output.find("part.h:4: error -5020: Machine collision: head meets Work1") != std::string::npos,
                      c.meets)
                << output;
        }
}

// The definition with M03 bound to the work spindle, so that it turns the work's unit.
std::string withWorkSpindleM03(std::string definition)
{
    const std::string line = "SPINDLE_CLW         M03";
    const size_t at = definition.find(line);
    EXPECT_NE(at, std::string::npos);
    return definition.insert(at + line.size(), "  WUD1");
}

// In the tile edition a bar of diameter 200 standing 100 high on the example mill's table
// turns with M03; the head, whose face the bar's side passes by 40, comes down to 1 above
// or 1 into the bar's top. The work is met as it turns: by its revolved form where the mill-turn
// definition keeps one, by its tile form where the milling definition keeps none.
TEST(MachineModelRun, TheHeadMeetsAWorkThatTurnsInTheTileEdition)
{
    struct Case {
        const char* definition;
        const char* depth;
        bool meets;
    };
    const Case cases[] = {{"turnmill.mch", "-101.", true}, {"turnmill.mch", "-99.", false},
                          {"mill3.mch", "-101.", true}, {"mill3.mch", "-99.", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " Z" + c.depth);
        const MachineBatch batch;
        writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
        const std::string output =
            batch.runEdition("-qor_%_", "LOADBARMATERIAL 200 100 0 0 0", withWorkSpindleM03(exampleText(c.definition)),
                             std::string("O1\nG90 S500 M03\nG00 X0 Y0 Z0\nG00 Y40.\nG00 Z") + c.depth + "\nG00 Z0\nM05\nM30\n",
                             "LOAD_VM on mill3.msf\nCUT part.h\n")
                .output;
        EXPECT_EQ(output.find("part.h:5: error -5020: Machine collision: head meets Work1") != std::string::npos, c.meets)
            << output;
    }
}

// The example mill with its model: T1 rapids down into the table, then X past its stroke.
// While the holder optimisation runs, what it meets is reported under the numbers of that run.
TEST(MachineModelRun, TheHolderOptimisationReportsCollisionsAndStrokesUnderItsOwnNumbers)
{
    struct Case {
        const char* setting;
        const char* collision;
        const char* overTravel;
    } cases[] = {
        {"", "part.h:4: error -5020: Machine collision", "part.h:6: error -5021: Axis beyond its stroke"},
        {"OPTIMIZE tool\nTOOLMARGIN 70\n", "part.h:4: error -5055: Machine collision during holder optimisation",
         "part.h:6: error -5056: Axis beyond its stroke during holder optimisation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.setting ? "optimising" : "verifying");
        const MachineBatch batch;
        writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
        const std::string output = outputOf(batch.runDefinition(
            exampleText("mill3.mch"), "O1\nG90 G00 X0 Y0 Z0\nT1 M06\nG00 Z-100.\nG00 Z0\nX400.\nM30\n",
            std::string("LOAD_VM on mill3.msf\n") + c.setting + "CUT part.h\n"));
        EXPECT_NE(output.find(c.collision), std::string::npos) << output;
        EXPECT_NE(output.find(c.overTravel), std::string::npos) << output;
    }
}

// With the settings' stop at collisions the first colliding step stops the run (-3155) after
// its block: the over-travel of the sixth line is never reached and the batch halts. The
// holder optimisation's collision stops the run the same way, before any stick-out is tried.
TEST(MachineModelRun, StopAtCollisionsEndsTheRunAtTheFirstCollision)
{
    constexpr int kBatchStoppedExit = 5;
    struct Case {
        const char* common; // the settings' Common section
        const char* optimise;
        const char* collision;
        bool stops;
    } cases[] = {
        {"", "", "part.h:4: error -5020: Machine collision", false},
        {"<VmCollisionStop>0</VmCollisionStop>", "", "part.h:4: error -5020: Machine collision", false},
        {"<VmCollisionStop>1</VmCollisionStop>", "", "part.h:4: error -5020: Machine collision", true},
        {"<VmCollisionStop>1</VmCollisionStop>", "OPTIMIZE tool\nTOOLMARGIN 70\n",
         "part.h:4: error -5055: Machine collision during holder optimisation", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.common) + c.optimise);
        const MachineBatch batch;
        batch.settings(std::string("<config><Common>") + c.common + "</Common></config>");
        writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
        const ProgramOutcome run = batch.runDefinition(
            exampleText("mill3.mch"), "O1\nG90 G00 X0 Y0 Z0\nT1 M06\nG00 Z-100.\nG00 Z0\nX400.\nM30\n",
            std::string("LOAD_VM on mill3.msf\n") + c.optimise + "CUT part.h\nPRINT after\n");
        EXPECT_NE(run.output.find(c.collision), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("part.h:4: error -3155") != std::string::npos, c.stops) << run.output;
        EXPECT_EQ(run.output.find("part.h:6: error -50") != std::string::npos, !c.stops) << run.output;
        EXPECT_EQ(run.output.find("$  after") != std::string::npos, !c.stops) << run.output;
        EXPECT_EQ(run.status, c.stops ? kBatchStoppedExit : kBatchRanWithErrorsExit) << run.output;
    }
}

// Each block forgets the collisions found before it: the head going down into the table a
// second time, after it has come up and moved aside, is reported again, and so is the block
// that brings it up out of the table. An over-travel is reported once, not by both the
// engine's stroke check and the model's.
TEST(MachineModelRun, TheSamePairMeetingAgainLaterIsReportedAgain)
{
    const MachineBatch batch;
    writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
    const ProgramOutcome run = batch.runDefinition(
        exampleText("mill3.mch"),
        "O1\nG90 G00 X0 Y0 Z0\nG00 Z-210.\nG00 Z0\nG00 X50.\nG00 Z-210.\nG00 Z0\nG00 X320.\nG00 X0\nM30\n",
        "LOAD_VM on mill3.msf\nCUT part.h\n");
    for (const char* line : {"part.h:3: error -5020", "part.h:4: error -5020", "part.h:6: error -5020",
                             "part.h:7: error -5020"})
        EXPECT_NE(run.output.find(std::string(line) + ": Machine collision: head meets table"), std::string::npos)
            << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("part.h:5: error -5020"), std::string::npos) << run.output;
    const std::string overTravel = "part.h:8: error -5021: Axis beyond its stroke: X_AXIS";
    const size_t at = run.output.find(overTravel);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("error -5021", at + overTravel.size()), std::string::npos) << run.output;
}

// A clamp of 40 x 40 standing on the table 35 in front of where the tool stands at X-150 Y0;
// no clamp for height 0.
std::string clampOnTheTable(int height)
{
    if (height == 0)
        return "";
    return "\n#\nCOMP_START\nCOMP_ID 6\nCOMP_NAME clamp\nPARENT_ID 3\nCOMP_PRIMTYPE BOX 40 40 " + std::to_string(height) +
           "\nCOMP_OFFSET 150 115 " + std::to_string(25.0 + height / 2.0) +
           "\nCOLLISION_CHECK YES\nCOMP_SHOW YES\nCOMP_NOT_COLLISION_ID 3\nCOMP_END\n";
}

// The example mill with a clamp of 40 x 40 on the table beside the tool (T1 D10 60 long, T2
// D6 50 long, both in a holder of D40 and 60): the tip stands at 80 - 10 over the table for
// T1 (90 - 10 for T2), 10 from the clamp, so only the holder meets it. The model carries the
// tool at its full length, where the holder clears a clamp of 100; the optimisation lets it
// come down to the tool's stick-out and raises the stick-out a millimetre at a time until the
// holder is 0.5 (the model's least margin) clear: T1 30.5 over its tip, so 31, T2 21, and the
// tool file's length is that plus the 5 of TOOLMARGIN. A clamp of 185 would need more than
// twice T2's length: it stops at 101, and the holder still meets the clamp. Without a clamp,
// T1's tip 5 over the table leaves its holder 65 clear: the cutter, which reaches into the
// table where the holder comes down, lengthens nothing.
TEST(MachineModelRun, TheHolderOptimisationLengthensTheStickOutUntilTheHolderClearsTheMachine)
{
    struct Case {
        const char* tool;
        const char* plunge;
        int clampHeight; // 0: no clamp
        const char* optimisedTool; // its line in the optimised tool file
        bool beyondTwiceTheLength;
    } cases[] = {
        {"T1", "Z-10.", 100, "T1  FLAT  10.0000 36.0000 ", false},
        {"T2", "Z-10.", 100, "T2  BALL  6.0000 26.0000 ", false},
        {"T2", "Z-10.", 185, "T2  BALL  6.0000 106.0000 ", true},
        {"T1", "Z-75.", 0, "T1  FLAT  10.0000 5.0000 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " clamp " + std::to_string(c.clampHeight));
        const MachineBatch batch;
        writeBytes(batch.file(L"c.msf"), exampleText("mill3.msf") + clampOnTheTable(c.clampHeight));
        const std::string output = outputOf(batch.runDefinition(
            exampleText("mill3.mch"), std::string("O1\nG90 G00 X-150. Y0 Z0\n") + c.tool + " M06\nG00 " + c.plunge + "\nG00 Z0\nM30\n",
            "LOAD_VM on c.msf\nOPTIMIZE tool\nTOOLMARGIN 5\nCUT part.h\nSAVEOPTTOLFILE out.tol\n"));
        const std::string tools = readBytes(batch.file(L"out.tol"));
        EXPECT_NE(tools.find(c.optimisedTool), std::string::npos) << tools;
        EXPECT_EQ(output.find("part.h:4: error -5055: Machine collision during holder optimisation: HOLDER-1 meets clamp") !=
                      std::string::npos,
                  c.clampHeight != 0)
            << output;
        for (const char* code : {"part.h:4: error -3154", "part.h:4: error -3152"})
            EXPECT_EQ(output.find(code) != std::string::npos, c.beyondTwiceTheLength) << code << ": " << output;
    }
}

// A component whose shape cannot be built stays in the model without faces, so nothing
// would ever meet it: the batch's load names it, as the window's model check does.
TEST(MachineModelRun, AComponentWithoutAShapeIsNamedWhenTheModelLoads)
{
    struct Case {
        const char* shape;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        // the hole is wider than the cylinder
        {"CYLINDEREX 300 400 50 0 0", {"warning -22504: The shape of the component has no faces: "}},
        {"STL nothere.stl",
         {"error -22007: The shape file of the component cannot be read: ",
          "warning -22504: The shape of the component has no faces: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const MachineBatch batch;
        writeBytes(batch.file(L"f.msf"),
                   exampleText("mill3.msf") + "\n#\nCOMP_START\nCOMP_ID 6\nCOMP_NAME fixture\nPARENT_ID 3\n"
                                              "COMP_PRIMTYPE " + c.shape + "\nCOMP_OFFSET 0 150 25\n"
                                              "COLLISION_CHECK YES\nCOMP_SHOW YES\nCOMP_END\n");
        const std::string output =
            outputOf(batch.runDefinition(exampleText("mill3.mch"), "O1\nG90 G00 X0 Y0 Z0\nM30\n", "LOAD_VM on f.msf\nCUT part.h\n"));
        for (const std::string& told : c.told)
            EXPECT_NE(output.find(told + platToUtf8(batch.file(L"f.msf")) + ": fixture"), std::string::npos) << output;
    }
    // a sound model loads without a word
    const MachineBatch batch;
    writeBytes(batch.file(L"mill3.msf"), exampleText("mill3.msf"));
    const std::string output = outputOf(batch.runDefinition(exampleText("mill3.mch"), "O1\nM30\n", "LOAD_VM on mill3.msf\nCUT part.h\n"));
    EXPECT_EQ(output.find("-22"), std::string::npos) << output;
}

} // namespace
