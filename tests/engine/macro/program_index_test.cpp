// The program index: sorted by number, rebuilt when the text changes, duplicates refused;
// and the call depth limit the machine definition gives.
#include "engine/macro/call_fixture.h"
#include "ncdata/program_index.h"

namespace {

using ProgramIndexTest = MacroCallTest;

TEST_F(ProgramIndexTest, IndexIsSortedAndFollowsTheLoadedText)
{
    // The headers stand out of number order, and one uses a colon instead of O, so the sorted
    // result cannot come from text order.
    loadProgram("O0300\nM99\nO0010\nM99\n:0200\nM99\n");
    ASSERT_EQ(ncBuildProgramIndex(), 0);
    std::vector<double> numbers;
    for (const ProgramIndexEntry& e : ncProgramIndex())
        numbers.push_back(e.number);
    EXPECT_EQ(numbers, (std::vector<double>{10.0, 200.0, 300.0}));
    EXPECT_EQ(prgBlockTextAt(ncFindProgramByNumber(200), 16), L":0200");
    loadProgram("O0400\nM99\n");
    EXPECT_FALSE(ncProgramIndexCurrent());
    // No build call comes between the load and this lookup, so the lookup itself has to bring the
    // stale index up to date.
    EXPECT_EQ(ncFindProgramByNumber(300), -1);
    EXPECT_GE(ncFindProgramByNumber(400), 0);
}

TEST_F(ProgramIndexTest, HeadersAreTheBlocksThatStartAProgram)
{
    // behind a skip mark or a comment a block still starts its program; after another word not
    loadProgram("O0001\nG90 O0002\n /O0003\n(LIB)O0004\nM99\n");
    ASSERT_EQ(ncBuildProgramIndex(), 0);
    std::vector<double> numbers;
    for (const ProgramIndexEntry& e : ncProgramIndex())
        numbers.push_back(e.number);
    // O0002 stands behind G90 in its block, so 2 is missing.
    EXPECT_EQ(numbers, (std::vector<double>{1.0, 3.0, 4.0}));
    EXPECT_EQ(ncFindProgram(3.0)->name, L"0003");
    // Three characters past the start of O0004 still lies in that program, so the search gives its
    // header.
    EXPECT_EQ(ncProgramHeaderBefore(ncFindProgramByNumber(4.0) + 3), ncFindProgramByNumber(4.0));
    EXPECT_EQ(ncProgramHeaderBefore(0), -1);
}

TEST_F(ProgramIndexTest, DuplicateProgramsFailTheIndexAndTheCall)
{
    loadProgram("O0100\nM99\nO0100\nM99\nO0007\n");
    EXPECT_EQ(ncBuildProgramIndex(), kMsgDuplicatePrograms);
    EXPECT_EQ(msgDetailText(), L"O100");
    // One duplicate empties the whole index; even O0007, which is unique, is not kept.
    EXPECT_TRUE(ncProgramIndex().empty());
    messageCodes();
    run("G65 P100\nO0100\nM99\nO0100\nM99\n");
    EXPECT_TRUE(reported(kMsgProgramIndexFailed));
    EXPECT_EQ(ncCallDepth(), 0);
}

class DefinitionDepthLimitTest : public MacroCallTest {
protected:
    std::string extraDefinition() const override { return "CALLNESTLIMIT  3\n"; }
};

TEST_F(DefinitionDepthLimitTest, CallNestingStopsAtTheDefinitionsLimit)
{
    messageCodes();
    // O0001 calls itself with no condition, so only the limit of 3 ends the nesting; the refused
    // call leaves the three open levels standing.
    run("O0001\nM98 P1\n");
    EXPECT_TRUE(reported(kMsgCallDepthLimit));
    EXPECT_EQ(ncCallDepth(), 3);
}

} // namespace
