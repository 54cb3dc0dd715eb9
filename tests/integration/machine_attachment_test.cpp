// A tool carried by a right-angle head on the example mill's machine model, through
// txshell: the definition names the head library, the tool file gives T1 the head. The
// head's body and the tool stand where the head puts them, across the spindle, so what
// meets the table, and when, follows from the head's sizes, and the stock is cut where the
// tool lies, with the model or without.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "integration/stl_mesh_check.h"
#include "sl_angle.h"
#include "support/batch_exit.h"
#include "support/mill_model_batch.h"

namespace {

bool reports(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

const char* const kRightAngleHead = "IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n";
const char* const kToolOnTheHead = "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n<    WITH_IDX_NO 7\n";

// The head (offset 100 out, 50 down; body D40 running 130 back from the tool's mount;
// shank at the spindle) turns T1 onto +X: holder D40 from 100 to 160 out, the D10 tool from
// 160 to 210, both on the body's axis 50 below the spindle nose. At Y30 they stand over the
// table, clear of the fixture. The nose stands 200 above the table's top at Z0, so the
// body's underside (70 below the nose) reaches the table below Z-130 and the tool's (55
// below) below Z-145. Hung straight down without the head, the tool's tip (110 below)
// would reach it below Z-90.
const char* const kProgram = "G90 G00 X0 Y30. Z0\nT1 M06\nG00 Z-120.\nG01 Z-140. F300.\nG00 Z0\n"
                             "G01 Z-150.\nG00 Z0\nM30\n";

// The body and the tool stand in one group of the model: only with every pair of a step
// reported does the tool show beside the body, which meets the table first.
TEST(MachineAttachment, TheHeadsBodyAndTheToolOnItMeetTheTableWhereTheHeadHoldsThem)
{
    const TempFolder folder{"machine-head-"};
    writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch") + "\nINDEXHEAD_LIB heads.idx\n");
    writeBytes(folder.file(L"m.msf"), exampleFileText("mill3.msf"));
    writeBytes(folder.file(L"heads.idx"), kRightAngleHead);
    const ProgramOutcome outcome = runMillModelBatch(folder, kToolOnTheHead, kProgram,
                                                     "<config><Common><VmAllCollision>1</VmAllCollision></Common></config>");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string& out = outcome.output;
    EXPECT_FALSE(reports(out, "p.h:3: error -5020")) << "the head holds the tool clear at Z-120: " << out;
    EXPECT_TRUE(reports(out, "p.h:4: error -5020: Machine collision: ATTACHMENT-7-1 meets table")) << out;
    EXPECT_FALSE(reports(out, "p.h:4: error -5020: Machine collision: TOOL-1")) << "the tool stays 5 above: " << out;
    EXPECT_TRUE(reports(out, "p.h:6: error -5020: Machine collision: ATTACHMENT-7-1 meets table")) << out;
    EXPECT_TRUE(reports(out, "p.h:6: error -5020: Machine collision: TOOL-1 meets table")) << out;
}

// The same head on a model whose X and Y move the table against the program's direction, as
// a table-carrying mill's do, with a wall of 20 x 40 x 90 standing on the table with its face
// 170 out along the tool at X-200 Y30 (clear of the box), its top below the spindle head. At
// Z-100 the tool at its full length (tip 210 out) reaches into the wall and the holder (to
// 160 out) stays clear. The holder optimisation brings the holder forward to the stick-out
// along the head's axis, X: from a stick-out of 0 the holder's face stands at 210, and each
// millimetre of stick-out takes it back one, until it is 0.5 (the model's least margin) off
// the wall: 160 + 50 - s <= 169.5, so 41, and the tool file's length is 41 + 5 of TOOLMARGIN.
// Along the spindle's axis the holder would only move up and down beside the wall.
TEST(MachineAttachment, TheHolderOptimisationLengthensTheStickOutAlongTheHeadsAxis)
{
    const TempFolder folder{"machine-head-opt-"};
    const PrivateUserFolders user;
    std::string model = exampleFileText("mill3.msf");
    for (const char* axis : {"+X_AXIS", "+Y_AXIS"})
        model.replace(model.find(axis), 1, "-");
    model += "\r\n#\r\nCOMP_START\r\nCOMP_ID 6\r\nCOMP_NAME wall\r\nPARENT_ID 3\r\nCOMP_PRIMTYPE BOX 20 40 90\r\n"
             "COMP_OFFSET -20 180 70\r\nCOLLISION_CHECK YES\r\nCOMP_SHOW YES\r\nCOMP_NOT_COLLISION_ID 2 3\r\nCOMP_END\r\n";
    writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch") + "\nINDEXHEAD_LIB heads.idx\n");
    writeBytes(folder.file(L"m.msf"), model);
    writeBytes(folder.file(L"heads.idx"), kRightAngleHead);
    writeBytes(folder.file(L"t.tol"), kToolOnTheHead);
    writeBytes(folder.file(L"p.h"), "G90 G00 X-200. Y30. Z0\nT1 M06\nG00 Z-100.\nG00 Z0\nM30\n");
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE m.mch\nLOAD_VM on m.msf\nLOADTOOLSET t.tol\nLOADBOXMATERIAL 100 80 30\n"
                                        "OPTIMIZE tool\nTOOLMARGIN 5\nCUT p.h\nSAVEOPTTOLFILE out.tol\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "run.txb"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_TRUE(reports(outcome.output, "p.h:3: error -5055: Machine collision during holder optimisation: HOLDER-1 meets wall"))
        << outcome.output;
    EXPECT_FALSE(reports(outcome.output, "error -3154")) << outcome.output;
    const std::string tools = readBytes(folder.file(L"out.tol"));
    EXPECT_TRUE(reports(tools, "T1  FLAT  10.0000 46.0000 ")) << tools;
}

// On the head T1 lies along +X with its tip on the programmed point, its body running back
// towards the spindle: at X18 its 20 of cutting edge spans X-2 to X18 and the shank stands
// off the box's X0 face. Lowered from Z40 to Z25 across its axis, the tool leaves a slot in
// the box's edge, 18 long, 10 wide about Y40 and down to Z20 (the axis less the radius): its
// section is the 10 x 5 above the axis and the half disc below. Hung straight down instead,
// the tool would leave a D10 hole 5 deep about X18 (393 mm3). The head mounted on its own,
// T2 put into it and the head then spun by C90 lay the tool along +Y: the same slot across
// the Y0 face from a tip at Y18.
constexpr double kSlotSection = 10.0 * 5.0 + kPi * 5.0 * 5.0 / 2.0;
constexpr double kSlot = kSlotSection * 18.0;

struct HeadPlacement {
    const char* words; // the head's and the tool's blocks
    const char* tip;   // where the slot is cut
    std::array<double, 3> low, high;
};
const HeadPlacement kHeadPlacements[] = {{"T1 M06\n", "X18. Y40.", {0, 35, 20}, {18, 45, 30}},
                                         {"M60\nT2 M06\nM61\n", "X50. Y18.", {45, 0, 20}, {55, 18, 30}}};

struct Edition {
    const char* name;
    bool machineModel;
    double reach, volumeShare; // the stock's resolution
};
// The tile stock within a bar's reach (its faces too, where the slot opens on them); the
// 5-axis grid's cells 0.2 apart, each standing for the square about its point.
const Edition kEditions[] = {{"-qor_%_", false, 0.1, 0.02}, {"-qor_%_", true, 0.1, 0.02}, {"-kestal_%_", false, 0.15, 0.03}};

TEST(MachineAttachment, TheToolCutsAlongTheHeadsAxis)
{
    for (const Edition& e : kEditions)
        for (const HeadPlacement& h : kHeadPlacements) {
            SCOPED_TRACE(std::string(e.name) + (e.machineModel ? " with the machine model: " : ": ") + h.words);
            const TempFolder folder{"head-cut-"};
            const PrivateUserFolders user;
            writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch") + "\nINDEXHEAD_LIB heads.idx\n"
                                                  "CHANGE_INDEXHEAD M60 IDX7\nROTATE_INDEXHEAD_BC M61 0 90\n");
            writeBytes(folder.file(L"m.msf"), exampleFileText("mill3.msf"));
            writeBytes(folder.file(L"heads.idx"), kRightAngleHead);
            writeBytes(folder.file(L"t.tol"), std::string(kToolOnTheHead) + "T2 FLAT 10 50 20 2 /1\n");
            writeBytes(folder.file(L"p.h"), std::string("G90 G00 ") + h.tip + " Z40.\n" + h.words +
                                                "S3000 M03 M08\nG01 Z25. F300.\nG00 Z40.\nM30\n");
            writeBytes(folder.file(L"run.txb"), std::string("LOADMACHINE m.mch\n") + (e.machineModel ? "LOAD_VM on m.msf\n" : "") +
                                                    "LOADTOOLSET t.tol\nLOADBOXMATERIAL 100 80 30\nCUT p.h\nEXIT\n");
            const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                                      {e.name, "-batchmode", "-batch", "run.txb", "-convstl", "p.stl"});
            // the program starts above the Z stroke the definition gives, which only the
            // run's messages mind
            ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
            const StlBoxHole hole = stlHoleInBox(folder.file(L"p.stl"), {0, 0, 0}, {100, 80, 30}, e.reach);
            EXPECT_NEAR(hole.volume, kSlot, e.volumeShare * kSlot);
            ASSERT_GT(hole.surfaces.triangles, 0);
            for (size_t axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(hole.surfaces.low[axis], h.low[axis], e.reach) << "axis " << axis;
                EXPECT_NEAR(hole.surfaces.high[axis], h.high[axis], e.reach) << "axis " << axis;
            }
        }
}

} // namespace
