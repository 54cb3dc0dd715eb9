// CSV files as a spreadsheet reads them: quoted fields where needed, CR LF, code page 932,
// and nothing left behind when the file cannot be written.
#include <gtest/gtest.h>

#include "analysis/csv_writer.h"
#include "support/scratch_folder.h"

namespace {

TEST(CsvWriter, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* field;
    };
    for (const Case& c : {Case{L"T1", L"T1"}, Case{L"a,b", L"\"a,b\""}, Case{L"say \"hi\"", L"\"say \"\"hi\"\"\""},
                          Case{L"two\nlines", L"\"two\nlines\""}, Case{L"", L""}})
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
    EXPECT_EQ(csvLine({L"1", L"x,y", L""}), L"1,\"x,y\",");
}

TEST(CsvWriter, WritesCodePage932WithCrLfOrNothing)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"r.csv");
    ASSERT_EQ(csvWriteFile(path, {{L"No", L"名前"}, {L"1", L"ドリル"}}), 0);
    EXPECT_EQ(readBytes(path), "No,\x96\xbc\x91\x4f\r\n1,\x83\x68\x83\x8a\x83\x8b\r\n");
    EXPECT_EQ(csvWriteFile(folder.file(L"missing/r.csv"), {{L"No"}}), kCsvCannotOpen);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(folder.file(L"missing"))));
}

} // namespace
