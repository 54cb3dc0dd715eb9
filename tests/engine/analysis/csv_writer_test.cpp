#include <gtest/gtest.h>

#include "analysis/csv_writer.h"
#include "support/scratch_folder.h"

namespace {

TEST(CsvWriter, QuotesOnlyCellsThatNeedIt)
{
    const struct {
        const wchar_t* cell;
        const wchar_t* written;
    } cases[] = {
        {L"T1", L"T1"},
        {L"", L""},
        {L"G01 X1.,Y2.", L"\"G01 X1.,Y2.\""},
        {L"(SAY \"HI\")", L"\"(SAY \"\"HI\"\")\""},
        {L"two\nlines", L"\"two\nlines\""},
        {L"cr\r", L"\"cr\r\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvQuoteCell(c.cell), c.written) << platToUtf8(c.cell);
}

TEST(CsvWriter, WritesCodePage932WithCrLf)
{
    const TempFolder scratch("csv-");
    const std::wstring path = scratch.file(L"out.csv");
    ASSERT_EQ(csvWriteFile(path.c_str(), {{L"No", L"名前"}, {L"1", L"a,b"}}), 0);
    // 名前 in code page 932
    EXPECT_EQ(readBytes(path), "No,\x96\xbc\x91\x4f\r\n1,\"a,b\"\r\n");
}

// A file that cannot be written leaves nothing behind and the previous file as it was.
TEST(CsvWriter, FailureLeavesNoPartialFile)
{
    const TempFolder scratch("csv-");
    EXPECT_LT(csvWriteFile(scratch.file(L"missing/out.csv").c_str(), {{L"x"}}), 0);
    EXPECT_FALSE(platPathExists(scratch.file(L"missing").c_str()));
    EXPECT_LT(csvWriteFile(nullptr, {{L"x"}}), 0);
    const std::wstring folderPath = scratch.file(L"folder.csv");
    std::filesystem::create_directory(platToUtf8(folderPath));
    EXPECT_LT(csvWriteFile(folderPath.c_str(), {{L"x"}}), 0);
    EXPECT_TRUE(platIsDirectory(folderPath.c_str()));
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(platToUtf8(scratch.folder())))
        entries += e.path().filename() != "folder.csv";
    EXPECT_EQ(entries, 0u) << "a temporary file was left";
}

} // namespace
