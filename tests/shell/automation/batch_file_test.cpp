// Batch files read and parsed by the runner, with a host that loads nothing: the lines a
// user gets wrong each give their error number and line, and a bad batch runs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/batch_command_table.h"
#include "automation/tx_batch.h"
#include "plat_text.h"
#include "shell/automation/batch_host_double.h"
#include "support/example_files.h"

using namespace TXBATCH;

namespace {

// Feeds small batch texts to a CTxBatch that works on a recording host, and compares what comes
// out. Each test writes its text through load(), which reads and parses it; the parse results are
// then in Errors() and Commands(). Tests of the run step through RunNext() themselves and look at
// what the host recorded. The scratch folder gets the example files first, so lines naming
// job.mch, job.tol or job.nc find them. What a line parses to depends on the host's edition flags,
// so a test that needs another edition sets them before load().
class BatchFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no batch is written without a
        // folder.
        ASSERT_FALSE(scratch_.folder().empty());
        copyExampleFiles(scratch_);
    }

    // Reads and parses the bytes as a batch file in the scratch folder; true when both pass.
    bool load(const std::string& bytes)
    {
        const std::wstring path = scratch_.file(L"b.txb");
        writeBytes(path, bytes);
        // One fixture loads many texts in its table tests, so the entries of the previous text
        // have to go before the next is read.
        batch_.RemoveAll();
        batch_.SetBatchFile(path, path);
        const bool read = batch_.ReadBatchFile();
        // Parsing is skipped when reading fails, so the errors a test then sees are those of the
        // read.
        return read && batch_.ParseCommands();
    }

    const TempFolder scratch_{"batch-file-"};
    // Declared before batch_, because members are built in declaration order and batch_ is given
    // this host. Tests reset it by assigning a fresh one, which keeps the same object in place for
    // the runner.
    RecordingBatchHost host_;
    CTxBatch batch_{host_};
};

const std::string kGood = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";

struct BadCase {
    const char* what;
    // A std::string and not a plain C string, since one case holds a NUL byte in the middle of its
    // text.
    std::string bytes;
    // Counted from 1; 0 stands for the file as a whole, as for the empty one.
    int line;
    long number;
    const wchar_t* detail; // part of the reported text
};

TEST_F(BatchFile, EachBadLineGivesItsNumberAndLineAndNothingRuns)
{
    // Columns in the expected texts count from 1: in LM "job.mch the quote is column 4, the h is
    // column 11, and the missing quote is noticed at column 12, the line end. Lengths sit just
    // past a limit or well past it: 1025 characters against 1024 for an argument, 300 against 259
    // for a path. The NUL case passes its length of 12 (ten characters, the NUL and the line
    // feed), as the text would otherwise end at the NUL.
    const BadCase cases[] = {
        {"unknown command", kGood + "MILL job.nc\n", 4, kBatchNoCommand, L"no batch command is named MILL"},
        {"lower-case command", "cut job.nc\n", 1, kBatchNoCommand, L"no batch command is named cut"},
        {"missing argument", "LOADBOXMATERIAL 100 80\n", 1, kBatchSyntaxError, L"needs 3 arguments, 2 given"},
        {"a size written as a word reads 0", "LBOX 100 eighty 30\n", 1, kBatchSyntaxError,
         L"a stock size must be above 0 and at most"},
        {"a size beyond a double", "LBOX 100 1e999 30\n", 1, kBatchSyntaxError,
         L"argument 2 is beyond the range of a number: 1e999"},
        {"a count beyond a long", "FSLIDER 99999999999999999999\n", 1, kBatchSyntaxError,
         L"argument 1 is beyond the range of an integer"},
        {"a wait written as a word reads 0", "WAITSEC soon\n", 1, kBatchSyntaxError, L"1 to 300 seconds"},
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
        {"negative work number", "LSX -1 job.nc\n", 1, kBatchSyntaxError, L"work number outside 0 to 8"},
        {"jig number above 32", "LBARJIG 33 10 20\n", 1, kBatchSyntaxError, L"jig number outside 0 to 32"},
        {"bar without its length", "LBAR 10\n", 1, kBatchSyntaxError, L"needs 2 arguments, 1 given"},
        {"missing STL file", "LS missing.stl\n", 1, kBatchSyntaxError, L"file not found"},
        {"missing work file", "LW missing.wrk\n", 1, kBatchSyntaxError, L"file not found"},
        {"from point short of z", "FP 1 2\n", 1, kBatchSyntaxError, L"needs 3 arguments"},
        {"axis centre with one value", "AX 1\n", 1, kBatchSyntaxError, L"needs 2 arguments"},
        {"settool lower-case t", "ST t5\n", 1, kBatchSyntaxError, L"T and a number expected: t5"},
        {"settool negative tool", "ST T-1\n", 1, kBatchSyntaxError, L"0 or more"},
        {"settool T alone", "ST T\n", 1, kBatchSyntaxError, L"T and a number expected"},
        {"settool colour 12", "ST T5 C12\n", 1, kBatchSyntaxError, L"colour must be 0 to 11"},
        {"settool colour not a number", "ST T5 Cred\n", 1, kBatchSyntaxError, L"C and a number expected"},
        {"wait of 0 seconds", "WAITSEC 0\n", 1, kBatchSyntaxError, L"1 to 300 seconds"},
        {"wait of 301 seconds", "WAITSEC 301\n", 1, kBatchSyntaxError, L"1 to 300 seconds"},
        {"wait without seconds", "WAITSEC\n", 1, kBatchSyntaxError, L"needs 1 argument"},
        {"machine model word", "LOAD_VM maybe\n", 1, kBatchSyntaxError, L"on or off expected"},
        {"machine model without file", "LOAD_VM on\n", 1, kBatchSyntaxError, L"needs 2 arguments"},
        {"work unit above 4", "ULWORKJIG_ALL 5\n", 1, kBatchSyntaxError, L"work unit number outside 0 to 4"},
        {"switch word", "CC maybe\n", 1, kBatchSyntaxError, L"on or off expected: maybe"},
        {"tool path word", "SHOWTPATH maybe\n", 1, kBatchSyntaxError, L"on or off expected"},
        {"empty file", "", 0, kBatchSyntaxError, L"empty"},
    };
    for (const BadCase& c : cases) {
        // Clears what the previous case recorded, so the two checks for empty lists below speak of
        // this case alone.
        host_ = RecordingBatchHost{};
        EXPECT_FALSE(load(c.bytes)) << c.what;
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(batch_.Errors().empty()) << c.what;
        const BatchLineError& error = batch_.Errors().front();
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.number, c.number) << c.what;
        EXPECT_NE(error.detail.find(c.detail), std::wstring::npos) << c.what << ": " << platToUtf8(error.detail);
        // RunNext() is not called here: reading and parsing alone must neither load a file nor
        // post a message.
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
    // Three lines of kGood, EXIT and the line after it: the skipped line still gets an entry, with
    // status 8, though its two sizes would be a syntax error before EXIT.
    ASSERT_EQ(batch_.Commands().size(), 5u);
    EXPECT_EQ(batch_.Commands()[4]->status, 8);
}

