// Line index over a program text: the scan that defines lines, edits in place with the
// lazy start shift, pointer lookups and the record pool.
#include <gtest/gtest.h>

#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_text.h"

namespace {

std::wstring lines(int n)
{
    std::wstring text;
    for (int i = 0; i < n; ++i)
        text += L"L" + std::to_wstring(i) + L"\n";
    return text;
}

// Every start read through the index must match a fresh scan of the same text.
void expectConsistent(CNcDataObjectOld& index, NcProgramText& text)
{
    // Range leaves out its end offset and MainEnd() is one past the last main character, so the
    // copy holds the main program alone. An index that also shows library lines would fail the
    // count check below.
    NcProgramText copy;
    copy.Assign(text.Range(1, text.MainEnd()));
    CNcDataObjectOld fresh(copy);
    fresh.BuildLines();
    // A fatal assertion in a helper returns from the helper only: the loop never reads a line that
    // one index lacks, but the calling test goes on.
    ASSERT_EQ(index.GetLineCount(), fresh.GetLineCount());
    for (int i = 0; i < index.GetLineCount(); ++i) {
        std::wstring a, b;
        index.GetLine(i, a);
        fresh.GetLine(i, b);
        EXPECT_EQ(a, b) << "line " << i;
        EXPECT_EQ(index.GetLineStart(i), fresh.GetLineStart(i)) << "line " << i;
    }
}

} // namespace

TEST(LineIndex, ScanGivesLinesWithPositionsAndBreakpointFlags)
{
    NcProgramText text;
    // Offsets count from 1: A is 1, the line feed 2, B 3, the stop mark 4, C 5, the last line feed
    // 6. The mark ends a line just as a line feed does, and the final line feed opens no fourth
    // line.
    text.Assign(std::wstring(L"A\nB") + wchar_t(kBreakStopMark) + L"C\n");
    CNcDataObjectOld index(text);
    index.BuildLines();
    ASSERT_EQ(index.GetLineCount(), 3);
    EXPECT_EQ(index.GetLineStart(0), 1);
    EXPECT_EQ(index.GetLineStart(1), 3);
    EXPECT_EQ(index.GetLineLength(1), 1);
    EXPECT_EQ(index.GetLineFlags(1), kLineFlagBreakPoint);
    EXPECT_EQ(index.GetLineFlags(0), 0);

    const int32_t version = text.Version();
    // Clearing the flag writes through to the text: the mark at offset 4 becomes a plain line end,
    // so B and C stay separate lines.
    index.SetLineFlags(1, 0, kLineFlagBreakPoint);
    EXPECT_EQ(text.CharAt(4), kEndOfBlock);
    EXPECT_EQ(text.Version(), version) << "stop marks do not count as edits";
    EXPECT_TRUE(index.HasLineEnd(1));
}

TEST(LineIndex, InsertBeforeFirstLineMovesTheRest)
{
    NcProgramText text;
    text.Assign(L"G01X1\nG00\n");
    CNcDataObjectOld index(text);
    index.BuildLines();
    ASSERT_EQ(index.InsertLine(0, L"N10"), 1);
    EXPECT_EQ(index.GetLineStart(0), 1);
    // N10 takes offsets 1 to 3 and its line feed offset 4, so the old first line now starts at 5.
    EXPECT_EQ(index.GetLineStart(1), 1 + 3 + 1);
    std::wstring line;
    index.GetLine(1, line);
    EXPECT_EQ(line, L"G01X1");
    // Three lines exist by now. Index 3, equal to the count, would still append; 4 and -1 are
    // refused with 0.
    EXPECT_EQ(index.InsertLine(4, L"x"), 0) << "past the count";
    EXPECT_EQ(index.InsertLine(-1, L"x"), 0);
}

TEST(LineIndex, EditsInAnyOrderKeepEveryStartRight)
{
    NcProgramText text;
    text.Assign(lines(40));
    CNcDataObjectOld index(text);
    index.BuildLines();
    index.SetLineText(10, L"LONGER LINE TEN");
    index.SetLineText(10, L"X");
    index.SetLineText(3, L"three!");
    index.InsertLine(20, L"new");
    index.DeleteLine(5);
    index.DeleteLine(30);
    index.SetLineText(25, L"");
    index.InsertLine(0, L"first");
    expectConsistent(index, text);
    // a line feed in the new text ends the line there
    index.SetLineText(2, L"AB\nCD");
    std::wstring line;
    index.GetLine(2, line);
    EXPECT_EQ(line, L"AB");
    expectConsistent(index, text);
}

TEST(LineIndex, PointerLookupFindsOnlyLineStarts)
{
    NcProgramText text;
    text.Assign(lines(100));
    CNcDataObjectOld index(text);
    index.BuildLines();
    int len = 0;
    wchar_t* p = index.GetLineChars(57, len);
    EXPECT_EQ(index.FindLineByPtr(p), 57);
    EXPECT_EQ(index.FindLineByPtr(p), 57);
    EXPECT_EQ(index.FindLineByPtr(p + 1), -1);
    EXPECT_EQ(index.FindLineByPtr(index.GetLineChars(3, len)), 3);
}

TEST(LineIndex, MacroLibraryLinesCannotBeChanged)
{
    NcProgramText text;
    text.Assign(L"O1\nG0\n");
    text.SetMaclibParts({L"(::MACLIB::lib)\nO9000\n"}, {true});
    CNcDataObjectOld index(text);
    index.BuildLines();
    EXPECT_EQ(index.GetLineCount(), 4);
    EXPECT_EQ(index.MaclibFirstLine(), 2);
    EXPECT_EQ(index.SetLineText(2, L"changed"), 0);
    EXPECT_EQ(index.DeleteLine(3), 0);
    std::wstring line;
    index.GetLine(3, line);
    EXPECT_EQ(line, L"O9000");

    NcProgramText hidden;
    hidden.Assign(L"O1\nG0\n");
    hidden.SetMaclibParts({L"(::MACLIB::lib)\nO9000\n"}, {false});
    CNcDataObjectOld hiddenIndex(hidden);
    hiddenIndex.BuildLines();
    EXPECT_EQ(hiddenIndex.GetLineCount(), 2) << "a hidden part is not indexed";
}

TEST(LineIndex, PoolGrowsByBlocksAndReleasesEmptiedOnes)
{
    NcProgramText text;
    text.Assign(L"x\n");
    CNcDataObjectOld index(text);
    index.BuildLines();
    // Together with the loaded line this makes 1001 records: 1000 fill the first block and the
    // last one opens the second.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(index.InsertLine(index.GetLineCount(), L"y"), 1);
    EXPECT_EQ(index.PoolBlocks(), 2);
    // the newest line sits alone in the second block; once a free has brought the older
    // block to the front, deleting that line empties and releases the second block
    index.DeleteLine(0);
    index.DeleteLine(index.GetLineCount() - 1);
    EXPECT_EQ(index.PoolBlocks(), 1);
    while (index.GetLineCount() > 1)
        index.DeleteLine(0);
    expectConsistent(index, text);
}
