// A machine-model component shaped by a sweep definition file, through txshell: the example
// mill's table given as an outline extruded between two levels, only half of it there,
// meets the tool where the outline has material and lets it pass where it has none.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_exit.h"
#include "support/mill_model_batch.h"

namespace {

bool reports(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// The table (500 x 300, 50 thick, its top at the set-up origin) as a sweep of its half
// x < 0 only. The axes move the table, so the tool stands over the table's x = -X.
const char* const kTableSweep = "# the table's half on the -X side\n"
                                "xyplane -25 25\n"
                                "from -250 -150\n"
                                "line 0 -150\n"
                                "0 150\n"
                                "line -250 150\n";

// The spindle nose stands 200 above the table's top at Z0 and the tool's tip 110 below
// the nose, so the tip reaches the table's top (world z 0) below Z-90 and the base's top
// (world z -50) below Z-140. At X-200, over the missing half, Z-130 leaves the tip 10
// above the base; at X200, over the table, Z-85 keeps it 5 above the top and Z-95 puts it
// 5 into the table.
const char* const kProgram = "G90 G00 X-200. Y30. Z0\nT1 M06\nG01 Z-130. F300.\nG00 Z0\nG00 X200.\n"
                             "G01 Z-85.\nZ-95.\nG00 Z0\nM30\n";

TEST(MachineSweepShape, TheToolMeetsASweptTableOnlyWhereItsOutlineHasMaterial)
{
    const TempFolder folder{"machine-sweep-"};
    writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch"));
    std::string msf = exampleFileText("mill3.msf");
    const std::string box = "BOX 500.0000 300.0000 50.0000";
    const size_t at = msf.find(box);
    ASSERT_NE(at, std::string::npos);
    msf.replace(at, box.size(), "SWP table.swp");
    writeBytes(folder.file(L"m.msf"), msf);
    writeBytes(folder.file(L"table.swp"), kTableSweep);
    const ProgramOutcome outcome = runMillModelBatch(folder, "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n", kProgram);
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    const std::string& out = outcome.output;
    EXPECT_FALSE(reports(out, "p.h:3: error -5020")) << "no table under the missing half: " << out;
    EXPECT_FALSE(reports(out, "p.h:6: error -5020")) << "the tip stays above the table's top: " << out;
    EXPECT_TRUE(reports(out, "p.h:7: error -5020: Machine collision: TOOL-1 meets table")) << out;
}

} // namespace
