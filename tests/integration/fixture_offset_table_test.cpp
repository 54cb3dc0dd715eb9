// A fixture offset (G54.2) on a mill with a rotary table, run through txshell: the fixture
// row, written by G10 L21 with the table at zero, is put into force turned with the table's
// C angle, and its cancel gives the G54 row back. The lengths of the cut-volume file are held
// against the points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/machine_batch.h"

namespace {

// G54 is (10, 10), the fixture row (30, 10). With C at 90 degrees the fixture row turns about
// the table's centre (the machine zero) to (-10, 30): X0 Y0 lies there. After the cancel X0
// Y0 is the G54 zero (10, 10) again, 20 x 20 away, then 20 along X.
TEST(FixtureOffsetTable, TheFixtureRowTurnsWithTheTable)
{
    std::string definition = MachineBatch::definitionText("fanuc_mill.mch");
    definition += "\nC_AXIS      C  4  +GC\nSELECT_WORK5FXO  G54.2\n";
    const std::string program = "G90 G17\nG10 L2 P1 X10. Y10.\nG10 L21 P1 X30. Y10.\nG54 T1 M06\nS1000 M03\n"
                                "G00 X0 Y0 Z35.\nC90.\nG54.2 P1\nG00 X0 Y0 Z28.\nG54.2 P0\nG01 X0 Y0 F1000.\n"
                                "G01 X20.\nG00 Z35.\nM30\n";
    MachineBatch batch;
    const ProgramOutcome outcome = batch.runDefinition(definition, program, "CUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("not built"), std::string::npos) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"part.csv")));
    const std::vector<double> lengths = {20.0 * std::sqrt(2.0), 20.0};
    ASSERT_EQ(rows.size(), lengths.size() + 2) << outcome.output; // the header and the total
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(csvNumberAt(rows[i + 1], 4), lengths[i], 1e-3) << rows[i + 1];
}

} // namespace
