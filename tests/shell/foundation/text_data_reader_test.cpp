// The delimited and fixed-column readers of text input, on lines and on small files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/text_data_reader.h"

namespace {

using Fields = std::vector<std::wstring>;

// Writes the text byte for byte and returns the path for Open. The path is widened one char at a
// time, which holds only while the temporary folder's name is plain ASCII.
std::wstring writeFile(const char* name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    // Binary mode keeps each \r\n as written. The unnamed stream closes at the end of the
    // statement, so the file is complete before a reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    return std::wstring(path.begin(), path.end());
}

TEST(CsvReader, SplitsLinesAsTheFormatsRelyOn)
{
    struct Case {
        // 0 splits at tabs, 1 at commas, and 2 or a number with no meaning of its own, such as 7,
        // at blanks.
        long delimiter;
        wchar_t quote;
        // With collapse a delimiter right after another one adds no field. In "  x" the first
        // blank still closes an empty field and the second is dropped, so the result is "" and
        // "x".
        bool collapse;
        const wchar_t* line;
        Fields fields;
    } cases[] = {
        {1, L'"', false, L"a,\"b,c\",,d", {L"a", L"b,c", L"", L"d"}},
        {1, L'"', true, L"a,\"b,c\",,d", {L"a", L"b,c", L"d"}},
        {2, L'"', true, L"  x", {L"", L"x"}},
        {1, 0, false, L"a,\"b,c\"", {L"a", L"\"b", L"c\""}},
        {1, L'"', false, L"a,b,", {L"a", L"b"}},              // a trailing delimiter adds no field
        {1, L'"', false, L",a", {L"", L"a"}},                 // a leading one gives an empty field
        {1, L'"', true, L",,a", {L"", L"a"}},                 // collapsing starts after the first field
        {1, L'"', false, L"\"a\"\"b\",c", {L"a\"b\"", L"c"}}, // a doubled quote is no escape
        {1, L'"', false, L"x\"a,b\"", {L"x\"a", L"b\""}},     // a quote inside a field is a character
        {1, L'"', false, L"a,\"b,c", {L"a", L"\"b,c"}},       // open quotes run to the end, kept
        {0, L'"', false, L"1\t2,3", {L"1", L"2,3"}},
        {7, L'"', false, L"1 2\t3", {L"1", L"2\t3"}},          // any other choice is the blank
        {1, L'\'', false, L"'a,b',\"c,d\"", {L"a,b", L"\"c", L"d\""}},
        {1, L'"', false, L"", {}},
    };
    for (const Case& c : cases) {
        CTxCsvReader reader(c.delimiter, c.quote, c.collapse);
        // The leftover entry shows that SplitLine replaces the list instead of adding to it; the
        // empty line must come back with no field at all.
        Fields fields{L"stale"};
        reader.SplitLine(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(CsvReader, SkipsToTheFirstDataLineAndReadsToTheEnd)
{
    const std::wstring path = writeFile("csv_reader.txt", "head\r\nskip\r\n1,2\r\n\r\n3\r\n");
    CTxCsvReader reader(1, L'"', false);
    Fields fields;
    EXPECT_EQ(reader.ReadRecord(fields), 0) << "not open";
    // The line number counts from 1, so 3 passes over "head" and "skip" and the first record is
    // "1,2".
    ASSERT_EQ(reader.Open(path, 3), 1);
    ASSERT_EQ(reader.ReadRecord(fields), 1);
    EXPECT_EQ(fields, (Fields{L"1", L"2"})) << "the carriage return stays out of the fields";
    EXPECT_EQ(reader.Open(path, 1), 1) << "a second open keeps the place";
    ASSERT_EQ(reader.ReadRecord(fields), 1);
    // Callers have to detect the end by the return value, because a valid record can have no
    // fields.
    EXPECT_TRUE(fields.empty()) << "an empty line is a record without fields";
    ASSERT_EQ(reader.ReadRecord(fields), 1);
    EXPECT_EQ(fields, (Fields{L"3"}));
    EXPECT_EQ(reader.ReadRecord(fields), 0);

    CTxCsvReader missing(1, L'"', false);
    EXPECT_EQ(missing.Open(path + L".none", 1), 0);
    EXPECT_EQ(missing.ReadRecord(fields), 0);
}

// A width is the distance from the start of one word to the start of the next. In the header the
// words start at 0, 5 and 12, which gives 5 and 7. The constructor takes the number of the header
// line, and 0 means learning from data lines, where a line with more columns replaces the widths.
TEST(FixedWidthReader, LearnsColumnsFromTheHeaderOrTheWidestDataLine)
{
    CTxFixedWidthTextDataReader header(1);
    header.LearnColumnWidths(L"No.  X      Y");
    EXPECT_EQ(header.Widths(), (std::vector<long>{5, 7})) << "the trailing Y has no partner";
    Fields fields;
    header.SplitLine(L"12   3.5    9", fields);
    EXPECT_EQ(fields, (Fields{L"12   ", L"3.5    "})) << "fields keep their blanks, the rest is not returned";
    // The line ends inside the first column, so that field is cut short and the second one is
    // empty.
    header.SplitLine(L"12", fields);
    EXPECT_EQ(fields, (Fields{L"12", L""})) << "a short line still gives every column";

    CTxFixedWidthTextDataReader data(0);
    data.LearnColumnWidths(L"P Q");
    EXPECT_EQ(data.Widths(), (std::vector<long>{2}));
    data.LearnColumnWidths(L"P Q R S");
    EXPECT_EQ(data.Widths(), (std::vector<long>{2, 2, 2}));
    // The words start at 0, 5 and 8, which is only two widths against the three already known.
    data.LearnColumnWidths(L"AAAA BB C");
    EXPECT_EQ(data.Widths(), (std::vector<long>{2, 2, 2})) << "no more columns: the widths stay";
    data.LearnColumnWidths(L"  a\tb c");
    EXPECT_EQ(data.Widths(), (std::vector<long>{2, 2, 2})) << "a tab is no blank";
}

TEST(FixedWidthReader, OpensFileSkippingLinesAfterLearning)
{
    const std::wstring path = writeFile("fixed_reader.txt", "title\nNo    X  \n1  20 \n22 5  \n");
    Fields fields;

    CTxFixedWidthTextDataReader fromHeader(2);
    ASSERT_EQ(fromHeader.Open(path, 3), 1);
    // Here the last word does get a width, because two blanks follow it: X starts at 6 and the
    // line is 9 long.
    EXPECT_EQ(fromHeader.Widths(), (std::vector<long>{6, 3}));
    ASSERT_EQ(fromHeader.ReadRecord(fields), 1);
    EXPECT_EQ(fields, (Fields{L"1  20 ", L""}));
    ASSERT_EQ(fromHeader.ReadRecord(fields), 1);
    EXPECT_EQ(fields, (Fields{L"22 5  ", L""}));
    EXPECT_EQ(fromHeader.ReadRecord(fields), 0);

    CTxFixedWidthTextDataReader fromData(0);
    ASSERT_EQ(fromData.Open(path, 3), 1);
    // Both data lines have words at 0 and 3 and are 6 long. The header line would have given 6 and
    // 3, so it took no part.
    EXPECT_EQ(fromData.Widths(), (std::vector<long>{3, 3})) << "learnt from the data lines only";
    ASSERT_EQ(fromData.ReadRecord(fields), 1);
    EXPECT_EQ(fields, (Fields{L"1  ", L"20 "})) << "the skipped lines stay skipped after learning";

    CTxFixedWidthTextDataReader pastTheEnd(9);
    ASSERT_EQ(pastTheEnd.Open(path, 1), 1);
    EXPECT_TRUE(pastTheEnd.Widths().empty());
    ASSERT_EQ(pastTheEnd.ReadRecord(fields), 1);
    EXPECT_TRUE(fields.empty()) << "no columns: records without fields";
}

} // namespace
