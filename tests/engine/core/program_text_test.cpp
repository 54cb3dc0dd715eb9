#include <cstdio>
#include <cwchar>
#include <fstream>

#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/paged_bytes.h"
#include "engine/core/engine_fixture.h"
#include "plat_text.h"
#include "tx_file.h"

namespace {

class ProgramTextTest : public EngineTest {
protected:
    // The main program as it stands in the buffer, end marks excluded.
    std::wstring mainText()
    {
        const ProgramText& t = prgText();
        return std::wstring(prgAt(t.prgTextStart + 1), prgAt(t.programEnd));
    }
    std::wstring wholeText()
    {
        const ProgramText& t = prgText();
        return std::wstring(prgAt(t.prgTextStart + 1), prgAt(t.ncProgramTextEnd));
    }
    std::wstring currentBlock()
    {
        const ProgramText& t = prgText();
        return std::wstring(prgAt(t.currentBlock.start), prgAt(t.currentBlock.end));
    }
};

TEST_F(ProgramTextTest, LoadedTextEndsInAnEndOfBlockBetweenEndMarks)
{
    loadProgram("G00X1\nM30");
    const ProgramText& t = prgText();
    EXPECT_EQ(mainText(), L"G00X1\nM30\n");
    EXPECT_EQ(*prgAt(t.prgTextStart), 0);
    EXPECT_EQ(*prgAt(t.ncProgramTextEnd), 0);
    EXPECT_EQ(currentBlock(), L"G00X1");
    EXPECT_NE(t.motionRecordFile.name().find(L"_Q1.mof"), std::wstring::npos);
}

TEST_F(ProgramTextTest, ProgramsLongerThanAReadBlockLoadWhole)
{
    // two-byte code-page-932 characters and CRLF line ends fall across the file's read blocks
    std::string bytes;
    std::wstring expected;
    for (int n = 0; n < 6000; ++n) {
        const std::string number = std::to_string(n);
        bytes += "N" + number + " G01 X1.(\x82\xa0)\r\n";
        expected += L"N" + std::wstring(number.begin(), number.end()) + L" G01 X1.(\u3042)\n";
    }
    ASSERT_GT(bytes.size(), 3 * static_cast<size_t>(kTxReadBlockBytes));
    loadProgram(bytes);
    EXPECT_EQ(mainText(), expected);
    EXPECT_EQ(*prgAt(prgText().ncProgramTextEnd), 0);

    // an appended file streams in behind the main program the same way
    ASSERT_EQ(prgLoadProgramFile(writeFile(bytes).c_str()), 0);
    EXPECT_EQ(mainText(), expected + expected);
}

TEST_F(ProgramTextTest, LoadSerialChangesWithEveryLoad)
{
    loadProgram("G00\n");
    const int32_t first = prgText().prgTextVersion;
    loadProgram("G01\n");
    EXPECT_NE(prgText().prgTextVersion, first);
    EXPECT_EQ(prgOpenProgram(L""), 0);
    EXPECT_TRUE(prgIsEmpty());
}

TEST_F(ProgramTextTest, ContinuationJoinsLinesAndSubstitutionReplacesCharacters)
{
    prgText().lineContinuation = true;
    prgText().continuationChar = L'&';
    prgText().substitutions = {{L'[', L'('}, {L']', L')'}};
    loadProgram("G01X1\n&Y2 [note]\nM30\n");
    EXPECT_EQ(mainText(), L"G01X1 &Y2 (note)\nM30\n");
}

TEST_F(ProgramTextTest, TextFiltersRewriteEveryLine)
{
    prgText().filters = {{true, L"N[0-9]+", L""}, {false, L"G1 ", L"G01"}};
    loadProgram("N10G1 X1\nN20M30\n");
    EXPECT_EQ(mainText(), L"G01X1\nM30\n");
}

TEST_F(ProgramTextTest, RefusedFilesRecordTheirPathAsCause)
{
    const struct {
        std::string bytes;
        long result;
    } cases[] = {{std::string("G00\0X1\n", 7), kMsgFileUnreadable},
                 // a NUL blocks past the start
                 {std::string(100000, 'G') + std::string("\0\n", 2), kMsgFileUnreadable}};
    for (const auto& c : cases)
        EXPECT_EQ(prgOpenProgram(writeFile(c.bytes).c_str()), c.result);
    const std::wstring missing = tempFolder_ + L"no-such-program.nc";
    EXPECT_EQ(prgOpenProgram(missing.c_str()), kEngErrOpen);
    EXPECT_TRUE(prgText().programPath.empty());
    EXPECT_EQ(msgList()->pendingCauseDetail, missing);
}

TEST_F(ProgramTextTest, MacroLibrariesFollowTheProgramBehindAMarkerLine)
{
    const std::wstring lib = writeFile("O9000\nM99", L"LIB(A)");
    loadProgram("G00X1\nM30\n");
    prgText().maclibFiles = {lib};
    ASSERT_EQ(prgLoadMaclib(), 0);
    std::wstring marker = lib;
    for (wchar_t& c : marker)
        if (c == L'(' || c == L')')
            c = L' ';
    EXPECT_EQ(wholeText(), L"G00X1\nM30\n\n(::MACLIB::" + marker + L")\nO9000\nM99\n");
    EXPECT_TRUE(prgText().prgMaclibLoaded);
    ASSERT_EQ(prgText().libraries.size(), 1u);

    // appending a program file drops the library texts again
    ASSERT_EQ(prgLoadProgramFile(writeFile("G01Y2\n").c_str()), 0);
    EXPECT_FALSE(prgText().prgMaclibLoaded);
    EXPECT_EQ(wholeText(), L"G00X1\nM30\n\nG01Y2\n");

    prgText().maclibFiles = {tempFolder_ + L"missing.lib"};
    EXPECT_EQ(prgLoadMaclib(), kEngErrOpen);
    EXPECT_FALSE(prgText().prgMaclibLoaded);
}

TEST_F(ProgramTextTest, CursorWalksBlocksAndKeepsItsColumn)
{
    loadProgram("G01X10Y20\n(comment)\nG02X1\n");
    ProgramText& t = prgText();
    t.cursor.rememberedColumn = 4;
    ASSERT_EQ(prgCursorToNextBlock(), 0);
    prgMakeCursorBlockCurrent();
    EXPECT_EQ(currentBlock(), L"(comment)");
    // a block without address letters: the word is the block
    EXPECT_EQ(prgCursorWord().start, t.cursor.blockStart);
    EXPECT_EQ(prgCursorWord().end, t.cursor.blockEnd);
    ASSERT_EQ(prgCursorToNextBlock(), 0);
    prgMakeCursorBlockCurrent();
    EXPECT_EQ(t.cursor.cursor - t.cursor.blockStart, 4);
    // the word is that of the block the cursor moved into, at its column
    EXPECT_EQ(*prgAt(prgCursorWord().start), L'X');
    EXPECT_EQ(prgCursorWord().end, t.cursor.blockEnd);
    const int64_t cursor = t.cursor.cursor;
    EXPECT_EQ(prgCursorToNextBlock(), -1);
    EXPECT_EQ(t.cursor.cursor, cursor);
    ASSERT_EQ(prgCursorToCurrentBlock(), 0);
    prgMakeCursorBlockCurrent();
    EXPECT_EQ(currentBlock(), L"(comment)");
}

TEST_F(ProgramTextTest, StopMarksEndBlocksLikeAnEndOfBlock)
{
    loadProgram("G00\nG01\nG02\n");
    ProgramText& t = prgText();
    t.storage[t.prgTextStart + 4] = t.syntax.stopMark1;
    prgCursorToTop();
    EXPECT_EQ(currentBlock(), L"G00");
    ASSERT_EQ(prgCursorToNextBlock(), 0);
    prgMakeCursorBlockCurrent();
    EXPECT_EQ(currentBlock(), L"G01");
}

// A long program is held as bytes in a file of its own, not read again from its source: the
// loaded text stays what was loaded whatever happens to the source file while it runs.
TEST_F(ProgramTextTest, ALongProgramReadsAsLoadedWhateverBecomesOfItsFile)
{
    struct Case {
        const char* name;
        void (*change)(const std::string& path);
    };
    const Case cases[] = {
        {"rewritten in place", [](const std::string& path) {
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f << std::string(4000, 'X');
         }},
        {"emptied", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }},
        {"removed", [](const std::string& path) { std::remove(path.c_str()); }},
    };
    struct Restore {
        int64_t compactFrom = prgCompactTextFrom(), span = PagedBytes::SpanBytes();
        ~Restore()
        {
            prgSetCompactTextFrom(compactFrom);
            PagedBytes::SetSpanBytes(span);
        }
    } restore;
    prgSetCompactTextFrom(1);
    PagedBytes::SetSpanBytes(4096); // the pages are read again many times over
    std::string program;
    for (int i = 0; i < 3000; ++i)
        program += "G01 X" + std::to_string(i) + ". Y1.\n";
    const std::wstring loaded(program.begin(), program.end());
    for (const Case& c : cases) {
        const std::wstring path = writeFile(program);
        ASSERT_EQ(prgOpenProgram(path.c_str()), 0) << c.name;
        ASSERT_TRUE(prgTextIsCompact()) << c.name;
        c.change(platToUtf8(path));
        const ProgramText& t = prgText();
        EXPECT_EQ(prgTextRange(t.prgTextStart + 1, t.ncProgramTextEnd), loaded) << c.name;
        EXPECT_EQ(prgBlockTextAt(t.ncProgramTextEnd - 11, 20), L"X2999. Y1.") << c.name;
        EXPECT_EQ(currentBlock(), L"G01 X0. Y1.") << c.name;
    }
}

