// Program text searches on a loaded program with the FANUC dialect reading program
// numbers: program headers behind skip marks, jump targets behind switched skips,
// integer and exact number matches, and sequence names that must not run on.
#include "core/message_list.h"
#include "core/program_text.h"
#include "gui_messages.h"
#include "core/run_options.h"
#include "engine/macro/call_fixture.h"
#include "engine_status_codes.h"
#include "ncdata/nc_text_search.h"

namespace {

class NcTextSearch : public MacroCallTest {
protected:
    void TearDown() override
    {
        runOptions().skipLevels.fill(0);
        MacroCallTest::TearDown();
    }
    // Position of the first occurrence of a text in the loaded program.
    static int64_t find(const std::wstring& what)
    {
        const ProgramText& t = prgText();
        const std::wstring all(t.storage.begin(), t.storage.begin() + t.ncProgramTextEnd);
        const size_t at = all.find(what);
        return at == std::wstring::npos ? -1 : static_cast<int64_t>(at);
    }
    static int64_t end() { return prgText().ncProgramTextEnd; }
};

} // namespace

TEST_F(NcTextSearch, ProgramHeadersStandAtTheStartOfTheirBlock)
{
    loadProgram("G90 O1234\n(O9 COMMENT)G0\n /O2000\nO3000\n");
    EXPECT_EQ(prgNextProgramHeader(1), find(L" /O2000"));
    EXPECT_EQ(prgNextProgramHeader(find(L"O3000")), find(L"O3000"));
    EXPECT_EQ(prgNextProgramHeader(find(L"O3000") + 1), -1);

    // a comment left open ends with its block; one open at the end of the text ends the search
    loadProgram("G0\n(OPEN\nO100\nG0 (OPEN AT THE END");
    EXPECT_EQ(prgNextProgramHeader(1), find(L"O100"));
    EXPECT_TRUE(reported(kMsgCommentOpenAtEnd));
    EXPECT_EQ(prgNextProgramHeader(find(L"O100") + 1), -1);
}

// A call makes the run index its programs; the comment left open on the way is reported
// with its block, so the message leads the GUI to it, and the programs after it are found.
TEST_F(NcTextSearch, AnOpenCommentsMessagePointsAtItsBlock)
{
    run("M98 P100\nM30\nG0 (OPEN\nO100\n#100=44\nM99\n");
    EXPECT_FALSE(reported(kMsgCallProgramNotFound));
    EXPECT_EQ(variable(100), 44.0);
    const MessageNode* found = nullptr;
    for (const MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kMsgCommentOpenAtEnd)
            found = n;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->msg.callerPosition, 0) << "the call was made at level 0";
    ASSERT_EQ(guiSetMessageObj(0, found->displayNo), 0);
    int32_t kind = 0;
    EXPECT_EQ(std::wstring(guiGetMessageObj(&kind), 8), L"G0 (OPEN");
}

TEST_F(NcTextSearch, TargetsFollowSkipSwitchesNumbersAndNames)
{
    loadProgram("G0\n/N100 X1\nN10.7\nN10.0\nNAB1\nNABC\nNAB X1\nO200\nN5\n");
    int boundary = -1;
    const AddressTarget n100{L'N', 100.0, nullptr, false};
    EXPECT_EQ(ncFindAddressWord(n100, 1, end(), &boundary), find(L"N100"));
    runOptions().skipLevels[0] = 1;
    EXPECT_EQ(ncFindAddressWord(n100, 1, end(), &boundary), -1);
    EXPECT_EQ(boundary, 1) << "the search ends at the next program's header";

    const AddressTarget n10{L'N', 10.0, nullptr, false};
    EXPECT_EQ(ncFindAddressWord(n10, 1, end(), &boundary), find(L"N10.7"));
    EXPECT_EQ(ncFindAddressWordBackward(n10, 1, find(L"NAB1"), &boundary), find(L"N10.0"));
    EXPECT_EQ(ncFindAddressWordBackward(n10, 1, find(L"N10.0") - 1, &boundary), -1);

    const AddressTarget ab{L'N', 0.0, L"AB", true};
    EXPECT_EQ(ncFindAddressWord(ab, 1, end(), &boundary), find(L"NAB X1"));
    EXPECT_EQ(ncFindAddressWordBackward(ab, 1, find(L"O200") - 1, &boundary), find(L"NAB X1"));
    EXPECT_EQ(ncFindAddressWordBackward(ab, 1, find(L"O200"), &boundary), -1);
    EXPECT_EQ(boundary, 1);

    EXPECT_EQ(ncAtBlockStart(find(L"N10.7") - 1), 1);
    EXPECT_EQ(ncAtBlockStart(find(L"X1") - 1), 0);
    EXPECT_EQ(ncAtBlockStart(-1), 0);
}

// Searches from a block start are answered from an index of the places the walk stops at;
// a search one character earlier walks the text. Both must agree for every block, target
// and skip switch, and after the text changed.
TEST_F(NcTextSearch, IndexedSearchesAnswerAsTheWalk)
{
    const char* programs[] = {
        "N1 G0\n/N2 X1\n/2N3 (N4) N4\nG1 N5.5\nN5\nO200\nN6 X#1\nN1\n(OPEN\nN7\n",
        "N7 M30\nN1\n :300\nN2\n",
    };
    for (const char* program : programs) {
        loadProgram(program);
        const ProgramText& t = prgText();
        for (int skip = 0; skip < 3; ++skip) {
            runOptions().skipLevels.fill(0);
            if (skip > 0)
                runOptions().skipLevels[static_cast<size_t>(skip - 1)] = 1;
            for (double value : {1.0, 2.0, 3.0, 4.0, 5.0, 5.9, 6.0, 7.0, 8.0})
                for (bool blockStart : {false, true})
                    for (int64_t start = t.prgTextStart + 1; start < t.ncProgramTextEnd; ++start) {
                        if (!(t.storage[static_cast<size_t>(start - 1)] == L'\n' || start == t.prgTextStart + 1))
                            continue;
                        const AddressTarget target{L'N', value, nullptr, blockStart};
                        int indexedBoundary = -1, walkedBoundary = -1;
                        const int64_t indexed = ncFindAddressWord(target, start, end(), &indexedBoundary);
                        const int64_t walked = ncFindAddressWord(target, start - 1, end(), &walkedBoundary);
                        EXPECT_EQ(indexed, walked) << program << " N" << value << " from " << start << " skip " << skip;
                        EXPECT_EQ(indexedBoundary, walkedBoundary) << program << " N" << value << " from " << start;
                    }
        }
    }
}
