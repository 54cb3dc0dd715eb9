// The turn-milling example's batch through txshell in the turning edition: the cut-volume
// CSV has one row per cutting move, the milled half-ring arc too, however many steps the
// run cuts it in; a right-angle head mounted on the turning centre is checked against the
// bar it mills.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

TEST(TurnMillBatch, TheMilledArcIsOneRowOfTheCutVolumeFile)
{
    const TempFolder folder{"turnmill-batch-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
    copyExampleFiles(folder, {"turnmill.mch", "turnmill.tol", "turnmill.nc", "turnmill.txb"});
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "turnmill.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = linesOf(readBytes(folder.file(L"turnmill.csv")));
    // header, the facing, the two plunges, the slot, the arc, the totals
    ASSERT_EQ(rows.size(), 7u) << readBytes(folder.file(L"turnmill.csv"));
    // the half ring between radii 10 and 20 (X30 is a diameter), 2 deep, at F100: pi * 15 =
    // 47.124 mm in 28.274 s, pi * (20^2 - 10^2) / 2 * 2 = 942.5 mm3 (the end mill's solid
    // has 36 sides)
    const std::string& arc = rows[5];
    EXPECT_EQ(arc.rfind("5,T4,", 0), 0u) << arc;
    EXPECT_NE(arc.find(",28.274,47.124,100.0,2000,G03 X-30. Y0. I-15. J0."), std::string::npos) << arc;
    EXPECT_NEAR(std::stod(arc.substr(5)), 942.5, 942.5 * 0.005) << arc;
    EXPECT_EQ(rows[6].rfind("Total,", 0), 0u) << rows[6];
}

// The definition's index head (M70 on, M71 off) turns the end mill onto the spindle's
// radius with the head's body behind it. From X300 (a diameter: the tip 150 off the axis)
// the body reaches across the axis, so lowering it past the bar's end face at Z-100 passes
// it through the bar; lowered only to Z-50, or without the head, nothing meets.
TEST(TurnMillBatch, AMountedHeadIsCheckedAgainstTheBarItMills)
{
    const struct {
        const char* name;
        const char* moves;
        bool meets;
    } cases[] = {
        {"head lowered past the end face", "M70\nG00 Z-150.\nG00 Z0.\nM71\n", true},
        {"head kept above the end face", "M70\nG00 Z-50.\nG00 Z0.\nM71\n", false},
        {"without the head", "G00 Z-150.\nG00 Z0.\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"turnmill-head-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"turnmill.tol"});
        writeBytes(folder.file(L"m.mch"), readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/turnmill.mch")) +
                                              "\nINDEXHEAD_LIB heads.idx\nCHANGE_INDEXHEAD  M70  IDX7\n"
                                              "CANCEL_INDEXHEAD  M71\n");
        writeBytes(folder.file(L"heads.idx"), "IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
        writeBytes(folder.file(L"p.nc"),
                   std::string("O1\nM60\nT0404\nG98 G17 S2000\nG00 X300. Y0. Z0.\n") + c.moves + "M61\nM30\n");
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE m.mch\nLOADTOOLSET turnmill.tol\n"
                                          "LOADBARMATERIAL 60 100 0 0 -200\nCOLLISIONCHECK ON\nCUT p.nc\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.output.find("p.nc:7: error -5003: The attachment meets the stock.") != std::string::npos,
                  c.meets)
            << outcome.output;
    }
}

} // namespace
