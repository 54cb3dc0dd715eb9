// A long program of one-byte characters is held in the store as bytes, and the run buffer
// takes it as bytes too. Whatever the form, the lines read back as the file has them, a save
// writes the file's bytes again, edits keep lines and run text alike, and a run through the
// run driver goes as over the wide text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/program_text.h"
#include "engine/macro/call_fixture.h"
#include "motion/motion_state.h"
#include "nc_data.h"
#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_text.h"
#include "plat_text.h"

namespace {

// "(加工)" in code page 932.
const std::string kJapaneseComment = "(\x89\xc1\x8d\x48)";
const std::wstring kJapaneseCommentWide = L"(\u52a0\u5de5)";

class StoreTextBytes : public MacroCallTest {
protected:
    void SetUp() override
    {
        MacroCallTest::SetUp();
        store().Initialize();
        ASSERT_EQ(store().InsertData(0, -1), 0);
    }
    void TearDown() override
    {
        prgSetCompactTextFrom(kCompactTextFromChars);
        store().Initialize();
        MacroCallTest::TearDown();
    }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
    static CNcData* program() { return const_cast<CNcData*>(store().GetNcData(0, 0)); }
    static bool heldAsBytes() { return program()->Text()->Chars().Compact(); }

    static std::vector<std::wstring> lines()
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < store().GetLineCount(0, 0); ++i) {
            std::wstring line;
            store().GetLine(0, 0, i, line);
            out.push_back(line);
        }
        return out;
    }
    // The interpreter's main program: the store's lines, each ended by an end of block.
    static std::wstring runText() { return prgTextRange(1, prgText().programEnd); }
    static std::wstring joined(const std::vector<std::wstring>& lines)
    {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\n";
        return text;
    }
    static std::string bytesOf(const std::wstring& path)
    {
        std::ifstream in(platToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(StoreTextBytes, ALongLineReadsBackAsTheFileHasItAndSavesToTheSameBytes)
{
    const std::string longLine = "G01 X1. (" + std::string(2 << 20, 'A') + ")";
    const std::wstring longLineWide(longLine.begin(), longLine.end());
    const struct {
        const char* what;
        std::string file;
        std::vector<std::wstring> lines;
        bool asBytes;
    } cases[] = {
        {"one long line of one-byte characters", "O1\r\n" + longLine + "\r\nM30\r\n", {L"O1", longLineWide, L"M30"}, true},
        {"the long line alone, without a line end", longLine, {longLineWide}, true},
        {"a long line and a code-page-932 comment", longLine + "\r\n" + kJapaneseComment + "\r\n",
         {longLineWide, kJapaneseCommentWide}, false},
        {"a short program", "O1\r\nG01 X1.\r\nM30\r\n", {L"O1", L"G01 X1.", L"M30"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = writeFile(c.file);
        ASSERT_EQ(store().Load(0, 0, path.c_str(), 0, 1), 0);
        EXPECT_EQ(heldAsBytes(), c.asBytes);
        EXPECT_EQ(prgTextIsCompact(), c.asBytes) << "the run buffer takes the store's form";
        EXPECT_TRUE(lines() == c.lines);
        for (int i = 0; i < static_cast<int>(c.lines.size()); ++i) {
            int len = 0;
            const wchar_t* chars = store().GetLineChars(0, 0, i, len);
            ASSERT_NE(chars, nullptr);
            EXPECT_EQ(std::wstring(chars, static_cast<size_t>(len)) == c.lines[i], true) << "line " << i;
            EXPECT_EQ(chars[len], kEndOfBlock);
            EXPECT_EQ(program()->GetLineFromPtr(chars), i);
        }
        EXPECT_TRUE(runText() == joined(c.lines));
        const std::wstring saved = writeFile("");
        ASSERT_EQ(store().Save(0, 0, saved.c_str()), 0);
        const std::string expected = c.file.size() >= 2 && c.file.substr(c.file.size() - 2) == "\r\n" ? c.file : c.file + "\r\n";
        EXPECT_TRUE(bytesOf(saved) == expected);
    }
}

TEST_F(StoreTextBytes, EditsOfATextHeldAsBytesKeepItsLinesAndTheRunTextAlike)
{
    prgSetCompactTextFrom(1);
    const std::wstring path = writeFile("O1\nG01 X1.\nG01 X2.\nM30\n");
    ASSERT_EQ(store().Load(0, 0, path.c_str(), 0, 1), 0);
    ASSERT_TRUE(heldAsBytes());

    store().SetBreakPoint(0, 0, 1, 1);
    int len = 0;
    const wchar_t* chars = store().GetLineChars(0, 0, 1, len);
    EXPECT_EQ(chars[len], kBreakStopMark);
    EXPECT_EQ(prgCharAt(program()->Lines()->GetLineStart(1) + len), kBreakStopMark) << "mirrored into the run text";
    store().SetBreakPoint(0, 0, 1, 0);
    EXPECT_EQ(store().GetLineChars(0, 0, 1, len)[len], kEndOfBlock);

    ASSERT_EQ(store().SetLineText(0, 0, 2, L"G00 Z5."), 1);
    ASSERT_EQ(store().InsertLine(0, 0, 1, L"G90"), 1);
    ASSERT_EQ(store().DeleteLine(0, 0, 3), 1);
    EXPECT_TRUE(heldAsBytes()) << "one-byte edits keep the bytes";
    const std::vector<std::wstring> edited = {L"O1", L"G90", L"G01 X1.", L"M30"};
    EXPECT_TRUE(lines() == edited);
    EXPECT_TRUE(runText() == joined(edited));

    ASSERT_EQ(store().InsertLine(0, 0, 1, kJapaneseCommentWide), 1);
    EXPECT_FALSE(heldAsBytes()) << "a character no byte holds turns the text wide";
    const std::vector<std::wstring> widened = {L"O1", kJapaneseCommentWide, L"G90", L"G01 X1.", L"M30"};
    EXPECT_TRUE(lines() == widened);
    EXPECT_TRUE(runText() == joined(widened));
}

TEST_F(StoreTextBytes, ARunOfALongLineLoadedThroughTheStoreGoesAsOverTheWideText)
{
    const std::string program =
        "#100=1\nG91 G01 X1. F100. (" + std::string(2 << 20, 'C') + ")\n#100=#100+1\nG01 Y2.\nM30\n";
    const std::wstring path = writeFile(program);
    double cut[2] = {0, 0};
    for (const bool asBytes : {false, true}) {
        SCOPED_TRACE(asBytes ? "as bytes" : "wide");
        prgSetCompactTextFrom(asBytes ? kCompactTextFromChars : INT64_MAX);
        ASSERT_EQ(store().Load(0, 0, path.c_str(), 0, 1), 0);
        EXPECT_EQ(heldAsBytes(), asBytes);
        engState().definitionLoadSerial = 100;
        cncFullReset();
        treset_sw(0);
        contexec();
        EXPECT_EQ(variable(100), 2);
        cut[asBytes] = motRunTotals().cutLength;
    }
    EXPECT_NEAR(cut[0], 3.0, 1e-9);
    EXPECT_EQ(cut[1], cut[0]);
}

} // namespace
