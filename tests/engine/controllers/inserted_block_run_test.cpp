// A block a dialect inserts after the block being run: the run driver parses it right after
// that block, through the same block-parse slot.
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "data_machine_run.h"

namespace {

std::vector<std::wstring> g_parsed;
BlockParseFn g_dialectParser = nullptr;

// The dialect's own parser, with each block the run (not the reset's search) gives it kept
// up to its end of line.
long recordingParser(long request, const wchar_t* text, InsertedBlock& inserted)
{
    if (ncInDisplayingRun()) {
        const std::wstring line(text);
        g_parsed.push_back(line.substr(0, line.find_first_of(L"\n\r")));
    }
    return g_dialectParser(request, text, inserted);
}

class InsertedBlockRun : public DataMachineRun {
protected:
    void TearDown() override
    {
        cncSelection().ncBlockParseCallback = g_dialectParser;
        DataMachineRun::TearDown();
    }
    // The blocks the run of the program parses, each up to its end of line.
    std::vector<std::wstring> parsedBlocks(const char* machine, const std::string& program)
    {
        loadDataMachine(machine);
        g_dialectParser = cncSelection().ncBlockParseCallback;
        cncSelection().ncBlockParseCallback = recordingParser;
        g_parsed.clear();
        runWhole(program);
        return g_parsed;
    }
};

TEST_F(InsertedBlockRun, EachDialectsInsertedBlockRunsRightAfterItsBlock)
{
    const char* const kCopyRange = "N10 COPY Q2 X5.\nG01 X1. Y0. F500.\nN50 COPYE X10.\nM30\n";
    struct Case {
        const char* machine;
        const char* program;
        const wchar_t* block;               // the block that inserts
        std::vector<std::wstring> inserted; // the block parsed next, at each run of it
    };
    const Case cases[] = {
        // an assignment that stands for a word (tool and offset group)
        {"osp_m.mch", "TG=5 OG=3\nM30\n", L"TG=5 OG=3", {L"T0503"}},
        // the lathe's tool number with its B angle joined to the line
        {"osp_l.mch", "TL=7 BA=45.\nM30\n", L"TL=7 BA=45.", {L"T7 B45."}},
        // a COPY range's offset line: its first step's, the next step's, the cancel
        {"osp_m.mch", kCopyRange, L"N10 COPY Q2 X5.", {L"G11 X5. Y0. Z0. P0. "}},
        {"osp_m.mch", kCopyRange, L"N50 COPYE X10.",
         {L"G11 X15. Y0. Z0. P0. ", L"G10"}},
        // the rapid that ends a lathe cycle mode
        {"osp_l.mch", "G00 X0 Z100.\nG181 K5. Z-20. F0.1\nG180\nM30\n", L"G180", {L"G00"}},
        // orientation words under TRAORI, rewritten
        {"siemens_840d.mch", "TRAORI\nG01 X1. A2=0 B2=0 C2=1 F100\nM30\n", L"G01 X1. A2=0 B2=0 C2=1 F100",
         {L"G01 X1. I=0 J=0 K=1 F100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const std::vector<std::wstring> parsed = parsedBlocks(c.machine, c.program);
        std::vector<std::wstring> after;
        for (size_t i = 0; i + 1 < parsed.size(); ++i)
            if (parsed[i] == c.block)
                after.push_back(parsed[i + 1]);
        EXPECT_EQ(after, c.inserted);
    }
}

// The definition's B address allows three fraction digits. The tool change and the B angle
// of a TL and BA line both take effect; an angle with more digits than B allows is refused
// as the same B word written in the program is.
TEST_F(InsertedBlockRun, TheBAngleOfAnAssignmentIsHeldToTheDigitsOfItsValue)
{
    loadDataMachine("osp_l.mch");
    runWhole("TL=101 BA=45.\nM30\n");
    EXPECT_EQ(timesReported(-2016), 0);
    EXPECT_EQ(ncToolState().currentToolNumber, 1);
    EXPECT_DOUBLE_EQ(ncModal().programRotary.y, 45.0);
    runWhole("BA=12.125\nM30\n");
    EXPECT_EQ(timesReported(-2016), 0);
    EXPECT_DOUBLE_EQ(ncModal().programRotary.y, 12.125);

    for (const char* program : {"BA=12.1255\nM30\n", "G00 B12.1255\nM30\n"}) {
        SCOPED_TRACE(program);
        runWhole(program);
        EXPECT_EQ(timesReported(-2016), 1);
    }
}

} // namespace
