// A lathe definition is a lathe whichever edition runs it: the FANUC lathe of machines/ with
// its rapid completing an angled move ("oturn"), through txshell in the turning edition and
// on the tile stock, ends each move where the hand figure puts it, and a block whose angle
// cannot give the missing coordinate is reported once.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "support/example_files.h"
#include "support/private_user_folders.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

struct AngleCase {
    const char* block;    // after G00 X42. Z2., radius 21
    const char* position; // PRINTPOSITION: X as a radius
    int errors;           // -2007 lines
};

// X is a diameter; the angle is the line's slope from the Z axis: X = 21 + tan(A) (Z - 2),
// Z = 2 + (X/2 - 21) / tan(A).
const AngleCase kCases[] = {
    {"G00 Z-8. A45.", "$  X11.0000, Y0.0000, Z-8.0000", 0},
    {"G00 X22. A45.", "$  X11.0000, Y0.0000, Z-8.0000", 0},
    {"G00 Z-8. A135.", "$  X31.0000, Y0.0000, Z-8.0000", 0},
    // along X no Z travel gives the X; with both words the angle has nothing to give
    {"G00 Z-8. A90.", "$  X21.0000, Y0.0000, Z-8.0000", 1},
    {"G00 X22. Z-8. A45.", "$  X11.0000, Y0.0000, Z-8.0000", 1},
};

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(LatheEditions, AnAngledRapidEndsOnItsLineInBothEditions)
{
    std::string definition = readBytes(platFromUtf8(std::string(TX_MACHINES_DIR) + "/fanuc_lathe.mch"));
    const std::string rapid = "RAPID_MOVE          G00\n";
    ASSERT_NE(definition.find(rapid), std::string::npos);
    definition.replace(definition.find(rapid), rapid.size(), "RAPID_MOVE          G00 oturn\n");
    for (const char* edition : {"-dravik_%_", "-qor_%_"}) {
        for (const AngleCase& c : kCases) {
            SCOPED_TRACE(std::string(edition) + " " + c.block);
            const TempFolder folder{"lathe-editions-"};
            const PrivateUserFolders user;
            copyExampleFiles(folder, {"lathe.tol"});
            writeBytes(folder.file(L"m.mch"), definition);
            writeBytes(folder.file(L"p.nc"), std::string("O1\nT0101\nG00 X42. Z2.\n") + c.block + "\nM30\n");
            writeBytes(folder.file(L"b.txb"), "LOADMACHINE m.mch\nLOADTOOLSET lathe.tol\n"
                                              "LOADBARMATERIAL 42 50 0 0 -50\nCUT p.nc\nPRINTPOSITION\nEXIT\n");
            const ProgramOutcome outcome =
                runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
            EXPECT_EQ(count(outcome.output, c.position), 1) << outcome.output;
            EXPECT_EQ(count(outcome.output, "error -2007"), c.errors) << outcome.output;
        }
    }
}

} // namespace
