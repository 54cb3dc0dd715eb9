// A tool carried by a right-angle head on the example mill's machine model, through
// txshell: the definition names the head library, the tool file gives T1 the head. The
// head's body and the tool stand where the head puts them, across the spindle, so what
// meets the table, and when, follows from the head's sizes.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_exit.h"
#include "support/mill_model_batch.h"

namespace {

bool reports(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// The head (offset 100 out, 50 down; body D40 running 130 back from the tool's mount;
// shank at the spindle) turns T1 onto +X: holder D40 from 100 to 160 out, the D10 tool from
// 160 to 210, both on the body's axis 50 below the spindle nose. At Y30 they stand over the
// table, clear of the fixture. The nose stands 200 above the table's top at Z0, so the
// body's underside (70 below the nose) reaches the table below Z-130 and the tool's (55
// below) below Z-145. Hung straight down without the head, the tool's tip (110 below)
// would reach it below Z-90.
const char* const kProgram = "G90 G00 X0 Y30. Z0\nT1 M06\nG00 Z-120.\nG01 Z-140. F300.\nG00 Z0\n"
                             "G01 Z-150.\nG00 Z0\nM30\n";

TEST(MachineAttachment, TheHeadsBodyAndTheToolOnItMeetTheTableWhereTheHeadHoldsThem)
{
    const TempFolder folder{"machine-head-"};
    writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch") + "\nINDEXHEAD_LIB heads.idx\n");
    writeBytes(folder.file(L"m.msf"), exampleFileText("mill3.msf"));
    writeBytes(folder.file(L"heads.idx"), "IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    const ProgramOutcome outcome =
        runMillModelBatch(folder, "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n<    WITH_IDX_NO 7\n", kProgram);
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string& out = outcome.output;
    EXPECT_FALSE(reports(out, "p.h:3: error -5020")) << "the head holds the tool clear at Z-120: " << out;
    EXPECT_TRUE(reports(out, "p.h:4: error -5020: Machine collision: ATTACHMENT-7-1 meets table")) << out;
    EXPECT_FALSE(reports(out, "p.h:4: error -5020: Machine collision: TOOL-1")) << "the tool stays 5 above: " << out;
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
    writeBytes(folder.file(L"heads.idx"), "IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    writeBytes(folder.file(L"t.tol"), "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n<    WITH_IDX_NO 7\n");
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

} // namespace