// The run copies each block of a long program's bytes into one wide buffer kept from block to
// block: a copy must hold its block's characters exactly, whether it is longer or shorter than
// the one before and whatever is left over from whole runs of sixteen.
TEST_F(ProgramTextTest, BlockCopiesFromTheBytesHoldEachBlockWhateverItsLength)
{
    struct Restore {
        int64_t compactFrom = prgCompactTextFrom();
        ~Restore() { prgSetCompactTextFrom(compactFrom); }
    } restore;
    prgSetCompactTextFrom(1);
    std::vector<std::wstring> lines;
    for (size_t length : {40, 3, 16, 15, 17, 0, 33, 1, 32, 31, 2}) {
        std::wstring line;
        for (size_t i = 0; i < length; ++i)
            line += static_cast<wchar_t>(L'A' + (length + i) % 26);
        lines.push_back(line);
    }
    std::string program;
    for (const std::wstring& line : lines)
        program += std::string(line.begin(), line.end()) + "\n";
    ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
    ASSERT_TRUE(prgTextIsCompact());
    prgCursorToTop();
    std::wstring copy;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            ASSERT_EQ(prgCursorToNextBlock(), 0);
            prgMakeCursorBlockCurrent();
        }
        EXPECT_TRUE(prgCopyBlockSpan(copy, prgText().currentBlock));
        EXPECT_EQ(copy, lines[i]) << lines[i].size() << " characters";
    }
}

