// The output text the block scanner builds in trace modes 3 and 4: statement values as the
// trace mode writes them, the call words a flat program leaves out, and which blocks hand
// their line on.
#include "core/run_options.h"
#include "engine/ncdata/parser_fixture.h"
#include "ncdata/nc_output_block.h"

namespace {

std::vector<std::wstring> g_written;
void capture(const std::wstring& line) { g_written.push_back(line); }

class OutputBlockTest : public ParserFixture {
protected:
    void SetUp() override
    {
        ParserFixture::SetUp();
        engRunState().ncTraceLevel = 3;
        savedWriter_ = ncSetOutputLineWriter(capture);
        g_written.clear();
        ncFreeOutputLines();
    }
    void TearDown() override
    {
        ncSetOutputLineWriter(savedWriter_);
        runOptions().optOutputs = 0;
        engRunState().ncTraceLevel = 0;
        ncFreeOutputLines();
        ParserFixture::TearDown();
    }
    OutputLineWriter savedWriter_ = nullptr;
};

} // namespace

TEST_F(OutputBlockTest, StatementValuesAreWrittenAsTheTraceModeAsks)
{
    struct Case {
        int16_t mode;
        double increment;
        const wchar_t* before;
        double value;
        const wchar_t* expected;
    } cases[] = {
        {3, 0.001, L"X", 12.5, L"X12.5"},      {3, 0.001, L"X", 5.0, L"X5."},
        {4, 0.001, L"X", 12.5, L"X12500"},     {3, 1.0, L"X", 7.9, L"X7."},
        {3, 0.1, L"X", 1.25, L"X1.2"},         {3, 0.0001, L"X", 1.23456, L"X1.2346"},
        {3, 0.5, L"X", 2.0, L"X2."},           {4, 0.0, L"X", 3.0, L"X0"},
        {3, 0.001, L"X-", -2.0, L"X2."},       {3, 0.001, L"X+", -2.0, L"X-2."},
        {3, 0.001, L"X-", 2.0, L"X-2."},       {3, 0.001, L"", -2.0, L"-2."},
        {3, 0.001, L"X", 0.0, L"X0."},
    };
    for (const Case& c : cases) {
        engRunState().ncTraceLevel = c.mode;
        ncLeastInputIncrement() = c.increment;
        ncOutputBeginBlock();
        ncOutputAppendText(c.before, std::wcslen(c.before));
        ncOutputExprValue(c.value);
        EXPECT_EQ(ncOutputText(), c.expected) << c.before << c.value << " mode " << c.mode;
    }
}

TEST_F(OutputBlockTest, CallWordsLeaveTheFlatProgram)
{
    struct Case {
        const wchar_t* block;
        uint32_t outputs;
        const wchar_t* expected;
    } cases[] = {
        {L"N10 M98 P100\n", 0, L"N10 "},
        {L"N10 M98 P100\n", kOptNoCallMacro, L"N10 M98 P100"},
        {L"G01 X1. (CUT) F100\n", 0, L"G01 X1. (CUT) F100"},
        {L"N20 M99 P20\n", 0, L"N20 "}, // the P of a return goes with it
        {L"N20 P20 M99\n", 0, L"N20 "},
    };
    for (const Case& c : cases) {
        runOptions().optOutputs = c.outputs;
        g_written.clear();
        Parse(c.block);
        ASSERT_EQ(g_written.size(), 1u) << c.block;
        EXPECT_EQ(g_written[0], c.expected) << c.block;
    }
}

TEST_F(OutputBlockTest, BlocksHandTheirLineOnUnlessACallKeywordOwnsThem)
{
    struct Case {
        const wchar_t* block;
        uint32_t outputs;
        size_t written, queued;
    } cases[] = {
        {L"G01 X1. F100\n", 0, 1, 0},
        {L"G65 P9010 X1.\n", 0, 0, 0},                          // an exclusive keyword
        {L"G65 P9010 X1.\n", kOptF | kOptNoCallMacro, 0, 1},    // kept calls, at level 0
        {L"G01 X1. F100\n", kOptZ, 0, 1},                        // the rewritten program
        {L"\n", 0, 0, 0},                                        // less than two characters
    };
    for (const Case& c : cases) {
        runOptions().optOutputs = c.outputs;
        g_written.clear();
        ncFreeOutputLines();
        Parse(c.block);
        size_t queued = 0;
        for (const OutputLineRecord* r = ncOutputLines(); r; r = r->next.get())
            ++queued;
        EXPECT_EQ(g_written.size(), c.written) << c.block;
        EXPECT_EQ(queued, c.queued) << c.block;
    }
    runOptions().optOutputs = 0;
    engRunState().ncTraceLevel = 0;
    g_written.clear();
    Parse(L"G01 X1. F100\n");
    EXPECT_TRUE(g_written.empty()) << "other trace modes build no text";
}

TEST_F(OutputBlockTest, TheTextStopsAt255Characters)
{
    ncOutputBeginBlock();
    const std::wstring longText(400, L'X');
    ncOutputAppendText(longText.c_str(), longText.size());
    EXPECT_EQ(ncOutputText().size(), kOutputTextChars);
}
