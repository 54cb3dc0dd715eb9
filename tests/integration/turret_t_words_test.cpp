// T words that carry the turning offset some other way than in their digits, run through
// txshell on the FANUC lathe of machines/ with its T binding changed: the offset behind the
// point of a turret word names a tool whose comment names the offset row, and a T32T32 word
// takes the row of its own number. The tool-tip moves of the cut-volume file are held
// against the offset row's Z worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/machine_batch.h"

namespace {

// The example's outer insert as T102 with the comment given (or, with a milling tool's
// values, a flat end mill in a holder 60 long, 110 from spindle nose to tip) and as T3, and
// the rows: 3 sets Z -5, 4 none. Row fields: nose direction, X, Y, nose radius, Z, four wears.
std::string toolFile(const std::string& comment, const char* millValues)
{
    const std::string insert = " 0 1 RIGHTBITE OUTERCUT 2 95 25 20 20 16 5 Q 80 12.7 0.8 # ";
    const std::string t102 = millValues ? std::string("/1 STD_HOLDER 40 60\nT102 ") + millValues + " /1 # " : "T102" + insert;
    return t102 + comment + "\nT3" + insert + "CNMG\nP3 0 0 0 0 -5 0 0 0 0\n";
}

struct TWordCase {
    const char* name;
    const char* binding;     // the T line of the definition
    const char* withOffset;  // the block that puts row 3 into force
    const char* withoutIt;   // the T word that keeps the tool and takes the offset out
    const char* comment;     // of T102
    double afterOffset;      // the length of the move after it
    const char* extraLines = "";         // added to the definition
    const char* millValues = nullptr;    // T102 as a milling tool
};

void PrintTo(const TWordCase& c, std::ostream* out) { *out << c.name; }

class TurretTWords : public ::testing::TestWithParam<TWordCase> {};

// Along the Ø42 bar from Z5: the feed to Z-10 under the offset, the offset taken out, on to
// Z-20. The tool tip stands 5 below the programmed Z while the offset holds, so the move after
// the offset goes is 5 long, not 10; the two before it are as programmed. A tool tilted by its
// comment keeps no offset where the tool's end is the control point; where the machine zero
// is, the offset in force is the tool's tip vector turned by the tilt, reversed: the mill's
// (0, 0, -110) turned by -30 degrees about Y is (55, 0, -95.26), so taking that offset out
// adds 110 cos 30 = 95.26 along Z to the move to Z-20 (the cut lengths of a lathe follow
// the offset's Z only).
TEST_P(TurretTWords, TheOffsetTheWordNamesMovesTheToolTip)
{
    const TWordCase& c = GetParam();
    std::string definition = MachineBatch::definitionText("fanuc_lathe.mch");
    const std::string line = "TURRET_Ttthh      T";
    ASSERT_NE(definition.find(line), std::string::npos);
    definition.replace(definition.find(line), line.size(), c.binding);
    definition += c.extraLines;
    const std::string program = std::string("O1\n") + c.withOffset + "\nG99 S800 M03\nG00 X44. Z5.\nG01 X40. F0.2\n" +
                                "G01 Z-10.\n" + c.withoutIt + "\nG01 Z-20.\nG00 X50.\nM30\n";
    MachineBatch batch;
    writeBytes(batch.file(L"t.tol"), toolFile(c.comment, c.millValues));
    const ProgramOutcome outcome =
        batch.runDefinition(definition, program, "LOADTOOLSET t.tol\nLOADBARMATERIAL 42 50 0 0 -50\nCUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("not built"), std::string::npos) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"part.csv")));
    const std::vector<double> lengths = {2, 15, c.afterOffset};
    ASSERT_GE(rows.size(), lengths.size() + 1) << outcome.output;
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(csvNumberAt(rows[i + 1], 4), lengths[i], 1e-3) << rows[i + 1];
}

const TWordCase kCases[] = {
    {"TurretSuffix", "TURRET_Ttthh      T suffix", "T1.2", "T0.0", "3/ CNMG", 5},
    {"TurretSuffixTilted", "TURRET_Ttthh      T suffix", "T1.2", "T0.0", "B30/ CNMG", 10},
    // A T32T32 word selects the tool that M06 changes to.
    {"T32T32Suffix", "TOOL_NUMBER_T32T32 T suffix\nCHANGE_TOOL M06", "T1.2 M06", "T0.0", "3/ CNMG", 5},
    {"T32T32SuffixTilted", "TOOL_NUMBER_T32T32 T suffix\nCHANGE_TOOL M06", "T1.2 M06", "T0.0", "B30/ CNMG", 10},
    {"T32T32", "TOOL_NUMBER_T32T32 T\nCHANGE_TOOL M06", "T3 M06", "T4", "CNMG", 5},
    // The FANUC 15 tool-and-offset form: tool 3 with row 3, then with row 4.
    {"Fanuc15ToolAndOffset", "TOOL_NUMBER T f15tb_ttthhh", "T003003", "T003004", "CNMG", 5},
    {"T32T32SuffixTiltedFromMachineZero", "TOOL_NUMBER_T32T32 T suffix\nCHANGE_TOOL M06", "T1.2 M06", "T0.0", "B30/ FLAT", 105.2628,
     "\nCTRL_POINT  MACHINE_ZEROPT\n", "FLAT 10 50 20 1"},
    // A rotation that turns the mounted mill's offset with it, by R0 here: the tool's length
    // goes into force along Z, so the move to Z-20 ends 110 above it, 100 from Z-10.
    {"RotationTurnsTheToolOffset", "TOOL_NUMBER_T32T32 T suffix\nCHANGE_TOOL M06\nROTATE_ON G68.1 OFFSET_E650", "T1.02 M06",
     "G68.1 X0 Y0 Z0 I0 J1 K0 R0", "FLAT", 100, "\nCTRL_POINT  MACHINE_ZEROPT\n", "FLAT 10 50 20 1"},
};

INSTANTIATE_TEST_SUITE_P(Words, TurretTWords, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TWordCase>& info) { return info.param.name; });

} // namespace