// The cursor's bounds read from a long program's bytes are those read from its wide text, at
// every position: inside words and between them, on comments, blank lines and the last block,
// on blocks shorter and longer than the sixteen bytes looked at together and on blocks that
// a stop mark ends.
TEST_F(ProgramTextTest, CursorBoundsOverTheBytesAreThoseOverTheWideText)
{
    struct Restore {
        int64_t compactFrom = prgCompactTextFrom();
        ~Restore() { prgSetCompactTextFrom(compactFrom); }
    } restore;
    const std::wstring path = writeFile("G01X10Y20\n(comment)\n\nN5 G02 X1 (a X)\nG01 X123.456 Y-78.9 Z0.5 F1500.\x01"
                                        "G01 X1.2345678\x02G00 Z1234567890.12345\x03X1\nM30");
    struct Bounds {
        CursorRecord cursor;
        TextSpan word;
    };
    std::vector<Bounds> bounds[2];
    for (int compact = 0; compact < 2; ++compact) {
        prgSetCompactTextFrom(compact ? 1 : int64_t{1} << 40);
        ASSERT_EQ(prgOpenProgram(path.c_str()), 0);
        ASSERT_EQ(prgTextIsCompact(), compact == 1);
        CursorRecord& c = prgText().cursor;
        for (int64_t p = prgText().prgTextStart + 1; p <= prgText().ncProgramTextEnd; ++p) {
            c.cursor = p;
            prgFindBlockBounds();
            bounds[compact].push_back({c, prgCursorWord()});
        }
    }
    ASSERT_EQ(bounds[0].size(), bounds[1].size());
    for (size_t i = 0; i < bounds[0].size(); ++i) {
        EXPECT_EQ(bounds[1][i].cursor.blockStart, bounds[0][i].cursor.blockStart) << "position " << i;
        EXPECT_EQ(bounds[1][i].cursor.blockEnd, bounds[0][i].cursor.blockEnd) << "position " << i;
        EXPECT_EQ(bounds[1][i].word.start, bounds[0][i].word.start) << "position " << i;
        EXPECT_EQ(bounds[1][i].word.end, bounds[0][i].word.end) << "position " << i;
    }
}