TEST_F(BatchFile, NamesQuotesCommentsAndBlankLinesBecomeOneEntryPerLine)
{
    std::filesystem::create_directory(platToUtf8(scratch_.file(L"a b")));
    std::filesystem::copy_file(platToUtf8(scratch_.file(L"job.nc")), platToUtf8(scratch_.file(L"a b/p.nc")));
    // Seven lines in, seven entries out: a comment, an empty line, one of blanks only, then four
    // commands. LIGS passes because it is not available in the host's default edition, which does
    // not make the parse fail. The last line ends in CR LF to show that the CR is dropped.
    ASSERT_TRUE(load("# a comment line\n\n \t \nLIGS x\nAPR off\nLM job.mch # the machine\nCUT \"a b/p.nc\" "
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
    // The line text keeps its quotes, while the argument checked above has lost them.
    EXPECT_EQ(commands[6]->lineText, L"CUT \"a b/p.nc\" IC_ASW_A_");
}

// A relative path is taken from the batch file's folder, whatever the process's folder.
TEST_F(BatchFile, RelativePathsResolveAgainstTheBatchFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    const bool loaded = load("LM job.mch\nLM ./sub/../job.mch\n");
    // The current folder belongs to the whole process, so it is put back before the assertion; a
    // failed ASSERT returns at once and would leave later tests in the root folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(loaded);
    host_.posts.clear();
    batch_.RunNext();
    batch_.RunNext();
    // Both spellings come out as the same full path, with the ./sub/.. part folded away.
    EXPECT_EQ(host_.loads, (std::vector<std::wstring>{L"machine " + scratch_.file(L"job.mch"),
                                                       L"machine " + scratch_.file(L"job.mch")}));
}

// A command that fails when it runs says so, and the batch goes on.
TEST_F(BatchFile, FailedCommandsReportWhenTheyRunAndTheBatchGoesOn)
{
    host_.modeFlags = 1; // the 3-axis grid edition, with no grid stock to cut a section of
    ASSERT_TRUE(load("CUTSECTION 0 0 10 10\nLM job.mch\n"));
    EXPECT_EQ(batch_.RunNext(), 5);
    EXPECT_NE(std::find_if(host_.output.begin(), host_.output.end(),
                           [](const std::wstring& line) { return line.find(L" CUTSECTION: no section") != std::wstring::npos; }),
              host_.output.end());
    // The failed line still posts the message for the next step, and that is what keeps the batch
    // going.
    EXPECT_EQ(host_.posts.back(), kPostBatchNext);
    EXPECT_EQ(batch_.RunNext(), 1);
    // The batch has two lines, so the third call finds none left: it returns 3 and asks for the
    // close.
    EXPECT_EQ(batch_.RunNext(), 3);
    EXPECT_EQ(host_.posts.back(), kPostClose);
    // The entries keep their outcome after the run: 5 for the line that failed, 6 for the one that
    // completed.
    EXPECT_EQ(batch_.Commands()[0]->status, 5);
    EXPECT_EQ(batch_.Commands()[1]->status, 6);
}

} // namespace

namespace {

// Parses lines in an edition: the last line's status (1 ready, 2 syntax error, 9 not
// available in the edition).
struct EditionCase {
    const char* line;
    int32_t modeFlags;
    // Compared with every entry of the text, so a case of two lines needs both to end with this
    // status.
    int status;
};

// Single bits of the word that EngineModeFlags() returns; kTile equals the recording host's
// default.
constexpr int32_t kGrid3Axis = 1, kGridMultiAxis = 2, kTurning = 8, kTile = 16;

TEST_F(BatchFile, LinesThatDependOnTheEditionParseToTheirStatus)
{
    // Availability can hang on an argument as well as on the command: with kTurning, LBOXX 2 gives
    // 9 but LBOXX 1 gives 1. A bad value counts only where the command exists, so PREC 0 gives 2
    // under kGrid3Axis, where PREC 0.1 gives 1.
    const EditionCase cases[] = {
        {"PREC 0.1", kTile, 9},           {"PREC 0.1", kGrid3Axis, 1},
        {"PREC 0", kGrid3Axis, 2},        {"PREC -1", kGrid3Axis, 2},
        {"PREC fine", kGrid3Axis, 2},     {"FSLIDER 2", kGrid3Axis, 9},
        {"FSLIDER -2", kTile, 1},         {"LBARJIG 1 10 20", kGrid3Axis, 9},
        {"LBARJIG 1 10 20", kTile, 1},    {"LBOXJIG 0 1 2", kTile, 2},
        {"LIGS job.nc", kTile, 9},        {"LIGS job.nc 1 2", kGrid3Axis, 1},
        {"LBOXX 2 1 2 3", kTurning, 9},   {"LBOXX 1 1 2 3", kTurning, 1},
        {"LBOXX 2 1 2 3", kTile, 1},      {"LOAD_VM off", kGrid3Axis, 9},
        {"LOAD_VM OFF", kTile, 1},        {"SETWORK_VM", kTile, 9},
        {"SETWORK_VM", kGridMultiAxis, 1}, {"SETWORK_VM 1 2 3 missing.stl", kGridMultiAxis, 1},
        {"SETSTLWORK_VM missing.stl", kGridMultiAxis, 2}, {"UCW", kTile, 9},
        {"UCW off", kGrid3Axis, 1},       {"CUTVOLUME", kGridMultiAxis, 9},
        {"CCJIG", kGrid3Axis, 9},         {"COLLISIONCHECK_VM on", kTile, 1},
        {"SAFEMON every", kGrid3Axis, 2}, {"SAFEMON Every 5", kGrid3Axis, 1},
        {"SAFEMON sometimes", kGrid3Axis, 2}, {"SAFEMON always", kTile, 9},
        {"SAFEMON off", kGrid3Axis, 1},   {"ULWORKJIG_ALL", kTile, 1},
        {"ULWORKJIG_ALL 0", kTile, 1},    {"ST T0", kTile, 1},
        {"ST T5 x3", kTile, 1},           {"WAITSEC 300", kTile, 1},
        // a work file an earlier or a later CUT of the batch writes
        {"CUT job.nc ic_asw_b_ sub/later.wrk\nLW sub/later.wrk", kTile, 1},
        {"LW sub/later.wrk\nCUT job.nc ic_asw_a_ sub/later.wrk", kTile, 1},
    };
    for (const EditionCase& c : cases) {
        host_ = RecordingBatchHost{};
        // Set after the reset, which puts the default edition back, and before load(), which
        // parses by it.
        host_.modeFlags = c.modeFlags;
        // The result is not checked, since the table mixes lines that pass with lines that are
        // syntax errors.
        load(std::string(c.line) + "\n");
        // With no entries the loop below would check nothing and the case would pass.
        ASSERT_FALSE(batch_.Commands().empty()) << c.line;
        for (const auto& command : batch_.Commands())
            EXPECT_EQ(command->status, c.status) << c.line << " in edition " << c.modeFlags;
    }
}

TEST_F(BatchFile, ALineNotAvailableInTheEditionReportsItWhenItRunsAndTheBatchGoesOn)
{
    host_.modeFlags = kTile;
    // An unavailable line does not fail the parse; its error waits until RunNext() reaches it.
    ASSERT_TRUE(load("PREC 0.1\nSHOWTOOL\n"));
    EXPECT_EQ(batch_.RunNext(), kResultError);
    EXPECT_EQ(host_.output.back(), L"-3990 1.  PREC 0.1: PRECISION is not available in this edition");
    EXPECT_EQ(batch_.RunNext(), kResultDone);
}

// The switches change only their bits of the frame's option and show words, keep what the
// Parts keep, and ask the frame for the displays.
struct SwitchCase {
    const char* lines;
    uint32_t optionsBefore;
    uint32_t options;
    uint32_t show;
    std::vector<std::wstring> frameCalls;
};

TEST_F(BatchFile, SwitchesSetTheirBitsAndAskTheFrame)
{
    // CC takes 0x1 to 0x43, adding 0x40 and 0x2; CC off then clears 0x40 alone and leaves 0x3.
    // With 0x80 set, CC off gives 0xC2, so 0x40 stays. CUT_COMP off likewise leaves 0x30 as it is.
    // In the show word, SHOWTOOL off takes back only its own bit, and the 0x4 that remains is
    // SHOWHOLDER's. A second SHOWTPATH word that is absent or not understood reaches the frame as
    // -1.
    const SwitchCase cases[] = {
        {"CC", 0x1, 0x43, 0, {}},
        {"CC off", 0x43, 0x3, 0, {}},
        {"CC off", 0x80, 0xC2, 0, {}}, // kept, with cutting, while 0x80 is set
        {"CUT_COMP\nCUT_COMP off", 0x0, 0x0, 0, {}},
        {"CUT_COMP off", 0x30, 0x30, 0, {}},
        {"CCJIG\nCOLLISIONCHECK_VM", 0x0, 0x2000000, 0, {}}, // no machine model: no model check
        {"SHOWTOOL\nSHOWHOLDER\nSHOWTOOL off", 0, 0, 0x4, {L"redraw", L"redraw", L"redraw"}},
        {"SHOWSOLID off\nSHOWWIRE on\nSHOWSOLID", 0, 0, 0, {L"command 32883", L"command 32883", L"command 32882"}},
        {"SHOWTPATH\nSHOWTPATH off on\nSHOWTPATH on other", 0, 0, 0,
         {L"tool path 1 -1", L"tool path 0 1", L"tool path 1 -1"}},
        {"SHOW_VM off", 0, 0, 0, {L"show machine model 0"}},
        {"LOAD_VM off", 0, 0, 0, {L"unload machine model", L"redraw"}},
    };
    for (const SwitchCase& c : cases) {
        host_ = RecordingBatchHost{};
        host_.options = c.optionsBefore;
        ASSERT_TRUE(load(std::string(c.lines) + "\n")) << c.lines;
        // The host only records posted messages, so nothing drives the batch on; the loop takes
        // each step itself until the end is reported.
        while (batch_.RunNext() != kResultEnd) {
        }
        EXPECT_EQ(host_.options, c.options) << c.lines;
        EXPECT_EQ(host_.show, c.show) << c.lines;
        EXPECT_EQ(host_.frameCalls, c.frameCalls) << c.lines;
    }
}

TEST_F(BatchFile, SwitchesEchoTheirStateButTheToolPathDoesNot)
{
    ASSERT_TRUE(load("SHOWWIRE off\nSHOWTPATH off\nSAFEMON first\n"));
    while (batch_.RunNext() != kResultEnd) {
    }
    // SHOWWIRE gives two lines, its own text and the state after a $, while SHOWTPATH gives only
    // its own. Output after the fourth line is not compared.
    const std::vector<std::wstring> echoed{L"1.  SHOWWIRE off", L"$  SHOWWIRE off", L"2.  SHOWTPATH off",
                                           L"3.  SAFEMON first"};
    // the safety monitor has no link in the tile-stock edition
    EXPECT_EQ(std::vector<std::wstring>(host_.output.begin(), host_.output.begin() + 4), echoed);
}

// WAITSEC hands its seconds to the frame's countdown, which goes on with the batch.
TEST_F(BatchFile, WaitStartsTheFramesCountdown)
{
    ASSERT_TRUE(load("WAITSEC 5\n"));
    EXPECT_EQ(batch_.RunNext(), kResultWait);
    EXPECT_EQ(host_.posts.back(), kPostBatchStartAsync);
    // RunNext() only posts the request to start; the countdown begins in StartAsync(), which the
    // test calls in place of whoever handles that message.
    batch_.GetCurrent()->StartAsync();
    EXPECT_EQ(host_.frameCalls, std::vector<std::wstring>{L"wait 5"});
}

} // namespace
