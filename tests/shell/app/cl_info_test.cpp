#include "app/cl_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

const std::wstring kStart = L"/start";

CCLInfo parsed(std::vector<std::string> args)
{
    std::vector<const char*> argv{"txshell"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    CCLInfo cl(kStart);
    cl.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    cl.MakePathsAbsolute();
    return cl;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> flagsOn;
    std::vector<int> flagsOff;
    std::map<int, std::wstring> paths; // every path not listed must be empty
    std::map<int, std::wstring> texts;
    bool refused = false;
    size_t notices = 0;
};

const std::string kLong(300, 'p');
const std::string kFitsUntilAbsolute(255, 'r'); // 255 characters fit; "/start/" in front does not

const Case kCases[] = {
    {"switch names ignore case", {"-BATCH", "x"}, {7, 8}, {}, {{0, L"/start/x"}}, {}},
    {"lower-case switch", {"-batch", "x"}, {7, 8}, {}, {{0, L"/start/x"}}, {}},
    {"values keep their case", {"-Batch", "Job.TXB"}, {7, 8}, {}, {{0, L"/start/Job.TXB"}}, {}},
    {"trailing switch sets nothing", {"-batch"}, {}, {7, 8}, {}, {}},
    {"batchmode alone", {"-batchmode"}, {7}, {8}, {}, {}},
    {"a switch is not a value", {"-batch", "-mch", "m.mch"}, {23}, {7, 8}, {{2, L"/start/m.mch"}}, {}},
    {"absolute path kept", {"-mch", "/abs/m.mch"}, {23}, {}, {{2, L"/abs/m.mch"}}, {}},
    {"relative path made absolute", {"-tol", "sub/t.tol"}, {24}, {}, {{3, L"/start/sub/t.tol"}}, {}},
    {"a leading slash is a path, not a switch", {"/abs/job.txb"}, {}, {7, 8}, {}, {}, false, 1},
    {"parenthesised tool list", {"-fm_in_tp", "(a", "b.tol)"}, {44, 24}, {}, {{3, L"/start/a b.tol"}}, {}},
    {"list closes at the first ')'",
     {"-fm_in_tp", "(x,", "y/a.tol)", "more.txt"}, {44, 24}, {}, {{3, L"/start/x, y/a.tol"}}, {}, false, 1},
    {"project list", {"-fm_in", "(p.prjx)"}, {45, 26}, {}, {{5, L"/start/p.prjx"}}, {}},
    {"unknown switch reported, next argument plain",
     {"-nosuch", "x", "-ncf", "a.nc"}, {25}, {}, {{4, L"/start/a.nc"}}, {}, false, 2},
    {"dropped values after -rvl", {"-rvl", "a", "b", "-prjf", "p.prjx"}, {26}, {}, {{5, L"/start/p.prjx"}}, {}},
    {"edition switch", {"-QOR_%_"}, {5}, {0, 1, 2, 3, 75}, {}, {}},
    {"two flags from one switch", {"-autoexeendstop"}, {71, 77}, {}, {}, {}},
    {"stl options", {"-convstl", "out.stl", "-asciistl"}, {27, 20}, {21}, {{6, L"/start/out.stl"}}, {}},
    {"batch manager is a path", {"-batchmanager", "rep"}, {}, {}, {}, {{6, L"/start/rep"}}},
    {"text value", {"-appname", "Shop A"}, {9}, {}, {}, {{1, L"Shop A"}}},
    {"flags on by default", {}, {18, 56, 57, 63}, {7, 8, 44}, {}, {}},
    {"over-long path refused", {"-mch", kLong}, {}, {23}, {}, {}, true},
    {"path too long once absolute", {"-mch", kFitsUntilAbsolute}, {23}, {}, {}, {}, true},
    {"over-long text refused", {"-appname", std::string(256, 't')}, {}, {9}, {}, {}, true},
    {"over-long tool list refused", {"-fm_in_tp", "(" + std::string(200, 'a'), std::string(100, 'b') + ")"},
     {}, {44, 24}, {{3, L"/start/(" + std::wstring(200, L'a')}}, {}, true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, SetsExactlyWhatTheSwitchesSay)
{
    const Case& c = GetParam();
    const CCLInfo cl = parsed(c.args);
    for (int flag : c.flagsOn)
        EXPECT_TRUE(cl.Flag(flag)) << "flag " << flag;
    for (int flag : c.flagsOff)
        EXPECT_FALSE(cl.Flag(flag)) << "flag " << flag;
    for (int i = 0; i < CCLInfo::kPathCount; ++i) {
        const auto expected = c.paths.find(i);
        EXPECT_EQ(cl.PathValue(i), expected == c.paths.end() ? L"" : expected->second) << "path " << i;
    }
    for (int i = 0; i < CCLInfo::kTextCount; ++i) {
        const auto expected = c.texts.find(i);
        EXPECT_EQ(cl.TextValue(i), expected == c.texts.end() ? L"" : expected->second) << "text " << i;
    }
    EXPECT_EQ(!cl.Error().empty(), c.refused) << std::string(cl.Error().begin(), cl.Error().end());
    EXPECT_EQ(cl.Notices().size(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(CommandLineValues, NumbersReadTheirLeadingDigitsInTheCLocale)
{
    const CCLInfo cl = parsed({"-memsize", " 12abc", "-igesmesh", "x", "-prec", "0.25", "-arc90tol", "+1e-3"});
    EXPECT_EQ(cl.LongValue(0), 12);
    EXPECT_EQ(cl.LongValue(1), 0);
    EXPECT_DOUBLE_EQ(cl.DoubleValue(0), 0.25);
    EXPECT_DOUBLE_EQ(cl.DoubleValue(2), 0.001);
}

TEST(CommandLineValues, ErrorNamesTheSwitchAndLengths)
{
    const CCLInfo cl = parsed({"-mch", kLong});
    EXPECT_NE(cl.Error().find(L"-mch"), std::wstring::npos);
    EXPECT_NE(cl.Error().find(L"300"), std::wstring::npos);
    const CCLInfo absolute = parsed({"-ncf", kFitsUntilAbsolute});
    EXPECT_NE(absolute.Error().find(L"-ncf made absolute"), std::wstring::npos);
    EXPECT_NE(absolute.Error().find(L"262"), std::wstring::npos);
}

TEST(CommandLineValues, RelativePathsNeedAKnownStartFolder)
{
    const char* argv[] = {"txshell", "-mch", "m.mch", "-tol", "/abs/t.tol"};
    CCLInfo cl(L"");
    cl.ParseCommandLine(5, argv);
    cl.MakePathsAbsolute();
    EXPECT_FALSE(cl.Error().empty());
    EXPECT_EQ(cl.PathValue(CCLInfo::kPathMachine), L"");
    EXPECT_EQ(cl.PathValue(CCLInfo::kPathTools), L"/abs/t.tol");
}

TEST(CommandLineValues, ToolListClosingHidesTheSplash)
{
    EXPECT_FALSE(parsed({"-fm_in_tp", "(a.tol)"}).ShowSplash());
    EXPECT_TRUE(parsed({"-mch", "m"}).ShowSplash());
    EXPECT_FALSE(parsed({"-hidesplash"}).ShowSplash());
}

TEST(CommandLineValues, StartupBlockCarriesFieldsAndCompletesASingleListValue)
{
    CCLInfo cl = parsed({"-qor_%_", "-batchmode", "-batch", "job.txb", "-fm_in_tp", "one.tol", "-memsize", "64"});
    EXPECT_FALSE(cl.ToolListClosed()); // the application reads this before the block is built
    auto params = std::make_unique<tagGUIPackParams>();
    cl.FillStartupParams(params.get());
    const int32_t counts[] = {2, 0, 4, 8, 14, 78};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(params->leadInts[i], counts[i]);
    EXPECT_EQ(params->ints[0], 64);
    EXPECT_EQ(std::wstring(params->paths[0]), L"/start/job.txb");
    EXPECT_EQ(std::wstring(params->paths[3]), L"/start/one.tol");
    for (int flag : {5, 7, 8, 44, 24, 18})
        EXPECT_EQ(params->flags[flag], 1) << flag;
    EXPECT_EQ(params->flags[78], 0);
}

// An argument no switch takes is the project when its first line is a project file's
// header, whatever the file is named; any other file, or none, is named as ignored.
TEST(CommandLineValues, AFileNamedWithoutASwitchIsTheProjectWhenItsFirstLineSaysSo)
{
    const TempFolder start("cl-bare-");
    ASSERT_FALSE(start.folder().empty());
    const struct {
        const char* name;
        const char* firstLine;
    } files[] = {
        {"job.prjx", "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00"},
        {"old.prj", "# /_/_/_/ P r o j e c t - f i l e "},
        {"project.txt", "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.0 _/_/_/_/"},
        {"job.nc", "G0 X0 Y0"},
        {"empty.prjx", ""},
    };
    for (const auto& file : files)
        std::ofstream(platToUtf8(start.file(platFromUtf8(file.name)))) << file.firstLine;
    const struct {
        std::vector<std::string> args;
        std::wstring project; // empty: no project
        std::wstring notice;  // the one notice, empty when none
    } cases[] = {
        {{"job.prjx"}, start.file(L"job.prjx"), L""},
        {{"old.prj"}, start.file(L"old.prj"), L""},
        {{"project.txt"}, start.file(L"project.txt"), L""},
        {{"-qor_%_", "-batchmode", "job.prjx"}, start.file(L"job.prjx"), L""},
        {{platToUtf8(start.file(L"job.prjx"))}, start.file(L"job.prjx"), L""},
        {{"job.nc"}, L"", L"argument \"job.nc\" ignored: it is no project file"},
        {{"empty.prjx"}, L"", L"argument \"empty.prjx\" ignored: the file is empty or cannot be read"},
        {{"none.prjx"}, L"", L"argument \"none.prjx\" ignored: there is no such file"},
        {{"-rvl", "job.prjx"}, L"", L""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"txshell"};
        for (const std::string& arg : c.args)
            argv.push_back(arg.c_str());
        SCOPED_TRACE(c.args.back());
        CCLInfo cl(start.folder());
        cl.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        cl.MakePathsAbsolute();
        EXPECT_EQ(cl.Flag(CCLInfo::kProjectFile), !c.project.empty());
        EXPECT_EQ(cl.PathValue(CCLInfo::kPathProject), c.project);
        EXPECT_EQ(cl.Notices(), c.notice.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.notice});
    }
}

} // namespace
