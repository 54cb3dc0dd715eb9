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

} // namespace
