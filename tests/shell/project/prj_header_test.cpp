// The first line of a project file: every form older programs wrote is recognised as the
// loader needs it, and a written header reads back as what it was written for.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "plat_text.h"
#include "project/prj_header.h"
#include "support/scratch_folder.h"
#include "tx_file.h"

namespace {

struct HeaderCase {
    const wchar_t* line;
    int type;
    int minor;
    bool oldest;
};

TEST(PrjHeaderTest, RecognisesEveryHeaderForm)
{
    const HeaderCase cases[] = {
        {L"# /_/_/_/ P r o j e c t - f i l e _/_/_/_/ 1999-01-02", 1, 0, true},
        {L"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e _/_/_/_/", 1, 0, true},
        {L"# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/ v5 2001-01-01(mon) 10:00", 1, 0, false},
        {L"# /_/_/_/ TARVEX_PROJECT_FILE _/_/_/_/", 2, 0, false},
        {L"# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/", 2, 1, false},
        {L"PROJECT_VERSION 2.1 _/_/_/_/", 2, 1, false},
        {L"PROJECT_VERSION 2.1", 2, 0, false}, // the version needs its closing blank
        {L"PROJECT_VERSION 3 _/_/_/_/", 2, 0, false},
        {L"PROJECT_VERSION 2.1.7 _/_/_/_/", 2, 1, false},
        {L"PROJECT_VERSION 3.0 _/_/_/_/", 3, 0, false},
        {L"PROJECT_VERSION x.y _/_/_/_/", 0, 0, false},
        {L"PROJECT_VERSION ..2..1. _/_/_/_/", 2, 1, false},
        {L"# a comment", -1, -1, false},
        {L"", -1, -1, false},
        {L"# /_/_/_/ p r o j e c t - f i l e ", -1, -1, false}, // marks are case-sensitive
    };
    for (const HeaderCase& c : cases) {
        const TxPrjHeaderInfo info = RecognizeProjectHeader(c.line);
        EXPECT_EQ(info.type, c.type) << platToUtf8(c.line);
        EXPECT_EQ(info.minor, c.minor) << platToUtf8(c.line);
        EXPECT_EQ(info.oldestForm, c.oldest) << platToUtf8(c.line);
    }
}

TEST(PrjHeaderTest, OnlyTheFirst256CharactersDecide)
{
    const std::wstring padded = L"# /_/_/_/ TARVEX_PROJECT_FILE " + std::wstring(230, L'x');
    EXPECT_EQ(RecognizeProjectHeader(padded + L"PROJECT_VERSION 2.1 ").minor, 0);
    EXPECT_EQ(RecognizeProjectHeader(L"# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 " + std::wstring(300, L'x')).minor, 1);
}

TEST(PrjHeaderTest, WrittenHeaderHasMarkCommentDateWeekdayAndTime)
{
    std::wstring text = L"old";
    ASSERT_TRUE(WriteProjectHeader(&text, 1, 0, L"TXSHELL 1.0"));
    EXPECT_TRUE(std::regex_match(platToUtf8(text),
                                 std::regex(R"(# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/ TXSHELL 1\.0 \d{4}-\d\d-\d\d\((sun|mon|tue|wed|thu|fri|sat)\) \d\d:\d\d\n)")))
        << platToUtf8(text);

    ASSERT_TRUE(WriteProjectHeader(&text, 2, 1, nullptr));
    EXPECT_TRUE(std::regex_match(platToUtf8(text), std::regex(R"(# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2\.1 _/_/_/_/ \d{4}-\d\d-\d\d\(\w{3}\) \d\d:\d\d\n)")))
        << platToUtf8(text);
    ASSERT_TRUE(WriteProjectHeader(&text, 2, 1, L""));
    EXPECT_NE(text.find(L"_/_/_/_/  "), std::wstring::npos) << "an empty comment still adds its blank";

    for (const auto& [type, minor] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{2, 0}, std::pair{4, 2}}) {
        ASSERT_TRUE(WriteProjectHeader(&text, type, minor, L"c"));
        const TxPrjHeaderInfo info = RecognizeProjectHeader(text);
        EXPECT_EQ(info.type, type);
        EXPECT_EQ(info.minor, minor);
        EXPECT_FALSE(info.oldestForm);
    }
}

TEST(PrjHeaderTest, ReadingNeedsAnOpenFileWithAFirstLine)
{
    TempFolder folder;
    CTxFile closed(932);
    int type = 99;
    EXPECT_FALSE(ReadProjectHeader(closed, &type, nullptr, nullptr));

    const std::wstring empty = folder.file(L"empty.prjx");
    writeBytes(empty, "");
    CTxFile file(932);
    ASSERT_TRUE(file.Open(empty.c_str(), std::ios_base::in));
    EXPECT_FALSE(ReadProjectHeader(file, &type, nullptr, nullptr));
    EXPECT_EQ(type, 99) << "outputs stay untouched";

    const std::wstring junk = folder.file(L"junk.prjx");
    writeBytes(junk, "hello\r\nPROJECT_VERSION 2.1 \r\n");
    CTxFile junkFile(932);
    ASSERT_TRUE(junkFile.Open(junk.c_str(), std::ios_base::in));
    bool oldest = true;
    EXPECT_TRUE(ReadProjectHeader(junkFile, &type, nullptr, &oldest));
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(oldest);
}

} // namespace