// The run fetches each block of a long program to copy it from the bytes, without reading it
// in place; a reader that asks for the fetched block afterwards (the NC pane's line, an error
// location, the macro debugger) must still get its text, in the place that stays put while
// the block runs, whatever else is read far off meanwhile.
TEST_F(ProgramTextTest, TheRunsFetchedBlockReadsInPlaceAsIfItHadBeenRead)
{
    struct Restore {
        int64_t compactFrom = prgCompactTextFrom();
        ~Restore() { prgSetCompactTextFrom(compactFrom); }
    } restore;
    std::vector<std::wstring> lines;
    std::string program;
    for (int i = 0; i < 12000; ++i) { // several of the windows the text is read through
        lines.push_back(L"G01 X" + std::to_wstring(i) + L". Y1.");
        program += "G01 X" + std::to_string(i) + ". Y1.\n";
    }
    const std::wstring path = writeFile(program);
    const auto blockAt = [](const wchar_t* p) { return std::wstring(p, std::wcscspn(p, L"\n")); };
    for (bool compact : {true, false}) {
        prgSetCompactTextFrom(compact ? 1 : int64_t{1} << 40);
        ASSERT_EQ(prgOpenProgram(path.c_str()), 0);
        ASSERT_EQ(prgTextIsCompact(), compact);
        const int64_t farOff = prgText().ncProgramTextEnd - 4;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const FetchedBlock fetched = prgFetchBlockToCopy(kFetchRun);
            ASSERT_TRUE(fetched.found);
            ASSERT_EQ(fetched.stackedText, nullptr);
            ASSERT_EQ(fetched.span.start, fetched.position);
            if (i % 997 != 0 && i != 5000)
                continue;
            const wchar_t* inPlace = prgAt(fetched.position);
            const wchar_t* fetchedText = prgAtFetched(fetched.position);
            prgAt(farOff);
            prgAt(1);
            EXPECT_EQ(blockAt(inPlace), lines[i]) << "compact " << compact << " block " << i;
            EXPECT_EQ(blockAt(fetchedText), lines[i]) << "compact " << compact << " block " << i;
            EXPECT_EQ(prgPositionOf(inPlace), fetched.position) << "compact " << compact << " block " << i;
            EXPECT_EQ(std::wstring(prgAt(fetched.span.start), prgAt(fetched.span.end)), lines[i]);
        }
    }
}

} // namespace
