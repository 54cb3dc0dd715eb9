// The T word that carries tool, offset, station and angle in one value, on the turret lathe
// fixture in programs run by the run driver.
#include <string>

#include "core/modal_state.h"
#include "core/tool_state.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/radius_comp.h"
#include "ncdata/nc_status_items.h"

namespace {

class ToolOffsetChange : public LatheRun {};

TEST_F(ToolOffsetChange, FormatsSplitTheTValue)
{
    struct Case {
        const char* options;
        const char* block;
        int32_t tool, offset;
    };
    const Case cases[] = {
        {"tthh", "T1203", 12, 3},         {"th", "T12", 1, 2},           {"TTHH", "T0001", 0, 1},
        {"nntthh", "T051203", 12, 3},     {"tthhnn", "T120305", 12, 3},  {"ttthhh", "T012003", 12, 3},
        {"nntt00", "T051200", 12, 0},     {"tthhB", "T0101.11", 1, 1},   {"t=1-2  h=3-4", "T1203", 12, 3},
        {"t=1  h=2", "T12", 1, 2},        {"n=1-2  t=3-4  h=5-6", "T051203", 12, 3},
    };
    for (const Case& c : cases) {
        load(std::string("CHANGE_TOOL_OFFSET  T  ") + c.options);
        runLastBlock("G00X10.Z5.\n", std::string(c.block));
        EXPECT_EQ(ncToolState().currentToolNumber, c.tool) << c.options << " " << c.block;
        EXPECT_EQ(ncRadiusComp().offsetNumber, c.offset) << c.options << " " << c.block;
        EXPECT_EQ(recordsWithCode(1621).size(), 1u) << c.options;
    }
}

TEST_F(ToolOffsetChange, ToolChangeRecordAndStatus)
{
    load("CHANGE_TOOL_OFFSET  T  tthhB");
    runLastBlock("G00X10.Z5.\n", "T0103.11");
    const auto records = recordsWithCode(1621);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<double>& v = records[0].values;
    EXPECT_DOUBLE_EQ(v[6], 12.0);
    EXPECT_DOUBLE_EQ(v[10], ncModal().lengthCompMode);
    EXPECT_EQ(ncStatusInputs().tool, L"T0001");
    EXPECT_EQ(ncStatusInputs().lengthComp, L"P0003");
    EXPECT_DOUBLE_EQ(ncToolState().tWordValue, 1.0);
}

// A T value no tool number can hold changes nothing (the keyword refuses such a value too,
// with -2004, for a caller that passes the parser's digit check).
TEST_F(ToolOffsetChange, TValueBeyondAnIntegerIsRefused)
{
    load("CHANGE_TOOL_OFFSET  T  tthh");
    runLastBlock("G00X10.Z5.\nT0102\n#1=99999999999.\n", "T#1");
    EXPECT_FALSE(reported().empty()) << "the parser refuses the value before the keyword sees it";
    EXPECT_EQ(ncToolState().currentToolNumber, 1);
    EXPECT_EQ(ncRadiusComp().offsetNumber, 2);
    EXPECT_TRUE(recordsWithCode(1621).empty());
}

} // namespace
