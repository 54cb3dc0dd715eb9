// The local-variable report: five lines of #1-#33, items padded or cut to 16 characters but
// a line's last, indented by the call level, nothing in a search run.
#include <string>
#include <vector>

#include "controllers/local_variable_report.h"
#include "engine/core/engine_fixture.h"
#include "macro/macro_values.h"
#include "macro/program_flow.h"

namespace {

// Fills the local variable table by hand, calls the report hook and reads its lines back from the
// message list, where they arrive as messages with code 0. Table, message list, call level and run
// kind are global: SetUp blanks the first two, and TearDown puts the last two back before the base
// fixture closes.
class LocalVariableReport : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (vardats& v : ncMacroStore().ncLocalVarTable)
            v = vardats{};
        msgRebuildFilteredList(0);
    }
    void TearDown() override
    {
        ncSetCallLevel(0);
        engRunState().runKind = kRunIdle;
        EngineTest::TearDown();
    }
    static std::vector<std::wstring> lines()
    {
        std::vector<std::wstring> out;
        // A null list ends the loop at once and reads as no lines.
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 0)
                out.push_back(n->msg.text);
        return out;
    }
};

TEST_F(LocalVariableReport, FiveLinesOfPaddedItems)
{
    // With three decimals the value has 13 characters, so "# 1=" makes 17 and the last zero is
    // cut.
    ncMacroStore().ncLocalVarTable[0] = vardatsNumber(123456789.5);
    ncMacroStore().ncLocalVarTable[6] = vardatsNumber(123456789.5);
    ncMacroStore().ncLocalVarTable[32] = vardatsNumber(-2.0);
    hookPrintLocalVariables();
    const std::vector<std::wstring> report = lines();
    ASSERT_EQ(report.size(), 5u);
    // #1 is cut to 16 characters, #7 ends its line whole; #33 is padded like every non-last item
    EXPECT_EQ(report[0], L"   # 1=123456789.50# 2=null        # 3=null        # 4=null        # 5=null        "
                         L"# 6=null        # 7=123456789.500\n");
    EXPECT_EQ(report[4], L"   #29=null        #30=null        #31=null        #32=null        #33=-2.000      \n");
}

TEST_F(LocalVariableReport, IndentsByCallLevelAndKeepsQuietInSearch)
{
    ncSetCallLevel(3);
    // The argument 2 ends the last line with two line feeds.
    hookPrintLocalVariables(2);
    const std::vector<std::wstring> report = lines();
    ASSERT_EQ(report.size(), 5u);
    for (const std::wstring& line : report)
        EXPECT_EQ(line.compare(0, 7, L"      #"), 0) << platToUtf8(line);
    EXPECT_EQ(report[4].substr(report[4].size() - 2), L"\n\n");
    // Without this the five lines above would still be counted after the search run.
    msgRebuildFilteredList(0);
    engRunState().runKind = kRunPreScan;
    hookPrintLocalVariables();
    EXPECT_TRUE(lines().empty());
}

} // namespace
