// Batch files read and parsed by the runner, with a host that loads nothing: the lines a
// user gets wrong each give their error number and line, and a bad batch runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/batch_command_table.h"
#include "automation/tx_batch.h"
#include "plat_text.h"
#include "shell/automation/batch_host_double.h"
#include "support/scratch_folder.h"

using namespace TXBATCH;

namespace {

class BatchFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        for (const char* name : {"job.mch", "job.tol", "job.nc"})
            std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + "/" + name,
                                       platToUtf8(scratch_.file(platFromUtf8(name))));
    }

    // Reads and parses the bytes as a batch file in the scratch folder; true when both pass.
    bool load(const std::string& bytes)
    {
        const std::wstring path = scratch_.file(L"b.txb");
        writeBytes(path, bytes);
        batch_.RemoveAll();
        batch_.SetBatchFile(path, path);
        const bool read = batch_.ReadBatchFile();
        return read && batch_.ParseCommands();
    }

    const TempFolder scratch_{"batch-file-"};
    RecordingBatchHost host_;
    CTxBatch batch_{host_};
};

const std::string kGood = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";

struct BadCase {
    const char* what;
    std::string bytes;
    int line;
    long number;
    const wchar_t* detail; // part of the reported text
};

TEST_F(BatchFile, EachBadLineGivesItsNumberAndLineAndNothingRuns)
{
    const BadCase cases[] = {
        {"unknown command", kGood + "MILL job.nc\n", 4, kBatchNoCommand, L"unknown command: MILL"},
        {"lower-case command", "cut job.nc\n", 1, kBatchNoCommand, L"unknown command: cut"},
        {"missing argument", "LOADBOXMATERIAL 100 80\n", 1, kBatchSyntaxError, L"needs 3 arguments, 2 given"},
        {"non-numeric argument", "LBOX 100 eighty 30\n", 1, kBatchSyntaxError, L"argument 2 is not a number"},
        {"number with trailing text", "LBOX 100 80mm 30\n", 1, kBatchSyntaxError, L"not a number"},
        {"missing file", kGood + "CUT missing.nc\n", 4, kBatchSyntaxError, L"file not found"},
        {"over-long argument", "LM " + std::string(1025, 'a') + "\n", 1, kBatchSyntaxError, L"longer than 1024"},
        {"over-long path", "LM " + std::string(300, 'a') + "\n", 1, kBatchSyntaxError, L"longer than 259"},
        {"unbalanced quote", kGood + "LM \"job.mch\n", 4, kBatchSyntaxError, L"column 12: the line end"},
        {"doubled quote", "LM \"job\"\".mch\"\n", 1, kBatchSyntaxError, L"column 9: a double quote"},
        {"text after a closing quote", "LM \"job\".mch\n", 1, kBatchSyntaxError, L"column 9: '.'"},
        {"bare carriage return", "LM job.mch\rLT job.tol\n", 1, kBatchSyntaxError, L"column 12: 'L'"},
        {"NUL byte", kGood + std::string("CUT job.nc\0\n", 12), 4, kBatchSyntaxError, L"NUL byte"},
        {"10 MB line", "EXIT " + std::string(10 << 20, 'x') + "\n", 1, kBatchSyntaxError, L"longer than 4096"},
        {"bytes that are not code page 932", "LM job\xFF\xFF.mch\n", 1, kBatchSyntaxError, L"not code page 932"},
        {"work number above 8", "LBOXX 9 1 2 3\n", 1, kBatchSyntaxError, L"work number outside"},
        {"empty file", "", 0, kBatchSyntaxError, L"empty"},
    };
    for (const BadCase& c : cases) {
        host_ = RecordingBatchHost{};
        EXPECT_FALSE(load(c.bytes)) << c.what;
        ASSERT_FALSE(batch_.Errors().empty()) << c.what;
        const BatchLineError& error = batch_.Errors().front();
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.number, c.number) << c.what;
        EXPECT_NE(error.detail.find(c.detail), std::wstring::npos) << c.what << ": " << platToUtf8(error.detail);
        EXPECT_TRUE(host_.loads.empty()) << c.what;
        EXPECT_TRUE(host_.posts.empty()) << c.what;
    }
}

TEST_F(BatchFile, EveryBadLineIsReportedNotOnlyTheFirst)
{
    EXPECT_FALSE(load("LM job.mch\nLBOX 1 2\nFOO\nLT job.tol\nCUT\n"));
    std::vector<int> lines;
    for (const BatchLineError& error : batch_.Errors())
        lines.push_back(error.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 5}));
}

TEST_F(BatchFile, LinesAfterExitAreSkippedAndNotChecked)
{
    ASSERT_TRUE(load(kGood + "EXIT\nLBOX 1 2\n"));
    ASSERT_EQ(batch_.Commands().size(), 5u);
    EXPECT_EQ(batch_.Commands()[4]->status, 8);
}

TEST_F(BatchFile, NamesQuotesCommentsAndBlankLinesBecomeOneEntryPerLine)
{
    std::filesystem::create_directory(platToUtf8(scratch_.file(L"a b")));
    std::filesystem::copy_file(platToUtf8(scratch_.file(L"job.nc")), platToUtf8(scratch_.file(L"a b/p.nc")));
    ASSERT_TRUE(load("# a comment line\n\n \t \nLIGS x\nAPR 1\nLM job.mch # the machine\nCUT \"a b/p.nc\" "
                     "IC_ASW_A_\r\n"));
    const auto& commands = batch_.Commands();
    ASSERT_EQ(commands.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(commands[i]->status, 0) << "blank entry " << i;
    EXPECT_EQ(commands[3]->commandIndex, 17); // a shared short name finds the first of its pair
    EXPECT_EQ(commands[4]->commandIndex, 52);
    EXPECT_EQ(commands[5]->comment, L"# the machine");
    EXPECT_EQ(commands[5]->args, (std::vector<std::wstring>{L"job.mch"}));
    EXPECT_EQ(commands[6]->args[0], L"a b/p.nc");
    EXPECT_EQ(commands[6]->lineText, L"CUT \"a b/p.nc\" IC_ASW_A_");
}

// A relative path is taken from the batch file's folder, whatever the process's folder.
TEST_F(BatchFile, RelativePathsResolveAgainstTheBatchFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const bool loaded = load("LM job.mch\nLM ./sub/../job.mch\n");
    std::filesystem::current_path(before);
    ASSERT_TRUE(loaded);
    host_.posts.clear();
    batch_.RunNext();
    batch_.RunNext();
    EXPECT_EQ(host_.loads, (std::vector<std::wstring>{L"machine " + scratch_.file(L"job.mch"),
                                                       L"machine " + scratch_.file(L"job.mch")}));
}

// A command whose execution is not built yet says so when it runs, and the batch goes on.
TEST_F(BatchFile, NotBuiltCommandsReportWhenTheyRunAndTheBatchGoesOn)
{
    ASSERT_TRUE(load("PRINTVOLUME\nLM job.mch\n"));
    EXPECT_EQ(batch_.RunNext(), 5);
    EXPECT_NE(std::find(host_.output.begin(), host_.output.end(), L"-1600 PRINTVOLUME: not built yet"),
              host_.output.end());
    EXPECT_EQ(host_.posts.back(), kPostBatchNext);
    EXPECT_EQ(batch_.RunNext(), 1);
    EXPECT_EQ(batch_.RunNext(), 3);
    EXPECT_EQ(host_.posts.back(), kPostClose);
    EXPECT_EQ(batch_.Commands()[0]->status, 5);
    EXPECT_EQ(batch_.Commands()[1]->status, 6);
}

} // namespace
