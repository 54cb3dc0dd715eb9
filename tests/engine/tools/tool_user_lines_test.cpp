// The tool file's "U" lines through a tool file loaded and saved as the user does: values land
// in the user and tool-kind records, records that were set are written back, a value too long
// for the writer's line leaves that line out and the file otherwise whole.
#include <gtest/gtest.h>

#include "engine/core/engine_fixture.h"
#include "gui_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_user_lines.h"

namespace {

class ToolUserLines : public EngineTest {
protected:
    void load(const std::string& userLines)
    {
        ASSERT_EQ(toolLoadTolFile(0, writeFile("T1 FLAT 6 50 20 1\n" + userLines, L"tol-").c_str(), 0), 0);
    }
    // The "U" lines of the tool file saved from channel 0.
    std::vector<std::string> savedUserLines()
    {
        const std::wstring path = tempFolder_ + L"saved.tol";
        files_.push_back(path);
        EXPECT_EQ(guiSaveTolFile(0, path.c_str()), 0);
        std::vector<std::string> lines;
        const std::string bytes = readBytes(path);
        for (size_t start = 0, end; start < bytes.size(); start = end + 1) {
            end = bytes.find('\n', start);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == 'U')
                lines.push_back(line);
        }
        return lines;
    }
};

std::string valuesText(std::initializer_list<double> first, size_t count)
{
    std::string out;
    size_t n = 0;
    for (double v : first) {
        char text[64];
        std::snprintf(text, sizeof text, " %.4f", v);
        out += text;
        ++n;
    }
    for (; n < count; ++n)
        out += " 0.0000";
    return out;
}

TEST_F(ToolUserLines, LinesFillTheirRecordsAndAreWrittenBack)
{
    struct Case {
        const char* lines;
        std::vector<std::string> written;
    } cases[] = {
        {"U3 1.5 2\n", {"U3" + valuesText({1.5, 2}, 20)}},
        {"U90013 4\n", {"U90013" + valuesText({4}, 14)}},
        {"U99999 1\nU0 5\nU75 5\n", {}},
        // an empty value keeps what the record held; later lines of the same record add to it
        {"U7 1 2 3\nU7 9\n", {"U7" + valuesText({9, 2, 3}, 20)}},
        {"U74 -1.25\nU80009 0.5 0.25\nU1 1\n",
         {"U1" + valuesText({1}, 20), "U74" + valuesText({-1.25}, 20), "U80009" + valuesText({0.5, 0.25}, 14)}},
    };
    for (const Case& c : cases) {
        load(c.lines);
        EXPECT_EQ(savedUserLines(), c.written) << c.lines;
    }
    load("U3 1.5 2\n");
    EXPECT_EQ(toolUserParams()[3].values[1], 2.0);
    EXPECT_EQ(toolKindParams()[12].kindCode, 90013);
}

TEST_F(ToolUserLines, TheWriterStopsAfterTheLastRecordAndKeepsToItsBuffer)
{
    toolClearUserLineTables();
    wchar_t buffer[64];
    for (long index = 0; index < 99; ++index) {
        ASSERT_EQ(toolWriteUserLines(buffer, 64, index), index + 1);
        EXPECT_EQ(buffer[0], L'\0') << index;
    }
    EXPECT_EQ(toolWriteUserLines(buffer, 64, 99), -1);
    // four values of 300 digits make a line longer than the tool-file writer's buffer
    load("U5 1e300 1e300 1e300 1e300\nU6 1\n");
    const std::vector<std::string> written = savedUserLines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "U6" + valuesText({1}, 20));
    buffer[0] = L'x';
    EXPECT_EQ(toolWriteUserLines(buffer, 20, 6), 7);
    EXPECT_EQ(buffer[0], L'\0');
}

} // namespace
